// The result screen at the end of a race: the player's place and time, the stars or the exam stamp, the lap table
// against the record, the time race's star limits, every racer's result, the rewards that were paid and, after a
// loss, one suggestion with its button. It is revealed step by step on real time (the race may have stopped the
// clock). What was won and paid comes from ResultRules, applied once when the screen is made.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/MadEventHandler.h"
#include "racepresentation/results/ResultRules.h"
#include "racepresentation/results/ResultTexts.h"
#include "ui/base/AbstractController.h"

class RaceManager;
class LevelInfo;
class VehicleInfo;
class LabelButtonWidget;
namespace services {
struct MatchUploadAnswer;
}
namespace engine {
class GameObject;
class UILabel;
class UISprite;
}  // namespace engine

namespace ringroad::results {

// The reveal: after `at` seconds from the screen's start, `step` is shown.
enum class RevealStep {
    Panel,
    Star1,
    Star2,
    Star3,
    Left,
    Right,
    Buttons,
    // The reward panel, from the tap that opens it.
    Benefit1,
    Benefit2,
    Benefit3,
    Badge,
    LevelUp,
    BenefitButtons,
};
struct RevealItem {
    float at;
    RevealStep step;
};
// Stars one by one half a second apart, then the lap table, the racers' table and the buttons a second apart.
std::vector<RevealItem> RevealSchedule(int stars);
// The reward panel, timed from its opening: each shown reward row a second apart from half a second on, the
// grade badge, the grade-up line when the grade rose, then the buttons.
std::vector<RevealItem> BenefitSchedule(const std::array<bool, 3>& rows, bool levelUp);
// After an exam: the grade-up line when the grade rose, then the buttons.
std::vector<RevealItem> ExamBenefitSchedule(bool levelUp);

// The player's car and what a loss suggests for it under the level's car limit.
CarAdvice AdviceFor(const LevelInfo& level, const VehicleInfo* hero);

class NewResultView : public AbstractController, public MadEventHandler {
public:
    static constexpr const char* RES_VIEW_RESULT = "Prefab/View/NewViewResult";
    static void RegisterTemplate();

    // The star sound, played at each star as it is revealed (the controller gives it).
    std::function<void()> soundStar;

    // What "Continue" does; by default the level list (the exam list after an exam). The development race flow
    // sets its own.
    static inline std::function<void(int levelId)> onContinue;
    // What "Run Again" and the "Use N2O" hint do: restart the race.
    std::function<void()> onRetry;

    void Start() override;
    void Update() override;
    // The device back key does nothing here: the player leaves by a button.
    void Back(engine::GameObject* /*button*/) override {}
    // Moves the reveal on by `seconds` (the screen does so on real time each frame).
    void Advance(float seconds);
    bool Revealed(RevealStep step) const { return revealed[static_cast<int>(step)]; }

    // The grades and the chapters' locks as the profile holds them now; taken before the race pays anything.
    static GradeData GatherGrades();
    // "Get the Prize": the reward panel over the result (a prize race leaves by it instead). A second tap does
    // nothing more.
    void ShowPanelBenefit();
    // After an exam win: the exam's grade instead of the career rows.
    void ShowPanelExamBenefit();
    bool BenefitOpen() const { return benefitOpened; }
    // The slot a reward row stands in, or -1 while it is not shown.
    int RewardSlotShown(int row) const;

    const Report& GetReport() const { return rules.Last(); }
    const ScreenTexts& Texts() const { return texts; }
    ResultRules& Rules() { return rules; }

    void Continue();
    // Runs the race again; after an exam it buys a new ticket first (a short balance leaves the screen as it is).
    void Retry();
    void RetrySuccess();
    // The loss's suggestion: the car screen for an upgrade or a better car, or the race again with nitro.
    void Suggestion();
    // The next career level, or the exam or prize-race list (see NextLevelOf).
    void NextLevel();
    const NextStep& Next() const { return next; }
    // The rankings over the screen, on the level's or the exam's tab.
    void ShowOnlineView();
    // The rewarded video, when the platform has one: 200 coins after a win, 3 N2O after a loss, paid once.
    void ShowVideoAds();
    void OnAdRewarded(const std::string& page) override;
    void OnAdClosed(const std::string& page) override;
    // The rate offer's confirm: the store page when one is known, then the reward, once.
    void RateGame();

    // A prize race's new best goes to the server, then the race's recording when the server asks for it; the
    // leave button shows once that is done, refused or given up.
    void DoUploadMatchRecode();
    void DoUploadMatchFile();
    void DoCancelMatch();
    bool Uploading() const { return uploading; }
    bool LeaveShown() const;
    const std::string& RecordPath() const { return recordPath; }

    // Fills the screen from the race's data and what the rules decided, and starts the reveal.
    void Fill(const ScreenData& data, const Report& report, int rank, int levelId);
    const Report& Shown() const { return shown; }
    void Build();

private:
    void Show(RevealStep step);
    void OnMatchAnswer(const services::MatchUploadAnswer& answer);
    void OnFileUploaded(int error);
    void ShowLeave(bool shown);
    void LayoutButtons();
    void Leave(std::function<void()> action);

    ResultRules rules;
    ScreenTexts texts;
    Report shown;
    int levelId = 0;
    float clock = 0.f;
    std::vector<RevealItem> schedule;
    std::size_t nextReveal = 0;
    std::array<bool, 13> revealed{};
    bool benefitOpened = false;
    void OpenBenefit(bool exam);
    bool left = false;  // a button left the screen; later taps do nothing
    NextStep next;
    CarAdvice advice;
    bool prize = false;
    int matchN2O = 0, matchCrashes = 0;
    bool uploading = false;
    bool needUpload = false;
    std::string recordPath;
    // Set while the screen lives: answers that come after it was left are dropped.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    engine::GameObject* panelResult = nullptr;
    engine::GameObject* panelLeft = nullptr;
    engine::GameObject* panelRight = nullptr;
    engine::GameObject* panelButtons = nullptr;
    engine::GameObject* panelSuccess = nullptr;
    engine::GameObject* btnShowBenefit = nullptr;
    engine::GameObject* panelBenefit = nullptr;
    engine::GameObject* widgetRegular = nullptr;
    engine::GameObject* widgetExam = nullptr;
    engine::GameObject* widgetBadge = nullptr;
    engine::UISprite* badgeBack = nullptr;
    engine::UISprite* badgeFore = nullptr;
    engine::UILabel* labelGradeHint = nullptr;
    engine::UILabel* labelLevelUp = nullptr;
    engine::UILabel* labelExamArchive = nullptr;
    engine::UILabel* labelArchive = nullptr;
    engine::UISprite* imgArchive = nullptr;
    engine::UISprite* examBack = nullptr;
    engine::UISprite* examFore = nullptr;
    std::array<engine::UILabel*, 3> rewardNote{};
    std::array<float, 3> slideStart{-1.f, -1.f, -1.f};  // when a reward row began to slide in
    float rowX = 0.f;
    float revealAt = 0.f;
    std::array<engine::UISprite*, 3> rewardSkillIcon{};
    engine::GameObject* panelStar = nullptr;
    engine::UILabel* labelTitle = nullptr;
    engine::UISprite* textRecord = nullptr;   // the first-pass or new-record stamp
    engine::UISprite* imgPass = nullptr;      // the exam's PASS or FAIL
    engine::UISprite* imgMatchEnd = nullptr;  // a prize race's end
    engine::UISprite* imgHint = nullptr;      // the stars of a win, over the reward panel
    std::array<engine::UISprite*, 3> stars{};
    static constexpr int kLapRows = RaceConst::MAX_CIRCLES;
    std::array<engine::GameObject*, kLapRows> lapRows{};
    std::array<engine::UILabel*, kLapRows> lapName{}, lapTime{}, lapDetail{};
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
    engine::GameObject* btnRetry = nullptr;
    engine::GameObject* btnNext = nullptr;
    engine::GameObject* btnVideo = nullptr;
    engine::GameObject* btnOnline = nullptr;
    engine::GameObject* btnContinue = nullptr;
    engine::GameObject* panelWaiting = nullptr;
    engine::UILabel* labelWaiting = nullptr;
    engine::GameObject* panelRoot = nullptr;
    float rowHeight = 56.f;
    float frameWidth = 1640.f;
};

}  // namespace ringroad::results
