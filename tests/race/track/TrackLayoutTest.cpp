/*
 * Checks the ring of straights and arcs that TrackLayout::Make works out from a track's corners
 * and lap length. An oval is compared with figures worked out by hand, descriptions that cannot
 * make a ring must give an error instead of a layout, and the tracks named in the track table must
 * close on themselves at the table's length.
 */
#include "race/track/TrackLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "catalogue/TrackInfoData.h"
#include "race/track/TrackCatalogue.h"

TEST(TrackLayout, AnOvalIsTwoStraightsAndFourQuarterArcs) {
    const auto layout = TrackLayout::Make(TrackCatalogue::Oval(400.f, 80.f));
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->Pieces().size(), 6u);
    const bool arcs[] = {false, true, true, false, true, true};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(layout->Pieces()[i].arc, arcs[i]);
        if (arcs[i]) {
            EXPECT_EQ(layout->Pieces()[i].turn, 1);
            EXPECT_NEAR(layout->Pieces()[i].sweepDegrees, 90.f, 1e-3);
        }
    }
    // The two straights give 800 m and the four quarter arcs add up to one circle of radius 80 m,
    // 2 x pi x 80 = 502.65 m, so the lap is about 1302.65 m.
    EXPECT_NEAR(layout->Length(), 800.f + 160.f * std::numbers::pi_v<float>, 0.01f);
    EXPECT_NEAR(layout->Pieces()[0].length, 400.f, 1e-3);
}

TEST(TrackLayout, DescriptionsThatMakeNoRingAreRefusedWithAReason) {
    struct Case {
        const char* name;
        std::vector<TrackCorner> corners;
        float lap;
    };
    // In the second case (0, 0), (0, 50) and (0, 100) lie on one line, so the middle corner has no
    // angle to round off. The third asks for 100 m radii on a square with 10 m sides.
    const Case cases[] = {
        {"two corners", {{0, 0, 10}, {0, 100, 10}}, 500.f},
        {"a corner without a turn", {{0, 0, 10}, {0, 50, 10}, {0, 100, 10}, {50, 100, 10}, {50, 0, 10}}, 500.f},
        {"arcs too big for the lap", {{0, 0, 100}, {0, 10, 100}, {10, 10, 100}, {10, 0, 100}}, 100.f},
        {"no radius", {{0, 0, 0}, {0, 100, 10}, {100, 100, 10}, {100, 0, 10}}, 500.f},
    };
    for (const Case& c : cases) {
        TrackDescription d;
        d.sceneName = c.name;
        d.corners = c.corners;
        d.lapLength = c.lap;
        std::string error;
        EXPECT_FALSE(TrackLayout::Make(d, &error)) << c.name;
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
    }
}

TEST(TrackLayout, EveryTrackClosesAndHasTheTrackTablesLapLength) {
    for (const TrackInfo& track : TrackInfoData::datas()) {
        const TrackDescription* d = TrackCatalogue::Find(track.ModelName());
        ASSERT_NE(d, nullptr) << track.ModelName();
        std::string error;
        const auto layout = TrackLayout::Make(*d, &error);
        ASSERT_TRUE(layout) << error;
        EXPECT_NEAR(layout->Length(), static_cast<float>(track.Duration()), 0.5f) << d->sceneName;
        // A millimetre short of the full lap still reads the end of the last piece, so the two
        // poses meet only if the ring really closes.
        const TrackPose a = layout->PoseAt(0.f), b = layout->PoseAt(layout->Length() - 1e-3f);
        EXPECT_LT((a.position - b.position).magnitude(), 0.01f) << d->sceneName;
        const auto& last = layout->Pieces().back();
        // Length over radius is the angle swept in radians: a 125.66 m arc of radius 80 m turns
        // 1.571, a quarter circle. This needs the last piece to be an arc, and headings that run
        // on without wrapping, so one lap differs from the start by a whole turn to either side.
        const float endHeading = last.heading + static_cast<float>(last.turn) * last.length / last.radius;
        EXPECT_NEAR(std::fabs(endHeading - layout->Pieces().front().heading), 2.f * std::numbers::pi_v<float>, 1e-3)
            << d->sceneName;
    }
}
