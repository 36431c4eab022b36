// What the player does this frame: touches, keys, mouse buttons and the tilt sensor. Game code reads it through
// static calls; a backend (SDL on the desktop, scripts in tests) feeds it through the Feed... calls.
//
// Fed events are queued and take effect at the start of the next frame (the engine's "poll input" stage), so a
// frame sees one consistent state. A touch or key that goes down and up between two frames is still seen: it is
// Began / down in one frame and Ended / up in the next.
// Touch positions are in pixels with y counted from the bottom of the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    // Movement since the last frame, in pixels.
    Vector2 deltaPosition;
    float deltaTime = 0.f;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode : std::uint16_t {
    None = 0,
    Backspace,
    Tab,
    Return,
    Escape,
    Space,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Menu,
    Count
};

class Input {
public:
    // Touches of this frame, in the order their fingers went down.
    static int touchCount();
    // The i-th touch; a default Touch (and a log line) out of range.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    // Held / went down this frame / went up this frame.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();
    // The device back key is Escape.
    static bool backKeyDown() { return GetKeyDown(KeyCode::Escape); }
    static bool backKeyUp() { return GetKeyUp(KeyCode::Escape); }

    // Buttons 0 (left), 1 (right), 2 (middle).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels, y from the bottom; z is 0.
    static Vector3 mousePosition();

    // In g; zero when there is no sensor (the desktop).
    static Vector3 acceleration();
    // The mouse wheel's turn this frame, in notches: positive away from the player (scroll up), 0 without one.
    static float mouseScrollDelta();

    // Feeding, for backends and tests. Finger ids are small reusable ints chosen by the backend.
    static void FeedTouchDown(int fingerId, Vector2 position);
    static void FeedTouchMove(int fingerId, Vector2 position);
    static void FeedTouchUp(int fingerId, Vector2 position);
    static void FeedTouchCancel(int fingerId);
    static void FeedKey(KeyCode key, bool down);
    static void FeedMouseButton(int button, bool down);
    static void FeedMousePosition(Vector2 position);
    static void FeedAcceleration(Vector3 g);
    static void FeedMouseWheel(float notches);

    // For the engine: applies the queued events and ends last frame's edges. frameDelta feeds Touch::deltaTime.
    static void BeginFrame(float frameDelta);
    // Forgets all state and queued events.
    static void ResetForTests();
};

}  // namespace engine
