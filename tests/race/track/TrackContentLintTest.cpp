// Checks every track scene against what the race asks of a track: lap length, grid, start line, one width, the
// reset point, and every level's bottles and gates landing on the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoData.h"
#include "catalogue/TrackInfo.h"
#include "catalogue/TrackInfoData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "race/common/RaceConst.h"
#include "race/common/RaceUtils.h"
#include "race/track/TrackArt.h"
#include "race/track/TrackBuilder.h"
#include "race/track/TrackCatalogue.h"
#include "race/track/ZorRaceWay.h"
#include "race/track/ZorRaceWayAwareness.h"
#include "race/track/ZorSection.h"
#include "race/track/ZorSectionManager.h"
#include "tests/race/track/TrackTestSupport.h"

using engine::Vector3;

namespace {
// The grid needs about 50 m behind the line in each direction, and a car at top speed must be read at least once
// on each side of the line within the start section.
constexpr float START_MARGIN = 60.f;

// A ray from 50 m above the point, as the bottle and gate placement casts it: true when it meets the road.
bool OnRoad(const Vector3& p) {
    return RaceUtils::CaculateDistanceToCollider(p + Vector3(0.f, 50.f, 0.f), Vector3::down(), RaceConst::LAYER_ROAD,
                                                 200.f) > 0.f;
}

class TrackContentLint : public TrackFixture, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(TrackContentLint, TheTrackServesEveryLevelRacedOnIt) {
    const auto& [trackId, reverse] = GetParam();
    const TrackInfo& track = TrackInfoData::datas()[trackId];
    const TrackDescription* desc = TrackCatalogue::Find(track.ModelName());
    ASSERT_NE(desc, nullptr) << "no track scene " << track.ModelName();
    ZorRaceWay* way = BuildTrack(*desc, reverse);
    ASSERT_TRUE(way);
    const float L = way->RoadLength();
    const float W = way->RoadWidth();

    // Lap length: the track table's figure, longer than every bottle and checkpoint distance.
    EXPECT_NEAR(L, static_cast<float>(track.Duration()), 0.01f * static_cast<float>(track.Duration()));
    for (int d : track.N2OPoints()) EXPECT_LT(static_cast<float>(d), L - 20.f);
    for (int d : track.TimeCheckPoints()) EXPECT_LT(static_cast<float>(d), L - 20.f);

    // One width; sections long enough for the tracker's one-section-a-step walk.
    for (ZorSection* s : way->sectionMgr->sections) {
        EXPECT_NEAR(s->width, W, 0.01f) << "section " << s->gameObject()->name;
        EXPECT_GT(s->length, 2.f) << "section " << s->gameObject()->name;
    }
    EXPECT_NEAR(W, 16.f, 0.01f);

    // The start line well inside its section.
    ZorSection* start = way->sectionMgr->StartSection();
    EXPECT_GE(way->startPointDistance, START_MARGIN);
    EXPECT_GE(start->length - way->startPointDistance, START_MARGIN);

    // Eight slots for this direction, all on the road, in the start section, behind the line.
    const auto& slots = reverse ? way->spanwPointsReverse : way->spawnPointsNormal;
    ASSERT_GE(slots.size(), 8u);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        auto* car = engine::GameObject::Create("Car");
        car->transform().SetPosition(slots[i]->position());
        auto* tracker = car->AddComponent<ZorRaceWayAwareness>();
        tracker->Initalize(way);
        tracker->ForceUpdate();
        EXPECT_EQ(tracker->current, start);
        EXPECT_LT(tracker->passDistance, -5.f);
        EXPECT_GT(tracker->passDistance, -START_MARGIN);
        EXPECT_GT(tracker->posInfo.left, 2.f);
        EXPECT_GT(tracker->posInfo.right, 2.f);
        EXPECT_TRUE(OnRoad(slots[i]->position()));
        EXPECT_GT(Vector3::Dot(slots[i]->forward(), way->startPoint->forward()), 0.999f);
        engine::DestroyImmediate(car);
    }

    // The car reset (half a road width left of a section's start) lands mid-road, facing the race.
    for (ZorSection* s : way->sectionMgr->sections) {
        engine::Transform* p = s->StartPoint();
        const Vector3 reset = p->position() - p->right() * (W * 0.5f);
        ZorSectionPositionInfo info;
        s->GetSectionPositionInfo(reset, info);
        EXPECT_NEAR(info.left, info.right, 0.5f) << "section " << s->gameObject()->name;
        EXPECT_NEAR(info.distance, 0.f, 0.01f);
        EXPECT_GT(Vector3::Dot(p->forward() * static_cast<float>(way->racingReverse), info.directionForward), 0.999f);
    }

    // Every level raced on this track in this direction: bottles and gates where the race puts them.
    const float lane = (W - 2.f * way->roadSideWidth) * 0.35f;
    int levels = 0;
    for (const LevelInfo& level : LevelInfoData::datas()) {
        if (level.TrackId() != trackId || level.IsReverse() == reverse) continue;  // IsReverse set: forward
        ++levels;
        SCOPED_TRACE("level " + std::to_string(level.Id()));
        for (int i = 0; i < TrackInfo::PLACES; ++i) {
            const int d = track.N2OPoints()[i];
            if (d <= 0) continue;
            const float at = reverse ? L - static_cast<float>(d) : static_cast<float>(d);
            ZorSectionPositionInfo info;
            ASSERT_TRUE(way->FindSection(at, info)) << "bottle place " << d;
            for (char letter : track.N2OCounts()[i].value_or("")) {
                if (reverse && (letter == 'L' || letter == 'R')) letter = letter == 'L' ? 'R' : 'L';
                const float side = letter == 'R' ? 1.f : letter == 'L' ? -1.f : 0.f;
                EXPECT_TRUE(OnRoad(info.position + info.directionRight * (side * lane)))
                    << "bottle " << letter << " at " << d;
            }
        }
        std::vector<int> gates = {0};
        for (int d : track.TimeCheckPoints())
            if (d > 0) gates.push_back(d);
        for (int d : gates) {
            ZorSectionPositionInfo info;
            ASSERT_TRUE(way->FindSection(static_cast<float>(d), info)) << "gate at " << d;
            EXPECT_TRUE(OnRoad(info.position)) << "gate at " << d;
        }
    }
    RecordProperty("levels", levels);
}

INSTANTIATE_TEST_SUITE_P(AllTracks, TrackContentLint, ::testing::Combine(::testing::Range(0, 7), ::testing::Bool()),
                         [](const auto& info) {
                             return TrackInfoData::datas()[std::get<0>(info.param)].ModelName() +
                                    (std::get<1>(info.param) ? "Reverse" : "Normal");
                         });

// The road never comes near itself away from the neighbouring stretch, so no ray meets the wrong stretch and no
// wall stands in another stretch's way.
TEST(TrackContent, NoTrackOverlapsItself) {
    for (const TrackDescription& d : TrackCatalogue::All()) {
        const auto layout = TrackLayout::Make(d);
        ASSERT_TRUE(layout) << d.sceneName;
        const auto samples = layout->Sample(4.f);
        const float clear = d.roadWidth + 2.f * TrackBuilder::WALL_THICKNESS + 10.f;
        float nearest = 1e9f;
        for (std::size_t a = 0; a < samples.size(); ++a)
            for (std::size_t b = a + 1; b < samples.size(); ++b) {
                // Points within this much road of each other are neighbours, not another stretch.
                const float along = std::min(static_cast<float>(b - a), static_cast<float>(samples.size() - (b - a)));
                if (along * 4.f < 3.f * clear) continue;
                nearest = std::min(nearest, (samples[a].position - samples[b].position).magnitude());
            }
        EXPECT_GT(nearest, clear) << d.sceneName;
    }
}
}  // namespace
