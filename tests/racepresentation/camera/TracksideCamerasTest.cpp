// The replay's trackside cameras on the real tracks: every lap distance of every track, both ways, is within some
// camera's range with nothing solid between that camera and the road, the shots change no more often than every
// 100 m (each cut fades the replay to black for a frame), and along one lap the cameras take over one after
// another in lap order.
#include "race/track/TracksideCameras.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>

#include "catalogue/TrackInfo.h"
#include "catalogue/TrackInfoData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "race/common/RaceConst.h"
#include "race/track/TrackCatalogue.h"
#include "race/track/ZorRaceWay.h"
#include "race/track/ZorSectionPositionInfo.h"
#include "tests/race/track/TrackTestSupport.h"

namespace {

class TracksideCameraLint : public TrackFixture, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(TracksideCameraLint, EveryLapDistanceIsSeenBySomeCameraWithAClearView) {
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
    // Each cut fades the replay to black for a frame: along the lap the shots change no more often than every
    // 100 m (about every 2.5 s at race speed).
    int last = -1;
    float lastCut = -1.f, shortest = 1e9f;
    for (float d = 0.f; d < way->RoadLength(); d += 5.f) {
        ZorSectionPositionInfo info;
        ASSERT_TRUE(way->FindSection(d, info));
        const int cam = TracksideCameras::CameraFor(spots, info.position);
        if (cam == last) continue;
        if (last >= 0 && lastCut >= 0.f) shortest = std::min(shortest, d - lastCut);
        if (last >= 0) lastCut = d;
        last = cam;
    }
    EXPECT_GE(shortest, 100.f) << "two cuts only " << shortest << " m apart";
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

TEST_F(TracksideCameraOrder, AWallBetweenCameraAndRoadBlocksTheViewAndNothingElseDoes) {
    TracksideCameraSpot spot;
    spot.position = {0.f, 5.5f, 0.f};
    const engine::Vector3 road{30.f, 0.f, 0.f};
    EXPECT_TRUE(TracksideCameras::ClearSight(spot, road));
    // Something off the walls' layer (a car) is no obstacle; a wall is.
    auto post = [](const char* name, int layer) {
        auto* go = engine::GameObject::Create(name);
        go->layer = layer;
        go->transform().SetPosition({15.f, 2.f, 0.f});
        go->AddComponent<engine::BoxCollider>()->SetSize({1.f, 8.f, 8.f});
    };
    post("Car", RaceConst::LAYER_CAR);
    Step();
    EXPECT_TRUE(TracksideCameras::ClearSight(spot, road));
    post("Wall", RaceConst::LAYER_ROADSIDE);
    Step();
    EXPECT_FALSE(TracksideCameras::ClearSight(spot, road));
}

}  // namespace
