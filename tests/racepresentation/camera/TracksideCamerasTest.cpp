// The replay's trackside cameras on the real tracks: every lap distance of every track, both ways, is within some
// camera's range, and along one lap the cameras take over one after another in lap order.
#include "race/track/TracksideCameras.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <tuple>

#include "catalogue/TrackInfo.h"
#include "catalogue/TrackInfoData.h"
#include "race/track/TrackCatalogue.h"
#include "race/track/ZorRaceWay.h"
#include "race/track/ZorSectionPositionInfo.h"
#include "racepresentation/camera/ReplayCuts.h"
#include "tests/race/track/TrackTestSupport.h"

namespace {

class TracksideCameraLint : public TrackFixture, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(TracksideCameraLint, EveryLapDistanceIsInSomeCamerasRange) {
    const auto& [trackId, reverse] = GetParam();
    const TrackInfo& track = TrackInfoData::datas()[trackId];
    const TrackDescription* desc = TrackCatalogue::Find(track.ModelName());
    ASSERT_NE(desc, nullptr);
    ZorRaceWay* way = BuildTrack(*desc, reverse);
    ASSERT_TRUE(way);
    const auto spots = TracksideCameras::Place(*way);
    ASSERT_FALSE(spots.empty());
    const auto unseen = TracksideCameras::Unseen(*way, spots);
    EXPECT_TRUE(unseen.empty()) << unseen.size() << " m unseen, the first at " << unseen.front() << " m";
    // Off the road: a camera never stands where the cars drive.
    for (const auto& s : spots) {
        ZorSectionPositionInfo info;
        ASSERT_TRUE(way->FindSection(s.lapDistance, info));
        const engine::Vector3 d = s.position - info.position;
        EXPECT_GT(std::abs(engine::Vector3::Dot(d, info.directionRight)), way->RoadWidth() * 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(AllTracks, TracksideCameraLint, ::testing::Combine(::testing::Range(0, 7), ::testing::Bool()),
                         [](const auto& info) {
                             return TrackInfoData::datas()[std::get<0>(info.param)].ModelName() +
                                    (std::get<1>(info.param) ? "Reverse" : "Normal");
                         });

class TracksideCameraOrder : public TrackFixture {};

TEST_F(TracksideCameraOrder, CamerasTakeOverInLapOrderAlongALap) {
    const TrackInfo& track = TrackInfoData::datas()[0];
    const TrackDescription* desc = TrackCatalogue::Find(track.ModelName());
    ASSERT_NE(desc, nullptr);
    ZorRaceWay* way = BuildTrack(*desc, false);
    ASSERT_TRUE(way);
    const auto spots = TracksideCameras::Place(*way);
    std::printf("trackside cameras on %s (%.0f m)\n  lap distance (m)  camera\n", track.ModelName().c_str(),
                way->RoadLength());
    const int n = static_cast<int>(spots.size());
    int last = -1;
    std::set<int> used;
    for (float d = 0.f; d < way->RoadLength(); d += 5.f) {
        ZorSectionPositionInfo info;
        ASSERT_TRUE(way->FindSection(d, info));
        const int cam = TracksideCameras::CameraFor(spots, info.position);
        ASSERT_GE(cam, 0) << "at " << d << " m";
        if (cam != last) {
            std::printf("  %16.0f  %6d\n", d, cam);
            // A cut goes to the next camera of the lap (the first after the last), never back or past one.
            if (last >= 0) {
                EXPECT_EQ(cam, (last + 1) % n) << "at " << d << " m";
            }
            last = cam;
            used.insert(cam);
        }
    }
    EXPECT_EQ(static_cast<int>(used.size()), n);
}

TEST_F(TracksideCameraOrder, AReplayCutsToEachCameraBehindAFlash) {
    using ringroad::racepresentation::camera::ReplayCuts;
    const TrackDescription* desc = TrackCatalogue::Find(TrackInfoData::datas()[0].ModelName());
    ASSERT_NE(desc, nullptr);
    ZorRaceWay* way = BuildTrack(*desc, false);
    ASSERT_TRUE(way);
    ReplayCuts cuts;
    cuts.SetSpots(TracksideCameras::Place(*way));
    int flashes = 0;
    std::function<void()> black;
    const ReplayCuts::Flash flash = [&](std::function<void()> onBlack) {
        ++flashes;
        black = std::move(onBlack);
    };
    float now = 0.f;
    for (float d = 0.f; d < way->RoadLength(); d += 2.f, now += 0.05f) {
        ZorSectionPositionInfo info;
        ASSERT_TRUE(way->FindSection(d, info));
        const int before = cuts.Shown();
        cuts.Step(info.position, now, flash);
        // The picture never changes in the step that asks for the flash, only at its black moment.
        EXPECT_EQ(cuts.Shown(), before) << "at " << d << " m";
        if (black) {
            black();
            black = nullptr;
        }
    }
    EXPECT_EQ(flashes, cuts.Cuts());
    EXPECT_GE(cuts.Cuts(), static_cast<int>(cuts.Spots().size()));
}

TEST_F(TracksideCameraOrder, AFlashThatNeverTurnsBlackStillCutsASecondLate) {
    using ringroad::racepresentation::camera::ReplayCuts;
    ReplayCuts cuts;
    TracksideCameraSpot spot;
    spot.position = {0.f, 3.f, 0.f};
    cuts.SetSpots({spot});
    const ReplayCuts::Flash lost = [](std::function<void()>) {};
    cuts.Step({1.f, 0.f, 1.f}, 10.f, lost);
    cuts.Step({1.f, 0.f, 1.f}, 10.5f, lost);
    EXPECT_EQ(cuts.Shown(), -1);
    cuts.Step({1.f, 0.f, 1.f}, 11.2f, lost);
    EXPECT_EQ(cuts.Shown(), 0);
    // A restart goes back to the chase camera at once.
    cuts.Restart();
    EXPECT_EQ(cuts.Shown(), -1);
}

}  // namespace
