#include "race/car/CachedTurn.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

class CachedTurnTest : public EngineFixture {};

// Every write leaves the rotation bit for bit as the plain write would, including after someone else turned the
// transform in between and after a repeat that was skipped.
TEST_F(CachedTurnTest, LeavesTheRotationThePlainWriteWould) {
    Transform& cached = engine::GameObject::Create("Cached")->transform();
    Transform& plain = engine::GameObject::Create("Plain")->transform();
    struct Case {
        Vector3 degrees;
        Quaternion outside;  // what someone else writes first, when turnedOutside
        bool turnedOutside;
    };
    const Case cases[] = {
        {Vector3(0.f, 12.f, 0.f), {}, false},
        {Vector3(0.f, 12.f, 0.f), {}, false},
        {Vector3(0.f, 12.f, 0.f), Quaternion::Euler(0.f, 40.f, 0.f), true},
        {Vector3(0.f, 12.f, 0.f), {}, false},
        {Vector3(0.f, -0.f, 0.f), {}, false},
        {Vector3(0.f, 0.f, 0.f), {}, false},
        {Vector3(5.f, 0.f, 33.f), {}, false},
    };
    CachedTurn turn;
    for (const Case& c : cases) {
        if (c.turnedOutside) {
            cached.SetLocalRotation(c.outside);
            plain.SetLocalRotation(c.outside);
        }
        turn.Set(cached, c.degrees);
        plain.SetLocalEulerAngles(c.degrees);
        EXPECT_TRUE(CachedTurn::SameBits(cached.localRotation(), plain.localRotation()))
            << c.degrees.x << " " << c.degrees.y << " " << c.degrees.z;
    }
}

// The steering column's write keeps the column's own turns about x and z, read back each time, as the plain
// read-and-write does, frame after frame.
TEST_F(CachedTurnTest, TheYawWriteFollowsThePlainReadAndWrite) {
    Transform& cached = engine::GameObject::Create("Cached")->transform();
    Transform& plain = engine::GameObject::Create("Plain")->transform();
    const Quaternion tilted = Quaternion::Euler(0.3f, 0.f, -0.2f);
    cached.SetLocalRotation(tilted);
    plain.SetLocalRotation(tilted);
    const float yaws[] = {0.f, 0.f, 0.f, 7.5f, 7.5f, 7.5f, 7.5f, -15.f, 0.f, 0.f};
    CachedTurn turn;
    for (int frame = 0; frame < 10; ++frame) {
        if (frame == 5) {
            cached.SetLocalRotation(tilted);
            plain.SetLocalRotation(tilted);
        }
        turn.SetYaw(cached, yaws[frame]);
        Vector3 e = plain.localEulerAngles();
        e.y = yaws[frame];
        plain.SetLocalEulerAngles(e);
        EXPECT_TRUE(CachedTurn::SameBits(cached.localRotation(), plain.localRotation())) << "frame " << frame;
    }
}

}  // namespace
