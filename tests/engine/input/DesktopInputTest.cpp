// Feeds real SDL events (SDL_PushEvent on the dummy video driver, no window needed) and reads them back through
// the engine's Input.
#include "engine/input/DesktopInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

// Keeps each pause call in order, so a test can check both the values and that no extra call came.
class PauseWatcher : public Component {
public:
    std::vector<bool> pauses;
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

class DesktopInputTest : public EngineFixture {
protected:
    static void SetUpTestSuite() {
        // SDL picks its video driver during SDL_Init, so the variable has to be set before it.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    // The base set-up comes first because the engine must exist to be given an input. The SDL
    // queue and the static settings of DesktopInput outlive a single test, so both are cleared
    // before the new input is installed.
    void SetUp() override {
        EngineFixture::SetUp();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        DesktopInput::ResetForTests();
        Engine().SetInput(std::make_unique<DesktopInput>());
    }
    // Key bindings and the tilt switch are static, so they are cleared here to keep them from
    // reaching tests of other suites in the same program.
    void TearDown() override {
        DesktopInput::ResetForTests();
        EngineFixture::TearDown();
    }

    // SDL copies the event into its queue, so a local one is enough. The result is 1 when queued,
    // 0 when filtered out and negative on failure. A failed assertion leaves this helper only, and
    // the test body goes on.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, and motion and button events keep their coordinates in different
        // members.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    static void Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        // Only the keycode is filled in and the scancode stays zero, so these tests reach the
        // mapping by keycode.
        e.key.keysym.sym = key;
        Push(e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, with y counted from the
    // top.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
};

TEST_F(DesktopInputTest, TheLeftMouseButtonIsFingerZeroCountedFromTheBottom) {
    const float h = static_cast<float>(Screen::height());
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 100.f);
    // SDL counts y down from the top and the engine up from the bottom, hence the subtraction.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, h - 200.f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().y, h - 200.f);

    Mouse(SDL_MOUSEMOTION, 130, 180);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 30.f);
    // The mouse went from y 200 to 180 in SDL's terms, which is 20 upwards and so positive here.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.y, 20.f);
    // The axis is a tenth of the movement in pixels: 30 gives 3.
    EXPECT_FLOAT_EQ(InputAxes::Get("Mouse X"), 3.f);

    Mouse(SDL_MOUSEBUTTONUP, 130, 180);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The ended touch is visible for one frame and is gone in the next.
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(DesktopInputTest, OtherButtonsAreButtonsButNotFingers) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(DesktopInputTest, EscapeAndTheAndroidBackKeyAreTheBackKey) {
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        Key(key, true);
        Step();
        EXPECT_TRUE(Input::backKeyDown()) << key;
        EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
        // Each key is released before the next is tried, since both drive the same Escape code and
        // a press on top of a held one would not be a new press.
        Key(key, false);
        Step();
        EXPECT_TRUE(Input::backKeyUp()) << key;
        EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    }
}

TEST_F(DesktopInputTest, KeysMapToTheirCodes) {
    const std::pair<SDL_Keycode, KeyCode> keys[] = {
        {SDLK_a, KeyCode::A},         {SDLK_z, KeyCode::Z},
        {SDLK_5, KeyCode::Alpha5},    {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_SPACE, KeyCode::Space}, {SDLK_RETURN, KeyCode::Return},
        {SDLK_F12, KeyCode::F12},
    };
    for (const auto& [sdl, ours] : keys) {
        Key(sdl, true);
        Step();
        EXPECT_TRUE(Input::GetKeyDown(ours)) << sdl;
        Key(sdl, false);
        Step();
    }
}

TEST_F(DesktopInputTest, RealFingersGetSmallIdsAndTakeOverFromTheMouse) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Holds the mouse touch on id 0 so that the fingers arrive while it is still down.
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    Step();
    Finger(SDL_FINGERDOWN, 987654321, 0.25f, 0.75f);
    Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
    Step();
    std::vector<Touch> down;
    // The cancelled mouse touch and the new fingers share one frame's list, so it is searched by
    // phase and id, not by position.
    bool mouseCancelled = false;
    for (const Touch& t : Input::touches()) {
        if (t.phase == TouchPhase::Began) down.push_back(t);
        mouseCancelled = mouseCancelled || (t.fingerId == 0 && t.phase == TouchPhase::Canceled);
    }
    EXPECT_TRUE(mouseCancelled);
    ASSERT_EQ(down.size(), 2u);
    EXPECT_EQ(down[0].fingerId, 1) << "id 0 is still the cancelled mouse touch in this frame";
    EXPECT_EQ(down[1].fingerId, 2);
    EXPECT_FLOAT_EQ(down[0].position.x, 0.25f * w);
    // A finger 0.75 of the way down from the top is 0.25 of the height up from the bottom.
    EXPECT_FLOAT_EQ(down[0].position.y, 0.25f * h);
    Finger(SDL_FINGERUP, 987654321, 0.25f, 0.75f);
    // One step delivers the lifted finger as ended, and the second lets it leave the list.
    Step();
    Step();
    // Finger 42 is still down on id 2, while ids 0 and 1 are free, and a new finger takes the
    // lowest free one.
    Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f);
    Step();
    bool reused = false;
    for (const Touch& t : Input::touches()) reused = reused || (t.phase == TouchPhase::Began && t.fingerId == 0);
    EXPECT_TRUE(reused) << "a lifted finger's id is free again";
}

TEST_F(DesktopInputTest, KeyboardTiltLeansTheAccelerometerOnlyWhenAskedFor) {
    Key(SDLK_LEFT, true);
    Step(5);
    EXPECT_EQ(Input::acceleration(), Vector3()) << "no tilt unless the game asks for it";
    DesktopInput::SetKeyboardTilt(true);
    // The left key has been held since before the switch, and it counts without a new press. The
    // lean builds up over several frames, so enough are stepped to reach full lock.
    Step(20);
    EXPECT_LT(Input::acceleration().x, -0.39f) << "full lock needs about 0.39 g";
    Key(SDLK_LEFT, false);
    Key(SDLK_d, true);
    // Twice as many frames, as the lean has to travel from full left through the middle to full
    // right.
    Step(40);
    EXPECT_GT(Input::acceleration().x, 0.39f);
    Key(SDLK_d, false);
    Step(40);
    EXPECT_NEAR(Input::acceleration().x, 0.f, 1e-3f);
    EXPECT_NE(Input::acceleration(), Vector3()) << "a sensor that reads exactly zero looks absent";
    DesktopInput::SetKeyboardTilt(false);
    Step();
    // With the tilt off the reading is exactly zero again, unlike the tiny remainder left by a
    // centred tilt.
    EXPECT_EQ(Input::acceleration(), Vector3());
}

TEST_F(DesktopInputTest, ABoundKeyHoldsAFingerOnItsTouchKey) {
    // The binding uses the engine's key code, while the event below carries SDL's, so the key is
    // translated before its binding is looked up.
    DesktopInput::BindKeyToTouch(KeyCode::Space, {1700, 100});
    Key(SDLK_SPACE, true);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    // Id 10 keeps the bound key's finger apart from the mouse's 0 and the low ids given to real
    // fingers.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 10);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 1700.f);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Key(SDLK_SPACE, false);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(DesktopInputTest, FocusLossAndReturnReachComponentsAsPause) {
    auto* watcher = GameObject::Create("Watcher")->AddComponent<PauseWatcher>();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(e);
    Step();
    // The event can be reused because Push takes it by value. Each change gets its own frame, so
    // both are seen.
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(e);
    Step();
    EXPECT_EQ(watcher->pauses, (std::vector<bool>{true, false}));
}

TEST_F(DesktopInputTest, ClosingTheWindowEndsTheRun) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    Push(e);
    // The quit event is already queued, so the run ends within its first frame instead of using up
    // the 100 allowed.
    EXPECT_LE(Engine().Run(100), 1);
}

}  // namespace
