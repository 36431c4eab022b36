/*
 * Builds the result screen, fills it from a finished race and carries out its buttons. Create
 * instantiates the template, gathers the racers' figures, applies the rules once and passes their
 * report to Fill, which sets texts and buttons and starts the timed reveal that Update drives
 * through Advance and Show. Buttons that go elsewhere pass through Leave, which lets the first one
 * act and ignores the rest. A prize race with a new best also uploads its result, and the Continue
 * button stays hidden until that chain ends in DoCancelMatch.
 */
#include "racepresentation/results/ResultScreen.h"

#include <algorithm>

#include "catalogue/AIInfoManager.h"
#include "catalogue/BuyInfoModel.h"
#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/ShopInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UIRoot.h"
#include "engine/gui/UISprite.h"
#include "engine/store/Prefs.h"
#include "platform/PlatformUtil.h"
#include "platform/Plexa.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "profile/services/FrontendServices.h"
#include "profile/services/OnlineServices.h"
#include "profile/services/RaceServices.h"
#include "profile/text/i18n.h"
#include "race/common/RaceConfig.h"
#include "race/common/RaceRegister.h"
#include "race/common/VehicleInfo.h"
#include "race/control/RaceManager.h"
#include "race/replay/RaceGhostManager.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/dialogs/ComponentConstant.h"
#include "ui/dialogs/DialogTemplate.h"
#include "ui/widgets/LabelButtonWidget.h"
#include "ui/widgets/ToastWidget.h"

using namespace ui::style;

namespace ringroad::results {

namespace {

constexpr int kDepth = 30;  // over the HUD
constexpr float kFrameHeight = 900.f;

// The pivot decides which end of the text sits at `at`: 0 lets it grow to the right, 1 to the
// left, and 0.5 centres it. The text starts empty and is set later.
engine::UILabel* Line(engine::GameObject* parent, const std::string& name, engine::Vector3 at, int size,
                      engine::Color color, float pivotX) {
    auto* l = ui::build::Label(parent, name, "", size, at, 4, color);
    l->pivot = {pivotX, 0.5f};
    return l;
}

// The player's car and what a loss suggests for it under the level's car limit.
CarAdvice AdviceFor(const LevelInfo& level, const VehicleInfo* hero) {
    CarAdvice a;
    // The car that was raced comes first; the currently selected one stands in when the register
    // carries none.
    CarInfo* car = hero && hero->carInfo ? hero->carInfo : CarInfoManager::GetCurrentCarInfo();
    if (!car) return a;
    a.carName = car->CarName();
    const int levels = static_cast<int>(car->UpgradeInfos().size());
    // Upgrade levels count from 0, and the top speed level alone is asked. With five entries a car
    // at level 3 can still be upgraded, one at level 4 cannot.
    a.canUpgrade = car->CurrentMaxSpeedLevel() < levels - 1;
    constexpr int kLastCarId = 15;
    bool better = false;
    // Decides whether a better car may be suggested. For limit type 4 the car must not be the last
    // of its class list; for types 0 to 2 any car but the one with the last ID qualifies. Other
    // types suggest none.
    switch (level.LimitTypeId()) {
        case 4: {
            const auto& list = CarInfoManager::GetCurrentCarClassListInfo(level.LimitId());
            better = !list.empty() && list.back() != car;
            break;
        }
        case 0:
        case 1:
        case 2:
            better = car->Id() != kLastCarId;
            break;
        default:
            break;
    }
    if (better) {
        // The suggestion is the car with the next ID. If there is none, betterCarExists stays
        // false and the advice is left with the upgrade question.
        if (CarInfo* next = CarInfoManager::GetCarInfoById(car->Id() + 1)) {
            a.betterCarExists = true;
            a.betterCarName = next->CarName();
            a.betterCarId = next->Id();
        }
    }
    return a;
}

}  // namespace

// Lists the reveal steps with their times in seconds. Each star adds half a second before the
// tables: with no stars the left table comes at 0.5, the right at 1.5 and the buttons at 2.5; with
// three stars these become 2, 3 and 4. The list must stay sorted by time, because Advance stops at
// the first step that is not due.
std::vector<RevealItem> RevealSchedule(int stars) {
    std::vector<RevealItem> s{{0.f, RevealStep::Panel}};
    float at = 0.5f;
    const RevealStep starSteps[] = {RevealStep::Star1, RevealStep::Star2, RevealStep::Star3};
    const int n = std::clamp(stars, 0, 3);
    for (int i = 0; i < n; ++i) {
        s.push_back({at, starSteps[i]});
        at += 0.5f;
    }
    s.push_back({at, RevealStep::Left});
    s.push_back({at + 1.f, RevealStep::Right});
    s.push_back({at + 2.f, RevealStep::Buttons});
    return s;
}

void ResultScreen::RegisterTemplate() {
    engine::Resources::Register(RES_VIEW_RESULT, [](engine::GameObject& root) {
        // The UIRoot has to be added before Build runs, since Build reads the content size from
        // it.
        root.AddComponent<engine::UIRoot>();
        ui::build::Panel(&root, kDepth);
        root.AddComponent<ResultScreen>()->Build();
    });
}

// Creates every widget once, with empty texts and the largest number of rows; Fill later hides the
// rows a race does not use. The result, table and button panels end up inactive, so nothing shows
// until the reveal reaches them.
void ResultScreen::Build() {
    engine::GameObject* root = gameObject();
    const engine::Vector2 content = root->GetComponent<engine::UIRoot>()->contentSize();
    // The frame keeps 40 units free on both sides and stops growing at 1640: a content width of
    // 1280 gives 1200, one of 1920 gives 1640.
    const float w = std::min(1640.f, content.x - 80.f);
    const float h = kFrameHeight;
    // Half the distance between the centres of the two tables: at a width of 1640 they lie at -410
    // and 410.
    const float colX = w / 4.f;

    ui::build::Dim(root, 0);
    panelResult = ui::build::Child(root, "PanelResult");
    ui::build::Frame(panelResult, "Frame", {w, h}, 1);
    ui::build::Sprite(panelResult, "Header", SPRITE_PANEL_HEADER, {w - 24.f, 184.f}, {0, h / 2 - 104.f, 0}, 2,
                      BORDER_PANEL);
    labelTitle = Line(panelResult, "LabelTitle", {0, h / 2 - 58.f, 0}, FONT_HEADLINE, TEXT, 0.5f);
    labelStamp = Line(panelResult, "LabelStamp", {0, h / 2 - 142.f, 0}, FONT_TITLE, GOLD, 0.5f);
    panelStar = ui::build::Child(panelResult, "PanelStar");
    // The empty slots stay visible under the earned stars, which are drawn one depth higher and
    // start hidden. Their x positions are -84, 0 and 84.
    for (int i = 0; i < 3; ++i) {
        ui::build::Sprite(panelStar, "StarSlot", SPRITE_STAR_EMPTY, {64, 64}, {(i - 1) * 84.f, h / 2 - 142.f, 0}, 3);
        stars[i] = ui::build::Sprite(panelStar, "Star", SPRITE_STAR, {72, 72}, {(i - 1) * 84.f, h / 2 - 142.f, 0}, 4);
        stars[i]->gameObject()->SetActive(false);
    }

    // Left: the player's laps, the total against the record, the time race's star limits.
    panelLeft = ui::build::Child(panelResult, "PanelResultLeft", {-colX, 0, 0});
    ui::build::Sprite(panelLeft, "Back", SPRITE_PANEL_INNER, {w / 2 - 48.f, 440.f}, {0, 10.f, 0}, 2, BORDER_PANEL);
    // Inner text edges measured from a table's own centre, so both tables share them: -350 and 350
    // at full width.
    const float left = -(w / 4 - 60.f), right = w / 4 - 60.f;
    // The rows stand at 176, 92 and 8, which puts the total, built as a fourth row, at -76.
    for (int c = 0; c < 3; ++c) {
        lapRows[c] = ui::build::Child(panelLeft, "Lap", {0, 176.f - c * 84.f, 0});
        lapName[c] = Line(lapRows[c], "Name", {left, 14.f, 0}, FONT_BODY, TEXT, 0.f);
        lapTime[c] = Line(lapRows[c], "Time", {right, 14.f, 0}, FONT_BODY, TEXT, 1.f);
        lapDetail[c] = Line(lapRows[c], "Detail", {left, -22.f, 0}, FONT_CAPTION, TEXT_SECONDARY, 0.f);
    }
    totalRow = ui::build::Child(panelLeft, "Total", {0, 176.f - 3 * 84.f, 0});
    totalTitle = Line(totalRow, "Title", {left, 14.f, 0}, FONT_TITLE, GOLD, 0.f);
    totalTime = Line(totalRow, "Time", {right, 14.f, 0}, FONT_TITLE, GOLD, 1.f);
    totalRecord = Line(totalRow, "Record", {left, -26.f, 0}, FONT_CAPTION, TEXT_SECONDARY, 0.f);
    for (int i = 0; i < 3; ++i)
        limits[i] = Line(panelLeft, "Limit", {left, -122.f - i * 40.f, 0}, FONT_SMALL, TEXT, 0.f);

    // Right: every racer in final order.
    panelRight = ui::build::Child(panelResult, "PanelResultRight", {colX, 0, 0});
    ui::build::Sprite(panelRight, "Back", SPRITE_PANEL_INNER, {w / 2 - 48.f, 440.f}, {0, 10.f, 0}, 2, BORDER_PANEL);
    // Eight rows are the most this table can show; Fill goes through the same number.
    for (int i = 0; i < 8; ++i) {
        racerRows[i] = ui::build::Child(panelRight, "Racer", {0, 192.f - i * rowHeight, 0});
        racerIndex[i] = Line(racerRows[i], "Index", {left, 0, 0}, FONT_SMALL, TEXT, 0.f);
        racerName[i] = Line(racerRows[i], "Name", {left + 56.f, 0, 0}, FONT_SMALL, TEXT, 0.f);
        racerCar[i] = Line(racerRows[i], "Car", {right - 190.f, 0, 0}, FONT_CAPTION, TEXT_SECONDARY, 1.f);
        racerTime[i] = Line(racerRows[i], "Time", {right, 0, 0}, FONT_SMALL, TEXT, 1.f);
    }

    // Bottom: the rewards after a win, or the suggestion after a loss; then the buttons.
    panelButtons = ui::build::Child(panelResult, "PanelButtons", {0, -h / 2 + 70.f, 0});
    panelRewards = ui::build::Child(panelButtons, "Rewards", {0, 104.f, 0});
    for (int i = 0; i < 3; ++i) {
        const float x = (i - 1) * (w / 3.f);
        rewardRows[i] = ui::build::Child(panelRewards, "Reward", {x, 0, 0});
        rewardTitle[i] = Line(rewardRows[i], "Title", {0, 22.f, 0}, FONT_SMALL, TEXT_SECONDARY, 0.5f);
        ui::build::Sprite(rewardRows[i], "Coin", SPRITE_ICON_COIN, {36, 36}, {-120.f, -22.f, 0}, 4);
        rewardCoins[i] = Line(rewardRows[i], "Coins", {-94.f, -22.f, 0}, FONT_SMALL, GOLD, 0.f);
        ui::build::Sprite(rewardRows[i], "Skill", SPRITE_ICON_SKILL, {36, 36}, {30.f, -22.f, 0}, 4);
        rewardPoints[i] = Line(rewardRows[i], "Points", {56.f, -22.f, 0}, FONT_SMALL, N2O, 0.f);
    }
    // Takes the same place as the reward rows, so the two are meant to appear in turn.
    labelSuggestion = Line(panelButtons, "Suggestion", {0, 104.f, 0}, FONT_BODY, TEXT, 0.5f);
    // All buttons are made at the centre and spread out later by LayoutButtons. The tap is copied
    // into the delegate, as the button outlives this call.
    auto button = [&](const char* name, const char* sprite, const std::string& text, std::function<void()> tap) {
        auto* b = ui::dialog::Button(panelButtons, name, sprite, text, {0, 0, 0}, {290, 88});
        b->SetDelegate([tap](engine::GameObject*) { tap(); });
        return b->gameObject();
    };
    btnRetry = button("BtnRetry", SPRITE_BUTTON_SECONDARY, i18n::GetString(154), [this] { Retry(); });
    btnSuggestion = button("BtnUpload", SPRITE_BUTTON_SECONDARY, "Use N2O", [this] { Suggestion(); });
    btnOnline = button("BtnOnline", SPRITE_BUTTON_SECONDARY, i18n::GetString(153), [this] { ShowOnlineView(); });
    btnVideo = button("BtnVideo", SPRITE_BUTTON_SECONDARY, "+200", [this] { ShowVideoAds(); });
    ui::build::Sprite(btnVideo, "Icon", SPRITE_ICON_COIN, {40, 40}, {-90.f, 0, 0}, 6);
    btnNext = button("BtnNext", SPRITE_BUTTON_PRIMARY, "Next Level", [this] { NextLevel(); });
    btnContinue = button("BtnContinue", SPRITE_BUTTON_PRIMARY, i18n::GetString(1), [this] { Continue(); });

    // The prize race's upload: a waiting line over the buttons while it runs.
    panelWaiting = ui::build::Child(panelResult, "PanWaiting", {0, -h / 2 + 70.f, 0});
    // The plate lies at the height of the button row and, being deeper than the texts and icons
    // built at 4, covers that area while an upload runs.
    ui::build::Sprite(panelWaiting, "Plate", SPRITE_TOAST, {620, 90}, {}, 6, 20.f);
    labelWaiting = Line(panelWaiting, "LabelWaiting", {0, 0, 0}, FONT_BODY, TEXT, 0.5f);
    panelWaiting->SetActive(false);
    panelRoot = root;

    panelResult->SetActive(false);
    panelLeft->SetActive(false);
    panelRight->SetActive(false);
    panelButtons->SetActive(false);
}

ResultScreen* ResultScreen::Create(RaceManager& mgr) {
    const engine::Template* t = engine::Resources::Load(RES_VIEW_RESULT);
    // The template is registered on first use if nobody has done so before.
    if (!t) {
        RegisterTemplate();
        t = engine::Resources::Load(RES_VIEW_RESULT);
    }
    engine::GameObject* o = engine::Instantiate(t);
    o->name = "UI Root (2D)";
    auto* screen = o->GetComponent<ResultScreen>();

    // The level the race was configured with takes precedence; the selected level is the fallback.
    LevelInfo* level =
        mgr.levelConfig && mgr.levelConfig->info ? mgr.levelConfig->info : LevelInfoManager::GetSelectedLevelInfo();
    const int circles = mgr.Circles();
    const RaceRegister* hero = nullptr;
    ScreenData data;
    data.modeId = mgr.ModeId();
    data.circles = circles;
    // Empty registers are skipped, and the rest are passed on in the manager's order without
    // sorting. The player's own register is picked out on the way, since the rules and the lap
    // table need it.
    for (const auto& reg : mgr.registers) {
        if (!reg) continue;
        const bool isHero = reg->vehicle && reg->vehicle->isHero;
        if (isHero) hero = reg.get();
        RacerData racer;
        racer.isHero = isHero;
        racer.name = reg->vehicle ? reg->vehicle->namePlayer : "";
        racer.carName = reg->vehicle ? reg->vehicle->carName : "";
        racer.totalTime = reg->totalTime;
        racer.finishedLaps = reg->isFinishedLaps;
        data.racers.push_back(racer);
    }
    // Without a level or a player the screen is returned unfilled: no rules are applied, nothing
    // is paid and the panels stay hidden.
    if (!level || !hero) return screen;
    // Three laps are copied whatever the race's lap count, to match the three rows.
    for (int c = 0; c < 3; ++c)
        data.laps[c] = {hero->laps[c].time, hero->laps[c].n2oFireCount, hero->laps[c].crashRoadSideCount};
    data.timeLimits = level->TimeLimitPassStandard();
    data.advice = AdviceFor(*level, hero->vehicle.get());
    data.n2oFireCount = hero->TotalN2OFireCount(circles);
    data.crashCount = hero->TotalCrashRoadCount(circles);
    const int carGid = hero->vehicle && hero->vehicle->carInfo ? hero->vehicle->carInfo->GID() : 0;
    const HeroResult result = FromRegister(*hero, circles, carGid);
    // The rules must run before Fill, which shows what they report. A prize race goes through its
    // own method, which pays and stores nothing.
    if (SceneConstant::isAwardRank)
        screen->rules.ApplyPrize(*level, result);
    else
        screen->rules.Apply(*level, result);
    // The register counts places from 0 and the screen from 1, so standing 0 becomes rank 1.
    screen->Fill(data, screen->rules.Last(), hero->standing + 1, level->Id());
    return screen;
}

// Puts data and report on the widgets, then decides which buttons are offered, and finally starts
// the prize upload, the rating offer and the reveal. The report is copied into the screen, and the
// decisions below read that copy. Widgets are checked for null first, so a screen with parts left
// out can be filled too.
void ResultScreen::Fill(const ScreenData& data, const Report& report, int rank, int id) {
    levelId = id;
    shown = report;
    const Report& r = shown;
    texts = BuildTexts(data, r, rank);
    if (labelTitle) labelTitle->text = texts.title;
    const bool showStars = r.outcome.win && !r.exam && !SceneConstant::isAwardRank;
    // The star slots also show on a lost career race, where they stay empty. Exams and prize races
    // have none.
    if (panelStar) panelStar->SetActive(!r.exam && !SceneConstant::isAwardRank);
    if (labelStamp) {
        labelStamp->text = r.outcome.win ? "PASS" : "FAIL";
        labelStamp->color = r.outcome.win ? SUCCESS : DANGER;
        // The stamp sits exactly where the stars would be, which works because an exam shows no
        // star panel.
        labelStamp->gameObject()->SetActive(r.exam);
    }
    for (int c = 0; c < 3; ++c) {
        if (!lapRows[c]) continue;
        lapRows[c]->SetActive(texts.laps[c].shown);
        lapName[c]->text = texts.laps[c].name;
        lapTime[c]->text = texts.laps[c].time;
        lapDetail[c]->text = texts.laps[c].detail;
    }
    // The total moves up into the first unused lap row: with a totalRow of 2 it takes the third
    // row's place. At 3 it keeps the position Build gave it.
    if (totalRow && texts.totalRow < 3 && lapRows[texts.totalRow])
        totalRow->transform().SetLocalPosition(lapRows[texts.totalRow]->transform().localPosition());
    if (totalTitle) totalTitle->text = texts.totalTitle;
    if (totalTime) totalTime->text = texts.totalTime;
    if (totalRecord) {
        totalRecord->text = texts.totalRecord;
        totalRecord->gameObject()->SetActive(texts.recordShown);
    }
    for (int i = 0; i < 3; ++i) {
        if (!limits[i]) continue;
        limits[i]->text = texts.limits[i];
        limits[i]->gameObject()->SetActive(texts.limitsShown);
    }
    for (int i = 0; i < 8; ++i) {
        if (!racerRows[i]) continue;
        racerRows[i]->SetActive(texts.racers[i].shown);
        racerIndex[i]->text = texts.racers[i].index;
        racerName[i]->text = texts.racers[i].name;
        racerCar[i]->text = texts.racers[i].car;
        racerTime[i]->text = texts.racers[i].time;
    }
    bool anyReward = false;
    for (int i = 0; i < 3; ++i) {
        if (!rewardRows[i]) continue;
        const auto& row = texts.rewards[i];
        rewardRows[i]->SetActive(row.shown);
        anyReward = anyReward || row.shown;
        rewardTitle[i]->text = row.title;
        rewardCoins[i]->text = row.coins;
        // A note, when there is one, takes the place of the points figure. Its colour tags are
        // removed, as the label is to show plain text.
        rewardPoints[i]->text = row.note.empty() ? row.points : StripColourTags(row.note);
    }
    if (panelRewards) panelRewards->SetActive(anyReward);
    if (labelSuggestion) {
        labelSuggestion->text = texts.suggestion;
        labelSuggestion->gameObject()->SetActive(!texts.suggestion.empty());
    }
    // Kept for later taps: Suggestion reads the advice, and Continue, Retry and the uploads depend
    // on the prize flag.
    advice = data.advice;
    prize = SceneConstant::isAwardRank;
    if (btnSuggestion) {
        btnSuggestion->SetActive(texts.action != SuggestionAction::None);
        if (auto* b = btnSuggestion->GetComponent<LabelButtonWidget>()) {
            switch (texts.action) {
                case SuggestionAction::Upgrade:
                    b->SetLabel("Upgrade");
                    break;
                case SuggestionAction::BetterCar:
                    b->SetLabel("Garage");
                    break;
                // The default also catches None, where the label does not matter because the
                // button was hidden above.
                default:
                    b->SetLabel("Use N2O");
                    break;
            }
        }
    }
    // Asked after the rules were applied, so a level opened by this very win is already offered.
    next = NextLevelOf(id, r.outcome.win, prize);
    // Where "Continue" already leads to the same list, the button would only repeat it.
    if (btnNext) btnNext->SetActive(next.kind == NextStep::Kind::Level || next.kind == NextStep::Kind::CarScreen);
    // An exam passed is not run again, and a prize race is raced from its list.
    if (btnRetry) btnRetry->SetActive(!prize && !(r.exam && r.outcome.win));
    if (btnVideo) {
        // The button needs a video ready to play. Its label and icon follow the outcome, as the
        // reward is coins after a win and N2O after a loss.
        btnVideo->SetActive(!prize && PlatformUtil::Nox_HasVideo());
        if (auto* b = btnVideo->GetComponent<LabelButtonWidget>())
            b->SetLabel(r.outcome.win ? "+" + std::to_string(ResultRules::kVideoCoins)
                                      : "+" + std::to_string(ResultRules::kVideoN2O));
        if (auto* icon = btnVideo->transform().Find("Icon"))
            if (auto* sprite = icon->gameObject()->GetComponent<engine::UISprite>())
                sprite->spriteName = r.outcome.win ? SPRITE_ICON_COIN : SPRITE_ICON_N2O;
    }
    // The rankings, after a win that set the level's record.
    if (btnOnline)
        btnOnline->SetActive(!prize && r.outcome.win && r.newRecord &&
                             !services::Registered<services::OnlineServices>::Get().IsBlackUser());
    if (btnContinue && prize) {
        if (auto* b = btnContinue->GetComponent<LabelButtonWidget>()) b->SetLabel(i18n::GetString(0));
    }
    // Has to follow all the switching above, since buttons are placed according to which of them
    // are active.
    LayoutButtons();

    if (prize) {
        // Stored because a failed upload may be repeated from a dialog long after `data` is gone.
        matchN2O = data.n2oFireCount;
        matchCrashes = data.crashCount;
        // The player-info question is asked before a first upload elsewhere; here it counts as answered.
        if (GameSettings::HasPopup() == 0) GameSettings::SetHasPopup(1);
        // Comes after the layout on purpose: starting the upload hides Continue and lays the row
        // out again.
        if (r.newRecord) DoUploadMatchRecode();
    }
    if (r.rateOffer) {
        // The dialog can outlast the screen. The weak pointer stops its answer from reaching a
        // screen that has been destroyed; the other late answers below use the same guard.
        auto weak = std::weak_ptr<bool>(alive);
        ComponentConstant::CreateRateDialog(
            nullptr, panelRoot, this, "",
            [this, weak](engine::GameObject*) {
                if (weak.lock()) RateGame();
            },
            nullptr);
    }
    // Restarts the reveal from the beginning. The closing Advance(0) shows the frame at once,
    // because its step is due at time 0, instead of leaving the screen empty until the next frame.
    schedule = RevealSchedule(showStars ? r.outcome.stars : 0);
    nextReveal = 0;
    clock = 0.f;
    Advance(0.f);
}

void ResultScreen::Start() {
    PushView(this);
}

void ResultScreen::Update() {
    AbstractController::Update();
    // Unscaled time keeps the reveal going when the game's clock is slowed or stopped.
    Advance(engine::Time::unscaledDeltaTime());
}

// Moves the reveal clock and shows every step that has come due. A long frame may release several:
// with three stars, a single call with 10 seconds shows everything. Each step is shown once, as
// nextReveal moves past it and goes back to 0 in Fill alone.
void ResultScreen::Advance(float seconds) {
    clock += seconds;
    while (nextReveal < schedule.size() && schedule[nextReveal].at <= clock) Show(schedule[nextReveal++].step);
}

void ResultScreen::Show(RevealStep step) {
    revealed[static_cast<int>(step)] = true;
    switch (step) {
        case RevealStep::Panel:
            if (panelResult) panelResult->SetActive(true);
            break;
        case RevealStep::Star1:
        case RevealStep::Star2:
        case RevealStep::Star3: {
            // Relies on the three star steps following each other in the enum: Star2 minus Star1
            // is 1, the middle star.
            const int i = static_cast<int>(step) - static_cast<int>(RevealStep::Star1);
            if (stars[i]) stars[i]->gameObject()->SetActive(true);
            break;
        }
        case RevealStep::Left:
            if (panelLeft) panelLeft->SetActive(true);
            break;
        case RevealStep::Right:
            if (panelRight) panelRight->SetActive(true);
            break;
        case RevealStep::Buttons:
            if (panelButtons) panelButtons->SetActive(true);
            break;
    }
}

// Centres the visible buttons in one row, 316 apart. Three buttons stand at -316, 0 and 316, four
// at -474, -158, 158 and 474. Call it after any button is shown or hidden, otherwise a gap or an
// off-centre row remains.
void ResultScreen::LayoutButtons() {
    std::vector<engine::GameObject*> shown;
    // The order of this list is the order on the screen from left to right. Each button's own
    // active flag is asked, because the panel around them is still hidden when Fill lays them out.
    for (engine::GameObject* b : {btnRetry, btnSuggestion, btnOnline, btnVideo, btnNext, btnContinue})
        if (b && b->activeSelf()) shown.push_back(b);
    constexpr float kStep = 316.f;
    const float x0 = -kStep * static_cast<float>(shown.size() - 1) / 2.f;
    for (std::size_t i = 0; i < shown.size(); ++i)
        shown[i]->transform().SetLocalPosition({x0 + kStep * static_cast<float>(i), 0, 0});
}

// The single way out. The flag is set before the action runs, so a second tap, or a tap caused by
// the action itself, does nothing.
void ResultScreen::Leave(std::function<void()> action) {
    if (left) return;
    left = true;
    *alive = false;
    if (action) action();
}

void ResultScreen::Continue() {
    // An upload in progress has to finish or be given up first; OnMatchAnswer and OnFileUploaded
    // lead there.
    if (uploading) return;
    Leave([this] {
        // The destinations are tried in order: a prize race returns to its own list, then a
        // registered onContinue takes over with the level's ID, and otherwise the exam or level
        // list opens.
        if (prize) {
            SceneConstant::ShowCommonScene(SceneConstant::Award);
            return;
        }
        if (onContinue) {
            onContinue(levelId);
            return;
        }
        SceneConstant::ShowCommonScene(levelId >= LevelInfo::FIRST_EXAM_ID ? SceneConstant::Exam
                                                                           : SceneConstant::Level);
    });
}

// Starts the same race again. A career level goes straight to RetrySuccess, while an exam gets
// there once its ticket has been bought. Leave is not called here, so the screen remains usable if
// the purchase does not go through.
void ResultScreen::Retry() {
    if (left) return;
    const LevelInfo* level = LevelInfoManager::GetLevelInfoByLevelId(levelId);
    if (level && level->IsExam() && !prize) {
        // An exam is run again on a new ticket; a short balance shows the buy flow's dialog and nothing more.
        LevelInfo* exam = LevelInfoManager::GetLevelInfoByLevelId(levelId);
        auto info = exam->TicketInfo().BuyInfo();
        if (!info) return;
        auto weak = std::weak_ptr<bool>(alive);
        BuyInfoModel::Buy(
            info, this,
            [this, weak](const std::optional<std::string>&) {
                if (weak.lock()) RetrySuccess();
            },
            nullptr, false);
        return;
    }
    RetrySuccess();
}

void ResultScreen::RetrySuccess() {
    // Checked again because the purchase answers later, and the player may have left by another
    // button in the meantime.
    if (left) return;
    const LevelInfo* level = LevelInfoManager::GetLevelInfoByLevelId(levelId);
    if (level && level->IsExam()) LevelInfoManager::BuyExam(levelId);
    // The retry is a fresh start of the same race; the screen goes first so the new run is not covered.
    std::function<void()> retry = onRetry;
    // onRetry was copied to a local first: the member belongs to the object being destroyed here
    // and must not be read afterwards.
    Leave([this] { engine::Destroy(gameObject()); });
    if (retry) retry();
}

void ResultScreen::Suggestion() {
    if (left) return;
    switch (texts.action) {
        case SuggestionAction::Upgrade:
        case SuggestionAction::BetterCar: {
            // An upgrade passes -1, meaning no particular car. The number is copied into the
            // action, so that it does not need the screen any more.
            const int car = texts.action == SuggestionAction::BetterCar ? advice.betterCarId : -1;
            Leave([car] {
                services::Registered<services::FrontendServices>::Get().SuggestFromResult(car);
                SceneConstant::ShowCommonScene(SceneConstant::Car);
            });
            break;
        }
        default:
            // The remaining suggestion, using N2O, is advice for another attempt, so the button
            // simply retries, including the ticket purchase for an exam.
            Retry();
            break;
    }
}

// Carries out the step that Fill stored in `next`. The list and car screen cases leave right away,
// while a direct start first gathers everything the race needs.
void ResultScreen::NextLevel() {
    if (left) return;
    using Kind = NextStep::Kind;
    switch (next.kind) {
        case Kind::None:
            return;
        case Kind::LevelList:
            Leave([] { SceneConstant::ShowCommonScene(SceneConstant::Level); });
            return;
        case Kind::ExamList:
            Leave([] { SceneConstant::ShowCommonScene(SceneConstant::Exam); });
            return;
        case Kind::PrizeList:
            if (uploading) return;
            Leave([] { SceneConstant::ShowCommonScene(SceneConstant::Award); });
            return;
        case Kind::CarScreen: {
            const int id = next.levelId;
            Leave([id] {
                // The level is selected before the car screen opens, so the choice is already made
                // there.
                LevelInfoManager::SetSelectedLevelInfo(id);
                SceneConstant::ShowCommonScene(SceneConstant::Car);
            });
            return;
        }
        case Kind::Level:
            break;
    }
    LevelInfoManager::SetSelectedLevelInfo(next.levelId);
    LevelInfo* level = LevelInfoManager::GetSelectedLevelInfo();
    CarInfo* car = CarInfoManager::GetCurrentCarInfo();
    const auto opponents = AIInfoManager::GetAIInfosByLevelId(next.levelId);
    // The selection is read back and compared, in case the wanted level was not taken. All these
    // checks come before Leave, so a failed start leaves the screen open with its buttons still
    // working.
    if (!level || level->Id() != next.levelId || !car || opponents.empty()) return;
    auto racer = std::make_shared<VehicleInfo>(true, GameSettings::HeroName(), GameSettings::HeroHead(), car);
    std::shared_ptr<RaceConfig> config = RaceConfig::GetLevelConfig(*level, *racer);
    if (!config) return;
    // The action holds shared ownership of config and racer, so both last until the race has taken
    // them over. The opponents' count is passed on plus one for the player: seven opponents make
    // eight starters.
    Leave([level, config, racer, n = static_cast<int>(opponents.size())] {
        // This pointer shares ownership with an empty one, so it points at the level without
        // owning it and will not delete it. The level must therefore outlive the race.
        services::RaceGhostManager::currentLevelInfo = std::shared_ptr<LevelInfo>(std::shared_ptr<LevelInfo>(), level);
        RaceGhostManager::StartNornalLevel(config, racer, n + 1, true);
    });
}

// Opens the rankings over the screen without leaving it. Both calls pass a level ID and then an
// exam ID: the one just raced, and for the other kind the last one remembered as passed, or 0 if
// none is stored.
void ResultScreen::ShowOnlineView() {
    if (left) return;
    const bool exam = levelId >= LevelInfo::FIRST_EXAM_ID;
    auto& online = services::Registered<services::OnlineServices>::Get();
    if (exam)
        online.ShowRanking(panelRoot, 3, engine::Prefs::GetInt(KEY_LAST_PASS_LEVEL, 0), levelId);
    else
        online.ShowRanking(panelRoot, 2, levelId, engine::Prefs::GetInt(KEY_LAST_PASS_EXAM, 0));
}

void ResultScreen::ShowVideoAds() {
    // Nothing is paid here. The reward waits for OnAdRewarded, so a video that is broken off earns
    // nothing by being started.
    if (left || rules.VideoPaid() || !PlatformUtil::Nox_HasVideo()) return;
    PlatformUtil::Nox_ShowVideo(this);
}

void ResultScreen::OnAdRewarded(const std::string&) {
    // A repeated message or a second video pays nothing more.
    if (!rules.PayVideoReward()) return;
    ToastWidget::Toast(panelRoot, rules.Last().outcome.win ? "get 200 coins " : "get 3 N2Os ");
    // With the reward paid the button has no further use; the others close up around the gap.
    if (btnVideo) btnVideo->SetActive(false);
    LayoutButtons();
}

// Closing needs no action, as payment depends on the reward message alone.
void ResultScreen::OnAdClosed(const std::string&) {}

// Called when the rating offer is confirmed. The reward does not depend on the store page: where
// no address is known the page is skipped, and coins and nitro are still paid once.
void ResultScreen::RateGame() {
    if (GameSettings::IsRated() == 1) return;
    // The store page opens only where the platform knows its address.
    if (auto url = Plexa::GetGameUrl(); url && !url->empty()) Plexa::rateUs();
    if (!rules.PayRateReward()) return;
    ToastWidget::Toast(panelRoot, "add 10000 coins and 10 nitros");
}

void ResultScreen::ShowLeave(bool shown) {
    if (btnContinue) btnContinue->SetActive(shown);
    LayoutButtons();
}

bool ResultScreen::LeaveShown() const {
    // Tells whether Continue is switched on, which can be true before the button panel itself has
    // been revealed.
    return btnContinue && btnContinue->activeSelf();
}

// First step of the prize upload, also used to repeat it after an error. It sends the race's
// figures and waits for OnMatchAnswer. An untimed total is refused before anything changes, so
// Continue stays available then.
void ResultScreen::DoUploadMatchRecode() {
    if (left || rules.Last().total <= 0.f) return;
    // Set before the request goes out, so that Continue and the prize list are blocked even if the
    // answer arrives at once.
    uploading = true;
    ShowLeave(false);
    if (panelWaiting) panelWaiting->SetActive(true);
    if (labelWaiting) labelWaiting->text = i18n::GetString(236);
    auto weak = std::weak_ptr<bool>(alive);
    services::Registered<services::OnlineServices>::Get().UploadMatchRecode(
        matchN2O, matchCrashes, rules.Last().total, [this, weak](const services::MatchUploadAnswer& answer) {
            if (weak.lock()) OnMatchAnswer(answer);
        });
}

// Sorts the server's answer. An error offers a repeat or giving up, a refusal can only be
// acknowledged, an empty record path means there is no file to send, and a path leads on to the
// file upload. While a message is open `uploading` stays true, so the player leaves through its
// buttons.
void ResultScreen::OnMatchAnswer(const services::MatchUploadAnswer& answer) {
    auto& online = services::Registered<services::OnlineServices>::Get();
    auto weak = std::weak_ptr<bool>(alive);
    if (answer.error != 0) {
        if (panelWaiting) panelWaiting->SetActive(false);
        online.ShowErrorMessage(
            answer.error, panelRoot,
            [this, weak] {
                if (weak.lock()) DoUploadMatchRecode();
            },
            [this, weak] {
                if (weak.lock()) DoCancelMatch();
            });
        return;
    }
    // A missing status is read as -1 and so treated like a refusal; 0 alone lets the upload go on.
    if (answer.status.value_or(-1) != 0) {
        if (panelWaiting) panelWaiting->SetActive(false);
        const int status = answer.status.value_or(-1);
        auto cancel = [this, weak] {
            if (weak.lock()) DoCancelMatch();
        };
        // Both buttons of the message do the same, because repeating a refused result is not
        // offered.
        online.ShowErrorMessage(status, panelRoot, cancel, cancel);
        return;
    }
    if (answer.recordPath.empty()) {
        DoCancelMatch();
        return;
    }
    // Remembered so that a failed file upload can be repeated without sending the figures again.
    recordPath = answer.recordPath;
    DoUploadMatchFile();
}

// Second step of the upload. It also serves as its own repeat after an error, which is why it sets
// the flag and the waiting line again.
void ResultScreen::DoUploadMatchFile() {
    if (left) return;
    uploading = true;
    if (panelWaiting) panelWaiting->SetActive(true);
    if (labelWaiting) labelWaiting->text = i18n::GetString(236) + "...";
    auto weak = std::weak_ptr<bool>(alive);
    services::Registered<services::OnlineServices>::Get().UploadRecodeFile(recordPath, [this, weak](int error) {
        if (weak.lock()) OnFileUploaded(error);
    });
}

void ResultScreen::OnFileUploaded(int error) {
    if (panelWaiting) panelWaiting->SetActive(false);
    // Success ends in the same method as giving up, since both have only to release the screen.
    if (error == 0) {
        DoCancelMatch();
        return;
    }
    auto weak = std::weak_ptr<bool>(alive);
    services::Registered<services::OnlineServices>::Get().ShowErrorMessage(
        error, panelRoot,
        [this, weak] {
            if (weak.lock()) DoUploadMatchFile();
        },
        [this, weak] {
            if (weak.lock()) DoCancelMatch();
        });
}

// The common end of the upload, after success as well as after a refusal or a cancel. Every path
// of the chain has to arrive here, because this is where the block on leaving is lifted and
// Continue comes back.
void ResultScreen::DoCancelMatch() {
    // Done, refused or given up: the result is not sent again later.
    uploading = false;
    if (panelWaiting) panelWaiting->SetActive(false);
    ShowLeave(true);
}

}  // namespace ringroad::results
