/*
 * Pins the conventions of the math types with small known answers: axes and turning directions,
 * Euler order, clamping, rounding, range ends and transform order. Vectors that come out of float
 * arithmetic are compared within a tolerance through ExpectNear, while exact equality is used
 * where the answer must be one fixed value, such as the identity for a zero direction.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector3.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The last two rows fix the order of the turns. For (0, 90, 90), up rolls to left and the yaw then
// takes left to forward; with the yaw first, up would stay put and end at left.
TEST(Quaternion, RotationsFollowTheGameAxes) {
    struct Case {
        Vector3 euler;
        Vector3 in;
        Vector3 out;
    } cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},  // positive yaw turns forward to right
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},   // positive pitch looks down
        {{0, 0, 90}, Vector3::up(), Vector3::left()},        // positive roll tips up to the left
        // Z, then X, then Y: roll first, yaw last.
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},
        {{0, 90, 90}, Vector3::up(), Vector3::forward()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(Quaternion::Euler(c.euler) * c.in, c.out);
    }
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 5, 180}, {45, 135, 0}};
    for (const auto& e : cases) {
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        SCOPED_TRACE(testing::Message() << back.x << "," << back.y << "," << back.z);
        // The rotations are compared, not the numbers, because two different triples can describe
        // the same turn.
        float angle = Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(e));
        EXPECT_LT(angle, 0.01f);
        for (float v : {back.x, back.y, back.z}) {
            EXPECT_GE(v, 0.f);
            EXPECT_LT(v, 360.f);
        }
    }
    ExpectNear(Quaternion::Euler(0, -90, 0).eulerAngles(), {0, 270, 0});
    // Straight down: yaw and roll share an axis; the whole turn reads as yaw.
    Vector3 down = Quaternion::Euler(90, 30, 20).eulerAngles();
    // With the pitch at 90, a roll of 20 equals a yaw of -20, so (90, 30, 20) is the same turn as
    // (90, 10, 0). The tolerance is wider because the sine hardly changes near the pole: at 89.97
    // degrees it is only about 1.4e-7 short of 1.
    EXPECT_NEAR(down.x, 90.f, 0.05f);
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(down), Quaternion::Euler(90, 30, 20)), 0.05f);
}

TEST(Quaternion, LookRotationAngleAxisSlerpAndInverse) {
    Quaternion look = Quaternion::LookRotation({1, 0, 1});
    ExpectNear(look * Vector3::forward(), Vector3(1, 0, 1).normalized());
    ExpectNear(look * Vector3::up(), Vector3::up());
    // Straight up, forward and up fall on one line, yet the result must still point forward at the
    // target.
    ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    ExpectNear(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right());
    Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(half.eulerAngles().y, 45.f, 1e-3f);
    ExpectNear(Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 7.f) * Vector3::forward(),
               Vector3::right());  // t is clamped
    Quaternion q = Quaternion::Euler(10, 70, -30);
    ExpectNear(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3});
}

TEST(Vector3, AnglesLerpsAndCross) {
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::back()), 180.f, 1e-3f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), {1, 0, 1}), 45.f, 1e-3f);
    // A zero vector has no direction, so the angle is a plain 0 and not NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.f);
    ExpectNear(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 1.5f), {10, 0, 0});
    ExpectNear(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, -1.f), {0, 0, 0});
    ExpectNear(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    // Too short to give a dependable direction, so the result is exactly zero instead of a unit
    // vector.
    EXPECT_EQ(Vector3(1e-7f, 0, 0).normalized(), Vector3::zero());
}

TEST(Mathf, ClampsLerpsAndRounding) {
    // NaN passes through the clamp and does not turn into one of the bounds.
    EXPECT_TRUE(std::isnan(Mathf::Clamp01(NAN)));
    EXPECT_EQ(Mathf::Clamp01(-2.f), 0.f);
    EXPECT_EQ(Mathf::Clamp01(2.f), 1.f);
    EXPECT_EQ(Mathf::Lerp(0.f, 10.f, 2.f), 10.f);
    // Equal ends would mean dividing zero by zero; the answer is 0.
    EXPECT_EQ(Mathf::InverseLerp(5.f, 5.f, 5.f), 0.f);
    EXPECT_EQ(Mathf::MoveTowards(0.f, 1.f, 0.25f), 0.25f);
    EXPECT_EQ(Mathf::MoveTowards(0.9f, 1.f, 0.25f), 1.f);
    // Halves go to the even neighbour: 2.5 to 2, but 3.5 to 4.
    struct Round {
        float in;
        int out;
    } rounds[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {1.4f, 1}};
    for (auto r : rounds) EXPECT_EQ(Mathf::RoundToInt(r.in), r.out) << r.in;
    // 10 - 350 is -340, and the short way round is +20.
    EXPECT_NEAR(Mathf::DeltaAngle(350.f, 10.f), 20.f, 1e-4f);
    EXPECT_EQ(Mathf::Deg2Rad, 0.017453292f);
    EXPECT_EQ(Mathf::Rad2Deg, 57.29578f);
}

TEST(Random, SeededRangesKeepTheirBounds) {
    Random::InitState(42);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i) first.push_back(Random::value());
    Random::InitState(42);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::value(), first[static_cast<std::size_t>(i)]);
    bool sawZero = false, sawOne = false;
    for (int i = 0; i < 20000; ++i) {
        // The int range leaves out its upper end, so 2 must never come up, while the float range
        // may touch both ends.
        int n = Random::Range(0, 2);
        ASSERT_TRUE(n == 0 || n == 1);
        sawZero |= n == 0;
        sawOne |= n == 1;
        float f = Random::Range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
    }
    EXPECT_TRUE(sawZero && sawOne);
    // An empty or reversed int range gives back its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(Rect, ContainsTheMinEdgesButNotTheMaxEdges) {
    Rect r(0, 0, 100, 50);
    EXPECT_TRUE(r.Contains({0, 0}));
    // With the max edges left out, two rectangles side by side never both claim a point on their
    // shared edge.
    EXPECT_FALSE(r.Contains({100, 10}));
    EXPECT_FALSE(r.Contains({10, 50}));
}

TEST(Matrix4x4, TrsMatchesTheTransformOrder) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    // Scale, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then
    // (3, 2, 3). MultiplyVector below leaves out the translation and stops at (2, 0, 0).
    ExpectNear(m.MultiplyPoint3x4(Vector3::forward()), {3, 2, 3});
    ExpectNear(m.inverse().MultiplyPoint3x4({3, 2, 3}), Vector3::forward());
    ExpectNear(m.MultiplyVector(Vector3::forward()), {2, 0, 0});
}

}  // namespace
