// "LoadingScene": every race is entered through it. It shows the briefing of the race about to start (the level,
// its rule, the track and laps, the player's car) while the track scene loads in the background, then the track
// scene takes over. The load is started once and always goes on: nothing on this screen can hold it up.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/MadEventHandler.h"
#include "ui/base/AbstractController.h"
#include "ui/base/AbstractView.h"

class CarInfo;
class LevelInfo;

namespace services {
struct PrizeOpponent;
}

namespace engine {
class AsyncOperation;
class AudioClip;
class GameObject;
class TweenColor;
class UILabel;
class UISprite;
}  // namespace engine

namespace frontend {

// What the briefing of a career level says, worked out from the level and the player's car alone.
struct Briefing {
    struct Reward {
        std::string label;
        int coin = 0;
        int skillPoint = 0;
        bool shown = true;
    };
    std::string title, rule, track;
    // The car line (text 109 with the class letter and the name) and the car's name alone.
    std::string carHint, carName;
    // The car's class badge ("Icon" + the class letter) and the track's picture name.
    std::string carClassIcon, trackPic;
    // An exam shows the rank it grants and what the player still gets for it, instead of the rewards.
    bool exam = false;
    std::string examBadge, examBadgeForeground, examHint;
    // The three finishing places (or, in a time race, the three limit times) with their rewards.
    std::array<Reward, 3> standings;
    Reward newRecord, firstPass;
    // The first-pass skill points were granted already (the row shows a note instead).
    bool firstPassObtained = false;
    std::string firstPassObtainedHint;

    static Briefing Of(const LevelInfo& level, const CarInfo* car);
    // The track line: the name and laps (text 108), then text 91 for a reversed track or text 92.
    static std::string TrackLine(const std::string& trackName, int laps, bool reversed);
    // The car line and its class badge (nothing for no car).
    void FillCar(const CarInfo* car);
};

// One opponent's row of a prize race's briefing. Everything in it comes from the server, so nothing is shown
// as sent: the nickname is escaped (brackets in it show as typed, never as colour mark-up), a missing one shows
// "-"; the car is named by the catalogue from its global id, "-" for an id it does not know; missing skill
// points count as the first rank; an avatar outside the ten the game draws shows the first one.
struct PrizeRow {
    std::string name, rank, car, avatar;

    static PrizeRow Of(const services::PrizeOpponent& opponent);
};

// The prize-race panel's row widgets, one per opponent slot.
struct PrizeRowWidgets {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::UILabel> name, rank, car;
    engine::Ref<engine::UISprite> avatar;
};

// The reward panel's widgets: one row per standing, the new-record and first-pass rows.
struct RewardRow {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::UILabel> label, coin, skillPoint;
};

class LoadingView : public AbstractView {
public:
    // The car-class badge's sprite is this prefix and the class letter ("IconA").
    static constexpr const char* STR_ICON_RANK = "Icon";

    engine::Ref<engine::UILabel> labelTitle, labelRule, labelTrack, labelCarNameHint, labelCarName, labelTip,
        labelProgress;
    // The race line's pictures: the track's and the car's class badge.
    engine::Ref<engine::UISprite> imgTrack, imgCarClass;
    engine::Ref<engine::GameObject> panelRegular, panelExam, panelAward, panelWidgetInfo;
    // The reward panel's title and its column hints (result, stars, coins, skill points).
    engine::Ref<engine::UILabel> panelInfoLabelTitle, panelInfoLabelRankHint, panelInfoLabelStarHint,
        panelInfoLabelCoinBenefitHint, panelInfoLabelSkillPointBenefitHint;
    static constexpr std::size_t PRIZE_ROWS = 7;
    std::array<PrizeRowWidgets, PRIZE_ROWS> panelAwardItems;
    std::array<RewardRow, 3> stands;
    RewardRow rowNewRecord, rowFirstPlay;
    // Shown instead of the first-pass row once its skill points were granted: the note and its plate.
    engine::Ref<engine::GameObject> panelFirstPlayObtained;
    engine::Ref<engine::UILabel> panelFirstPlayObtainedHint, panelExamHint;
    engine::Ref<engine::UISprite> panelExamBargeBackground, panelExamBargeForeground;
    // The plates behind the new-record and first-pass rows, named by the text table (rows 641 and 640).
    engine::Ref<engine::UISprite> spriteNewRecord, spriteFirstPlay, spriteFirstPlayNew;
    // The sound of the tap that lets the race start.
    std::shared_ptr<engine::AudioClip> soundLoading;
    // Tap-to-continue: the screen-wide tap area, the tap hint's colour tween, and the countdown (seconds) after
    // which the race goes on by itself. Nothing in the game arms it.
    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::TweenColor> tween;
    float countdown = 10.f;
    bool waitForCountdown = false;

    // The plates take their sprites.
    void Awake() override;
    // Fills the briefing from the selected level and the current car.
    void ShowBriefing();
    // A prize race: the rule, the track and car lines, and one row per opponent the server chose (surplus rows
    // hidden). A recorded race about to be watched shows only the car line.
    void ShowPrizeBriefing(const LevelInfo* level, const CarInfo* car);
    void RefreshProgress(int progress);
    // Arms tap-to-continue: a tap anywhere (or the countdown's end) calls `delClickToContinue`; a recorded prize
    // race about to be watched calls it at once.
    void RefreshProgress(ClickDelegate delClickToContinue);
    void Start() override { ShowBriefing(); }
    // The countdown, while it runs.
    void Update() override;

private:
    void ShowRaceLine(const Briefing& b);
    ClickDelegate delContinue;
};

// Before the load, a player with a rewarded video ready is offered 2 N2O for watching it ("Show Ad"); the track
// loads once the offer is declined (its cancel or the back key) or the video has closed, and the N2O are paid only
// when the platform reports the reward. Without a video ready (always on the desktop) nothing is offered.
class LoadingController : public AbstractController, public MadEventHandler {
public:
    static constexpr int VIDEO_N2O = 2;

    engine::Ref<LoadingView> loadingView;

    void Awake() override;
    void Update() override;
    // Starts the background load of the track scene, then StartInvoke; a second call loads nothing more.
    void LoadScene();
    bool HasStartedLoad() const { return started; }
    // The track may take over; unless this is a prize race, the race-start analytics: the level's first play,
    // the first start (which restarts the load-time measure) and the level start "Level-<id>".
    void StartInvoke();
    // The tap that lets the race go on: once, the continue sound, then StartInvoke after 1.35 s.
    void ClickToContinue(engine::GameObject* = nullptr);
    // The video offer's buttons and the video's listener.
    void ShowInterstitialGift(engine::GameObject* = nullptr);
    void ShowInterstitialGiftCanceled(engine::GameObject* = nullptr);
    void OnAdRewarded(const std::string& page) override;
    void OnAdClosed(const std::string& page) override;
    bool IsOfferingVideo() const { return offering; }
    // Whether a rewarded video is ready (nothing calls it).
    static bool NeedShowGift();
    // Screenshots of the briefing: nothing is loaded, the screen stays.
    static inline bool holdForScreenshots = false;

    static void BuildScene();

    // The menus' two large atlases ("Archive Atlas", "Avatar Atlas") are let go before a race, each only when
    // nothing on the screen draws from it. Answers how many were let go.
    static int ClearAtlas();
    // The release hooks of the car and paint factories, then the assets nothing uses any more.
    static void ReleaseAllResources();
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<engine::AsyncOperation> async;
    bool started = false;
    bool offering = false;
    bool videoPending = false;
    bool hasClicked = false;
    bool raceStartSent = false;
    bool qualityChecked = false;
    int frames = 0;
};

// The simple loader a scene may carry: its tip line reads "提示：" and the tip, and when a scene name waits in
// Constant::SceneName2Load it loads that scene in the background, showing the percentage.
class Init4Loading : public engine::Component {
public:
    engine::Ref<engine::UILabel> txtTip, txtProgress;
    int progress = 0;

    void Start() override;
    void Update() override;

private:
    std::shared_ptr<engine::AsyncOperation> async;
};

// Registers "LoadingScene" with the scene manager (safe to call again).
void RegisterLoadingScene();

}  // namespace frontend
