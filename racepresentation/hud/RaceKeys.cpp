/*
 * Turns touches into held keys, and held keys into a brake flag and a steering value, once per
 * Step. Each button tracks its own finger and press time and reports through two callbacks bound
 * in the RaceKeys constructor: one when a finger takes or leaves it, one for each touch test that
 * finds it held. The handlers share carSteer, brakeKey, lastPressKey and the brake light timer, so
 * the order in which touches and keys are tested matters. ShowLayout has to run before Step, as it
 * sets the mode and fills the touch rectangles.
 */
#include "racepresentation/hud/RaceKeys.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UISprite.h"

engine::Rect RaceUI_ButtonX::TransformActionRectFromDesign2Target(const engine::Rect& design, int screenWidth,
                                                                  int screenHeight) {
    // Width and height scale separately. On a 1280 x 720 screen a design x of 608 and width of 352
    // become (608 + 960) * 2/3 = 1045.3 and 234.7, which ends exactly at the right edge.
    const float w = static_cast<float>(screenWidth) / 1920.f;
    const float h = static_cast<float>(screenHeight) / 1080.f;
    return {(design.x + 960.f) * w, 0.f, design.width * w, design.height * h};
}

void RaceUI_ButtonX::Setup(PressedCallback pressed, ReleasedCallback released) {
    pressCallback = std::move(pressed);
    releaseCallback = std::move(released);
}

void RaceUI_ButtonX::Show(const engine::Rect& designRect, int screenWidth, int screenHeight) {
    SetActive(true);
    rectAction = TransformActionRectFromDesign2Target(designRect, screenWidth, screenHeight);
}

bool RaceUI_ButtonX::TestTouch(int fingerId, engine::TouchPhase phase, engine::Vector2 pixel, float deltaTime) {
    if (!active) return false;
    // While one finger holds the key, other fingers are ignored and can neither take it over nor
    // let it go.
    if (finger >= 0 && finger != fingerId) return false;
    const bool lifted = phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled;
    if (!lifted && rectAction.Contains(pixel)) {
        if (finger < 0) {
            // Set before the callback runs, because BrakeReleased asks Held() on both brake keys
            // and must already see this one as held.
            finger = fingerId;
            if (releaseCallback) {
                if (enablePressScale) ShowPressed(true);
                releaseCallback(*this, true);
            }
        }
        // Counted before the press callback, so a turn key steers in the very frame it is taken:
        // with a 0.02 s frame, 3 * 0.02 = 0.06.
        presstime += deltaTime;
        if (pressCallback) pressCallback(*this);
        return true;
    }
    if (finger == fingerId) ReleaseTouch();
    return false;
}

// The finger is cleared before the callback so that AnyBrakeHeld no longer counts this key. The
// callback runs even if no finger held the key, which is why Step and ReleaseAll test Held()
// first.
void RaceUI_ButtonX::ReleaseTouch() {
    finger = -1;
    presstime = 0.f;
    if (releaseCallback) {
        if (enablePressScale) ShowPressed(false);
        releaseCallback(*this, false);
    }
}

void RaceUI_ButtonX::ShowPressed(bool pressed) {
    if (!spriteTarget) return;
    spriteTarget->color = pressed ? pressedColor : engine::Color::white();
    spriteTarget->transform().SetLocalScale(pressed ? pressedScale : releasedScale);
}

void RaceUI_ButtonX::SetActive(bool value) {
    // Show on a key that is already active stops here, so laying out again for a new screen size
    // keeps the finger and its press time.
    if (value == active) return;
    active = value;
    if (finger >= 0) ReleaseTouch();
    finger = -1;
    presstime = 0.f;
    if (spriteTarget) spriteTarget->gameObject()->SetActive(value);
}

void RaceUI_ButtonX::SetEnablePressScale(bool value) {
    // The pressed look is undone while the flag is still on; afterwards ReleaseTouch would skip
    // ShowPressed and leave the sprite enlarged.
    if (enablePressScale && !value) ShowPressed(false);
    enablePressScale = value;
}

// In keys mode the touch areas meet without a gap on each side: turn left spans -960 to -608 and
// brake left -608 to -288. In tilt mode each brake takes over both spans, 672 wide.
RaceKeys::KeyPlace RaceKeys::Place(Key key, InputMode mode) {
    const bool tilt = mode == InputMode::SensorMode;
    switch (key) {
        case TURN_LEFT:
            return {{-768.f, -220.f}, {-960.f, -84.f, 352.f, 456.f}};
        case TURN_RIGHT:
            return {{768.f, -220.f}, {608.f, -84.f, 352.f, 456.f}};
        case BRAKE_LEFT:
            return tilt ? KeyPlace{{-624.f, -412.f}, {-960.f, -84.f, 672.f, 456.f}}
                        : KeyPlace{{-448.f, -412.f}, {-608.f, -284.f, 320.f, 256.f}};
        case BRAKE_RIGHT:
        default:
            return tilt ? KeyPlace{{624.f, -412.f}, {288.f, -84.f, 672.f, 456.f}}
                        : KeyPlace{{448.f, -412.f}, {288.f, -284.f, 320.f, 256.f}};
    }
}

RaceKeys::RaceKeys() {
    // The handlers capture this, so the object must stay at its address; the deleted copy
    // operations keep that true.
    buttons[TURN_LEFT].Setup([this](RaceUI_ButtonX&) { TurnPressed(TURN_LEFT); },
                             [this](RaceUI_ButtonX&, bool taken) { TurnReleased(TURN_LEFT, taken); });
    buttons[TURN_RIGHT].Setup([this](RaceUI_ButtonX&) { TurnPressed(TURN_RIGHT); },
                              [this](RaceUI_ButtonX&, bool taken) { TurnReleased(TURN_RIGHT, taken); });
    for (Key k : {BRAKE_LEFT, BRAKE_RIGHT})
        buttons[k].Setup([this](RaceUI_ButtonX&) { brakeKey = true; },
                         [this](RaceUI_ButtonX&, bool taken) { BrakeReleased(taken); });
}

void RaceKeys::ShowLayout(InputMode mode, int screenWidth, int screenHeight) {
    inputMode = mode;
    for (Key k : {TURN_LEFT, TURN_RIGHT, BRAKE_LEFT, BRAKE_RIGHT}) {
        RaceUI_ButtonX& b = buttons[k];
        if (mode == InputMode::SensorMode && (k == TURN_LEFT || k == TURN_RIGHT)) {
            // Frees a turn key that is held during the switch, and its release handler then clears
            // lastPressKey.
            b.SetActive(false);
            continue;
        }
        const KeyPlace place = Place(k, mode);
        b.Show(place.touch, screenWidth, screenHeight);
        if (b.spriteTarget) b.spriteTarget->transform().SetLocalPosition({place.sprite.x, place.sprite.y, 0.f});
    }
}

void RaceKeys::Step(const std::vector<engine::Touch>& touches, float deltaTime, float tiltX) {
    // Rebuilt from nothing each frame: the press callbacks of the keys still held set the brake
    // and the steering again below.
    brakeKey = false;
    carSteer = inputMode == InputMode::SensorMode ? InputSensor(tiltX) : 0.f;
    for (const engine::Touch& t : touches)
        for (RaceUI_ButtonX& b : buttons) b.TestTouch(t.fingerId, t.phase, t.position, deltaTime);
    // A finger can lift while input is not read (pause, count-down of a resume, the app in the background): its
    // key must not stay held by a finger that is gone.
    for (RaceUI_ButtonX& b : buttons) {
        if (!b.Held()) continue;
        // Runs after the touch tests, so it only catches fingers that vanished without a lift
        // being reported.
        const bool present = std::any_of(touches.begin(), touches.end(), [&](const engine::Touch& t) {
            return t.fingerId == b.finger && t.phase != engine::TouchPhase::Ended &&
                   t.phase != engine::TouchPhase::Canceled;
        });
        if (!present) b.ReleaseTouch();
    }
    // Counted after the touches, so a brake let go in this frame has already cancelled its pending
    // lights. The timer is set to -1 on firing because exactly 0 still counts as pending and would
    // fire again.
    if (brakeLightTimer >= 0.f) {
        brakeLightTimer -= deltaTime;
        if (brakeLightTimer <= 0.f) {
            brakeLightTimer = -1.f;
            if (brakeLights) brakeLights(true);
        }
    }
}

// Held keys stay held, so the next Step that still sees their fingers sets the values again.
void RaceKeys::ResetValue() {
    brakeKey = false;
    carSteer = 0.f;
}

void RaceKeys::ReleaseAll() {
    for (RaceUI_ButtonX& b : buttons)
        if (b.Held()) b.ReleaseTouch();
    ResetValue();
}

float RaceKeys::InputSensor(float a) {
    // Subtracting the threshold makes steering start from 0 at the edge of the dead zone: 0.16
    // gives 0.3 and 0.05 gives 0. Without it the value would jump to 0.18 at the edge.
    if (a < -SENSOR_SENSITIVITY) return (a + SENSOR_SENSITIVITY) * 3.f;
    if (a > SENSOR_SENSITIVITY) return (a - SENSOR_SENSITIVITY) * 3.f;
    return 0.f;
}

std::vector<engine::Touch> RaceKeys::KeyboardTouches() const {
    using engine::Input;
    using engine::KeyCode;
    std::vector<engine::Touch> out;
    // Several codes act as one finger: letting go of A while the left arrow is still down keeps
    // the finger resting.
    auto hold = [&](int finger, const RaceUI_ButtonX& key, std::initializer_list<KeyCode> codes) {
        if (!key.Active()) return;
        bool held = false, down = false, up = false;
        for (KeyCode c : codes) {
            held = held || Input::GetKey(c);
            down = down || Input::GetKeyDown(c);
            up = up || Input::GetKeyUp(c);
        }
        if (!held && !up) return;
        engine::Touch t;
        t.fingerId = finger;
        // Half the height alone is the centre, since each key area starts at y 0.
        t.position = {key.rectAction.x + key.rectAction.width / 2.f, key.rectAction.height / 2.f};
        // A key let go this frame lifts its finger, in its place in the order, as a finger's lift would.
        t.phase = !held ? engine::TouchPhase::Ended : down ? engine::TouchPhase::Began : engine::TouchPhase::Stationary;
        out.push_back(t);
    };
    // The order of these calls decides ties: if left and right go down in the same frame, right is
    // taken last and steers.
    hold(KEYBOARD_FINGER_LEFT, buttons[TURN_LEFT], {KeyCode::LeftArrow, KeyCode::A});
    hold(KEYBOARD_FINGER_RIGHT, buttons[TURN_RIGHT], {KeyCode::RightArrow, KeyCode::D});
    hold(KEYBOARD_FINGER_BRAKE, buttons[BRAKE_LEFT], {KeyCode::Space, KeyCode::DownArrow, KeyCode::S});
    return out;
}

void RaceKeys::TurnPressed(Key key) {
    // A key steers unless the other one was taken later. The test is against the other key, not
    // for this one, so a key still held after lastPressKey fell back to NONE goes on steering.
    if (key == TURN_LEFT && lastPressKey != PRESSKEY_RIGHT) carSteer = -STEER_PER_SECOND * buttons[TURN_LEFT].presstime;
    if (key == TURN_RIGHT && lastPressKey != PRESSKEY_LEFT) carSteer = STEER_PER_SECOND * buttons[TURN_RIGHT].presstime;
}

void RaceKeys::TurnReleased(Key key, bool taken) {
    const int mine = key == TURN_LEFT ? PRESSKEY_LEFT : PRESSKEY_RIGHT;
    if (taken) {
        lastPressKey = mine;
        carSteerPressed = key == TURN_LEFT ? -1 : 1;
        return;
    }
    // Letting go of the older key leaves the newer one in charge.
    if (lastPressKey == mine) {
        lastPressKey = PRESSKEY_NONE;
        carSteerPressed = 0;
    }
    // Done whichever turn key is let go, so the one still held ramps up from 0 again.
    buttons[key == TURN_LEFT ? TURN_RIGHT : TURN_LEFT].presstime = 0.f;
}

bool RaceKeys::AnyBrakeHeld() const {
    return buttons[BRAKE_LEFT].Held() || buttons[BRAKE_RIGHT].Held();
}

void RaceKeys::BrakeReleased(bool taken) {
    if (taken) {
        brakeKey = true;
        // The second brake key taken while the first is held does not restart the lights' delay.
        if (brakeLightTimer < 0.f && !(buttons[BRAKE_LEFT].Held() && buttons[BRAKE_RIGHT].Held()))
            brakeLightTimer = BRAKE_LIGHT_DELAY;
        return;
    }
    // Each brake key has its own state: letting one go while the other is held keeps braking and the lights on.
    if (AnyBrakeHeld()) return;
    brakeKey = false;
    // Cancels lights still waiting, so a tap shorter than BRAKE_LIGHT_DELAY never switches them
    // on.
    brakeLightTimer = -1.f;
    if (brakeLights) brakeLights(false);
}
