// The race controller's operations outside the race flow: the slipstream search behind the opponents and the award
// car's show beside the start line.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "race/car/ZorCar.h"
#include "race/common/RaceConfig.h"
#include "race/common/VehicleInfo.h"
#include "race/control/DrivenCar.h"
#include "race/control/IRaceCar.h"
#include "race/control/NitroPoint_Manager.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceMode.h"
#include "race/presentation/CarCamera.h"
#include "race/track/ZorRaceWay.h"
#include "tests/race/control/RaceTestSupport.h"

namespace {

using engine::Vector3;

class RaceShow : public RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        // The base set-up calls RaceStatics::ResetForTests, which clears the registered race
        // parts, so the install has to come after it.
        DrivenCars::Install();
    }
    // Starts level 3 with circles set to 1. With withBoss the first AI is renamed "boss" before
    // the race is built, which is what gives the manager an awardCar; without it awardCar stays
    // null.
    RaceManager* Race(int opponents, bool withBoss) {
        RaceSession::Options o;
        o.levelId = 3;
        o.circles = 1;
        o.opponents = opponents;
        if (withBoss)
            o.adjust = [](RaceConfig& config, VehicleInfo&) {
                // front() on an empty list is undefined behaviour, so a level without AIs is left
                // as it is.
                if (!config.AIs.empty()) config.AIs.front()->namePlayer = "boss";
            };
        return StartRace(o);
    }
    static ZorCar* Car(IRaceCar* c) { return c->CarObject()->GetComponent<ZorCar>(); }
    // The opponents of the race (every car but the player's), in standing order.
    std::vector<ZorCar*> Opponents() const {
        std::vector<ZorCar*> out;
        for (IRaceCar* c : mgr->cars)
            if (c != mgr->racer) out.push_back(Car(c));
        return out;
    }
};

// Places the cars by hand and calls UpdateFollow directly. No frame is stepped in between, so
// nothing drives the cars away from the positions under test.
TEST_F(RaceShow, TheSlipstreamFollowsTheNearestCarRightAhead) {
    ASSERT_NE(Race(2, false), nullptr);
    ZorCar* hero = Car(mgr->racer);
    const std::vector<ZorCar*> others = Opponents();
    ASSERT_EQ(others.size(), 2u);
    // The first opponent stands at the origin heading +z; the second far off.
    others[0]->transform().SetPositionAndRotation({0.f, 0.f, 0.f}, engine::Quaternion::identity());
    others[1]->transform().SetPosition({500.f, 0.f, 500.f});
    // With the opponent at the origin, gaps of 6, 20 and 49 behind it follow while 4 and 51 do
    // not. Sideways 1.9 still counts and 2.5 does not. Height is lopsided: 4 below follows, 3
    // above does not. The last row puts the hero in front of the opponent.
    const struct {
        Vector3 hero;
        bool follows;
    } cases[] = {
        {{0.f, 0.f, -20.f}, true},  {{1.9f, 0.f, -6.f}, true},   {{0.f, -4.f, -49.f}, true}, {{0.f, 0.f, -4.f}, false},
        {{0.f, 0.f, -51.f}, false}, {{2.5f, 0.f, -20.f}, false}, {{0.f, 3.f, -20.f}, false}, {{0.f, 0.f, 20.f}, false},
    };
    // The order matters too: the row at z = -4 comes straight after one that follows, so
    // UpdateFollow must clear an earlier target and not just leave it standing.
    for (const auto& c : cases) {
        hero->transform().SetPosition(c.hero);
        mgr->UpdateFollow();
        EXPECT_EQ(hero->followCar, c.follows ? others[0] : nullptr)
            << "hero at " << c.hero.x << ", " << c.hero.y << ", " << c.hero.z;
    }
    // Of two cars ahead, the nearer one.
    others[1]->transform().SetPositionAndRotation({0.f, 0.f, -10.f}, engine::Quaternion::identity());
    // From z = -30 the opponents are 30 and 20 ahead, both within the range accepted above. The
    // nearer one is second in the list, so taking the first match would fail here.
    hero->transform().SetPosition({0.f, 0.f, -30.f});
    mgr->UpdateFollow();
    EXPECT_EQ(hero->followCar, others[1]);
}

// The show works in two stages: the call itself hides the other cars and disables the award car's
// ZorCar, while the move to the start line waits for the flash and needs frames to be stepped.
TEST_F(RaceShow, TheAwardCarStandsAloneBesideTheStartLineBehindAFlash) {
    ASSERT_NE(Race(2, true), nullptr);
    ASSERT_TRUE(RunUntil(RaceStatus::Racing, 60.f));
    ASSERT_NE(mgr->awardCar, nullptr) << "the racer named boss";
    ZorCar* award = Car(mgr->awardCar);
    mgr->ShowAwardCar();
    for (IRaceCar* c : mgr->cars) EXPECT_EQ(c->CarObject()->activeSelf(), c == mgr->awardCar);
    EXPECT_FALSE(award->enabled());
    // The camera moves at the flash's black moment.
    ASSERT_TRUE(StepUntil([&] { return award->transform().parent() == mgr->raceway->startPoint; }, 200));
    // The position is local to startPoint, so the expected 4.2 to the side and 0.1 up hold
    // wherever the track puts its start line.
    const Vector3 local = award->transform().localPosition();
    EXPECT_NEAR(local.x, 4.2f, 1e-4f);
    EXPECT_NEAR(local.y, 0.1f, 1e-4f);
    // The camera stays with the car through the transform hierarchy, so CarCamera itself is
    // disabled and no longer places it.
    EXPECT_EQ(mgr->carCamera->transform().parent(), &award->transform());
    EXPECT_FALSE(mgr->carCamera->enabled());
}

TEST_F(RaceShow, WithoutAnAwardCarTheShowDoesNothing) {
    ASSERT_NE(Race(1, false), nullptr);
    ASSERT_TRUE(RunUntil(RaceStatus::Racing, 60.f));
    EXPECT_EQ(mgr->awardCar, nullptr);
    mgr->ShowAwardCar();
    // The show does part of its work some frames after the call, so a second is stepped to catch a
    // late change as well as an immediate one.
    StepSeconds(1.f);
    for (IRaceCar* c : mgr->cars) EXPECT_TRUE(c->CarObject()->activeSelf());
    EXPECT_TRUE(mgr->carCamera->enabled());
}

TEST_F(RaceShow, TimeGatesAndBottlesCarryTheirModels) {
    RaceSession::Options o;
    o.levelId = LevelOf(1, 0);
    o.circles = 1;
    o.opponents = 0;
    ASSERT_NE(StartRace(o), nullptr);
    ASSERT_TRUE(RunUntil(RaceStatus::Racing, 60.f));
    // Counts the mesh renderers that have a material. Passing true includes inactive children,
    // which is needed because the gates not yet due are hidden. The comparison adds 1 or 0 to n.
    auto drawnParts = [](engine::GameObject& go) {
        int n = 0;
        for (auto* r : go.GetComponentsInChildren<engine::MeshRenderer>(true)) n += r->sharedMaterial() != nullptr;
        return n;
    };
    ASSERT_NE(mgr->cpm, nullptr);
    ASSERT_GT(mgr->cpm->checkPointCount, 1);
    for (int i = 0; i < mgr->cpm->checkPointCount; ++i) {
        engine::GameObject* gate = mgr->cpm->checkpoints[static_cast<std::size_t>(i)];
        ASSERT_NE(gate, nullptr);
        // Two posts, a beam and the banner on both faces.
        EXPECT_EQ(drawnParts(*gate), 5) << gate->name;
        EXPECT_NE(gate->transform().Find("Banner"), nullptr);
    }
    // The race camera 40 m short of the gate due next (the only one shown), looking at it, draws its banner.
    engine::GameObject* gate = nullptr;
    // Picks the active gate, since a banner on a hidden one would not reach the frame.
    for (int i = 0; i < mgr->cpm->checkPointCount; ++i)
        if (mgr->cpm->checkpoints[static_cast<std::size_t>(i)]->activeSelf())
            gate = mgr->cpm->checkpoints[static_cast<std::size_t>(i)];
    ASSERT_NE(gate, nullptr);
    engine::Transform* banner = gate->transform().Find("Banner");
    ASSERT_NE(banner, nullptr);
    // A plain race camera draws nothing itself: give it a lens.
    mgr->carCamera->SetEnabled(false);
    if (!mgr->carCamera->gameObject()->GetComponent<engine::Camera>())
        mgr->carCamera->gameObject()->AddComponent<engine::Camera>();
    engine::Transform& eye = mgr->carCamera->transform();
    // The gate's forward axis points back towards the approaching cars, so adding 40 along it
    // stands the eye in front of the banner, 3 lower. LookAt comes second because it aims from the
    // position just set.
    eye.SetPosition(banner->position() + gate->transform().forward() * 40.f - Vector3(0.f, 3.f, 0.f));
    eye.LookAt(banner->position());
    // The frame is built as plain data, so visibility is checked by searching the passes for the
    // banner's mesh pointer, with no pixels read.
    const engine::RenderFrame frame = engine::RenderSystem::BuildFrame(1280, 720);
    const engine::Mesh* bannerMesh = banner->gameObject()->GetComponent<engine::MeshFilter>()->mesh.get();
    bool drawn = false;
    for (const auto& pass : frame.cameras)
        for (const auto& item : pass.items) drawn = drawn || item.mesh == bannerMesh;
    EXPECT_TRUE(drawn);
    ASSERT_NE(mgr->npm, nullptr);
    // Without this check a track with no bottles would pass, because the loop below would never
    // run.
    ASSERT_GT(mgr->npm->totalCount, 0);
    for (int i = 0; i < mgr->npm->totalCount; ++i) {
        engine::GameObject* bottle = mgr->npm->nitroList[static_cast<std::size_t>(i)];
        ASSERT_NE(bottle, nullptr);
        // The canister, its shoulder and valve, and the glow on the road.
        EXPECT_EQ(drawnParts(*bottle), 4) << bottle->name;
    }
}

TEST_F(RaceShow, AMessageToAllReachesEveryObjectThatHandlesIt) {
    ASSERT_NE(Race(1, false), nullptr);
    int calls = 0;
    for (const char* name : {"One", "Two"}) {
        auto* go = engine::GameObject::Create(name);
        go->RegisterMessage("OnLightsOut", [&calls](const std::string& text) {
            EXPECT_TRUE(text.empty());
            ++calls;
        });
    }
    // An object with no handler must neither be counted nor disturb the delivery to the others.
    engine::GameObject::Create("Deaf");
    mgr->SendMessageAll("OnLightsOut");
    EXPECT_EQ(calls, 2);
    mgr->SendMessageAll("NobodyListens");
    EXPECT_EQ(calls, 2);
}

}  // namespace
