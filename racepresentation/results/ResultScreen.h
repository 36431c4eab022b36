// The result screen at the end of a race: the player's place and time, the stars or the exam stamp, the lap table
// against the record, the time race's star limits, every racer's result, the rewards that were paid and, after a
// loss, one suggestion with its button. It is revealed step by step on real time (the race may have stopped the
// clock). What was won and paid comes from ResultRules, applied once when the screen is made.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "racepresentation/results/ResultRules.h"
#include "racepresentation/results/ResultTexts.h"

class RaceManager;
class LevelInfo;
namespace engine {
class GameObject;
class UILabel;
class UISprite;
}  // namespace engine

namespace ringroad::results {

// The reveal: after `at` seconds from the screen's start, `step` is shown.
enum class RevealStep { Panel, Star1, Star2, Star3, Left, Right, Buttons };
struct RevealItem {
    float at;
    RevealStep step;
};
// Stars one by one half a second apart, then the lap table, the racers' table and the buttons a second apart.
std::vector<RevealItem> RevealSchedule(int stars);

class ResultScreen : public engine::Component {
public:
    static constexpr const char* RES_VIEW_RESULT = "Prefab/View/NewViewResult";
    static void RegisterTemplate();

    // Applies the race's result to the profile (once) and opens the screen over the race.
    static ResultScreen* Create(RaceManager& mgr);

    // What "Continue" does; by default the level list (the exam list after an exam). The development race flow
    // sets its own.
    static inline std::function<void(int levelId)> onContinue;
    // What "Run Again" and the "Use N2O" hint do: restart the race.
    std::function<void()> onRetry;

    void Update() override;
    // Moves the reveal on by `seconds` (the screen does so on real time each frame).
    void Advance(float seconds);
    bool Revealed(RevealStep step) const { return revealed[static_cast<int>(step)]; }

    const Report& GetReport() const { return rules.Last(); }
    const ScreenTexts& Texts() const { return texts; }
    ResultRules& Rules() { return rules; }

    void Continue();
    void Retry();
    void Suggestion();

    // Fills the screen from the race's data and what the rules decided, and starts the reveal.
    void Fill(const ScreenData& data, const Report& report, int rank, int levelId);
    const Report& Shown() const { return shown; }
    void Build();

private:
    void Show(RevealStep step);

    ResultRules rules;
    ScreenTexts texts;
    Report shown;
    int levelId = 0;
    float clock = 0.f;
    std::vector<RevealItem> schedule;
    std::size_t next = 0;
    std::array<bool, 7> revealed{};
    bool left = false;  // a button left the screen; later taps do nothing

    engine::GameObject* panelResult = nullptr;
    engine::GameObject* panelLeft = nullptr;
    engine::GameObject* panelRight = nullptr;
    engine::GameObject* panelButtons = nullptr;
    engine::GameObject* panelRewards = nullptr;
    engine::GameObject* panelStar = nullptr;
    engine::UILabel* labelTitle = nullptr;
    engine::UILabel* labelStamp = nullptr;
    std::array<engine::UISprite*, 3> stars{};
    std::array<engine::GameObject*, 3> lapRows{};
    std::array<engine::UILabel*, 3> lapName{}, lapTime{}, lapDetail{};
    engine::GameObject* totalRow = nullptr;
    engine::UILabel* totalTitle = nullptr;
    engine::UILabel* totalTime = nullptr;
    engine::UILabel* totalRecord = nullptr;
    std::array<engine::UILabel*, 3> limits{};
    std::array<engine::GameObject*, 8> racerRows{};
    std::array<engine::UILabel*, 8> racerIndex{}, racerName{}, racerCar{}, racerTime{};
    std::array<engine::GameObject*, 3> rewardRows{};
    std::array<engine::UILabel*, 3> rewardTitle{}, rewardCoins{}, rewardPoints{};
    engine::UILabel* labelSuggestion = nullptr;
    engine::GameObject* btnSuggestion = nullptr;
    float rowHeight = 56.f;
};

}  // namespace ringroad::results
