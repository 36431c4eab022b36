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
    // |end - begin| of the last swipe evaluated, in screen pixels.
    float LastDistance() const { return lastDistance; }
    // Forgets a swipe under way (the screen cannot page now, or a dialog took the finger).
    void Cancel() { isBegin = false; }
    void Reset() {
        posClickXBegin = posClickXEnd = 0.f;
        isBegin = false;
    }

private:
    float posClickXBegin = 0.f, posClickXEnd = 0.f;  // screen x where the swipe went down and came up, 0 = not set
    bool isBegin = false;                            // a swipe has begun and waits for its end
    float lastDistance = 0.f;
};

}  // namespace frontend
