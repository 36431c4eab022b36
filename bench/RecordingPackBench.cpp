// Packed size of a race recording per car per 93 s of race, recorded by the game's recorder and packed as for the
// upload, in two races of 8 cars and 3 laps:
// - made-up motion: each car laps a 1.5 km closed road with hills at its own pace for 93 s, drifting through the
//   bends, steering, braking and firing nitro now and then (every field of the frame moves);
// - a headless race on the longest track with the real cars (the player's on the auto-pilot), recorded by the race
//   controller and then replayed with ghost cars as after any race, which reads the file back.
// Prints the sizes, the share of hidden records and the packing times. A part that cannot do its work (no race, no
// recording, no replay) ends the program with status 1 and no figure.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/HeadlessRace.h"
#include "engine/core/Engine.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/store/DataFolder.h"
#include "race/control/DrivenCar.h"
#include "race/control/RaceParts.h"
#include "race/control/RaceResource.h"
#include "race/control/RaceSession.h"
#include "race/replay/CompressAndDecompress.h"
#include "race/replay/Playback.h"
#include "race/replay/RaceGhostManager.h"
#include "race/replay/RecodeSource.h"

namespace {

constexpr int CARS = 8;
constexpr float RACE_SECONDS = 93.f;
constexpr float STEP = 0.01f;
constexpr float LAP_METRES = 1500.f;
constexpr float PI = 3.14159265f;

// A closed road: an oval with a chicane wave and hills, parameterised by distance along the lap.
engine::Vector3 RoadPoint(float d) {
    const float a = 2.f * PI * d / LAP_METRES;
    return {300.f * std::cos(a) + 25.f * std::sin(3.f * a), 6.f * std::sin(2.f * a) + 2.f * std::sin(5.f * a),
            180.f * std::sin(a) + 15.f * std::cos(4.f * a)};
}

struct BenchCar : RecodeCarSource {
    int id = 0;
    float pace = 1.f;      // share of the base speed
    float distance = 0.f;  // metres since the start
    float lane = 0.f;      // metres right of the middle
    float clock = 0.f;
    RecodeCarPose pose;
    RecodePlayerGauges gauges;

    int RecodeCarId() const override { return id; }
    RecodeCarInfo RecodeInfo() const override {
        return {1000 + id, id % 4, 180.f + 10.f * static_cast<float>(id), "Racer " + std::to_string(id)};
    }
    RecodeCarPose RecodePose() const override { return pose; }
    RecodePlayerGauges RecodeGauges() const override { return gauges; }

    void Step(float dt) {
        clock += dt;
        const float bend = std::sin(2.f * PI * distance / LAP_METRES * 3.f);
        const float speed = (52.f + 6.f * bend) * pace;  // m/s
        distance += speed * dt;
        lane = 2.5f * std::sin(0.37f * clock + static_cast<float>(id));
        const engine::Vector3 p = RoadPoint(distance);
        const engine::Vector3 ahead = RoadPoint(distance + 1.f);
        const float yaw = std::atan2(ahead.x - p.x, ahead.z - p.z) * engine::Mathf::Rad2Deg;
        const float pitch = -std::asin(std::clamp(ahead.y - p.y, -1.f, 1.f)) * engine::Mathf::Rad2Deg;
        const float yawRad = yaw * engine::Mathf::Deg2Rad;
        pose.position = {p.x + lane * std::cos(yawRad), p.y + 0.45f, p.z - lane * std::sin(yawRad)};
        pose.eulerAngles = {Playback::CapAngle(pitch), Playback::CapAngle(yaw), Playback::CapAngle(0.8f * bend)};
        pose.passDistance = distance;
        pose.isDrift = std::fabs(bend) > 0.85f;
        pose.bodyRotationAngle = pose.isDrift ? 25.f * bend : 0.f;
        pose.steer = std::clamp(0.6f * bend + 0.1f * std::sin(3.1f * clock), -1.f, 1.f);
        pose.brakeLightOn = !pose.isAutoDriver && bend > 0.9f;
        pose.effectNitros = (static_cast<int>(clock / 7.f) % 3 == 0 ? 2 : 0) | (pose.isDrift ? 4 : 0);
        gauges.totalTime = clock;
        gauges.speedKM = speed * 3.6f;
        gauges.driftNitroProgress = std::fmod(clock / 12.f, 1.f);
        gauges.stockNitroCoolTime = std::fmod(clock / 5.f, 1.f);
        gauges.stockNitroProgress = 1.f - std::fmod(clock / 7.f, 1.f);
        const int lap = std::min(static_cast<int>(distance / LAP_METRES), 2);
        gauges.lapTimes[static_cast<std::size_t>(lap)] += dt;
    }
};

struct BenchRace : RecodeRaceSource {
    BenchCar cars[CARS];
    float clock = 0.f;
    BenchRace() {
        for (int k = 0; k < CARS; ++k) {
            cars[k].id = k;
            cars[k].pace = 0.9f + 0.025f * static_cast<float>(k);
            cars[k].distance = -6.f * static_cast<float>(CARS - k);  // grid behind the line
            cars[k].pose.isAutoDriver = k != CARS - 1;
        }
    }
    void Step() {
        clock += STEP;
        for (BenchCar& c : cars) {
            c.Step(STEP);
        }
    }
    bool RecodeNeedPlayBack() const override { return true; }
    float RecodeStepTime() const override { return STEP; }
    RecodeRaceInfo RecodeRace() const override { return {1003, RaceConst::RoadDirection::Positive, 3}; }
    std::vector<const RecodeCarSource*> RecodeCars() const override {
        std::vector<const RecodeCarSource*> out;
        for (const BenchCar& c : cars) {
            out.push_back(&c);
        }
        return out;
    }
    const RecodeCarSource* RecodeRacer() const override { return &cars[CARS - 1]; }
    bool RecodeRadialBlur() const override { return cars[CARS - 1].pose.effectNitros != 0; }
    std::vector<float> RecodeBottleEatTimes() const override {
        std::vector<float> t(6, 0.f);
        t[static_cast<std::size_t>(static_cast<int>(clock / 9.f) % 6)] = 3.f;
        return t;
    }
};

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Packs the recording in the data folder and prints its figures for `cars` cars over `raceSeconds` of race.
bool Report(const char* title, int cars, float raceSeconds, int frames, bool real) {
    const std::filesystem::path dir = engine::DataFolder::Path();
    const auto raw = engine::Files::Length(Playback::Filepath());
    const auto t0 = std::chrono::steady_clock::now();
    const bool packed = CompressAndDecompress::CompressFileLZMA(Playback::Filepath(), Playback::UploadPath());
    const auto t1 = std::chrono::steady_clock::now();
    const bool unpacked = CompressAndDecompress::DecompressFileLZMA(Playback::UploadPath(), dir / "unpacked.bin");
    const auto t2 = std::chrono::steady_clock::now();
    if (raw <= 0 || !packed || !unpacked ||
        engine::Files::ReadFile(dir / "unpacked.bin") != engine::Files::ReadFile(Playback::Filepath())) {
        std::printf("%s: no recording, or packing failed\n", title);
        return false;
    }
    const auto z7 = engine::Files::Length(Playback::UploadPath());
    const double perCar = static_cast<double>(z7) / cars * (93.0 / raceSeconds);

    // Read the recording back as the replay does, counting the records stored hidden (far from the player).
    Playback reader;
    reader.PlayReset();
    std::vector<PBData> frame;
    std::vector<int> bottles;
    long shown = 0, hidden = 0;
    for (float t = 0.f; reader.ReadRecodeBody(cars, t, &frame, &bottles, true) == Playback::READ_ERROR_NONE;
         t += reader.fpsDeltaTime) {
        for (const PBData& s : frame) {
            (s.hide ? hidden : shown) += 1;
        }
    }
    std::printf("%s: %d cars, 3 laps, %.1f s of race, %d frames\n", title, cars, raceSeconds, frames);
    std::printf("  records read back: %.0f%% hidden\n",
                100.0 * static_cast<double>(hidden) / static_cast<double>(std::max(1L, shown + hidden)));
    std::printf("  recode.bin %lld bytes, recode.z7 %lld bytes (%.1f%%)\n", static_cast<long long>(raw),
                static_cast<long long>(z7), 100.0 * static_cast<double>(z7) / static_cast<double>(raw));
    std::printf("  packed per car per 93 s: %.1f KB (target for a real race: 20 KB or less)%s\n", perCar / 1024.0,
                real ? (perCar <= 20.0 * 1024.0 ? ": met" : ": NOT met") : "");
    std::printf("  pack %.3f s, unpack %.3f s\n", Seconds(t0, t1), Seconds(t1, t2));
    return true;
}

bool MadeUpRace() {
    BenchRace race;
    Playback playback;
    playback.Init(&race);
    const int steps = static_cast<int>(std::lround(RACE_SECONDS / STEP));
    for (int i = 0; i < steps; ++i) {
        race.Step();
        playback.UpdateRecode(false);
    }
    playback.UpdateRecode(true);
    playback.WriteRecodeEnd();
    return Report("made-up motion", CARS, RACE_SECONDS, playback.FpsCountTotal(), false);
}

bool RecordedRace() {
    bench::HeadlessRace headless;
    engine::Engine& eng = headless.Engine();
    DrivenCars::Install();
    RaceSession::Options race;
    race.levelId = bench::LongestTrackLevel();
    race.circles = 3;
    RaceParts::Current().controller = [](engine::GameObject& go) -> RaceManager* {
        return go.AddComponent<RaceGhostManager>();
    };
    RaceGhostManager::SetNeedPlayBack(true);
    if (race.levelId < 0 || !RaceSession::Start(race)) {
        std::printf("headless race: no level to race\n");
        return false;
    }
    // The race ends at its finish, where the recording is closed and the replay starts; the replay ends at Stoped.
    long frames = 0;
    float raceSeconds = 0.f;
    int cars = 0;
    long replaySteps = 0;
    int recordedFrames = 0;
    RaceGhostManager* listened = nullptr;
    while ((!RaceManager::instance || RaceManager::instance->Status() != RaceStatus::Stoped) && frames < 2000000) {
        eng.Step();
        ++frames;
        auto* mgr = dynamic_cast<RaceGhostManager*>(RaceManager::instance);
        if (!mgr) continue;
        if (RaceGhostManager::Flow().IsNormal && mgr->GetWatchCar()) {
            raceSeconds = mgr->GetWatchCar()->TotalTime();
            cars = mgr->PlayerCount();
            recordedFrames = RaceGhostManager::HasPlayback() ? RaceGhostManager::GetPlayback().FpsCountTotal() : 0;
        }
        if (mgr != listened) {
            mgr->playbackListener = [&replaySteps](const std::vector<PBData>&) { ++replaySteps; };
            listened = mgr;
        }
    }
    if (!RaceManager::instance || cars == 0 || raceSeconds <= 0.f) {
        std::printf("headless race: the race did not finish\n");
        return false;
    }
    if (replaySteps == 0) {
        std::printf("headless race: the recording was not replayed (see the log)\n");
        return false;
    }
    std::printf("headless race: replayed in %ld playback steps\n", replaySteps);
    return Report("headless race (driven cars)", cars, raceSeconds, recordedFrames, true);
}

}  // namespace

int main() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ringroad-bench-recording";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    setenv("RINGROAD_DATA_DIR", dir.c_str(), 1);
    const bool ok = MadeUpRace() && RecordedRace();
    std::filesystem::remove_all(dir);
    return ok ? 0 : 1;
}
