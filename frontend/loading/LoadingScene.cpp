/*
 * Builds and drives the screen shown while a race loads. BuildScene lays out the widgets and puts
 * a LoadingView and then a LoadingController on one panel. Briefing and PrizeRow turn catalogue
 * and match data into ready text and sprite names, which the view copies into its widgets,
 * checking that each one is there. The controller waits for the second frame or for the video
 * offer to be answered, starts the load once, and passes its progress back to the view.
 * Init4Loading is a plainer loader with just a tip and a percentage.
 */
#include "frontend/loading/LoadingScene.h"

#include <algorithm>
#include <string>

#include "assets/GameAtlas.h"
#include "assets/MenuSoundSynth.h"
#include "assets/SoundSynth.h"
#include "catalogue/ArchiveInfo.h"
#include "catalogue/ArchiveInfoData.h"
#include "catalogue/ArchiveInfoManager.h"
#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/ClassInfo.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/ModeInfo.h"
#include "catalogue/TipInfo.h"
#include "catalogue/TrackInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIMarkup.h"
#include "engine/gui/UIRoot.h"
#include "engine/gui/UISprite.h"
#include "engine/gui/UITweener.h"
#include "engine/render/Camera.h"
#include "frontend/common/TrackPicture.h"
#include "platform/PlatformUtil.h"
#include "platform/UMengConstant.h"
#include "profile/AudioUtil.h"
#include "profile/Constant.h"
#include "profile/Format.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "profile/Utils.h"
#include "profile/services/OnlineServices.h"
#include "profile/services/Registered.h"
#include "profile/text/i18n.h"
#include "race/car/CarFacotry.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceResource.h"
#include "racepresentation/results/ResultStamps.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/dialogs/ComponentConstant.h"
#include "ui/widgets/ToastWidget.h"

using namespace ui::style;

namespace frontend {

namespace {

// The tip line of the simple loader starts with this ("Tip: ").
const char* const TIP_PREFIX = "提示：";
// How long the tap that lets the race go on waits for its sound, in seconds.
constexpr float CONTINUE_DELAY = 1.35f;

// Zero is still written out, as "+0", so a reward row never has an empty figure.
std::string Plus(int n) {
    return "+" + std::to_string(n);
}

// Avatars are numbered 0 to 9; PrizeRow::Of turns any other number into 0.
constexpr int AVATAR_COUNT = 10;
// Shown in an opponent's row when the nickname is empty or the car can't be found.
const char* const MISSING = "-";

}  // namespace

// Fills what both kinds of race share first, then branches. An exam returns early, with its
// standings and extra rewards still at their defaults, so a reader must check `exam` before using
// those. The car may be null, the level may not.
Briefing Briefing::Of(const LevelInfo& level, const CarInfo* car) {
    Briefing b;
    const ModeInfo& mode = level.RaceType();
    const std::string& trackName = level.TrackInfo().TrackName();
    b.track = TrackLine(trackName, level.RoundAmount(), level.IsReverse());
    b.trackPic = level.TrackInfo().TrackPic();
    b.FillCar(car);
    if (level.IsExam()) {
        b.exam = true;
        // Exams are numbered from 1: the level whose id is FIRST_EXAM_ID gives n = 1. The same n
        // is the id of the rank the exam leads to, so the level ids and the rank ids must stay in
        // step.
        const int n = level.Id() - LevelInfo::FIRST_EXAM_ID + 1;
        const ArchiveInfo* rank = ArchiveInfoData::GetById(n);
        b.rule = Format(i18n::GetString(107), i18n::GetString(384));
        b.title = Format(i18n::GetString(79), "L", n,
                         Format(i18n::GetString(170), rank ? rank->ArchiveName() : std::string()));
        // A rank that isn't in the catalogue leaves both badge names empty and the title without a
        // rank name.
        if (rank) {
            b.examBadge = rank->IconLarge();
            b.examBadgeForeground = rank->IconForeground();
        }
        // The reward is promised only while the player's rank is still below the one examined. For
        // n = 3, a player of rank 2 reads the skill points to be won, while one of rank 3 or above
        // gets the other hint, as does an exam without a rank.
        b.examHint = ArchiveInfoManager::GetCurrentArchivement().Id() < n && rank
                         ? Format(i18n::GetString(16), 1) + Format(i18n::GetString(114), rank->SkillPoint())
                         : i18n::GetString(113);
        return b;
    }
    b.rule = Format(i18n::GetString(107), mode.Desc());
    // Chapter ids count from 0 and are shown from 1. Level ids run on through the chapters, six to
    // each, so the remainder gives the place within one: id 5 shows as 6, id 6 as 1 and id 13 as
    // 2.
    b.title = Format(i18n::GetString(79), level.ChapterId() + 1, level.Id() % 6 + 1, trackName + " " + mode.ModeName());
    // One index walks the standings and the level's reward and time lists together, so those lists
    // need at least as many entries as there are standings.
    for (std::size_t i = 0; i < b.standings.size(); ++i) {
        Reward& r = b.standings[i];
        r.coin = level.StarRewardCoin()[i];
        r.skillPoint = level.StarRewardSkillPoint()[i];
        if (mode.Id() == 1)
            r.label = Utils::ConvertTime2String(level.TimeLimitPassStandard()[i]);
        else
            r.label = Format(i18n::GetString(16), static_cast<int>(i) + 1);
    }
    // An elimination race is decided between the last two cars: it has no third place to reward.
    if (mode.Id() == 2) b.standings[2].shown = false;
    b.newRecord = {i18n::GetString(17), level.RecordRewardCoin(), level.RecordRewardSkillPoint(), true};
    b.firstPass = {i18n::GetString(18), level.FirstPassRewardCoin(), level.FirstPassRewardSkilPoint(), true};
    // The first-pass reward and the note that it was already obtained take the same place on the
    // panel, so showing one means hiding the other.
    b.firstPassObtained = level.IsSkillPointObtained();
    if (b.firstPassObtained) {
        b.firstPass.shown = false;
        // The note's wording depends on whether the reward was earned by playing or obtained in
        // another way.
        b.firstPassObtainedHint = i18n::GetString(level.IsSkillPointObtainedByPlay() ? 112 : 152);
    }
    return b;
}

// Also used by ShowPrizeBriefing, so a prize match and a catalogue level word their track, laps
// and direction alike.
std::string Briefing::TrackLine(const std::string& trackName, int laps, bool reversed) {
    return Format(i18n::GetString(108), trackName, laps) + " " + i18n::GetString(reversed ? 91 : 92);
}

// Without a car the fields keep their empty defaults, which ShowRaceLine takes as a sign to hide
// the class badge. A car without a class still gets its name and hint, just with no letter.
void Briefing::FillCar(const CarInfo* car) {
    if (car == nullptr) return;
    const ClassInfo* c = car->ClassType();
    const std::string letter = c ? c->ClassTypeName() : std::string();
    carHint = Format(i18n::GetString(109), letter, car->CarName());
    carName = car->CarName();
    // The sprite name is the prefix plus the class letter. The test keeps a bare prefix, which
    // names no class, from being taken for a badge.
    if (!letter.empty()) carClassIcon = LoadingView::STR_ICON_RANK + letter;
}

// Skill points, car and icon are optional in the opponent's data, so each has a fallback and the
// row can be filled whatever is absent.
PrizeRow PrizeRow::Of(const services::PrizeOpponent& o) {
    PrizeRow r;
    // The nickname is escaped so that mark-up typed into it shows as plain characters and can't
    // restyle the label.
    r.name = o.name.empty() ? std::string(MISSING) : engine::UIMarkup::Escape(o.name);
    // An opponent without skill points is ranked as having 0.
    r.rank = ArchiveInfoManager::GetArchivementBySkillPoint(o.skillPoint.value_or(0)).ArchiveName();
    const CarInfo* car = o.carGid ? CarInfoManager::GetCarInfoByGID(*o.carGid) : nullptr;
    r.car = car ? car->CarName() : std::string(MISSING);
    const int icon = o.icon.value_or(0);
    // The number is checked before it becomes a sprite name: 7 gives "Avatar_7", while 12, -1 or
    // no icon at all gives "Avatar_0".
    r.avatar = "Avatar_" + std::to_string(icon >= 0 && icon < AVATAR_COUNT ? icon : 0);
    return r;
}

namespace {

// The texts are written even when the row is hidden, so nothing from an earlier filling is left in
// it.
void FillRow(RewardRow& row, const Briefing::Reward& r) {
    if (auto* o = row.root.Get()) o->SetActive(r.shown);
    if (auto* l = row.label.Get()) l->text = r.label;
    if (auto* l = row.coin.Get()) l->text = Plus(r.coin);
    if (auto* l = row.skillPoint.Get()) l->text = Plus(r.skillPoint);
}

}  // namespace

// The plates carry words as pictures, so their sprite names come from the text table and follow
// the language. The first-pass picture serves two plates: the one in the reward row and the one
// behind the "already obtained" note.
void LoadingView::Awake() {
    const std::string firstPass = i18n::GetString(640), newRecord = i18n::GetString(641);
    if (auto* s = spriteFirstPlay.Get()) s->spriteName = firstPass;
    if (auto* s = spriteFirstPlayNew.Get()) s->spriteName = firstPass;
    if (auto* s = spriteNewRecord.Get()) s->spriteName = newRecord;
}

// The part common to level and prize briefings. An empty class icon hides the badge object
// altogether, and a picture name that no track carries leaves the picture blank.
void LoadingView::ShowRaceLine(const Briefing& b) {
    if (auto* l = labelTrack.Get()) l->text = b.track;
    if (auto* l = labelCarNameHint.Get()) l->text = b.carHint;
    if (auto* l = labelCarName.Get()) l->text = b.carName;
    if (auto* s = imgCarClass.Get()) {
        s->spriteName = b.carClassIcon;
        s->gameObject()->SetActive(!b.carClassIcon.empty());
    }
    ShowTrackPicture(imgTrack.Get(), b.trackPic);
}

// Sets the tip and a zero progress for every kind of race, then picks one of three layouts: prize,
// exam or regular. The prize panel is hidden up front and only ShowPrizeBriefing turns it on
// again.
void LoadingView::ShowBriefing() {
    const LevelInfo* level = LevelInfoManager::GetSelectedLevelInfo();
    const CarInfo* car = CarInfoManager::GetCurrentCarInfo();
    if (auto* l = labelTip.Get()) l->text = TipInfoModel::GetRandomTip();
    RefreshProgress(0);
    if (auto* o = panelAward.Get()) o->SetActive(false);
    // Tested before the level is checked for null, because a prize race can be briefed without a
    // selected level.
    if (SceneConstant::isAwardRank) {
        ShowPrizeBriefing(level, car);
        return;
    }
    if (!level) return;
    const Briefing b = Briefing::Of(*level, car);
    if (auto* l = labelTitle.Get()) l->text = b.title;
    if (auto* l = labelRule.Get()) l->text = b.rule;
    ShowRaceLine(b);
    // The regular and exam panels stand in the same place, so exactly one of them is switched on.
    if (auto* o = panelRegular.Get()) o->SetActive(!b.exam);
    if (auto* o = panelExam.Get()) o->SetActive(b.exam);
    if (b.exam) {
        if (auto* s = panelExamBargeBackground.Get()) s->spriteName = b.examBadge;
        if (auto* s = panelExamBargeForeground.Get()) s->spriteName = b.examBadgeForeground;
        if (auto* l = panelExamHint.Get()) l->text = b.examHint;
        // An exam has no standings to list; going on would fill the hidden reward rows with
        // default values.
        return;
    }
    if (auto* l = panelInfoLabelTitle.Get()) l->text = i18n::GetString(8);
    if (auto* l = panelInfoLabelRankHint.Get()) l->text = i18n::GetString(12);
    if (auto* l = panelInfoLabelStarHint.Get()) l->text = i18n::GetString(13);
    if (auto* l = panelInfoLabelCoinBenefitHint.Get()) l->text = i18n::GetString(14);
    if (auto* l = panelInfoLabelSkillPointBenefitHint.Get()) l->text = i18n::GetString(15);
    for (std::size_t i = 0; i < stands.size(); ++i) FillRow(stands[i], b.standings[i]);
    FillRow(rowNewRecord, b.newRecord);
    FillRow(rowFirstPlay, b.firstPass);
    if (auto* o = panelFirstPlayObtained.Get()) o->SetActive(b.firstPassObtained);
    if (auto* l = panelFirstPlayObtainedHint.Get()) l->text = b.firstPassObtainedHint;
}

void LoadingView::ShowPrizeBriefing(const LevelInfo* level, const CarInfo* car) {
    // The event's level gives the track's picture; the match itself names its track, laps and direction.
    Briefing b;
    // Briefing::Of fills in the car as well, so FillCar is called directly only when there is no
    // level to start from.
    if (level)
        b = Briefing::Of(*level, car);
    else
        b.FillCar(car);
    // A current match replaces the level's track line; without one, the line taken from the level
    // stays, or an empty one if there was no level. Any direction other than 0 counts as reversed.
    if (const auto& match = services::AwardRankManager::CurrentEntity)
        b.track = Briefing::TrackLine(match->MatchTrackName(), match->MatchLaps(), match->MatchTrackDirection() != 0);
    ShowRaceLine(b);
    if (auto* o = panelRegular.Get()) o->SetActive(false);
    if (auto* o = panelExam.Get()) o->SetActive(false);
    if (!RaceManager::IsNormal()) {
        // A recorded race is about to be watched: there is no match to brief.
        if (auto* l = labelTitle.Get()) l->gameObject()->SetActive(false);
        if (auto* s = imgTrack.Get()) s->gameObject()->SetActive(false);
        if (auto* o = panelWidgetInfo.Get()) o->SetActive(false);
        return;
    }
    auto& online = services::Registered<services::OnlineServices>::Get();
    // The match's title comes from the server: shown as sent, never as colour mark-up.
    if (auto* l = labelTitle.Get()) l->text = engine::UIMarkup::Escape(online.PrizeRaceName());
    if (auto* l = labelRule.Get()) l->text = Format(i18n::GetString(107), i18n::GetString(385));
    if (auto* o = panelAward.Get()) o->SetActive(true);
    const auto opponents = online.PrizeRaceOpponents();
    // The panel has a fixed number of rows. With three opponents, rows 0 to 2 are filled and the
    // others hidden; opponents beyond the last row are not shown.
    for (std::size_t k = 0; k < panelAwardItems.size(); ++k) {
        PrizeRowWidgets& w = panelAwardItems[k];
        const bool shown = k < opponents.size();
        if (auto* o = w.root.Get()) o->SetActive(shown);
        if (!shown) continue;
        const PrizeRow r = PrizeRow::Of(opponents[k]);
        if (auto* l = w.name.Get()) l->text = r.name;
        if (auto* l = w.rank.Get()) l->text = r.rank;
        if (auto* l = w.car.Get()) l->text = r.car;
        if (auto* s = w.avatar.Get()) s->spriteName = r.avatar;
    }
}

// The figure is written as given, with no limit applied, so callers pass 0 to 100.
void LoadingView::RefreshProgress(int progress) {
    if (auto* l = labelProgress.Get()) l->text = "LOADING... " + std::to_string(progress) + "%";
}

// Switches from showing progress to waiting for the player. The callback can come from a tap or
// from the countdown in Update, and a tap does not stop the countdown, so it must tolerate a
// second call, as ClickToContinue does through hasClicked.
void LoadingView::RefreshProgress(ClickDelegate delClickToContinue) {
    if (auto* t = tween.Get()) {
        // BuildScene made this tween with the accent as its target and left it off; it starts
        // pulsing here, from white.
        t->from = engine::Color::white();
        t->SetEnabled(true);
    }
    delContinue = delClickToContinue;
    if (auto* c = container.Get()) c->SetActive(true);
    // The handler keeps its own copy of the callback, so it doesn't depend on delContinue staying
    // the same.
    if (auto* c = container.Get())
        engine::UIEventListener::Get(c)->onClick = [call = delClickToContinue](engine::GameObject* o) {
            ui::Call(call, o);
        };
    // A recorded race needs no tap and goes on at once. Returning here leaves waitForCountdown
    // unset, so the countdown doesn't call the callback again later.
    if (SceneConstant::isAwardRank && !RaceManager::IsNormal()) {
        ui::Call(delClickToContinue, nullptr);
        return;
    }
    if (auto* l = labelProgress.Get())
        l->text = i18n::GetString(111) + " " + std::to_string(static_cast<int>(countdown));
    waitForCountdown = true;
}

// Does nothing until RefreshProgress has been given a callback; from then on it counts down in
// frame time.
void LoadingView::Update() {
    if (!waitForCountdown) return;
    countdown -= engine::Time::deltaTime();
    if (countdown <= 0.f) {
        // Cleared before the call, so the countdown fires once even if the callback leads back
        // into this view.
        waitForCountdown = false;
        ui::Call(delContinue, nullptr);
        return;
    }
    // The cast drops the fraction: 2.7 seconds left reads "(2)", and the last second reads "(0)".
    if (auto* l = labelProgress.Get())
        l->text = i18n::GetString(111) + " (" + std::to_string(static_cast<int>(countdown)) + ")";
}

bool LoadingController::NeedShowGift() {
    return PlatformUtil::Nox_HasVideo();
}

// BuildScene adds the view to this same object before the controller, which is why GetComponent
// can find it here. What the previous scene left cached is released before the next one starts to
// load.
void LoadingController::Awake() {
    loadingView = GetComponent<LoadingView>();
    ReleaseAllResources();
    if (const LevelInfo* level = LevelInfoManager::GetSelectedLevelInfo()) PlatformUtil::Nox_SetLevel(level->Id());
}

// Without a video on offer, nothing more happens here and Update starts the load on its second
// frame.
void LoadingController::Start() {
    AbstractController::Start();
    UMengConstant::CheckFirstIntoLoading();
    ClearAtlas();
    if (!PlatformUtil::Nox_HasVideo()) return;
    // Holds back the load in Update until the player has refused the offer or the video has
    // closed.
    offering = true;
    ComponentConstant::CreateDialog(nullptr, this, "Show Ad", "Watch Video get 2 nitros?",
                                    ui::Weak(this, &LoadingController::ShowInterstitialGift),
                                    ui::Weak(this, &LoadingController::ShowInterstitialGiftCanceled));
}

void LoadingController::ShowInterstitialGift(engine::GameObject*) {
    // Set before the platform is asked, so a reward reported from within the call itself is
    // already accepted.
    videoPending = true;
    PlatformUtil::Nox_ShowVideo(this);
}

// Update tries to start the load on its second frame only, and that has normally gone by while the
// dialog was open, so a refusal has to start it here.
void LoadingController::ShowInterstitialGiftCanceled(engine::GameObject*) {
    offering = false;
    LoadScene();
}

// Pays the reward but doesn't start the load, which waits for OnAdClosed. Closing also clears
// videoPending, so a reward reported after the close pays nothing.
void LoadingController::OnAdRewarded(const std::string&) {
    // Only the video this screen asked for pays, and only once: the platform may repeat its message.
    if (!videoPending) return;
    videoPending = false;
    ToastWidget::Toast("get 2 nitros");
    GameSettings::AddCountN2O(VIDEO_N2O);
}

void LoadingController::OnAdClosed(const std::string&) {
    // A close that belongs to no open offer, or a repeated one, is ignored.
    if (!offering) return;
    offering = false;
    videoPending = false;
    LoadScene();
}

// Reached straight from LoadScene and, after a tap, through the delayed call in ClickToContinue.
// Permission to activate the scene is given on each call, but the start of the race is reported
// just once.
void LoadingController::StartInvoke() {
    if (async) async->allowSceneActivation = true;
    if (raceStartSent) return;
    raceStartSent = true;
    // Prize races are left out of the level statistics below.
    if (SceneConstant::isAwardRank) return;
    const LevelInfo* level = LevelInfoManager::GetSelectedLevelInfo();
    if (level) UMengConstant::CheckPassEventFirstPlay(level->GID());
    UMengConstant::CheckFirstClickStart();
    if (level) UMengConstant::StartLevel("Level-" + std::to_string(level->Id()));
}

// Later taps are ignored, so the sound plays once and one delayed start is queued. CONTINUE_DELAY
// gives the sound 1.35 seconds before the race may take over.
void LoadingController::ClickToContinue(engine::GameObject*) {
    if (hasClicked) return;
    hasClicked = true;
    if (auto* v = loadingView.Get()) AudioUtil::PlaySoundEffect(v->soundLoading);
    Invoke("StartInvoke", CONTINUE_DELAY, &LoadingController::StartInvoke);
}

void LoadingController::OnDestroy() {
    ReleaseAllResources();
    AbstractController::OnDestroy();
}

// Only the two atlases named below are candidates, and one that is still in use stays loaded.
// Returns how many were really released.
int LoadingController::ClearAtlas() {
    int released = 0;
    for (const std::string& name : engine::UISprite::AtlasNames()) {
        engine::Log("LoadingScene: atlas " + name);
        if (name != "Archive Atlas" && name != "Avatar Atlas") continue;
        if (engine::UISprite::ReleaseAtlasIfUnused(name))
            ++released;
        else
            engine::Log("LoadingScene: atlas " + name + " is on the screen and stays");
    }
    return released;
}

// The car and material caches let go first, so that whatever only they were holding counts as
// unused when the last call looks for such assets.
void LoadingController::ReleaseAllResources() {
    CarFacotry::RelleaseAll();
    MaterialFactory::ReleaseAll();
    engine::Resources::UnloadUnusedAssets();
}

// The second frame, a refused offer and a closed video can all lead here; `started` makes sure
// that only the first of them loads anything.
void LoadingController::LoadScene() {
    if (started) return;
    started = true;
    const std::string& scene = Constant::SceneName2Load();
    if (!engine::SceneManager::IsRegistered(scene)) {
        // Nothing to race: back to the menus rather than staying on this screen.
        engine::Log("LoadingScene: no scene \"" + scene + "\" to load; back to the menus");
        engine::SceneManager::LoadScene(Constant::SCENE_NAME_COMMON);
        return;
    }
    async = engine::SceneManager::LoadSceneAsync(scene);
    if (!async) return;
    // Called before the build so that the scene may activate as soon as it is ready, without
    // waiting for a tap.
    StartInvoke();
    // The track is built within one frame: the briefing stays up through it and is drawn again at each step the
    // builder reports, its figure showing how far the build got. The build is the part of the load below nine
    // tenths; the end of it shows 100.
    for (engine::GameObject* o : engine::GameObject::AllObjects())
        if (o->transform().parent() == nullptr) engine::SceneManager::KeepWhileBuilding(*o);
    // The view is looked up again at each step, so a report that comes after it is gone does
    // nothing. A build half done shows 45, one at 0.99 shows 89, and a finished one 100.
    async->onBuildProgress = [view = loadingView](float done) {
        if (auto* v = view.Get()) v->RefreshProgress(done < 1.f ? static_cast<int>(done * 90.f) : 100);
    };
}

// The frame count equals 2 just once. If an offer is open or the screen is held at that moment,
// this method doesn't try again; after an offer, the ad handlers call LoadScene themselves.
void LoadingController::Update() {
    AbstractController::Update();
    // One drawn frame of the briefing before the track's build takes the main thread.
    if (++frames == 2 && !holdForScreenshots && !offering) LoadScene();
    if (!async) return;
    const float progress = async->progress();
    // Below nine tenths the load's own progress is shown, 0.45 as 45%. From there on the figure is
    // left to the build callback set in LoadScene, and the quality check gets its turn.
    if (progress < 0.9f) {
        if (auto* v = loadingView.Get()) v->RefreshProgress(static_cast<int>(progress * 100.f));
        return;
    }
    // The frame rate measured so far decides, once, whether the race runs at the lowest quality: before the
    // track is built, at the end of this frame, so it is built for it.
    if (!qualityChecked) {
        // Marked before the check, so a switch of quality can't be made twice.
        qualityChecked = true;
        if (QualityManager::CheckIfNeedSwitchQuality()) QualityManager::Switch2Fastest();
    }
}

namespace {

// The reward panel's columns, across its width: the result, the stars it earns, the coins, the skill points.
constexpr float COLUMN_RESULT = -250.f, COLUMN_STARS = -85.f, COLUMN_COIN = 95.f, COLUMN_SKILL = 275.f;

// One row of the reward panel; `stars` is how many stars the result earns (none for the extra rows).
RewardRow BuildRewardRow(engine::GameObject* parent, const std::string& name, float y, int stars,
                         engine::Color colour = TEXT) {
    RewardRow r;
    engine::GameObject* row = ui::build::Child(parent, name, {0, y, 0});
    r.root = row;
    r.label = ui::build::Label(row, "Label", "", FONT_BODY, {COLUMN_RESULT, 0, 0}, 5, colour);
    // The stars are spread evenly about the middle of their column, 38 apart: three stand at x =
    // -123, -85 and -47, two at -104 and -66, and a single one at -85.
    for (int k = 0; k < stars; ++k)
        ui::build::Sprite(
            row, "Star" + std::to_string(k), SPRITE_STAR, {34, 34},
            {COLUMN_STARS + 38.f * (static_cast<float>(k) - (static_cast<float>(stars) - 1.f) / 2.f), 0, 0}, 4);
    // Each icon sits left of its column's centre and the figure right of it: the coin at 25 with
    // its number at 105, the skill icon at 215 with its number at 290.
    ui::build::Sprite(row, "IconCoin", SPRITE_ICON_COIN, {40, 40}, {COLUMN_COIN - 70, 0, 0}, 4);
    r.coin = ui::build::Label(row, "Coin", "", FONT_BODY, {COLUMN_COIN + 10, 0, 0}, 4, GOLD);
    ui::build::Sprite(row, "IconSkill", SPRITE_ICON_SKILL, {40, 40}, {COLUMN_SKILL - 60, 0, 0}, 4);
    r.skillPoint = ui::build::Label(row, "SkillPoint", "", FONT_BODY, {COLUMN_SKILL + 15, 0, 0}, 4, ACCENT);
    return r;
}

// The plate behind a row's words (its sprite is named when the view wakes).
engine::UISprite* RowPlate(engine::GameObject* row, const std::string& name, engine::Vector2 size, float x) {
    auto* plate = ui::build::Sprite(row, name, "", size, {x, 0, 0}, 3, 16.f);
    // The names that LoadingView::Awake gives the plates are looked up in this atlas, so the two
    // have to match.
    plate->atlas = ringroad::results::ResultStampAtlas();
    return plate;
}

}  // namespace

// Creates the camera, the UI root and the panel, then fills in the view's widget handles as each
// widget is made. Texts that depend on the race start empty and are written by the view.
void LoadingController::BuildScene() {
    engine::GameObject* camObject = engine::GameObject::Create("Camera");
    auto* camera = camObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = BACKDROP_BOTTOM;
    // With an empty mask the camera draws no objects of its own and just clears the screen to the
    // backdrop colour.
    camera->cullingMask = 0;

    engine::GameObject* uiRoot = engine::GameObject::Create("UI Root");
    uiRoot->tag = Constant::TAG_UI_ROOT;
    uiRoot->AddComponent<engine::UIRoot>();
    engine::GameObject* panel = ui::build::PanelChild(uiRoot, "PanelRoot", 0);
    panel->tag = Constant::TAG_PANEL_ROOT;
    // Laid out for 16:9: a narrower screen (4:3) shows the briefing smaller, so its sides are not cut.
    const float scale = std::min(1.f, Constant::ratioWidth);
    panel->transform().SetLocalScale({scale, scale, 1.f});
    ui::build::Sprite(panel, "Glow", SPRITE_GLOW, {2600, 1400}, {0, 160, 0}, 0, 0.f,
                      engine::Color(STEEL.r, STEEL.g, STEEL.b, 0.35f));
    // Created ahead of the widgets, since each one's handle is stored in it as soon as it is
    // built.
    auto* view = panel->AddComponent<LoadingView>();
    ui::build::Frame(panel, "Frame", {1600, 660}, 1, {0, 70, 0});
    ui::build::Sprite(panel, "Header", SPRITE_PANEL_HEADER, {1584, 110}, {0, 345, 0}, 2, 14);
    view->labelTitle = ui::build::Label(panel, "LabelTitle", "", FONT_HEADLINE, {0, 345, 0}, 4);
    // The race on the left (rule, the track's picture, track and car lines), what it pays on the right.
    engine::GameObject* race = ui::build::Child(panel, "PanRace", {-400, 60, 0});
    view->labelRule = ui::build::Label(race, "LabelRule", "", FONT_BODY, {0, 195, 0}, 4, TEXT, 700);
    ui::build::Sprite(race, "TrackFrame", SPRITE_PANEL_INNER, {436, 250}, {0, 45, 0}, 2, 12);
    view->imgTrack = ui::build::Sprite(race, "ImgTrack", "", {420, 236}, {0, 45, 0}, 3);
    view->labelTrack = ui::build::Label(race, "LabelTrack", "", FONT_BODY, {0, -115, 0}, 4, TEXT, 700);
    // The class badge just before the car line, which runs on from it.
    view->imgCarClass = ui::build::Sprite(race, "ImgCarClass", "", {52, 52}, {-205, -190, 0}, 4);
    view->imgCarClass->atlas = assets::SharedGameAtlas();
    view->labelCarNameHint = ui::build::Label(race, "LabelCarNameHint", "", FONT_BODY, {-165, -190, 0}, 4, TEXT);
    // A left-hand pivot makes the text grow to the right from x = -165. The badge, 52 wide and
    // centred at -205, ends at -179, so a gap of 14 stays between them whatever the car's name.
    view->labelCarNameHint->pivot = {0.f, 0.5f};
    // The car's name once more, large, under the car line.
    view->labelCarName = ui::build::Label(race, "LabelCarName", "", FONT_HEADLINE, {0, -250, 0}, 4, GOLD, 700);
    ui::build::Sprite(panel, "Divider", SPRITE_WHITE, {4, 520}, {0, 40, 0}, 2, 0.f,
                      engine::Color(TEXT_SECONDARY.r, TEXT_SECONDARY.g, TEXT_SECONDARY.b, 0.3f));

    engine::GameObject* regular = ui::build::Child(panel, "PanelRegular", {400, 60, 0});
    view->panelRegular = regular;
    view->panelInfoLabelTitle = ui::build::Label(regular, "PanelInfoLabelTitle", "", FONT_BODY, {0, 205, 0}, 4);
    const auto hint = [&](const char* name, float x) {
        return ui::build::Label(regular, name, "", FONT_SMALL, {x, 150, 0}, 4, TEXT_SECONDARY);
    };
    view->panelInfoLabelRankHint = hint("PanelInfoLabelRankHint", COLUMN_RESULT);
    view->panelInfoLabelStarHint = hint("PanelInfoLabelStarHint", COLUMN_STARS);
    view->panelInfoLabelCoinBenefitHint = hint("PanelInfoLabelCoinBenefitHint", COLUMN_COIN);
    view->panelInfoLabelSkillPointBenefitHint = hint("PanelInfoLabelSkillPointBenefitHint", COLUMN_SKILL);
    // The better the result, the higher the row and the more stars: y = 95 with three, 29 with
    // two, -37 with one. The order must match Briefing's standings, which are filled in by the
    // same index.
    for (std::size_t i = 0; i < view->stands.size(); ++i)
        view->stands[i] =
            BuildRewardRow(regular, "PanelStand" + std::to_string(i + 1), 95.f - 66.f * i, 3 - static_cast<int>(i));
    view->rowNewRecord = BuildRewardRow(regular, "PanelNewRecord", -115, 0, GOLD);
    view->spriteNewRecord = RowPlate(view->rowNewRecord.root.Get(), "SpriteNewRecord", {230, 54}, COLUMN_RESULT);
    view->rowFirstPlay = BuildRewardRow(regular, "PanelFirstPlay", -185, 0, GOLD);
    view->spriteFirstPlay = RowPlate(view->rowFirstPlay.root.Get(), "SpriteFirstPlay", {230, 54}, COLUMN_RESULT);
    // Placed at the same height as the first-play row, which it replaces once that reward has been
    // obtained.
    engine::GameObject* obtained = ui::build::Child(regular, "PanelFirstPlayObtained", {0, -185, 0});
    view->panelFirstPlayObtained = obtained;
    view->spriteFirstPlayNew = RowPlate(obtained, "SpriteFirstPlayNew", {700, 54}, 0);
    view->panelFirstPlayObtainedHint =
        ui::build::Label(obtained, "PanelFirstPlayObtainedHint", "", FONT_SMALL, {0, 0, 0}, 5, TEXT_SECONDARY, 660);

    engine::GameObject* exam = ui::build::Child(panel, "PanelExam", {400, 60, 0});
    view->panelExam = exam;
    view->panelExamBargeBackground =
        ui::build::Sprite(exam, "PanelExamBargeBackground", "medal_01", {170, 212}, {0, 80, 0}, 4);
    // The medal names given here are placeholders until ShowBriefing puts in the badge of the rank
    // being examined.
    view->panelExamBargeBackground->atlas = assets::SharedGameAtlas();
    view->panelExamBargeForeground =
        ui::build::Sprite(exam, "PanelExamBargeForeground", "medal_01_foreground", {170, 212}, {0, 80, 0}, 5);
    view->panelExamBargeForeground->atlas = assets::SharedGameAtlas();
    view->panelExamHint = ui::build::Label(exam, "PanelExamHint", "", FONT_BODY, {0, -110, 0}, 4, TEXT, 640);

    // A prize race: who the player races, one row per opponent under the nickname, rank and car headers.
    engine::GameObject* awardPanel = ui::build::Child(panel, "PanelAward", {400, 60, 0});
    view->panelAward = awardPanel;
    // The rows get a parent of their own inside the panel, so the list can be hidden apart from
    // the panel, as is done for a recorded race.
    engine::GameObject* award = ui::build::Child(awardPanel, "PanelWidgetInfo");
    view->panelWidgetInfo = award;
    ui::build::Label(award, "PanelNick", i18n::GetString(296), FONT_SMALL, {-170, 215, 0}, 4, TEXT_SECONDARY);
    ui::build::Label(award, "PanelLevel", i18n::GetString(297), FONT_SMALL, {30, 215, 0}, 4, TEXT_SECONDARY);
    ui::build::Label(award, "PanelCar", i18n::GetString(303), FONT_SMALL, {230, 215, 0}, 4, TEXT_SECONDARY);
    // Rows go down in steps of 56 from just under the headers: y = 160, 104, 48 and so on.
    for (std::size_t k = 0; k < view->panelAwardItems.size(); ++k) {
        PrizeRowWidgets& w = view->panelAwardItems[k];
        engine::GameObject* row =
            ui::build::Child(award, "Item" + std::to_string(k), {0, 160.f - 56.f * static_cast<float>(k), 0});
        w.root = row;
        w.avatar = ui::build::Sprite(row, "Avatar", "Avatar_0", {44, 44}, {-290, 0, 0}, 4);
        w.avatar->atlas = assets::SharedGameAtlas();
        w.name = ui::build::Label(row, "Name", "", FONT_SMALL, {-170, 0, 0}, 4, TEXT, 0.f);
        w.rank = ui::build::Label(row, "Rank", "", FONT_SMALL, {30, 0, 0}, 4, ACCENT);
        w.car = ui::build::Label(row, "Car", "", FONT_SMALL, {230, 0, 0}, 4, TEXT);
    }
    // Hidden from the start, since it lies over the regular and exam panels; a prize briefing
    // switches it on.
    awardPanel->SetActive(false);

    view->labelTip = ui::build::Label(panel, "LabelTip", "", FONT_SMALL, {0, -320, 0}, 4, TEXT_SECONDARY, 1400);
    view->soundLoading = assets::GameSounds::Get().Find(assets::SOUND_MENU_CONTINUE);
    view->labelProgress = ui::build::Label(panel, "LabelProgress", "", FONT_TITLE, {0, -410, 0}, 4, ACCENT);
    // The tap hint pulses between white and the accent while a tap is awaited.
    auto* pulse = engine::TweenColor::Begin(view->labelProgress->gameObject(), 0.8f, ACCENT);
    pulse->style = engine::UITweener::Style::PingPong;
    // Off while the label shows loading progress; RefreshProgress turns it on when a tap is
    // awaited.
    pulse->SetEnabled(false);
    view->tween = pulse;
    auto* tapArea = ui::build::Child(panel, "Container");
    tapArea->AddComponent<engine::UICollider>()->fullScreen = true;
    // The area covers the whole screen, so it stays inactive until a tap has a meaning.
    tapArea->SetActive(false);
    view->container = tapArea;
    // Comes last, when the view and its widgets are complete, because the controller looks the
    // view up as it wakes.
    panel->AddComponent<LoadingController>();
}

// The simple loader goes straight into the next scene, with no briefing and no tap. If the scene's
// name is empty or unregistered, `async` stays null, the tip remains on the screen and Update does
// nothing.
void Init4Loading::Start() {
    if (auto* l = txtTip.Get()) l->text = std::string(TIP_PREFIX) + TipInfoModel::GetRandomTip();
    const std::string& scene = Constant::SceneName2Load();
    if (scene.empty() || !engine::SceneManager::IsRegistered(scene)) return;
    async = engine::SceneManager::LoadSceneAsync(scene);
    if (async) async->allowSceneActivation = true;
}

void Init4Loading::Update() {
    if (!async) return;
    // The fraction is dropped, so 0.456 reads as 45%.
    progress = static_cast<int>(async->progress() * 100.f);
    if (auto* l = txtProgress.Get()) l->text = std::to_string(progress) + "%";
}

// Has to run before anything asks for the loading scene by name; the scene's objects are not built
// until the scene manager calls the function given here.
void RegisterLoadingScene() {
    engine::SceneManager::Register(Constant::SCENE_NAME_LOADING, [] { LoadingController::BuildScene(); });
}

}  // namespace frontend
