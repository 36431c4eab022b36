// The race's touch keys and the steering they make: four keys along the bottom edge (turn left, brake left, brake
// right, turn right) or, with tilt, two wide brake areas at the sides and steering from the accelerometer. Held
// turn keys ramp the steering at 3 a second; of two held turn keys the one taken last steers, and letting it go
// starts the other one again from 0. The desktop keyboard arrives here as held fingers on the keys' centres, so
// the keyboard and the mouse follow the very same rules as fingers.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Input.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {
class UISprite;
}

// One touch key: a rectangle that reaches down to the bottom edge of the screen, held by at most one finger.
class RaceUI_ButtonX {
public:
    using PressedCallback = std::function<void(RaceUI_ButtonX&)>;
    // With true when a finger takes the key, with false when it is let go.
    using ReleasedCallback = std::function<void(RaceUI_ButtonX&, bool)>;

    static inline const engine::Vector3 pressedScale{1.3f, 1.3f, 1.3f};
    static constexpr engine::Color pressedColor{0.f, 1.f, 1.f, 1.f};

    // A design rectangle (1920 x 1080, origin at the centre, x its left edge) in window pixels from the bottom-left
    // corner. Only the design x, width and height count: every key area starts at the bottom edge.
    static engine::Rect TransformActionRectFromDesign2Target(const engine::Rect& design, int screenWidth,
                                                             int screenHeight);

    void Setup(PressedCallback pressed, ReleasedCallback released);
    // Activates the key with its touch area (design units) converted for the screen size.
    void Show(const engine::Rect& designRect, int screenWidth, int screenHeight);
    // Whether this touch holds the key now; takes a free key, lets it go when the finger lifts or slides off.
    bool TestTouch(int fingerId, engine::TouchPhase phase, engine::Vector2 pixel, float deltaTime);
    void ReleaseTouch();
    void ShowPressed(bool pressed);
    // Changing it frees the key and shows or hides its sprite.
    void SetActive(bool value);
    bool Active() const { return active; }
    bool EnablePressScale() const { return enablePressScale; }
    void SetEnablePressScale(bool value);
    bool Held() const { return finger >= 0; }
    // Lets the key go if a finger holds it; the press time back to 0 (neither is called by the race).
    void Reset() { ReleaseTouch(); }
    void ResetPressTime() { presstime = 0.f; }

    // The key's sprite (may be null) and the scale it rests at; each key keeps its own resting scale.
    engine::UISprite* spriteTarget = nullptr;
    engine::Vector3 releasedScale{1.f, 1.f, 1.f};
    engine::Rect rectAction;  // window pixels
    float presstime = 0.f;
    int finger = -1;

private:
    bool active = true;
    bool enablePressScale = true;
    PressedCallback pressCallback;
    ReleasedCallback releaseCallback;
};

// The input half of the race HUD: the keys, their handlers, the tilt and what they make of a frame.
class RaceKeys {
public:
    enum class InputMode { ScreenMode = 0, SensorMode = 1 };
    enum Key { TURN_LEFT = 0, TURN_RIGHT = 1, BRAKE_LEFT = 2, BRAKE_RIGHT = 3 };
    enum PressKey { PRESSKEY_NONE = 0, PRESSKEY_LEFT = 1, PRESSKEY_RIGHT = 2 };
    static constexpr float SENSOR_SENSITIVITY = 0.06f;
    static constexpr float STEER_PER_SECOND = 3.f;
    static constexpr float BRAKE_LIGHT_DELAY = 0.3f;
    // Finger ids of the keyboard's held keys; far above any finger the devices report.
    static constexpr int KEYBOARD_FINGER_LEFT = 1000;
    static constexpr int KEYBOARD_FINGER_RIGHT = 1001;
    static constexpr int KEYBOARD_FINGER_BRAKE = 1002;

    // The layout rows, in design units: sprite position and touch rectangle (x left edge, y top edge).
    struct KeyPlace {
        engine::Vector2 sprite;
        engine::Rect touch;
    };
    static KeyPlace Place(Key key, InputMode mode);

    RaceKeys();
    RaceKeys(const RaceKeys&) = delete;
    RaceKeys& operator=(const RaceKeys&) = delete;

    // Lays the keys out for the mode: keys mode shows all four, tilt mode hides the turn keys and widens the brakes.
    void ShowLayout(InputMode mode, int screenWidth, int screenHeight);
    // One frame of input: brake cleared, steering from the tilt (tilt mode) or 0, then every touch against every key
    // in key order. A key whose finger is not among the touches any more is let go. deltaTime is game time.
    void Step(const std::vector<engine::Touch>& touches, float deltaTime, float tiltX);
    // Brake and steering cleared.
    void ResetValue();
    // Every key let go (and the values cleared): pause, restart, the app leaving the foreground.
    void ReleaseAll();

    // Steering from the accelerometer's x (g): outside the dead zone, (x -+ 0.06) x 3, not clamped.
    static float InputSensor(float accelerationX);
    // The keyboard's held keys as fingers resting on the centres of the keys they stand for (active keys only):
    // Left/A turn left, Right/D turn right, Space/Down/S brake.
    std::vector<engine::Touch> KeyboardTouches() const;

    std::array<RaceUI_ButtonX, 4> buttons;
    InputMode inputMode = InputMode::ScreenMode;
    bool brakeKey = false;
    float carSteer = 0.f;
    int carSteerPressed = 0;
    int lastPressKey = PRESSKEY_NONE;
    // The watched car's brake lights: on BRAKE_LIGHT_DELAY s (game time) after a brake key is taken, off when the
    // last brake key is let go.
    std::function<void(bool)> brakeLights;
    bool BrakeLightsPending() const { return brakeLightTimer >= 0.f; }

private:
    void TurnPressed(Key key);
    void TurnReleased(Key key, bool taken);
    void BrakeReleased(bool taken);
    bool AnyBrakeHeld() const;

    float brakeLightTimer = -1.f;
};
