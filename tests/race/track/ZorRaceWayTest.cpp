/*
 * Builds race tracks and checks what comes out: the measured lengths, widths and links of the
 * sections, the conversion between lap distance and place in both race directions, the registered
 * scenes and map pictures, and the physics of road and walls. Many tests use an oval whose numbers
 * can be worked out by hand: sections 0 and 3 are 400 m straights, and 1, 2, 4 and 5 are quarter
 * arcs of 80 m radius. A lap distance counts from the start line, 200 m into section 0, while a
 * section's own distance counts from the beginning of the ring, so the tests shift by that offset
 * to move between the two. A reverse build keeps the section numbers but runs them in the order 0,
 * 5, 4, 3, 2, 1.
 */
#include "race/track/ZorRaceWay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "catalogue/TrackInfo.h"
#include "catalogue/TrackInfoData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "race/common/RaceConst.h"
#include "race/common/RaceUtils.h"
#include "race/track/TrackArt.h"
#include "race/track/TrackBuilder.h"
#include "race/track/TrackCatalogue.h"
#include "race/track/TrackLayout.h"
#include "race/track/TrackScenes.h"
#include "race/track/ZorRaceWayAwareness.h"
#include "race/track/ZorSection.h"
#include "race/track/ZorSectionManager.h"
#include "race/track/ZorSectionTurn.h"
#include "tests/race/track/TrackTestSupport.h"

using engine::Vector3;

namespace {
constexpr float MM = 0.001f;

class TrackRing : public TrackFixture {};

TEST_F(TrackRing, MeasuringTheOvalGivesItsLayoutsNumbers) {
    ZorRaceWay* way = BuildTrack(TestOval(), false);
    ASSERT_TRUE(way);
    // Two 400 m straights plus four quarter circles of 80 m radius, which make one full circle:
    // 800 + 2 * 80 * pi, about 1302.65 m.
    const float lap = 800.f + 160.f * std::numbers::pi_v<float>;
    EXPECT_NEAR(way->RoadLength(), lap, 0.01f);
    EXPECT_NEAR(way->RoadWidth(), 16.f, 0.01f);
    EXPECT_NEAR(way->roadSideWidth, 1.5f, 0.01f);
    ZorSectionManager* mgr = way->sectionMgr;
    ASSERT_EQ(mgr->SectionCount(), 6);
    for (int i = 0; i < 6; ++i) {
        ZorSection* s = mgr->GetSection(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(s->gameObject()->name, std::to_string(i));
        EXPECT_NEAR(s->width, 16.f, 0.01f);
        EXPECT_NEAR(s->right, TrackBuilder::ORIGIN_INSET, 0.01f);
        // The cast tells arcs from straights: a null result means a straight, which must carry no
        // drift angle.
        if (auto* turn = dynamic_cast<ZorSectionTurn*>(s)) {
            EXPECT_EQ(turn->direction, 1);
            EXPECT_EQ(s->driftAngle, 20);
            EXPECT_NEAR(turn->radius, 80.f, 0.01f);
            EXPECT_NEAR(turn->angle, 90.f, 0.01f);
            // Half-way between the end of the sweep and a full turn: (90 + 360) / 2 = 225. Places
            // outside the arc are assigned to its end or its start by this angle.
            EXPECT_NEAR(turn->angleAndl360Half, 225.f, 0.01f);
            // A quarter of a circle of 80 m radius: 80 * pi / 2 = 40 * pi, about 125.66 m.
            EXPECT_NEAR(s->length, 40.f * std::numbers::pi_v<float>, 0.01f);
        } else {
            EXPECT_EQ(s->driftAngle, 0);
            EXPECT_NEAR(s->length, 400.f, 0.01f);
        }
        // The links close into a ring: section 5 leads to (5 + 1) % 6 = 0. For prev, adding 5
        // instead of subtracting 1 keeps the index from going negative, so section 0 gives 5.
        EXPECT_EQ(s->next, mgr->GetSection((i + 1) % 6));
        EXPECT_EQ(s->prev, mgr->GetSection((i + 5) % 6));
    }
    // The start line sits in the middle of the first straight.
    EXPECT_NEAR(way->StartPointOffset(), 200.f, 0.01f);
    EXPECT_EQ(way->spawnPointsNormal.size(), 8u);
    EXPECT_EQ(way->spanwPointsReverse.size(), 8u);
}

TEST_F(TrackRing, AReverseRaceWalksTheRingBackwardsAndTurnsTheStartLine) {
    ZorRaceWay* way = BuildTrack(TestOval(), true);
    ASSERT_TRUE(way);
    EXPECT_EQ(way->racingReverse, -1);
    ZorSectionManager* mgr = way->sectionMgr;
    // Race order 0, 5, 4, ...: section 5 (an arc) comes right after the start straight.
    EXPECT_FLOAT_EQ(mgr->GetSection(0)->distance, 0.f);
    EXPECT_NEAR(mgr->GetSection(5)->distance, 400.f, 0.01f);
    // Section 1 is the last one in reverse order, so it begins its own length before the end of
    // the ring: 1302.65 - 125.66, about 1176.99 m.
    EXPECT_NEAR(mgr->GetSection(1)->distance, way->RoadLength() - mgr->GetSection(1)->length, 0.01f);
    EXPECT_EQ(mgr->GetSection(1)->driftAngle, 20);  // stored as built; the tracker mirrors it
    // The line is in the middle of a 400 m straight, so its offset is 200 m from whichever end the
    // race enters.
    EXPECT_NEAR(way->StartPointOffset(), 200.f, 0.01f);
    const Vector3 forward = way->startPoint->forward();
    // The sections keep the orientation they were built with and only the start line is turned, so
    // the two forwards must be opposite and their dot product -1.
    EXPECT_NEAR(Vector3::Dot(forward, mgr->GetSection(0)->transform().forward()), -1.f, 1e-4);
    // Reverse grid slots face the reverse race.
    for (auto* slot : way->spanwPointsReverse) EXPECT_NEAR(Vector3::Dot(slot->forward(), forward), 1.f, 1e-4);
}

// Distance to place, then place back to distance, over 0, every section border (both sides), the wrap and a spread
// of distances between, in both directions.
void ExpectRoundTrips(const ZorRaceWay& way) {
    const float L = way.RoadLength();
    // L - startPointDistance is the lap distance at which the ring itself wraps from its last
    // section to section 0; on the oval it is 1302.65 - 200 = 1102.65 m. It is tried exactly and 1
    // cm to either side.
    std::vector<float> distances = {0.f,
                                    0.5f,
                                    L - way.startPointDistance,
                                    L - way.startPointDistance - 0.01f,
                                    L - way.startPointDistance + 0.01f,
                                    L - 0.01f};
    for (ZorSection* s : way.sectionMgr->sections) {
        // Changes a section's ring distance into a lap distance. A section that begins before the
        // line comes out negative and belongs to the end of the lap: section 0 of the oval gives 0
        // - 200 = -200, then 1102.65 m.
        float lap = s->distance - way.startPointDistance;
        if (lap < 0.f) lap += L;
        distances.push_back(lap);
        // The remainder keeps a point 1 cm past a border below one lap, for a border that lies at
        // the very end of it.
        distances.push_back(std::fmod(lap + 0.01f, L));
        // A border within 1 cm of the line is skipped here, because the point before it would be a
        // negative distance.
        if (lap >= 0.01f) distances.push_back(lap - 0.01f);
    }
    for (float d = 0.f; d < L; d += 37.3f) distances.push_back(d);
    for (float d : distances) {
        ZorSectionPositionInfo info;
        ZorSection* s = way.FindSection(d);
        ASSERT_NE(s, nullptr) << "distance " << d;
        ASSERT_TRUE(way.FindSection(d, info));
        const float back = LapDistanceAt(way, *s, info.position);
        // Near the line the plain difference can be almost a lap: for d = 0 a reading of L -
        // 0.0004 differs by nearly L, and the smaller of diff and L - diff brings that down to
        // 0.0004 m.
        float diff = std::fabs(back - d);
        diff = std::min(diff, L - diff);  // the line itself may read as 0 or as one lap
        EXPECT_LT(diff, MM) << "distance " << d << " came back as " << back;
        // The point lies half-way between the walls.
        ZorSectionPositionInfo at;
        // Asks again by position instead of by distance, so the wall distances come from the point
        // itself.
        s->GetSectionPositionInfo(info.position, at);
        // A point 1 mm off the middle gains 1 mm on one side and loses it on the other, so the two
        // readings differ by 2 mm. That is why the tolerance is doubled.
        EXPECT_NEAR(at.left, at.right, 2.f * MM) << "distance " << d;
        EXPECT_NEAR(at.left + at.right, way.RoadWidth(), 0.01f);
    }
}

// The parameter is a scene name and whether the race runs in reverse.
class TrackRoundTrip : public TrackFixture, public ::testing::WithParamInterface<std::tuple<std::string, bool>> {};

TEST_P(TrackRoundTrip, DistanceToPlaceAndBackAgreeWithinAMillimetre) {
    const auto& [scene, reverse] = GetParam();
    // Kept in a local variable because desc may point at it, so it has to live until the track is
    // built.
    const TrackDescription oval = TestOval();
    const TrackDescription* desc = scene == "Oval" ? &oval : TrackCatalogue::Find(scene);
    ASSERT_NE(desc, nullptr);
    ZorRaceWay* way = BuildTrack(*desc, reverse);
    ASSERT_TRUE(way);
    ExpectRoundTrips(*way);
}

INSTANTIATE_TEST_SUITE_P(Tracks, TrackRoundTrip,
                         ::testing::Combine(::testing::Values("Oval", "S10", "S11", "S13", "S14", "S15", "S16", "S17"),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             // gtest needs unique suffixes made of letters, digits and
                             // underscores, so the flag is written out as a word: S14 with true
                             // becomes S14Reverse.
                             return std::get<0>(info.param) + (std::get<1>(info.param) ? "Reverse" : "Normal");
                         });

TEST_F(TrackRing, LeftAndRightSwapAndTheDriftSignFlipsInAReverseRace) {
    struct Reading {
        float left, right, distance;
        int drift;
        Vector3 forward;
    };
    // Builds the oval in one direction, reads the same spot of the scene on section 1, and
    // destroys track and car before returning, so that the two builds never stand side by side.
    auto read = [&](bool reverse) {
        ZorRaceWay* way = BuildTrack(TestOval(), reverse);
        ZorSection* arc = way->sectionMgr->GetSection(1);
        // A point 3 m right of the road's middle (scene order), a third of the way into the first arc.
        ZorSectionPositionInfo mid;
        // Distance within a section counts from the end where the race enters it. A third of the
        // way forwards, 41.89 m, is therefore the same place as two thirds in reverse, 83.78 m.
        arc->GetSectionPositionInfo(reverse ? arc->length * 2.f / 3.f : arc->length / 3.f, mid);
        // directionRight follows the race direction, so it is negated in reverse to step to the
        // same side of the scene both times.
        const Vector3 sceneRight = reverse ? -mid.directionRight : mid.directionRight;
        const Vector3 p = mid.position + sceneRight * 3.f;
        ZorSectionPositionInfo info;
        arc->GetSectionPositionInfo(p, info);
        auto* car = engine::GameObject::Create("Car");
        auto* tracker = car->AddComponent<ZorRaceWayAwareness>();
        tracker->Initalize(way);
        // The section is set by hand, so the drift reading does not depend on the tracker finding
        // the car, which is never placed on the track.
        tracker->current = arc;
        Reading r{info.left, info.right, info.distance, tracker->CurrentSectionDriftAngle(), info.directionForward};
        engine::DestroyImmediate(way->gameObject());
        engine::DestroyImmediate(car);
        return r;
    };
    const Reading normal = read(false);
    const Reading reverse = read(true);
    // The middle of a 16 m road is 8 m from each wall, so 3 m to the right leaves 8 - 3 = 5 on the
    // right and 8 + 3 = 11 on the left.
    EXPECT_NEAR(normal.right, 5.f, 0.01f);
    EXPECT_NEAR(normal.left, 11.f, 0.01f);
    EXPECT_NEAR(reverse.left, normal.right, 0.01f);
    EXPECT_NEAR(reverse.right, normal.left, 0.01f);
    // The two readings measure one point from opposite ends of the arc, so together they cover its
    // whole length: 41.89 + 83.78, about 125.66 m.
    EXPECT_NEAR(normal.distance + reverse.distance, 40.f * std::numbers::pi_v<float>, 0.01f);
    EXPECT_EQ(normal.drift, 20);
    EXPECT_EQ(reverse.drift, -20);
    EXPECT_NEAR(Vector3::Dot(normal.forward, reverse.forward), -1.f, 1e-4);
}

TEST_F(TrackRing, AStraightReadsItsOwnOriginAsItsLengthInAReverseRace) {
    ZorRaceWay* way = BuildTrack(TestOval(), true);
    ZorSection* straight = way->sectionMgr->GetSection(3);
    ZorSectionPositionInfo info;
    straight->GetSectionPositionInfo(straight->transform().position(), info);
    // The origin is where the section begins in scene order, which is where a reverse race leaves
    // it, so the distance there is the full 400 m and not 0.
    EXPECT_NEAR(info.distance, straight->length, 0.01f);
    // The origin stands ORIGIN_INSET from the wall on the right in a normal race. With the sides
    // swapped, the same gap is read on the left.
    EXPECT_NEAR(info.left, TrackBuilder::ORIGIN_INSET, 0.01f);
}

TEST_F(TrackRing, ArcPlacesOutsideTheSweepCountFromTheNearerEnd) {
    ZorRaceWay* way = BuildTrack(TestOval(), false);
    auto* arc = dynamic_cast<ZorSectionTurn*>(way->sectionMgr->GetSection(1));
    ASSERT_NE(arc, nullptr);
    const Vector3 c = arc->center->position();
    const Vector3 start = arc->transform().position() - c;
    // Turns the vector from the arc's centre to its start by yaw degrees about the vertical axis
    // and reads the distance there. Yaw 0 is the start and 90 the end of the sweep.
    auto at = [&](float yaw) {
        ZorSectionPositionInfo info;
        arc->GetSectionPositionInfo(c + engine::Quaternion::Euler(0.f, yaw, 0.f) * start, info);
        return info.distance;
    };
    // Metres along the arc for each degree: 80 * pi / 180, about 1.396. So -10 degrees is about
    // -13.96 m, 224 degrees 312.8 m, and 226 degrees counts as -134, about -187.1 m.
    const float perDegree = arc->radius * std::numbers::pi_v<float> / 180.f;
    EXPECT_NEAR(at(-10.f), -10.f * perDegree, 0.01f);            // before the start
    EXPECT_NEAR(at(100.f), 100.f * perDegree, 0.01f);            // past the end
    EXPECT_NEAR(at(224.f), 224.f * perDegree, 0.02f);            // just under the split angle: past the end
    EXPECT_NEAR(at(226.f), (226.f - 360.f) * perDegree, 0.02f);  // just over it: before the start
}

TEST_F(TrackRing, LapDistancesFromTheLineFindTheirSectionsAndWrapOnce) {
    ZorRaceWay* way = BuildTrack(TestOval(), false);
    const float L = way->RoadLength();
    EXPECT_EQ(way->FindSection(0.f), way->sectionMgr->GetSection(0));
    // This lap distance plus the 200 m offset is exactly one ring length, which must wrap to the
    // beginning of section 0 and not fall off the end of the last section.
    EXPECT_EQ(way->FindSection(L - way->StartPointOffset()), way->sectionMgr->GetSection(0));
    EXPECT_EQ(way->FindSection(199.f), way->sectionMgr->GetSection(0));
    // 201 + 200 = 401 m into the ring, 1 m past the end of the 400 m straight.
    EXPECT_EQ(way->FindSection(201.f), way->sectionMgr->GetSection(1));
    EXPECT_EQ(way->FindSection(-1.f), way->sectionMgr->GetSection(0));  // 199 m into the ring
    // -300 + 200 is still -100, and a negative ring distance is not wrapped, so no section is
    // found.
    EXPECT_EQ(way->FindSection(-300.f), nullptr);                       // before the ring begins
    // 2L + 200 less one lap leaves L + 200, which is still beyond the ring.
    EXPECT_EQ(way->FindSection(2.f * L), nullptr);                      // wraps only once
    ZorSectionPositionInfo info;
    EXPECT_FALSE(way->FindSection(2.f * L, info));
}

TEST_F(TrackRing, GridSlotsOutsideTheTrackAreLoggedAndClamped) {
    ZorRaceWay* way = BuildTrack(TestOval(), false);
    engine::LogCapture log;
    const ZorSpawnPointInfo last = way->GetSpawnPosition(7);
    // The oval has eight slots, 0 to 7, so slot 9 falls back to the place of slot 7 and leaves a
    // message in the log.
    const ZorSpawnPointInfo beyond = way->GetSpawnPosition(9);
    EXPECT_EQ(beyond.position, last.position);
    EXPECT_TRUE(log.Contains("no grid slot 9"));
}

TEST_F(TrackRing, ASecondInitialiseDoesNotTurnTheStartLineAgain) {
    ZorRaceWay* way = BuildTrack(TestOval(), true);
    const Vector3 forward = way->startPoint->forward();
    engine::LogCapture log;
    // BuildTrack has already turned the line for the reverse race. Turning it by another half
    // circle would make it face the normal way again and give a dot product of -1.
    way->Initialize(true);
    EXPECT_NEAR(Vector3::Dot(way->startPoint->forward(), forward), 1.f, 1e-5);
    EXPECT_TRUE(log.Contains("once"));
}
}  // namespace

namespace {
class TrackScene : public TrackFixture {};

TEST_F(TrackScene, LoadingATrackSceneBuildsAndMeasuresItWithTheExtras) {
    TrackScenes::Register();
    int extras = 0;
    TrackScenes::SetExtras([&](TrackArt& art) {
        // Counted so that the test can tell one call from none or several.
        ++extras;
        EXPECT_EQ(art.description.sceneName, "S14");
        EXPECT_FALSE(art.measured);  // the objects wake once the scene's builder is done
    });
    engine::SceneManager::LoadScene("S14");
    Step();
    // The callback holds a reference to the local counter, so it is removed before the test ends;
    // a scene loaded later would otherwise write to a variable that no longer exists.
    TrackScenes::SetExtras({});
    EXPECT_EQ(extras, 1);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "S14");
    ZorRaceWay* way = ZorRaceWay::instance;
    ASSERT_NE(way, nullptr);
    auto* art = way->GetComponent<TrackArt>();
    ASSERT_NE(art, nullptr);
    EXPECT_TRUE(art->measured);
    EXPECT_NEAR(way->RoadLength(), 1790.f, 1.f);
    EXPECT_NEAR(way->RoadWidth(), 16.f, 0.01f);
    EXPECT_EQ(way->spawnPointsNormal.size(), 8u);
    for (const char* name :
         {"RaceWay/Sections/0", "RaceWay/StartPoint", "RaceWay/SpawnPoints/Reverse/7", "RaceWay/RoadSidePoint",
          "RaceWay/Road", "RaceWay/Walls", "RaceWay/Ground", "RaceWay/Scenery/Buildings"})
        EXPECT_NE(engine::GameObject::Find(name), nullptr) << name;
    // The ray queries pick their targets by layer, so a road built on another layer would be there
    // to see but not to hit.
    EXPECT_EQ(engine::GameObject::Find("RaceWay/Road")->layer, RaceConst::LAYER_ROAD);
    EXPECT_EQ(engine::GameObject::Find("RaceWay/Walls")->layer, RaceConst::LAYER_ROADSIDE);
    EXPECT_EQ(engine::GameObject::Find("RaceWay/Ground")->layer, RaceConst::LAYER_GROUND);
    EXPECT_EQ(engine::GameObject::Find("RaceWay/Scenery/Buildings")->layer, RaceConst::LAYER_BUILDING);
    EXPECT_EQ(engine::GameObject::Find("RaceWay/Scenery/Trees")->layer, RaceConst::LAYER_TREE);
}

TEST_F(TrackScene, EveryTrackSceneIsRegisteredUnderItsTableName) {
    TrackScenes::Register();
    for (const TrackInfo& track : TrackInfoData::datas())
        EXPECT_TRUE(engine::SceneManager::IsRegistered(track.ModelName())) << track.ModelName();
}

// The minimap reads its picture with these offsets: x from -leftOffset to rightOffset spans the picture less a
// 5-pixel border each side, z = topOffset sits 5 pixels under the top; every bit of road lands inside.
TEST_F(TrackScene, TheMapPictureHoldsTheWholeRoadAtTheOffsetsScale) {
    for (const TrackDescription& d : TrackCatalogue::All()) {
        SCOPED_TRACE(d.sceneName);
        TrackArt* built = TrackBuilder::Build(d);
        ASSERT_NE(built, nullptr);
        ASSERT_TRUE(built->mapPicture);
        const engine::Image& img = *built->mapPicture;
        EXPECT_EQ(img.width(), TrackBuilder::MAP_WIDTH);
        // Pixels per metre. For example, a picture 210 pixels wide with offsets adding up to 400 m
        // gives 200 / 400 = 0.5.
        const float s = static_cast<float>(img.width() - 10) / (built->leftOffset + built->rightOffset);
        // World x of the picture's left edge, chosen so that x = -leftOffset lands on pixel 5.
        const float cx = -5.f / s - built->leftOffset;
        // World z of pixel row 0. Putting z = topOffset into the py formula below gives height -
        // 5, so rows are counted upwards in z.
        const float cy = 5.f / s + (built->topOffset - static_cast<float>(img.height()) / s);
        for (const TrackPose& p : built->layout->Sample(20.f)) {
            const float px = (p.position.x - cx) * s, py = (p.position.z - cy) * s;
            // These four bounds are assertions because the pixel is read right after them; a point
            // outside the picture must end the test before Get is called.
            ASSERT_GT(px, 5.f);
            ASSERT_LT(px, static_cast<float>(img.width() - 5));
            ASSERT_GT(py, 5.f);
            ASSERT_LT(py, static_cast<float>(img.height() - 5));
            EXPECT_GT(img.Get(static_cast<int>(px), static_cast<int>(py)).a, 0) << "no road painted at " << px;
        }
        EXPECT_EQ(img.Get(0, 0).a, 0);  // the corners stay clear
        engine::DestroyImmediate(built->gameObject());
    }
}
}  // namespace

namespace {
class TrackSolids : public TrackFixture {};

TEST_F(TrackSolids, RaysReachTheRoadFromNoHigherThanNinetyNineAndAHalfMetres) {
    ZorRaceWay* way = BuildTrack(TestOval(), false);
    ZorSectionPositionInfo at;
    ASSERT_TRUE(way->FindSection(100.f, at));
    const Vector3 down = Vector3::down();
    // The reading is 0.5 m more than the height above the section's point: 50 gives 50.5 and 99.4
    // gives 99.9.
    EXPECT_NEAR(
        RaceUtils::CaculateDistanceToCollider(at.position + Vector3(0, 50, 0), down, RaceConst::LAYER_ROAD, 200.f),
        50.5f, 0.01f);
    EXPECT_NEAR(
        RaceUtils::CaculateDistanceToCollider(at.position + Vector3(0, 99.4f, 0), down, RaceConst::LAYER_ROAD, 500.f),
        99.9f, 0.01f);
    // From 99.6 m the reading would be 100.1, and the answer is 0, meaning no hit, although a
    // range of 500 was asked for.
    EXPECT_EQ(
        RaceUtils::CaculateDistanceToCollider(at.position + Vector3(0, 99.6f, 0), down, RaceConst::LAYER_ROAD, 500.f),
        0.f);
    // Only the asked layer counts: the road is not a wall.
    EXPECT_EQ(
        RaceUtils::CaculateDistanceToCollider(at.position + Vector3(0, 10, 0), down, RaceConst::LAYER_ROADSIDE, 100.f),
        0.f);
}

// What a car needs of the built track: the road holds a wheel sphere and a body box up, and the walls stop them
// however hard the car code presses them sideways.
TEST_F(TrackSolids, TheRoadCarriesABodyAndTheWallsStopIt) {
    ZorRaceWay* way = BuildTrack(TestOval(), false);
    for (bool sphere : {true, false}) {
        SCOPED_TRACE(sphere ? "sphere" : "box");
        ZorSectionPositionInfo start;
        // With the line at 200 m, these are 230 m and 290 m into the 400 m start straight, so the
        // direction to the right wall stays the same while the body slides.
        ASSERT_TRUE(way->FindSection(sphere ? 30.f : 90.f, start));
        auto* ball = engine::GameObject::Create("Car");
        ball->layer = RaceConst::LAYER_CAR;
        ball->transform().SetPosition(start.position + Vector3(0.f, 1.f, 0.f));
        auto* body = ball->AddComponent<engine::Rigidbody>();
        body->SetMass(1500.f);
        if (sphere)
            ball->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
        else
            ball->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f});
        auto* tracker = ball->AddComponent<ZorRaceWayAwareness>();
        tracker->Initalize(way);
        StepSeconds(1.f);
        // The sphere's radius and half the box's edge are both 0.4 m, so one resting height fits
        // both shapes.
        EXPECT_NEAR(ball->transform().position().y, 0.4f, 0.05f);

        // Pressed down and sideways at 15 m/s every step, as the car code writes its velocity.
        for (int i = 0; i < 100; ++i) {
            body->SetVelocity(start.directionRight * 15.f + Vector3(0.f, -10.f, 0.f));
            Step();
            // posInfo is refreshed after the step, so the check below sees where the body is now.
            tracker->ForceUpdate();
            // The distance is taken from the body's centre, so a body touching the wall reads
            // about 0.4 m. The limits of 0.15 and 0.6 leave room for some overlap or a small gap.
            ASSERT_GT(tracker->posInfo.right, 0.15f) << "through the wall at step " << i;
        }
        EXPECT_LT(tracker->posInfo.right, 0.6f) << "it should rest against the right wall";
        // The steady downward push must not have pressed the body into the road either.
        EXPECT_GT(ball->transform().position().y, 0.25f);
        engine::DestroyImmediate(ball);
    }
}
}  // namespace
