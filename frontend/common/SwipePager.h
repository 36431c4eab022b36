// A horizontal swipe that turns a page: the level map and the exam list read one each frame.
#pragma once

namespace frontend {

class SwipePager {
public:
    // Reads this frame's finger (or, with no finger down, the mouse) over the upper five sixths of the screen:
    // -1 once a swipe to the right ends (the previous page), +1 once one to the left ends (the next page), else 0.
    // Only swipes longer than `threshold` screen pixels count, so a press that slides a little stays a press.
    int Update(float threshold);
    // The page a swipe from x `begin` to x `end` turns (-1, 0 or +1, as Update); an x of exactly 0 is "not set".
    static int Direction(float begin, float end, float threshold);
    // Forgets a swipe under way (the screen cannot page now, or a dialog took the finger).
    void Cancel() { tracking = false; }
    void Reset() {
        begin = end = 0.f;
        tracking = false;
    }

private:
    float begin = 0.f, end = 0.f;  // where the swipe went down and came up, 0 when not set
    bool tracking = false;
};

}  // namespace frontend
