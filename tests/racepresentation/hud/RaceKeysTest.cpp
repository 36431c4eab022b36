// The race keys as the player holds them: fingers (and the keyboard's held keys) on the four touch areas turned
// into steering, brake and the last-pressed turn direction, frame by frame; the tilt's dead zone; the pixel areas
// of the layout at different screen sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UISprite.h"
#include "racepresentation/hud/RaceHud.h"
#include "racepresentation/hud/RaceKeys.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;

// Feeds RaceKeys made-up touches frame by frame and compares steering, brake and pressed direction
// with values worked out by hand. The scripts cover finger handling, with Ramp giving the expected
// steering; separate tests cover the brake lights' delay, the tilt, the touch areas and the time
// text. A last group runs on an engine fixture, because sprites and keyboard input need one. In
// each case ShowLayout comes before the first Step, as it places the areas that touches are tested
// against.
constexpr float DT = 0.02f;
// At this size one unit of the layout is one pixel, so the positions below can be compared
// directly with the areas in the touch-area test.
constexpr int W = 1920, H = 1080;

// Centres of the keys-mode areas at 1920 x 1080, in pixels from the bottom-left.
const Vector2 TURN_LEFT{176, 200};
// The right-hand positions mirror the left ones about the width: 1920 - 512 = 1408 and 1920 - 176
// = 1744.
const Vector2 BRAKE_LEFT{512, 100};
const Vector2 BRAKE_RIGHT{1408, 100};
const Vector2 TURN_RIGHT{1744, 200};
// Above all the areas, the tallest of which reaches 456 pixels up.
const Vector2 NOWHERE{960, 800};

// Stationary by default, that is a finger already down; scripts name a phase just for the frames
// where a finger lands, moves or lifts.
Touch T(int finger, Vector2 at, TouchPhase phase = TouchPhase::Stationary) {
    Touch t;
    t.fingerId = finger;
    t.position = at;
    t.phase = phase;
    return t;
}

// One frame of a script: the touches of the frame and what the keys make of it.
struct Frame {
    std::vector<Touch> touches;
    // Negative steers left and positive right; pressed uses the same signs as -1 and 1, with 0 for
    // no turn key.
    float steer;
    bool brake;
    int pressed;
};

struct Script {
    std::string name;
    std::vector<Frame> frames;
};

// n must not be negative: the cast would turn it into a huge size.
std::vector<Frame> Repeat(int n, const Frame& f) {
    return std::vector<Frame>(static_cast<std::size_t>(n), f);
}

// Takes the first list by value so that it can be extended and returned, which lets a script be
// written as a shared opening plus its own frames.
std::vector<Frame> operator+(std::vector<Frame> a, const std::vector<Frame>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class RaceKeysScript : public ::testing::TestWithParam<Script> {};

// One RaceKeys lives through the whole script, as hold times and key ownership carry over from
// frame to frame. The tilt is passed as 0, so all steering comes from the touches.
TEST_P(RaceKeysScript, FramesGiveTheSteeringBrakeAndPressedKeyListed) {
    RaceKeys keys;
    keys.ShowLayout(RaceKeys::InputMode::ScreenMode, W, H);
    const auto& frames = GetParam().frames;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        keys.Step(frames[i].touches, DT, 0.f);
        EXPECT_NEAR(keys.carSteer, frames[i].steer, 1e-4f);
        EXPECT_EQ(keys.brakeKey, frames[i].brake);
        EXPECT_EQ(keys.carSteerPressed, frames[i].pressed);
    }
}

// Steering after n frames held: 3 a second of holding.
float Ramp(int n) {
    // One frame adds 3 * 0.02 = 0.06, so ten frames give 0.6. There is no upper limit here, so
    // scripts have to stay short enough for the plain product to hold.
    return 3.f * DT * static_cast<float>(n);
}

// Counting starts at 1, because the first held frame already steers 0.06. None of these touches
// has the Began phase: a finger that is simply there takes the key too.
std::vector<Frame> HoldRight(int from, int n) {
    std::vector<Frame> out;
    for (int i = from; i < from + n; ++i) out.push_back({{T(0, TURN_RIGHT)}, Ramp(i), false, 1});
    return out;
}

// Built during static initialisation, which runs from top to bottom within a file, so the
// positions used here have to be defined above. In the second script steering climbs to 0.30 to
// the right, then jumps to -0.06 in the frame the left key is taken: the newer key wins at once
// and does not wear the old value down.
const Script scripts[] = {
    {"RightHeldForAFifthOfASecondSteersSixTenths", HoldRight(1, 10)},
    {"LeftTakenWhileRightIsHeldSteersLeftByItsOwnHoldTime",
     HoldRight(1, 5) + std::vector<Frame>{{{T(0, TURN_RIGHT), T(1, TURN_LEFT, TouchPhase::Began)}, -Ramp(1), false, -1},
                                          {{T(0, TURN_RIGHT), T(1, TURN_LEFT)}, -Ramp(2), false, -1},
                                          {{T(0, TURN_RIGHT), T(1, TURN_LEFT)}, -Ramp(3), false, -1},
                                          // Left let go: right starts again from 0 (from the next frame, as
                                          // right was tested before the lift), and no key counts as pressed.
                                          {{T(0, TURN_RIGHT), T(1, TURN_LEFT, TouchPhase::Ended)}, 0.f, false, 0},
                                          {{T(0, TURN_RIGHT)}, Ramp(1), false, 0},
                                          {{T(0, TURN_RIGHT)}, Ramp(2), false, 0}}},
    {"ASecondFingerOnAHeldKeyIsIgnoredUntilTheFirstLifts",
     std::vector<Frame>{{{T(0, BRAKE_LEFT, TouchPhase::Began)}, 0.f, true, 0},
                        {{T(0, BRAKE_LEFT), T(1, BRAKE_LEFT + Vector2{20, 0}, TouchPhase::Began)}, 0.f, true, 0},
                        // The first finger lifts; the second, tested after it, takes the key in the same frame.
                        {{T(0, BRAKE_LEFT, TouchPhase::Ended), T(1, BRAKE_LEFT + Vector2{20, 0})}, 0.f, true, 0},
                        {{T(1, BRAKE_LEFT + Vector2{20, 0})}, 0.f, true, 0},
                        {{T(1, BRAKE_LEFT, TouchPhase::Ended)}, 0.f, false, 0}}},
    {"AFingerSlidingFromTurnLeftIntoBrakeLeftLetsGoOfOneAndTakesTheOther",
     std::vector<Frame>{{{T(0, TURN_LEFT, TouchPhase::Began)}, -Ramp(1), false, -1},
                        {{T(0, TURN_LEFT)}, -Ramp(2), false, -1},
                        {{T(0, BRAKE_LEFT, TouchPhase::Moved)}, 0.f, true, 0},
                        {{T(0, BRAKE_LEFT)}, 0.f, true, 0}}},
    {"AFingerOutsideEveryKeyDoesNothing", Repeat(3, {{T(0, NOWHERE)}, 0.f, false, 0})},
    {"AKeyWhoseFingerIsGoneIsLetGo",
     // The lift happened while input was not read (a pause): the finger simply is not there any more.
     std::vector<Frame>{{{T(5, TURN_LEFT, TouchPhase::Began)}, -Ramp(1), false, -1},
                        {{}, 0.f, false, 0},
                        {{T(6, TURN_LEFT, TouchPhase::Began)}, -Ramp(1), false, -1}}},
    {"LettingGoOfOneOfTwoHeldBrakeKeysKeepsBraking",
     std::vector<Frame>{{{T(0, BRAKE_LEFT, TouchPhase::Began), T(1, BRAKE_RIGHT, TouchPhase::Began)}, 0.f, true, 0},
                        {{T(0, BRAKE_LEFT, TouchPhase::Ended), T(1, BRAKE_RIGHT)}, 0.f, true, 0},
                        {{T(1, BRAKE_RIGHT)}, 0.f, true, 0},
                        {{T(1, BRAKE_RIGHT, TouchPhase::Ended)}, 0.f, false, 0}}},
    {"BrakeAndTurnTogether",
     std::vector<Frame>{{{T(0, BRAKE_RIGHT, TouchPhase::Began), T(1, TURN_RIGHT, TouchPhase::Began)}, Ramp(1), true, 1},
                        {{T(0, BRAKE_RIGHT), T(1, TURN_RIGHT)}, Ramp(2), true, 1}}},
};

// The names become part of the test names, so they must be unique and hold only characters that
// GoogleTest accepts there; spaces would be refused.
INSTANTIATE_TEST_SUITE_P(Touches, RaceKeysScript, ::testing::ValuesIn(scripts),
                         [](const auto& info) { return info.param.name; });

// With steps of 0.1 seconds the lights must still be off after 0.2 and on after 0.4. The second
// brake key goes down at the second step and must not restart that delay.
TEST(RaceKeys, BrakeLightsComeOnAfterAThirdOfASecondAndGoOffWithTheLastBrakeKey) {
    RaceKeys keys;
    keys.ShowLayout(RaceKeys::InputMode::ScreenMode, W, H);
    std::vector<bool> calls;
    // Records every call in order, so a repeated "on" fails the comparison just as a missing one
    // does.
    keys.brakeLights = [&](bool on) { calls.push_back(on); };
    keys.Step({T(0, BRAKE_LEFT, TouchPhase::Began)}, 0.1f, 0.f);
    keys.Step({T(0, BRAKE_LEFT), T(1, BRAKE_RIGHT, TouchPhase::Began)}, 0.1f, 0.f);
    EXPECT_TRUE(calls.empty());
    keys.Step({T(0, BRAKE_LEFT), T(1, BRAKE_RIGHT)}, 0.1f, 0.f);
    keys.Step({T(0, BRAKE_LEFT), T(1, BRAKE_RIGHT)}, 0.1f, 0.f);
    EXPECT_EQ(calls, std::vector<bool>{true});
    // One brake key is still held, so no "off" may be reported yet.
    keys.Step({T(0, BRAKE_LEFT, TouchPhase::Ended), T(1, BRAKE_RIGHT)}, 0.1f, 0.f);
    EXPECT_EQ(calls, std::vector<bool>{true});
    keys.Step({T(1, BRAKE_RIGHT, TouchPhase::Ended)}, 0.1f, 0.f);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

TEST(RaceKeys, ABrakeLetGoBeforeItsLightsComeOnCancelsThem) {
    RaceKeys keys;
    keys.ShowLayout(RaceKeys::InputMode::ScreenMode, W, H);
    std::vector<bool> calls;
    keys.brakeLights = [&](bool on) { calls.push_back(on); };
    keys.Step({T(0, BRAKE_LEFT, TouchPhase::Began)}, 0.1f, 0.f);
    keys.Step({T(0, BRAKE_LEFT, TouchPhase::Ended)}, 0.1f, 0.f);
    // Half a second without fingers, longer than the delay, so an "on" left pending from the short
    // press would turn up in the list.
    for (int i = 0; i < 5; ++i) keys.Step({}, 0.1f, 0.f);
    // The release reports "off" even though "on" was never sent, so whoever handles brakeLights
    // has to accept an "off" with nothing to switch off.
    EXPECT_EQ(calls, std::vector<bool>{false});
}

// The listed values fit a dead zone of 0.06 and a slope of 3 beyond it: 0.5 gives (0.5 - 0.06) * 3
// = 1.32, and 0.1 gives 0.04 * 3 = 0.12. The edge itself, -0.06, still gives 0, and the result may
// go beyond 1.
TEST(RaceKeys, TiltSteersOutsideItsDeadZone) {
    struct Case {
        float x, steer;
    };
    for (const Case c :
         {Case{0.05f, 0.f}, Case{-0.06f, 0.f}, Case{0.5f, 1.32f}, Case{-0.3f, -0.72f}, Case{0.1f, 0.12f}}) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(RaceKeys::InputSensor(c.x), c.steer, 1e-5f);
    }
}

TEST(RaceKeys, TiltModeSteersFromTheSensorAndLeavesOnlyTheWideBrakeAreas) {
    RaceKeys keys;
    keys.ShowLayout(RaceKeys::InputMode::SensorMode, W, H);
    EXPECT_FALSE(keys.buttons[RaceKeys::TURN_LEFT].Active());
    EXPECT_FALSE(keys.buttons[RaceKeys::TURN_RIGHT].Active());
    // A finger where turn left sits in keys mode now brakes, and the tilt steers.
    keys.Step({T(0, TURN_LEFT, TouchPhase::Began)}, DT, 0.5f);
    // The touch at (176, 200) falls into the left brake area, which in this mode starts at the
    // left edge and is 672 by 456.
    EXPECT_TRUE(keys.brakeKey);
    EXPECT_NEAR(keys.carSteer, 1.32f, 1e-5f);
    // Steering by tilt does not count as a pressed turn key, however far the car is steered.
    EXPECT_EQ(keys.carSteerPressed, 0);
}

TEST(RaceKeys, TouchAreasStartAtTheBottomEdgeAndFollowTheScreenSize) {
    struct Case {
        RaceKeys::Key key;
        RaceKeys::InputMode mode;
        int w, h;
        engine::Rect px;
    };
    const auto keysMode = RaceKeys::InputMode::ScreenMode;
    const auto tilt = RaceKeys::InputMode::SensorMode;
    // Widths follow the screen's width and heights its height, each on its own. At 2340 x 1080 the
    // right brake area starts at 1248 * 2340 / 1920 = 1521 and is 390 wide, yet stays 256 high; at
    // 1280 x 720 both directions shrink to two thirds.
    const Case cases[] = {
        {RaceKeys::TURN_LEFT, keysMode, 1920, 1080, {0, 0, 352, 456}},
        {RaceKeys::BRAKE_RIGHT, keysMode, 1920, 1080, {1248, 0, 320, 256}},
        {RaceKeys::BRAKE_RIGHT, keysMode, 2340, 1080, {1248.f * 2340 / 1920, 0, 320.f * 2340 / 1920, 256}},
        {RaceKeys::TURN_RIGHT, keysMode, 1280, 720, {608.f * 2 / 3 + 640, 0, 352.f * 2 / 3, 456.f * 2 / 3}},
        {RaceKeys::BRAKE_LEFT, tilt, 1440, 1080, {0, 0, 672.f * 0.75f, 456}},
        {RaceKeys::BRAKE_RIGHT, tilt, 1920, 1080, {1248, 0, 672, 456}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + " at " + std::to_string(c.w));
        const engine::Rect r =
            RaceUI_ButtonX::TransformActionRectFromDesign2Target(RaceKeys::Place(c.key, c.mode).touch, c.w, c.h);
        EXPECT_NEAR(r.x, c.px.x, 1e-3f);
        // Compared exactly, unlike the rest: a gap of any size would leave a strip at the bottom
        // edge where a thumb does nothing.
        EXPECT_EQ(r.y, 0.f);
        EXPECT_NEAR(r.width, c.px.width, 1e-3f);
        EXPECT_NEAR(r.height, c.px.height, 1e-3f);
    }
}

TEST(RaceKeys, TheFourKeysModeAreasLieSideBySideWithoutOverlap) {
    RaceKeys keys;
    keys.ShowLayout(RaceKeys::InputMode::ScreenMode, 2340, 1080);
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 4; ++j) {
            if (j == k) continue;
            const engine::Rect a = keys.buttons[static_cast<std::size_t>(k)].rectAction;
            const engine::Rect b = keys.buttons[static_cast<std::size_t>(j)].rectAction;
            // Only the horizontal extent matters, since all areas start at the bottom edge.
            // Neighbours share an edge, such as the right brake's end and the right turn key's
            // start at 1568 design units, so the tolerance allows for rounding after scaling.
            EXPECT_TRUE(a.xMax() <= b.xMin() + 1e-3f || b.xMax() <= a.xMin() + 1e-3f) << k << " " << j;
        }
}

TEST(FormatSeconds, HundredthsOfASecondReadAsMinutesSecondsAndHundredths) {
    struct Case {
        int sec100;
        const char* text;
    };
    // 6543 hundredths are 65.43 seconds, hence 01:05.43. The sign goes in front of the whole text,
    // and minutes run on past 99 instead of turning into hours.
    for (const Case c : {Case{0, "00:00.00"}, Case{6543, "01:05.43"}, Case{-150, "-00:01.50"}, Case{59999, "09:59.99"},
                         Case{60000, "10:00.00"}, Case{600000, "100:00.00"}, Case{7, "00:00.07"}}) {
        EXPECT_EQ(FormatSeconds(c.sec100), c.text) << c.sec100;
    }
}

// With a screen and sprites: the pressed look and the keyboard's fingers.
class RaceKeysOnScreen : public EngineFixture {};

TEST_F(RaceKeysOnScreen, EachKeyReturnsToItsOwnRestingScaleAfterAPress) {
    RaceKeys keys;
    // Four different resting sizes, so a key that took another key's scale, or a fixed 1, would be
    // noticed.
    const float scales[4] = {1.f, 0.8f, 1.2f, 0.5f};
    for (int k = 0; k < 4; ++k) {
        auto* s = engine::GameObject::Create("Key")->AddComponent<engine::UISprite>();
        s->transform().SetLocalScale({scales[k], scales[k], 1.f});
        keys.buttons[static_cast<std::size_t>(k)].spriteTarget = s;
        // The resting scale is stored by whoever sets up the sprite, before the first press; it is
        // what the release goes back to.
        keys.buttons[static_cast<std::size_t>(k)].releasedScale = s->transform().localScale();
    }
    keys.ShowLayout(RaceKeys::InputMode::ScreenMode, W, H);
    // In the order of the buttons array, with the turn keys first, which differs from the
    // left-to-right order on the screen.
    const Vector2 centres[4] = {TURN_LEFT, TURN_RIGHT, BRAKE_LEFT, BRAKE_RIGHT};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        RaceUI_ButtonX& b = keys.buttons[static_cast<std::size_t>(k)];
        keys.Step({T(k, centres[k], TouchPhase::Began)}, DT, 0.f);
        // The pressed size is the same 1.3 for every key and is not multiplied by its resting
        // scale.
        EXPECT_NEAR(b.spriteTarget->transform().localScale().x, 1.3f, 1e-5f);
        EXPECT_EQ(b.spriteTarget->color, RaceUI_ButtonX::pressedColor);
        keys.Step({T(k, centres[k], TouchPhase::Ended)}, DT, 0.f);
        EXPECT_NEAR(b.spriteTarget->transform().localScale().x, scales[k], 1e-5f);
        EXPECT_EQ(b.spriteTarget->color, engine::Color::white());
    }
}

TEST_F(RaceKeysOnScreen, HeldKeyboardKeysFollowTheSameRampAndLastWinsRulesAsFingers) {
    RaceKeys keys;
    keys.ShowLayout(RaceKeys::InputMode::ScreenMode, W, H);
    // The engine's frame comes first, so that key changes made since the last one are seen when
    // KeyboardTouches turns held keys into touches.
    auto frame = [&] {
        Step();
        keys.Step(keys.KeyboardTouches(), DT, 0.f);
    };
    KeyDown(engine::KeyCode::RightArrow);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_NEAR(keys.carSteer, 0.6f, 1e-4f);
    EXPECT_EQ(keys.carSteerPressed, 1);
    KeyDown(engine::KeyCode::A);
    frame();
    frame();
    // A steers left while the right arrow stays down, and its ramp starts from its own first
    // frame: two frames give -0.12.
    EXPECT_NEAR(keys.carSteer, -Ramp(2), 1e-4f);
    EXPECT_EQ(keys.carSteerPressed, -1);
    KeyUp(engine::KeyCode::A);
    frame();
    // Right starts over at 0.06 and does not resume its earlier 0.6. This is already the first
    // frame without A, whereas a finger's Ended frame in the scripts still gives 0.
    EXPECT_NEAR(keys.carSteer, Ramp(1), 1e-4f);
    // Still 0 with the right arrow held: the pressed direction is set when a key is taken and is
    // not handed back to a key that was down before.
    EXPECT_EQ(keys.carSteerPressed, 0);
    KeyDown(engine::KeyCode::Space);
    frame();
    EXPECT_TRUE(keys.brakeKey);
    KeyUp(engine::KeyCode::Space);
    KeyDown(engine::KeyCode::S);
    frame();
    EXPECT_TRUE(keys.brakeKey);
    KeyUp(engine::KeyCode::S);
    KeyUp(engine::KeyCode::RightArrow);
    frame();
    EXPECT_FALSE(keys.brakeKey);
    EXPECT_EQ(keys.carSteer, 0.f);
}

TEST_F(RaceKeysOnScreen, TurnKeysOfTheKeyboardDoNothingInTiltMode) {
    RaceKeys keys;
    keys.ShowLayout(RaceKeys::InputMode::SensorMode, W, H);
    KeyDown(engine::KeyCode::LeftArrow);
    Step();
    keys.Step(keys.KeyboardTouches(), DT, 0.f);
    // The check that matters most here: in this mode a finger at the left turn key's place brakes,
    // and the arrow key must not do the same.
    EXPECT_FALSE(keys.brakeKey);
    EXPECT_EQ(keys.carSteer, 0.f);
}

}  // namespace
