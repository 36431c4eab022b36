// The start-up's small scene scripts: the orbit camera's angle clamp, pinch zoom and orbit, and the two logo
// timers.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "frontend/startup/Logo.h"
#include "frontend/startup/Move.h"
#include "profile/Constant.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

using frontend::Move;

// The wrap comes before the clamp, so 370 turns into 10 instead of being cut to 80. The last row
// has wide limits because narrow ones would hide that 800 stops at 440 after a single wrap.
TEST(Move, ClampAngleWrapsOnceThenClamps) {
    const struct {
        float angle, min, max, expected;
    } cases[] = {
        {-400.f, -20.f, 80.f, -20.f},  // -400 + 360 = -40, clamped
        {30.f, -20.f, 80.f, 30.f},    {100.f, -20.f, 80.f, 80.f},      {370.f, -20.f, 80.f, 10.f},
        {-380.f, -90.f, 90.f, -20.f}, {800.f, -1000.f, 1000.f, 440.f},  // wrapped once only
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Move::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

class MoveScene : public FrontendFixture {
protected:
    // The target is assigned before the first Step, so no frame runs without one. It stands away
    // from the origin, so a camera circling the origin would fail the distance check.
    Move* MakeCamera() {
        auto* target = engine::GameObject::Create("Target");
        target->transform().SetPosition({1, 2, 3});
        auto* move = engine::GameObject::Create("Camera")->AddComponent<Move>();
        move->target = &target->transform();
        Step();
        return move;
    }
    // Two fingers put down, then moved apart (or together) by `by` pixels each, `steps` times.
    void Pinch(float by, int steps) {
        TouchDown(0, {500, 300});
        TouchDown(1, {700, 300});
        Step();
        // The gap is half the distance between the fingers, measured from x = 600, so each step
        // changes their distance by twice `by`. Closing by 1 for 60 steps leaves a gap of 40, and
        // the fingers never cross.
        float gap = 100.f;
        for (int i = 0; i < steps; ++i) {
            gap += by;
            TouchMove(0, {600 - gap, 300});
            TouchMove(1, {600 + gap, 300});
            Step();
        }
        TouchUp(0, {600 - gap, 300});
        TouchUp(1, {600 + gap, 300});
        Step();
    }
};

TEST_F(MoveScene, APinchZoomsInHalfAUnitAStepDownToThreeAndOutUpToEighteenAndAHalf) {
    Move* move = MakeCamera();
    // The first pinch compares with two points at the origin: it always spreads.
    Pinch(-5.f, 1);
    // The fingers came 5 pixels closer each, yet the camera moved in, because the first comparison
    // is made against the origin.
    EXPECT_FLOAT_EQ(move->distance, 9.5f);
    // At half a unit a step, 40 steps could take off 20, more than the 9.5 left, so the distance
    // has to stop at the limit. The 60 steps outward could likewise add 30.
    Pinch(20.f, 40);
    EXPECT_FLOAT_EQ(move->distance, Move::DISTANCE_MIN);
    Pinch(-1.f, 60);
    EXPECT_FLOAT_EQ(move->distance, Move::DISTANCE_MAX);
}

TEST_F(MoveScene, TheCameraSitsAtItsDistanceFromTheTargetLookingAtIt) {
    Move* move = MakeCamera();
    move->x = 90.f;
    move->y = 200.f;  // beyond the pitch limit: clamped to 80
    Step();
    // The clamped angle is written back to the field, so an excess does not build up from frame to
    // frame.
    EXPECT_FLOAT_EQ(move->y, 80.f);
    const engine::Vector3 offset = move->transform().position() - move->target->position();
    EXPECT_NEAR(offset.magnitude(), move->distance, 1e-3f);
    const engine::Vector3 forward = move->transform().rotation() * engine::Vector3(0, 0, 1);
    // The offset points from the target to the camera and forward points the other way, so the two
    // unit vectors add up to zero when the camera faces the target.
    EXPECT_NEAR((forward + offset.normalized()).magnitude(), 0.f, 1e-3f) << "it looks at the target";
}

TEST_F(MoveScene, TheIntervalLogoLoadsItsSceneOnceItsTimeIsUp) {
    // The registered scene only creates a named object, so finding that name shows that the scene
    // was loaded.
    engine::SceneManager::Register(Constant::SCENE_NAME_PRELOAD, [] { engine::GameObject::Create("Preloaded"); });
    auto* logo = engine::GameObject::Create("Logo")->AddComponent<frontend::Logo>();
    logo->timeInterval = 1.f;
    logo->level = 1;
    EXPECT_EQ(frontend::SceneAtBuildIndex(1), Constant::SCENE_NAME_PRELOAD);
    // The two steps fall on either side of the one second interval: 0.8 s is too early, 0.8 + 0.4
    // = 1.2 s is past it.
    StepSeconds(0.8f);
    EXPECT_EQ(engine::GameObject::Find("Preloaded"), nullptr);
    StepSeconds(0.4f);
    EXPECT_NE(engine::GameObject::Find("Preloaded"), nullptr);
}

TEST_F(MoveScene, TheWaitingLogoLoadsTheTestSceneAfterFiveThousandSeconds) {
    engine::SceneManager::Register(frontend::waiting::Logo::SCENE, [] { engine::GameObject::Create("Tested"); });
    engine::GameObject::Create("Logo")->AddComponent<frontend::waiting::Logo>();
    // The wait is bracketed closely: nothing at 4990 s, loaded by 5010 s.
    StepSeconds(4990.f);
    EXPECT_EQ(engine::GameObject::Find("Tested"), nullptr);
    StepSeconds(20.f);
    EXPECT_NE(engine::GameObject::Find("Tested"), nullptr);
}

}  // namespace
