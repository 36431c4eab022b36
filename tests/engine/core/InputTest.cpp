/*
 * Feeds touches, keys and tilt through the fixture and reads them back from Input after each step.
 * Fed events wait for the next frame, and a press and release fed together are spread over two
 * frames, so game code that looks once a frame misses neither. A last test checks the fixture
 * itself, which gives a test its own data folder and preferences.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Prefs.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class InputTest : public EngineFixture {};

TEST_F(InputTest, TouchPhasesAdvanceFrameByFrame) {
    TouchDown(3, {100, 50});
    EXPECT_EQ(Input::touchCount(), 0);  // fed events wait for the next frame
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    // Index 0 is the place in the list of touches, not the finger's number, which is 3.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    TouchMove(3, {110, 60});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The change since the frame before: from (100, 50) to (110, 60).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 10));
    TouchUp(3, {110, 60});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // A lifted finger stays in the list for one frame as Ended and is gone in the next.
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

// The key follows the same pattern as the touch: down in the first frame, up in the second,
// nothing in the third. Escape doubles as the back key.
TEST_F(InputTest, AQuickTapIsStillSeenAsBeganThenEnded) {
    TouchDown(0, {1, 1});
    TouchUp(0, {1, 1});
    PressKey(KeyCode::Escape);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::backKeyDown());
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(Input::backKeyDown());
    EXPECT_TRUE(Input::backKeyUp());
    Step();
    EXPECT_FALSE(Input::backKeyUp());
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

// Touches are listed in the order they landed, so finger 1 comes before finger 0.
TEST_F(InputTest, TwoFingersKeepTheirOrderAndTiltReadsZeroWithoutASensor) {
    EXPECT_EQ(Input::acceleration(), Vector3::zero());
    TouchDown(1, {10, 10});
    TouchDown(0, {20, 20});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    SetAcceleration({0.2f, 0, 0});
    Step();
    EXPECT_EQ(Input::acceleration().x, 0.2f);
}

}  // namespace

namespace {

class FixtureTest : public EngineFixture {};

TEST_F(FixtureTest, EachTestGetsItsOwnEmptyDataFolderAndPreferenceStore) {
    EXPECT_EQ(engine::DataFolder::Path(), DataFolder());
    EXPECT_FALSE(engine::Prefs::HasKey("count_coin"));
    engine::Prefs::SetString("count_coin", "100");
    // The file is there right after the set, with no separate call to save.
    EXPECT_TRUE(std::filesystem::exists(DataFolder() / engine::Prefs::FILE_NAME));
}

}  // namespace
