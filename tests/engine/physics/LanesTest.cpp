// The four-lane vector arithmetic gives Bullet's own results to the bit: the ground hold and the query rays rely on
// it to keep races and recordings exactly as they were.
#include "engine/physics/Lanes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace engine::physics {
namespace {

// Compares bit patterns because == would accept 0 for -0 and reject a NaN against itself. The cast
// compiles only while btScalar is 32 bits wide.
bool SameBits(btScalar a, btScalar b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Checks three lanes against Bullet's and the fourth against positive zero, so a -0 left there
// fails too.
void ExpectSameBits(const btVector3& lanes, const btVector3& bullet, const char* what) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(SameBits(lanes[i], bullet[i]))
            << what << " lane " << i << ": " << lanes[i] << " against Bullet's " << bullet[i];
    }
    EXPECT_TRUE(SameBits(lanes.w(), 0.f)) << what << ": the fourth lane is Bullet's zero";
}

TEST(Lanes, DotCrossAndMatrixProductsGiveBulletsBitsAcrossMagnitudesAndSignedZeros) {
    struct Case {
        const char* name;
        btVector3 a, b;
    };
    // In the second case the dot product shows its order: floats near 1e8 are 8 apart, so (3 +
    // 1e8) - 1e8 gives 0, while 3 + (1e8 - 1e8) gives 3.
    const Case cases[] = {
        {"a wheel's arm and the road's normal", {0.81f, -0.43f, 1.37f}, {0.0137f, 0.9998f, -0.0121f}},
        {"rounding that depends on the order of the sums", {3.f, 1e8f, -1e8f}, {1.f, 1.f, 1.f}},
        {"zeros of both signs", {-0.f, 0.f, -0.f}, {0.f, -2.f, -0.f}},
        {"tiny and huge", {1e-30f, 3e30f, -7e-12f}, {5e-9f, -2e-31f, 4e20f}},
        {"a negative zero among values", {-0.f, 0.5f, -1.f}, {0.25f, -0.f, 2.f}},
    };
    // A turned basis and one with zeros of both signs.
    const btMatrix3x3 turned(btQuaternion(btVector3(0.3f, 1.f, -0.2f).normalized(), 0.7f));
    // Equal to the identity by value, but the signs matter: row 0 times (-0, 0, -0) sums three
    // negative zeros to -0, where a plain 0 in its second place would give +0.
    const btMatrix3x3 identity(1.f, -0.f, 0.f, 0.f, 1.f, -0.f, -0.f, 0.f, 1.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Lanes a = Lanes::Of(c.a), b = Lanes::Of(c.b);
        EXPECT_TRUE(SameBits(Dot(a, b), c.a.dot(c.b))) << "dot";
        ExpectSameBits(Cross(a, b).Vector(), c.a.cross(c.b), "cross");
        ExpectSameBits((a + b * 0.37f).Vector(), c.a + c.b * 0.37f, "sum and scaling");
        // Negating must flip the sign bit: in the zeros case lane 1 is -0 - (-0) = +0, but a
        // negation done as 0 - a would give -0.
        ExpectSameBits((a * b - (-a)).Vector(), c.a * c.b - (-c.a), "product, difference and negation");
        for (const btMatrix3x3* m : {&turned, &identity}) {
            ExpectSameBits((LaneMatrix::Of(*m) * a).Vector(), *m * c.a, "matrix by rows");
            const btVector3 columns[3] = {m->getColumn(0), m->getColumn(1), m->getColumn(2)};
            ExpectSameBits((LaneMatrix::OfColumns(columns) * a).Vector(), *m * c.a, "matrix by columns");
        }
    }
}

}  // namespace
}  // namespace engine::physics
