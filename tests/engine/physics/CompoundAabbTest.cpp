// The world works out a compound's bounds itself each step; they must be Bullet's to the bit, or the broadphase
// (and so every later step) drifts from what Bullet would have done.
#include "engine/physics/BulletAdapters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace engine::physics {
namespace {

bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, sizeof a.m_floats) == 0;
}

btTransform Posed(btScalar yaw, btScalar pitch, btScalar roll, const btVector3& at) {
    btTransform t;
    t.setRotation(btQuaternion(yaw, pitch, roll));
    t.setOrigin(at);
    return t;
}

TEST(CompoundAabbTest, MatchesBulletsBitForBit) {
    btBoxShape body(btVector3(0.9f, 0.45f, 2.1f)), roof(btVector3(0.7f, 0.3f, 1.1f));
    btSphereShape ball(0.35f);
    struct Part {
        btCollisionShape* shape;
        btTransform at;
    };
    const std::vector<std::vector<Part>> compounds = {
        {{&body, Posed(0, 0, 0, {0, 0.5f, 0})}},                   // a car: one box above the origin
        {{&body, Posed(0.03f, 0, 0.21f, {0.01f, 0.47f, -0.2f})}},  // its body rolled in a drift
        {{&body, btTransform::getIdentity()}, {&roof, Posed(0, 0, 0, {0, 0.8f, -0.3f})}},
        {{&ball, Posed(0, 0, 0, {0, 0.35f, 1.7f})}, {&body, Posed(1.2f, 0, 0, {0, 0, 0})}},
        {},  // no parts: Bullet's point at the pose's origin
    };
    btTransform turned;
    turned.setBasis(btMatrix3x3(-0.f, 1, 0, 0, -0.f, -1, -1, 0, 0.f));  // signed zeros in the turn
    turned.setOrigin({-0.f, 12.5f, -3.25f});
    const btTransform poses[] = {
        btTransform::getIdentity(),
        Posed(0.7f, 0, 0, {104.37f, 0.52f, -871.06f}),
        Posed(3.1f, -0.08f, 0.05f, {-1520.125f, 33.7f, 0.001f}),
        Posed(-2.2f, 1.1f, -0.6f, {1e-7f, -2e5f, 7.5f}),
        Posed(0, 3.14159f, 0, {0, 0, 0}),  // upside down
        turned,
    };
    for (std::size_t c = 0; c < compounds.size(); ++c) {
        for (const btScalar margin : {0.04f, 0.f, 0.013f}) {
            btCompoundShape compound(true, static_cast<int>(compounds[c].size()));
            for (const Part& p : compounds[c]) compound.addChildShape(p.at, p.shape);
            compound.setMargin(margin);
            for (std::size_t p = 0; p < std::size(poses); ++p) {
                SCOPED_TRACE(testing::Message() << "compound " << c << ", margin " << margin << ", pose " << p);
                btVector3 bulletLo, bulletHi, lo(1, 2, 3), hi(4, 5, 6);
                compound.getAabb(poses[p], bulletLo, bulletHi);
                TimedWorld::CompoundAabb(compound, poses[p], lo, hi);
                EXPECT_TRUE(SameBits(lo, bulletLo));
                EXPECT_TRUE(SameBits(hi, bulletHi));
            }
        }
    }
}

}  // namespace
}  // namespace engine::physics
