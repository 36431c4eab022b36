// The desktop's input backend: SDL events become the engine's touches, keys, mouse and tilt.
// The left mouse button is finger 0 (y counted from the bottom, as touches are) while no real finger is down;
// Escape (and the Android back key) is the back key; the keyboard stands in for tilt and the touch keys.
#pragma once

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Vector2.h"

namespace engine {

class DesktopInput : public InputBackend {
public:
    DesktopInput();
    ~DesktopInput() override;

    // Reads every pending SDL event and feeds Input. False once the window was asked to close.
    bool Poll() override;

    // Tilt from the keyboard: while on, Left/Right arrows or A/D lean the fake accelerometer to -/+0.45 g on x
    // (full lock), easing back to 0 when released. Off (the default), the accelerometer reads zero: no sensor.
    static void SetKeyboardTilt(bool enabled);
    static bool keyboardTilt();

    // A key that presses a touch key on screen: while held, a finger (ids from 10 up) rests at `position` (pixels,
    // y from the bottom). Binding the same key again moves its finger.
    static void BindKeyToTouch(KeyCode key, Vector2 position);
    static void ClearKeyTouches();

    // Forgets tilt and key bindings.
    static void ResetForTests();
};

// Pointer axes, "Mouse X" and "Mouse Y": this frame's pointer movement in design units (pixels x 0.1), following
// the first touch when there is one. Other names read 0.
class InputAxes {
public:
    static float Get(std::string_view name);
    // For backends: the mouse's movement this frame, in pixels (y up).
    static void SetMouseDelta(Vector2 pixels);
};

}  // namespace engine
