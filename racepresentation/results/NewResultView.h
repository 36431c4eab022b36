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
    // A tap off the buttons: every step still to come is shown now (the result's, or the reward panel's).
    void SkipReveal();

    // The grades and the chapters' locks as the profile holds them now; taken before the race pays anything.
    static GradeData GatherGrades();

    // Fills the screen from the race's data and what the rules decided, and starts the reveal. `levelGid` names
    // the raced level to the analytics (a prize race's level is not in the career tables).
    void UpdateResult(const ScreenData& data, const Report& report, int rank, int levelId, int levelGid);
    // A race that left no result to show (no level, or no player's register): nothing is decided or paid, and
    // the screen offers its way out, the list the race came from, or the race again.
    void ShowWithoutResult(int levelId, int levelGid);
    bool WayOutShown() const;
    const Report& Shown() const { return shown; }
    void Build();

    // The reveal's steps, each run in its turn by the schedule (RevealSchedule, BenefitSchedule): the result
    // panel, the stars one by one, the lap table, the racers' table, then the buttons (after a win or a prize
    // race the one that leads on, after a loss the final row).
    void StartAnimationResult();
    void AnimationStar1();
    void AnimationStar2();
    void AnimationStar3();
    void AnimationResultLeft();
    void AnimationResultRight();
    void AnimationResultBotton();

    // "Get the Prize": the reward panel over the result (a prize race leaves by it instead). A second tap does
    // nothing more.
    void ShowPanelBenefit();
    // Schedules the reward panel's steps from now: each shown reward row, the grade badge, the grade-up line
    // when the grade rose, then the buttons.
    void StartAnimationBenefit();
    // After an exam win: the exam's grade instead of the career rows.
    void ShowPanelExamBenefit();
    void AnimationBenefit1();
    void AnimationBenefit2();
    void AnimationBenefit3();
    void AnimationBenefitBarge();
    void AnimationLevelUp();
    // The final buttons over the reward panel, with the rankings' button when this race set a record.
    void AnimationBenefitBotton();
    bool BenefitOpen() const { return benefitOpened; }
    // The slot a reward row stands in, or -1 while it is not shown.
    int RewardSlotShown(int row) const;
    // Row i's car-class icon, or null while the screen is not built.
    const engine::UISprite* CarClassIcon(int row) const;

    const Report& GetReport() const { return rules.Last(); }
    const ScreenTexts& Texts() const { return texts; }
    ResultRules& Rules() { return rules; }

    // "Continue": the exam list after an exam, else the level list (ReturnToLevel); a prize race's list after a
    // prize race.
    void Continue();
    void ReturnToLevel();
    // The car screen, entered from the result.
    void BackToCarView();
    // Runs the race again; after an exam it buys a new ticket first (a short balance leaves the screen as it is).
    void Retry();
    void RetrySuccess();
    // The loss's suggestion on `btnUpload`: the car screen for an upgrade or a better car, or the race again
    // with nitro.
    void Suggestion();
    // The car screen with its upgrade button pointed out, or with the suggested better car shown.
    void BackToCarViewForUpgrade();
    void BackToCarViewForBetterCar();
    // The next career level, or the exam or prize-race list (see NextLevelOf).
    void NextLevel();
    const NextStep& Next() const { return next; }
    // After a win that set the level's record (and a player not black-listed), `btnUpload` opens the rankings.
    void ShowOnlineButton();
    bool OnlineButtonShown() const;
    // The rankings over the screen, on the level's or the exam's tab.
    void ShowOnlineView();
    // Shows or hides the video button with its reward's icon and amount.
    void ShowVideoButton(bool show, const std::string& spriteName, const std::string& count);
    // The video button's amount as it reads now.
    std::string VideoRewardShown() const;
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
    // The player-info question's answer: after the game and confirmed, it is not asked again, and a waiting
    // upload starts.
    void InputDialogConfirm(engine::GameObject* button, int type, int confirm);
    void OnRequestCallback(const services::MatchUploadAnswer& answer);
    void OnUploadCallback(int error);
    bool Uploading() const { return uploading; }
    bool LeaveShown() const;
    const std::string& RecordPath() const { return recordPath; }

    // What this result keeps for its reveal, reward panel and upload (set once by UpdateResult).
    int starsCount = 0;
    bool isCurrentWin = false;
    float savedRecordTime = -1.f;  // the level's record before this race, -1 none
    std::array<bool, 3> needShowBenefit{true, true, true};
    bool needShowLevelUp = false;
    float newRecodeTime = 0.f;  // a prize race's time to upload
    int n2oCount = 0, crashCount = 0;
    bool needUpload = false;
    int betterCarId = -1;

private:
    void Show(RevealStep step);
    void ShowLeave(bool shown);
    void LayoutButtons();
    void Leave(std::function<void()> action);

    ResultRules rules;
    ScreenTexts texts;
    Report shown;
    int levelId = 0;
    int levelGid = 0;
    float clock = 0.f;
    std::vector<RevealItem> schedule;
    std::size_t nextReveal = 0;
    std::array<bool, 13> revealed{};
    bool benefitOpened = false;
    void OpenBenefit(bool exam);
    void Schedule(const std::vector<RevealItem>& steps);
    void ShowStar(int i);
    void ShowBenefitRow(int i);
    bool left = false;  // a button left the screen; later taps do nothing
    NextStep next;
    CarAdvice advice;
    bool prize = false;
    bool uploading = false;
    std::function<void()> uploadAction;  // what `btnUpload` does now
    std::string recordPath;
    // Set while the screen lives: answers that come after it was left are dropped.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    engine::GameObject* panelResult = nullptr;
    engine::GameObject* panelResultLeft = nullptr;
    engine::GameObject* panelResultRight = nullptr;
    engine::GameObject* panelButtons = nullptr;
    engine::GameObject* panelSuccessButtons = nullptr;
    engine::GameObject* btnShowBenefit = nullptr;
    engine::GameObject* panelBenefit = nullptr;
    engine::GameObject* widgetRegularBenefit = nullptr;
    engine::GameObject* widgetExamBenefit = nullptr;
    engine::GameObject* widgetBarge = nullptr;
    engine::UISprite* imgBargeLargeBackground = nullptr;
    engine::UISprite* imgBargeLargeForeground = nullptr;
    engine::UILabel* labelBenefitHint = nullptr;
    engine::UILabel* labelLevelUp = nullptr;
    engine::UILabel* labelExamArchive = nullptr;
    engine::UILabel* labelArchive = nullptr;
    engine::UISprite* imgArchive = nullptr;
    engine::UISprite* imgExamBargeBackground = nullptr;
    engine::UISprite* imgExamBargeForeground = nullptr;
    std::array<engine::UILabel*, 3> labelBenefitSkillPointGet{};
    std::array<float, 3> slideStart{-1.f, -1.f, -1.f};  // when a reward row began to slide in
    float rowX = 0.f;
    float revealAt = 0.f;
    std::array<engine::UISprite*, 3> imgBenefitBarge{};
    engine::GameObject* panelStar = nullptr;
    engine::UILabel* labelTitle = nullptr;
    engine::UISprite* textRecord = nullptr;       // the first-pass or new-record stamp
    engine::UISprite* imgPass = nullptr;          // the exam's PASS or FAIL
    engine::UISprite* imgMatchEnd = nullptr;      // a prize race's end
    engine::UISprite* imgHint = nullptr;          // the stars of a win, over the reward panel
    engine::UISprite* spriteFirstPass = nullptr;  // on the first-pass reward row
    engine::UISprite* spriteNewRecord = nullptr;  // on the record reward row
    std::array<engine::UISprite*, 3> stars{};
    static constexpr int kLapRows = RaceConst::MAX_CIRCLES;
    std::array<engine::GameObject*, kLapRows> widgetLabelLap{};
    std::array<engine::UILabel*, kLapRows> labelLap1{}, labelLap2{}, labelLap3{};
    engine::GameObject* widgetLabelTotal = nullptr;
    engine::UILabel* labelTotal = nullptr;
    engine::UILabel* labelTotalTime = nullptr;
    engine::UILabel* labelTotalRecord = nullptr;
    engine::GameObject* widgetLapMode = nullptr;
    std::array<engine::UILabel*, 3> labelLapMode{};
    std::array<engine::GameObject*, 8> widgetResults{};
    std::array<engine::UILabel*, 8> labelPlayerIndex{}, labelPlayerNames{}, labelPlayerCarNames{}, labelTimes{};
    std::array<engine::UISprite*, 8> imgCarClass{};
    std::array<engine::GameObject*, 3> widgetBenefit{};
    std::array<engine::UILabel*, 3> labelBenefitTitle{}, labelBenefitCoin{}, labelBenefitSkillPoint{};
    engine::UILabel* labelLoseTop = nullptr;     // the loss's suggestion
    engine::UILabel* labelLoseBottom = nullptr;  // under it, what the button does about it
    engine::UILabel* labelOnline = nullptr;      // over the buttons when the rankings are offered
    engine::GameObject* btnUpload = nullptr;     // the suggestion after a loss, the rankings after a record
    engine::GameObject* btnRetry = nullptr;
    engine::GameObject* btnNext = nullptr;
    engine::GameObject* btnVideo = nullptr;
    engine::UILabel* labelVideoReward = nullptr;
    engine::UISprite* spriteVideoIcon = nullptr;
    engine::GameObject* btnContinue = nullptr;
    engine::GameObject* panWaiting = nullptr;
    engine::UILabel* labelWaiting = nullptr;
    engine::GameObject* parentPan = nullptr;
    float rowHeight = 56.f;
    float frameWidth = 1640.f;
};

}  // namespace ringroad::results
