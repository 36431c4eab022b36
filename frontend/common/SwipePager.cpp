#include "frontend/common/SwipePager.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Screen.h"

namespace frontend {

int SwipePager::Update(float threshold) {
    const float posMaxY = static_cast<float>(engine::Screen::height()) * 0.8333333f;
    if (engine::Input::touchCount() == 1) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        if (touch.position.y < posMaxY) {
            if (touch.phase == engine::TouchPhase::Began) {
                posClickXBegin = touch.position.x;
                isBegin = true;
            } else if (touch.phase == engine::TouchPhase::Ended && isBegin) {
                posClickXEnd = touch.position.x;
                isBegin = false;
            }
        }
    } else if (engine::Input::touchCount() == 0) {
        // The window's mouse already stands in for a finger; this reads a mouse with no finger behind it. The
        // touch path has cleared `isBegin` when the finger came up, so one swipe never pages twice.
        const engine::Vector3 mouse = engine::Input::mousePosition();
        if (engine::Input::GetMouseButtonDown(0) && mouse.y < posMaxY) {
            posClickXBegin = mouse.x;
            isBegin = true;
        } else if (engine::Input::GetMouseButtonUp(0) && isBegin) {
            posClickXEnd = mouse.x;
            isBegin = false;
        }
    }
    if (posClickXBegin == 0.f || posClickXEnd == 0.f) return 0;
    lastDistance = std::fabs(posClickXEnd - posClickXBegin);
    const int turn = Direction(posClickXBegin, posClickXEnd, threshold);
    posClickXBegin = posClickXEnd = 0.f;
    return turn;
}

int SwipePager::Direction(float begin, float end, float threshold) {
    if (begin == 0.f || end == 0.f || std::fabs(end - begin) <= threshold) return 0;
    return end > begin ? -1 : 1;
}

}  // namespace frontend
