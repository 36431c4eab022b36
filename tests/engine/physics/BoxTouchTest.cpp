// Our one-point box test against Bullet's box test with its points merged (their mean place and depth, its normal),
// the contact two cars' boxes had before: the same normal, about the same place and depth, across the poses cars
// meet in.
#include "engine/physics/BulletAdapters.h"

#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>

namespace engine::physics {
namespace {

struct Merged final : btDiscreteCollisionDetectorInterface::Result {
    btVector3 normal{0, 0, 0}, at{0, 0, 0};
    btScalar depth = 0;
    int count = 0;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3& n, const btVector3& point, btScalar d) override {
        if (count == 0) normal = n;
        at += point;
        depth -= d;
        ++count;
    }
};

struct Case {
    const char* name;
    btVector3 half0, half1;
    btVector3 at1;       // box 0 sits at the origin
    btScalar yaw1 = 0;   // about the up axis, radians
    btScalar roll1 = 0;  // about the forward axis
    bool touching = true;
    btScalar placeTolerance = 1e-4f;  // metres
    btScalar roll0 = 0;               // box 0 about the forward axis
    btScalar pitch1 = 0;              // box 1 about the sideways axis
};

TEST(BoxTouchTest, MatchesBulletsMergedPoints) {
    const btVector3 car(0.9f, 0.6f, 2.1f);
    const Case cases[] = {
        {"pushed square from behind", car, car, {0, 0, 4.15f}},
        {"offset sideways", car, car, {0.7f, 0, 4.17f}},
        {"side by side, shallow", car, car, {1.799f, 0.05f, 1.0f}},
        {"deep", car, car, {0, 0, 3.7f}},
        {"yawed a little", car, car, {0.2f, 0, 4.2f}, 0.1f, 0, true, 0.05f},
        {"across", car, car, {0, 0, 2.9f}, 1.5707963f, 0, true, 0.02f},
        // Both turned by an eighth so that box 0's top edge runs forward and box 1's bottom edge sideways.
        {"edge against edge",
         {0.5f, 0.5f, 0.5f},
         {0.5f, 0.5f, 0.5f},
         {0.03f, 1.39f, 0.05f},
         0,
         0,
         true,
         1e-4f,
         0.785398f,
         0.785398f},
        {"small on large", {0.3f, 0.3f, 0.3f}, car, {0.1f, 0.88f, 0.5f}},
        {"apart ahead", car, car, {0, 0, 4.3f}, 0, 0, false},
        {"apart, yawed, corners near", car, car, {1.9f, 0, 4.3f}, 0.3f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        btQuaternion turn0, turn;
        turn0.setEulerZYX(c.roll0, 0, 0);
        const btTransform pose0(turn0, btVector3(0, 0, 0));
        turn.setEulerZYX(c.roll1, c.yaw1, c.pitch1);
        const btTransform pose1(turn, c.at1);
        btBoxShape box0(c.half0), box1(c.half1);
        box0.setMargin(0);
        box1.setMargin(0);
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
        input.m_transformA = pose0;
        input.m_transformB = pose1;
        Merged bullet;
        btBoxBoxDetector(&box0, &box1).getClosestPoints(input, bullet, nullptr);
        BoxTouch ours;
        const bool touching = TouchBoxes(pose0, c.half0, pose1, c.half1, ours);
        EXPECT_EQ(touching, c.touching);
        EXPECT_EQ(bullet.count > 0, c.touching);
        if (!touching || bullet.count == 0) continue;
        bullet.at /= static_cast<btScalar>(bullet.count);
        bullet.depth /= static_cast<btScalar>(bullet.count);
        EXPECT_LT((ours.normal - bullet.normal).length(), 1e-5f);
        EXPECT_LT((ours.at - bullet.at).length(), c.placeTolerance);
        EXPECT_NEAR(ours.depth, bullet.depth, 1e-4f);
        EXPECT_GT(ours.depth, 0.f);
    }
}

}  // namespace
}  // namespace engine::physics
