/*
 * Pins the sign and direction conventions of the RaceUtils geometry helpers, the shape of its
 * easing curve and the order in which it returns child transforms. The maths tests call the
 * functions directly; the two scene tests build a small tree of objects first and read the names
 * back in the returned order.
 */
#include "race/common/RaceUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

using engine::Vector3;

// The sign is that of the y part of begin x end: from +x to +z it is 0 x 0 - 1 x 1 = -1, hence
// -90.
TEST(RaceUtils, AngleIsSignedByTheTurnAboutTheVertical) {
    struct Case {
        Vector3 begin, end;
        float expected;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 1}, -90.f},   {{0, 0, 1}, {1, 0, 0}, 90.f},
        {{0, 0, 1}, {0, 0, -1}, -180.f},  // cross is zero: counted negative
        {{0, 0, 1}, {1, 0, 1}, 45.f},    {{0, 0, 1}, {-1, 0, 1}, -45.f},
    };
    for (const Case& c : cases) EXPECT_NEAR(RaceUtils::Angle(c.begin, c.end), c.expected, 1e-3);
    const float same = RaceUtils::Angle({0, 0, 1}, {0, 0, 1});
    EXPECT_EQ(same, 0.f);
    // -0 equals 0 in a comparison, so the sign bit is what shows that parallel directions take the
    // negative side too.
    EXPECT_TRUE(std::signbit(same));
}

TEST(RaceUtils, RotatePointAroundPivotTurnsClockwiseForAPositiveYaw) {
    const Vector3 pivot(10, 2, 10);
    const Vector3 p = RaceUtils::RotatePointAroundPivot({10, 2, 20}, pivot, {0, 90, 0});
    EXPECT_NEAR(p.x, 20.f, 1e-4);
    EXPECT_NEAR(p.y, 2.f, 1e-4);
    EXPECT_NEAR(p.z, 10.f, 1e-4);
    const Vector3 q = RaceUtils::RotatePointAroundPivot({10, 2, 20}, pivot, {0, -90, 0});
    EXPECT_NEAR(q.x, 0.f, 1e-4);
    EXPECT_NEAR(q.z, 10.f, 1e-4);
}

TEST(RaceUtils, CubicEaseInOutRunsFromStartToStartPlusChange) {
    EXPECT_FLOAT_EQ(RaceUtils::CubicEaseInOut(0.f, 3.f, 10.f, 2.f), 3.f);
    EXPECT_FLOAT_EQ(RaceUtils::CubicEaseInOut(1.f, 3.f, 10.f, 2.f), 8.f);
    EXPECT_FLOAT_EQ(RaceUtils::CubicEaseInOut(2.f, 3.f, 10.f, 2.f), 13.f);
    // A quarter of the way: 0.5 / (2 / 2) = 0.5, and half its cube is 0.0625.
    EXPECT_FLOAT_EQ(RaceUtils::CubicEaseInOut(0.5f, 0.f, 1.f, 2.f), 0.0625f);
}

class RaceUtilsScene : public EngineFixture {};

// Names are compared as numbers, so 10 comes after 2, and across depths, so 7 from inside 2 stands
// before 10. The root itself is not in the list.
TEST_F(RaceUtilsScene, ChildTransformsAreSortedByTheirNumbersAtEveryDepth) {
    auto* root = engine::GameObject::Create("Slots");
    auto make = [](const char* name, engine::Transform& parent) {
        auto* go = engine::GameObject::Create(name);
        go->transform().SetParent(&parent, false);
        return go;
    };
    make("10", root->transform());
    auto* two = make("2", root->transform());
    make("1", root->transform());
    make("7", two->transform());
    const auto sorted = RaceUtils::GetChildTransforms(*root);
    ASSERT_EQ(sorted.size(), 4u);
    std::string names;
    for (auto* t : sorted) names += t->gameObject()->name + " ";
    EXPECT_EQ(names, "1 2 7 10 ");
}

TEST_F(RaceUtilsScene, ChildrenWithoutANumberAreLoggedAndPutLast) {
    auto* root = engine::GameObject::Create("Slots");
    for (const char* name : {"Marker", "3", "0"}) {
        auto* go = engine::GameObject::Create(name);
        go->transform().SetParent(&root->transform(), false);
    }
    engine::LogCapture log;
    const auto sorted = RaceUtils::GetChildTransforms(*root);
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0]->gameObject()->name, "0");
    EXPECT_EQ(sorted[1]->gameObject()->name, "3");
    EXPECT_EQ(sorted[2]->gameObject()->name, "Marker");
    EXPECT_TRUE(log.Contains("Marker"));
}
