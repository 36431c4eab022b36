// The rule object of a race kind, made by the HUD at its set-up and ticked by it every frame: the rank race keeps
// the position label current, the elimination race warns the player when the car in the last safe place is about
// to close the lap ahead of it, and the time race runs the time bank with its checkpoints and ends the race when
// the time is up. The time bank and the checkpoint gates on the road belong to CheckPoint_Manager, which the
// controller makes in time races only.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/Component.h"

class IRaceCar;
class RaceManager;
class RaceUI;
class ZorSectionPositionInfo;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class RaceMode {
public:
    RaceMode(RaceUI& ui, const std::string& sprite, int tipTextId);
    virtual ~RaceMode() = default;

    // The rule object of the level's race mode (0 rank, 1 time, 2 elimination); none for any other mode.
    static std::unique_ptr<RaceMode> Create(RaceUI& ui);

    virtual void Reset() {}
    virtual void Update(float deltaTime) { (void)deltaTime; }
    virtual void OnNewLap(int lap);
    virtual void OnNewStanding(int standing);
    virtual void NextCheckPoint();

    RaceUI& raceUI;
    IRaceCar* watchCar = nullptr;
    RaceManager* raceMgr = nullptr;
};

class RaceMode_Rank : public RaceMode {
public:
    explicit RaceMode_Rank(RaceUI& ui, bool exam);
    void Reset() override;
};

class RaceMode_Time : public RaceMode {
public:
    explicit RaceMode_Time(RaceUI& ui);
    void Reset() override;
    void Update(float deltaTime) override;
    void OnNewStanding(int) override {}
    void NextCheckPoint() override;
    static constexpr float SHOW_ADD_SECONDS = 1.2f;
    float showAdd = -100.f;  // seconds left of the bonus display; -100 when none runs
    int lastTime = 0;        // whole seconds last written to the HUD
    float timeLimitation = 0.f;
};

class RaceMode_Out : public RaceMode {
public:
    static constexpr float WATCH_DISTANCE = 300.f;
    explicit RaceMode_Out(RaceUI& ui);
    void Reset() override;
    void Update(float deltaTime) override;
    // After `lap` completed laps: the last place that survives the coming elimination and where the watch starts.
    void UpdateWatchInfo(int lap);
    float watchDistance = 0.f;
    int watchStanding = 0;
};

// The time bank and the checkpoint gates of a time race.
class CheckPoint_Manager : public engine::Component {
public:
    static constexpr int CHECKPOINT_MAX = 8;     // the start line and at most 7 more
    static constexpr float EXPIRY_GRACE = -2.f;  // the bank may run this far below 0 before the race is lost

    // The manager, or none when the race is not a time race.
    static CheckPoint_Manager* Setup(RaceManager& mgr);
    // A gate object on the road at the record's place: 0.5 m above the road, facing against the race direction,
    // named number + ":" + distance.
    static engine::GameObject* CreateCheckPoint(int number, const ZorSectionPositionInfo& info, float distance,
                                                engine::Transform* parent);

    void Start() override;
    void Update() override;

    // The player's car touched the active gate.
    void NextCheckPoint();
    // A new bank: two segments, the first gate active.
    void Reset();
    float LeftTime() const { return savedLeftTime > 0.f ? savedLeftTime : leftTime; }
    float SegmentTime() const { return segmentTime; }
    void NextCheckPointShow() { savedLeftTime = -1.f; }
    void TimeExpired();
    void EnableCheckPoint(int index);
    // Builds the gates (when first active); safe to call once more, it builds them only once.
    void CreateCheckPoints();

    RaceManager* raceMgr = nullptr;
    float savedLeftTime = -1.f;
    float leftTime = 100.f;
    float segmentTime = 0.f;
    int currentIndex = 0;
    std::array<engine::GameObject*, CHECKPOINT_MAX> checkpoints{};
    std::array<float, CHECKPOINT_MAX> checkpointDistances{};  // lap distance of each gate
    int checkPointCount = 0;
    // The gate now active, -1 when none is (after the last gate of the last lap).
    int ActiveIndex() const { return activeIndex; }

private:
    bool built = false;
    int activeIndex = -1;
};
