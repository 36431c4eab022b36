// Real race cars on the test oval, recorded and read back.
#include <gtest/gtest.h>

#include <bit>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "race/car/ZorCar.h"
#include "race/replay/GhostSampleState.h"
#include "race/replay/Playback.h"
#include "race/replay/ZorCarRecode.h"
#include "tests/race/car/CarTestSupport.h"

namespace {

// The race around the cars, as the controller would answer the recorder.
struct CarRace : RecodeRaceSource {
    // The player's car goes last, since RecodeRacer answers with the back element. RecodeCars
    // hands out addresses of these elements, so the vector must not grow while a recorder may
    // still use them.
    std::vector<ZorCarRecode> cars;
    bool RecodeNeedPlayBack() const override { return true; }
    float RecodeStepTime() const override { return 0.01f; }
    RecodeRaceInfo RecodeRace() const override { return {1001, RaceConst::RoadDirection::Positive, 3}; }
    std::vector<const RecodeCarSource*> RecodeCars() const override {
        std::vector<const RecodeCarSource*> out;
        for (const auto& c : cars) {
            out.push_back(&c);
        }
        return out;
    }
    // Needs at least one car, as back() on an empty vector is undefined.
    const RecodeCarSource* RecodeRacer() const override { return &cars.back(); }
    bool RecodeRadialBlur() const override { return false; }
    std::vector<float> RecodeBottleEatTimes() const override { return {}; }
};

class ZorCarRecording : public CarFixture {};

}  // namespace

TEST_F(ZorCarRecording, ADrivenCarIsRecordedAndReplayedAtItsPose) {
    BuildOval();
    ZorCar* opponent = Spawn(Vehicle("V06", 250.f, 3.f, false), 0);
    ZorCar* player = Spawn(Vehicle("V12", 250.f, 3.f, true), 1);
    ASSERT_NE(opponent, nullptr);
    ASSERT_NE(player, nullptr);
    host.hero = player;
    // The ids match the places the cars take in race.cars below, 0 for the opponent and 1 for the
    // player.
    opponent->carId = 0;
    player->carId = 1;
    player->playerName = "Ann";
    StepSeconds(2.f);

    // Set after the driving and with no step before the recording, so the simulation cannot change
    // these values before they are written.
    player->IsBlackLightOn = true;
    player->currentEffectNitros = 2;
    player->totalTime = 2.f;
    player->timeRecords = {31.f, 0.f, 0.f};
    CarRace race;
    race.cars = {ZorCarRecode(*opponent), ZorCarRecode(*player)};
    const RecodeCarPose pose = race.cars[1].RecodePose();
    EXPECT_FALSE(pose.isAutoDriver);
    EXPECT_TRUE(race.cars[0].RecodePose().isAutoDriver);
    EXPECT_EQ(race.cars[1].RecodeInfo().playerName, "Ann");
    EXPECT_EQ(race.cars[1].RecodeInfo().topSpeed, player->topSpeed);
    EXPECT_EQ(race.cars[1].RecodeGauges().speedKM, player->carSpeedKM);

    // Init gets the address of the local race, which therefore stays alive until the recording is
    // ended.
    Playback playback;
    playback.Init(&race);
    playback.UpdateRecode(true);
    playback.WriteRecodeEnd();

    // A second Playback does the reading, so the values checked below come from what was recorded
    // and not from the writer's own state.
    Playback reader;
    reader.PlayReset();
    std::vector<PBData> frame;
    std::vector<int> bottles;
    // The count of 2 is the size of race.cars, and the clock of 2 s is the totalTime given to the
    // player above.
    ASSERT_EQ(reader.ReadRecodeBody(2, 2.f, &frame, &bottles, false), Playback::READ_ERROR_NONE);
    ASSERT_EQ(frame.size(), 2u);
    const PBData& s = frame[1];
    // Position must survive exactly, so its bits are compared. Speed and steering further down are
    // allowed 0.01 of error.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(s.world.x), std::bit_cast<std::uint32_t>(player->transform().position().x));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(s.world.z), std::bit_cast<std::uint32_t>(player->transform().position().z));
    EXPECT_TRUE(s.carBrake);
    EXPECT_EQ(s.flagNitro, 2);
    EXPECT_NEAR(s.currentSpeed, player->carSpeedKM, 0.01f);
    EXPECT_NEAR(s.carSteer, player->carSteer, 0.01f);
    EXPECT_EQ(s.currentTime, 2.f);
    EXPECT_FALSE(frame[0].carBrake);  // lights are the player's alone

    // A ghost placed from the sample stands where the car stood.
    auto* ghost = engine::GameObject::Create("Ghost");
    GhostSampleState state;
    // The assertion on applied comes first, because a sample that was not applied would leave the
    // ghost where it was created and make the pose checks meaningless.
    ASSERT_TRUE(state.Apply(s, false, false, ghost->transform(), 0.01f).applied);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ghost->transform().position().y),
              std::bit_cast<std::uint32_t>(player->transform().position().y));
    const engine::Vector3 e = player->transform().eulerAngles();
    const engine::Vector3 g = ghost->transform().eulerAngles();
    // Shifting by half a turn keeps the comparison away from the wrap at 0 and 360. With the car
    // at 359.998 and the ghost at 0.002 the sum is -179.996, the same angle as 180.004, which is
    // within the tolerance although the raw yaws differ by almost 360.
    EXPECT_NEAR(Playback::CapAngle(g.y - e.y + 180.f), 180.f, 0.01f);
}
