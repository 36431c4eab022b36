// The pick-up nitro bottles along the track: placed at the distances and lanes of the track table, hidden when a
// car drives through one and shown again on the fifth tick of a one-second respawn timer. The race recording reads
// which bottles stand and sets them during replays.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"

class RaceManager;
class ZorRaceWay;
class ZorSectionPositionInfo;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class NitroPoint_Manager : public engine::Component {
public:
    static constexpr int NITRO_REFRESH_TIME = 5;  // respawn ticks a taken bottle stays away
    static constexpr int NITRO_MAX = 20;          // bottles a track can hold
    static constexpr int RECORDED_MAX = 8;        // bottles the race recording keeps the state of
    static constexpr float TIMER_FIRST = 5.f;     // seconds to the first respawn tick
    static constexpr float TIMER_RATE = 1.f;

    static NitroPoint_Manager* Setup(RaceManager& mgr);

    void Start() override;

    // Places the bottles (once) and, in a driven race, starts the respawn timer.
    void PlaceNitros();
    void Eat(engine::GameObject* bottle);
    void UpdateTimes();
    void Reset();
    bool IsNitroPointExists(int index) const;
    const std::vector<float>& GetEatTimes() const { return eatTimes; }
    // During a replay: bottle i is shown exactly when state[i] is 1 (the recording holds the first 8 bottles).
    void SetEatTimes(const std::vector<int>& state);
    static float GetPointDistance(const ZorRaceWay& way, float distance, bool reverse);
    static char GetPointLocation(char lane, bool reverse);
    // Makes the bottles of one lane string at the record's place; answers how many were made.
    int CreateNitro(const ZorSectionPositionInfo& info, const std::string& lanes, engine::Transform* parent,
                    float offset, bool reverse);

    RaceManager* raceMgr = nullptr;
    std::array<engine::GameObject*, NITRO_MAX> nitroList{};
    std::array<engine::Transform*, NITRO_MAX> nitroTrans{};
    std::vector<float> eatTimes;
    int totalCount = 0;

private:
    bool placed = false;
};
