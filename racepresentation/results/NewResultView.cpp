/*
 * Shows what a finished race earned: the result with its stars and tables first, then, after a
 * win, a reward panel. Build makes the whole object tree once with its panels hidden, and
 * UpdateResult fills it from the report and sets up a timed list of reveal steps. Update moves one
 * clock, and Advance shows the steps that have come due; opening the reward panel appends more
 * steps to the same list. Buttons that change scene or restart the race go through Leave, which
 * lets only the first of them act. A prize race with a new best also uploads its time and then its
 * recording, and the way out stays hidden until that has ended.
 */
#include "racepresentation/results/NewResultView.h"

#include "racepresentation/results/NewResultController.h"
#include "racepresentation/results/ResultStamps.h"

#include <algorithm>

#include "assets/GameAtlas.h"
#include "catalogue/ArchiveInfo.h"
#include "catalogue/ArchiveInfoManager.h"
#include "catalogue/BuyInfoModel.h"
#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/ChapterInfo.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/ShopInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UIRoot.h"
#include "engine/gui/UISprite.h"
#include "engine/gui/UITexture.h"
#include "platform/PlatformUtil.h"
#include "platform/Plexa.h"
#include "platform/UMengConstant.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "profile/services/FrontendServices.h"
#include "profile/services/OnlineServices.h"
#include "profile/text/i18n.h"
#include "race/common/RaceConfig.h"
#include "race/common/RaceRegister.h"
#include "race/common/VehicleInfo.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceResource.h"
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
// Where the reward panel's rows stand, top to bottom.
constexpr float kSlotY[3] = {150.f, 20.f, -110.f};
// A reward row slides in from the left over this long, on real time.
constexpr float kSlideTime = 0.3f;
// The offset is taken leftwards from `rowX`, so a row starts 80 units left of its resting place.
constexpr float kSlideFrom = 80.f;
// The two tables' plates: their middle over the panel's, their height; what they hold keeps this clear of
// their edges.
constexpr float kTableY = 10.f;
// With the middle at 10 the plate runs from -210 to 230; the margin leaves -188 to 208 for its
// contents.
constexpr float kTableHeight = 440.f;
constexpr float kTableMargin = 22.f;
// The lap table: a row a lap, then the total, then a time race's three star limits.
constexpr float kLapTop = 182.f;
constexpr float kLapStep = 78.f;
// Three limits at a step of 34 stand at -114, -148 and -182, so the last keeps its middle 28 above
// the plate's lower edge at -210.
constexpr float kLimitTop = -114.f;
constexpr float kLimitStep = 34.f;
// A car-class badge in the racers' table.
constexpr float kClassIcon = 40.f;

// Makes an empty label at depth 4 whose anchor is the middle of its height. `pivotX` picks which
// end stays put when the text grows: 0 keeps the left edge at `at`, 1 the right edge, 0.5 the
// centre. The figures at the right of a table use 1 so that they line up.
engine::UILabel* Line(engine::GameObject* parent, const std::string& name, engine::Vector3 at, int size,
                      engine::Color color, float pivotX) {
    auto* l = ui::build::Label(parent, name, "", size, at, 4, color);
    l->pivot = {pivotX, 0.5f};
    return l;
}

}  // namespace

// Works out what could have made the race easier: more top speed on the same car, or another car
// the level lets in. The car is the one raced where `hero` carries it, else the currently selected
// one; with neither, the advice comes back as constructed.
CarAdvice AdviceFor(const LevelInfo& level, const VehicleInfo* hero) {
    CarAdvice a;
    CarInfo* car = hero && hero->carInfo ? hero->carInfo : CarInfoManager::GetCurrentCarInfo();
    if (!car) return a;
    a.carName = car->CarName();
    const int levels = static_cast<int>(car->UpgradeInfos().size());
    // Speed levels count from 0, so the last entry is the top one. With five entries, levels 0 to
    // 3 can still be raised and 4 cannot; with an empty list the test is against -1, and a car at
    // level 0 gets no upgrade advice.
    a.canUpgrade = car->CurrentMaxSpeedLevel() < levels - 1;
    constexpr int kLastCarId = 15;
    bool better = false;
    switch (level.LimitTypeId()) {
        case 4: {
            // Here `LimitId` picks a list of cars, and the car at its end has nothing above it. An
            // empty list gives no advice.
            const auto& list = CarInfoManager::GetCurrentCarClassListInfo(level.LimitId());
            better = !list.empty() && list.back() != car;
            break;
        }
        // These limit types are judged by id alone: every car but the one with `kLastCarId` has
        // another after it.
        case 0:
        case 1:
        case 2:
            better = car->Id() != kLastCarId;
            break;
        default:
            break;
    }
    if (better) {
        // The car named is the one with the next id, so the advice relies on ids rising with the
        // cars. Where the manager knows no such id, no better car is offered.
        if (CarInfo* next = CarInfoManager::GetCarInfoById(car->Id() + 1)) {
            a.betterCarExists = true;
            a.betterCarName = next->CarName();
            a.betterCarId = next->Id();
        }
    }
    return a;
}

namespace {

// The few captions the text table has no row for.
std::string Caption(const char* english, const char* chinese) {
    return i18n::CurrentLanguage() == 0 ? chinese : english;
}

}  // namespace

// Builds the steps of the result panel in the order they fall due, which Advance depends on. Two
// stars give Panel at 0, stars at 0.5 and 1.0, Left at 1.5, Right at 2.5 and Buttons at 3.5. With
// no stars, Left moves up to 0.5, so no gap is left for them.
std::vector<RevealItem> RevealSchedule(int stars) {
    std::vector<RevealItem> s{{0.f, RevealStep::Panel}};
    float at = 0.5f;
    const RevealStep starSteps[] = {RevealStep::Star1, RevealStep::Star2, RevealStep::Star3};
    const int n = std::clamp(stars, 0, 3);
    // The count is clamped first because it indexes `starSteps`, which has three entries.
    for (int i = 0; i < n; ++i) {
        s.push_back({at, starSteps[i]});
        at += 0.5f;
    }
    s.push_back({at, RevealStep::Left});
    s.push_back({at + 1.f, RevealStep::Right});
    s.push_back({at + 2.f, RevealStep::Buttons});
    return s;
}

// Times are offsets from the moment the reward panel opens. Rows that are not shown take up no
// time: with the first and third rows and a grade-up, the steps fall at 0.5, 1.5, then Badge at
// 2.5, LevelUp at 3.5 and the buttons at 4.5.
std::vector<RevealItem> BenefitSchedule(const std::array<bool, 3>& rows, bool levelUp) {
    std::vector<RevealItem> s;
    float d = 0.5f;
    const RevealStep rowSteps[] = {RevealStep::Benefit1, RevealStep::Benefit2, RevealStep::Benefit3};
    for (int i = 0; i < 3; ++i) {
        if (!rows[i]) continue;
        s.push_back({d, rowSteps[i]});
        d += 1.f;
    }
    s.push_back({d, RevealStep::Badge});
    d += 1.f;
    if (levelUp) {
        s.push_back({d, RevealStep::LevelUp});
        d += 1.f;
    }
    s.push_back({d, RevealStep::BenefitButtons});
    return s;
}

// The exam panel has its badge on view from the moment it opens, so only the grade-up line and the
// buttons are timed.
std::vector<RevealItem> ExamBenefitSchedule(bool levelUp) {
    if (levelUp) return {{0.5f, RevealStep::LevelUp}, {1.5f, RevealStep::BenefitButtons}};
    return {{0.5f, RevealStep::BenefitButtons}};
}

void NewResultView::RegisterTemplate() {
    engine::Resources::Register(RES_VIEW_RESULT, [](engine::GameObject& root) {
        // The order matters: Build reads the content size from the UIRoot, so that component has
        // to be on the object before the view is built. The controller is added last, when the
        // view's objects already exist.
        root.AddComponent<engine::UIRoot>();
        ui::build::Panel(&root, kDepth);
        root.AddComponent<NewResultView>()->Build();
        root.AddComponent<NewResultController>();
    });
}

// Creates every object the screen can show, whatever the race was; UpdateResult later picks among
// them. It must run before UpdateResult, which fills these objects, and it needs a UIRoot on the
// same object.
void NewResultView::Build() {
    engine::GameObject* root = gameObject();
    const engine::Vector2 content = root->GetComponent<engine::UIRoot>()->contentSize();
    // The frame keeps 40 units free on both sides and stops growing at 1640. A content width of
    // 1600 gives 1520, which puts the two column centres at 380 either side of the middle.
    const float w = std::min(1640.f, content.x - 80.f);
    const float h = kFrameHeight;
    const float colX = w / 4.f;
    // Kept because LayoutButtons and OpenBenefit place things by the frame's width long after
    // Build has returned.
    frameWidth = w;

    // A tap anywhere off the buttons brings the rest of the reveal at once: the buttons wait for nobody.
    ui::build::Dim(root, 0)->gameObject()->AddComponent<engine::UIEventListener>()->onClick =
        [this](engine::GameObject*) { SkipReveal(); };
    panelResult = ui::build::Child(root, "PanelResult");
    ui::build::Frame(panelResult, "Frame", {w, h}, 1);
    ui::build::Sprite(panelResult, "Header", SPRITE_PANEL_HEADER, {w - 24.f, 184.f}, {0, h / 2 - 104.f, 0}, 2,
                      BORDER_PANEL);
    labelTitle = Line(panelResult, "LabelTitle", {0, h / 2 - 58.f, 0}, FONT_HEADLINE, TEXT, 0.5f);
    // The stamps: the exam's verdict and a prize race's end stand where the stars would; a first pass or a
    // record is pressed on the header's right.
    imgPass = MakeStamp(panelResult, "ImgPass", {0, h / 2 - 142.f, 0}, {300, 76}, 5);
    imgMatchEnd = MakeStamp(panelResult, "ImgMatchEnd", {0, h / 2 - 142.f, 0}, {340, 76}, 5);
    textRecord = MakeStamp(panelResult, "TextRecord", {w / 2 - 230.f, h / 2 - 100.f, 0}, {330, 84}, 6);
    panelStar = ui::build::Child(panelResult, "PanelStar");
    for (int i = 0; i < 3; ++i) {
        ui::build::Sprite(panelStar, "StarSlot", SPRITE_STAR_EMPTY, {64, 64}, {(i - 1) * 84.f, h / 2 - 142.f, 0}, 3);
        // The won star is larger than its empty slot and one depth above it, so it covers the slot
        // once its reveal step turns it on.
        stars[i] = ui::build::Sprite(panelStar, "Star", SPRITE_STAR, {72, 72}, {(i - 1) * 84.f, h / 2 - 142.f, 0}, 4);
        stars[i]->gameObject()->SetActive(false);
    }

    // Left: the player's laps, the total against the record, the time race's star limits.
    panelResultLeft = ui::build::Child(panelResult, "PanelResultLeft", {-colX, 0, 0});
    ui::build::Sprite(panelResultLeft, "Back", SPRITE_PANEL_INNER, {w / 2 - 48.f, kTableHeight}, {0, kTableY, 0}, 2,
                      BORDER_PANEL);
    // Text edges measured from a column's own centre. At a width of 1640 they are -350 and 350,
    // while the plate's half width is 386, which leaves 36 on each side. Both tables use them.
    const float left = -(w / 4 - 60.f), right = w / 4 - 60.f;
    for (int c = 0; c < kLapRows; ++c) {
        widgetLabelLap[c] = ui::build::Child(panelResultLeft, "Lap", {0, kLapTop - c * kLapStep, 0});
        labelLap1[c] = Line(widgetLabelLap[c], "Name", {left, 14.f, 0}, FONT_BODY, TEXT, 0.f);
        labelLap2[c] = Line(widgetLabelLap[c], "Time", {right, 14.f, 0}, FONT_BODY, TEXT, 1.f);
        labelLap3[c] = Line(widgetLabelLap[c], "Detail", {left, -22.f, 0}, FONT_CAPTION, TEXT_SECONDARY, 0.f);
    }
    // This is the place below a full set of laps. With fewer laps UpdateResult moves the total up
    // to the row named by `texts.totalRow`.
    widgetLabelTotal = ui::build::Child(panelResultLeft, "Total", {0, kLapTop - kLapRows * kLapStep, 0});
    labelTotal = Line(widgetLabelTotal, "Title", {left, 14.f, 0}, FONT_TITLE, GOLD, 0.f);
    labelTotalTime = Line(widgetLabelTotal, "Time", {right, 14.f, 0}, FONT_TITLE, GOLD, 1.f);
    labelTotalRecord = Line(widgetLabelTotal, "Record", {left, -26.f, 0}, FONT_CAPTION, TEXT_SECONDARY, 0.f);
    widgetLapMode = ui::build::Child(panelResultLeft, "WidgetLapMode");
    for (int i = 0; i < 3; ++i)
        labelLapMode[i] =
            Line(widgetLapMode, "LabelLapMode", {left, kLimitTop - i * kLimitStep, 0}, FONT_SMALL, TEXT, 0.f);

    // Right: every racer in final order.
    panelResultRight = ui::build::Child(panelResult, "PanelResultRight", {colX, 0, 0});
    ui::build::Sprite(panelResultRight, "Back", SPRITE_PANEL_INNER, {w / 2 - 48.f, kTableHeight}, {0, kTableY, 0}, 2,
                      BORDER_PANEL);
    // Every racer's row inside the plate, the eighth too.
    rowHeight = (kTableHeight - 2.f * kTableMargin) / static_cast<float>(widgetResults.size());
    const float firstRow = kTableY + kTableHeight / 2.f - kTableMargin - rowHeight / 2.f;
    for (std::size_t i = 0; i < widgetResults.size(); ++i) {
        widgetResults[i] =
            ui::build::Child(panelResultRight, "Racer", {0, firstRow - static_cast<float>(i) * rowHeight, 0});
        labelPlayerIndex[i] = Line(widgetResults[i], "Index", {left, 0, 0}, FONT_SMALL, TEXT, 0.f);
        // The car's class badge between the place and the name.
        imgCarClass[i] = ui::build::Sprite(widgetResults[i], "ImgCarClass", "", {kClassIcon, kClassIcon},
                                           {left + 40.f + kClassIcon / 2.f, 0, 0}, 4);
        imgCarClass[i]->atlas = assets::SharedGameAtlas();
        // The badge has no sprite name yet; UpdateResult turns it on for racers that have a class
        // icon.
        imgCarClass[i]->gameObject()->SetActive(false);
        labelPlayerNames[i] = Line(widgetResults[i], "Name", {left + 52.f + kClassIcon, 0, 0}, FONT_SMALL, TEXT, 0.f);
        labelPlayerCarNames[i] =
            Line(widgetResults[i], "Car", {right - 190.f, 0, 0}, FONT_CAPTION, TEXT_SECONDARY, 1.f);
        labelTimes[i] = Line(widgetResults[i], "Time", {right, 0, 0}, FONT_SMALL, TEXT, 1.f);
    }

    // After a win the result leads on to the reward panel; a prize race leaves by the same place.
    panelSuccessButtons = ui::build::Child(root, "PanelSuccessButtons", {0, -h / 2 + 70.f, 0});
    {
        auto* b = ui::dialog::Button(panelSuccessButtons, "BtnShowBenefit", SPRITE_BUTTON_PRIMARY, i18n::GetString(131),
                                     {0, 0, 0}, {340, 88});
        // The choice is made at the tap, from the report stored by then, since Build runs before
        // any result is known. The second branch also serves prize races, for which
        // ShowPanelBenefit leaves the screen.
        b->SetDelegate([this](engine::GameObject*) {
            if (shown.exam && shown.outcome.win)
                ShowPanelExamBenefit();
            else
                ShowPanelBenefit();
        });
        btnShowBenefit = b->gameObject();
    }

    // The reward panel: the career rows on the left, the grade badge on the right, or the exam's grade alone.
    panelBenefit = ui::build::Child(root, "PanelBenefit");
    ui::build::Frame(panelBenefit, "Frame", {w, h}, 1);
    ui::build::Sprite(panelBenefit, "Header", SPRITE_PANEL_HEADER, {w - 24.f, 120.f}, {0, h / 2 - 72.f, 0}, 2,
                      BORDER_PANEL);
    Line(panelBenefit, "LabelBenefitTitle", {0, h / 2 - 72.f, 0}, FONT_HEADLINE, TEXT, 0.5f)->text =
        i18n::GetString(131);
    imgHint = MakeStamp(panelBenefit, "ImgHint", {w / 2 - 210.f, h / 2 - 72.f, 0}, {290, 76}, 6);
    widgetRegularBenefit = ui::build::Child(panelBenefit, "WidgetRegularBenefit");
    const float rowW = w / 2 - 80.f;
    for (int i = 0; i < 3; ++i) {
        // The resting x is the same for all three rows and is kept as a member, because Advance
        // needs it as the end point of the slide.
        rowX = -colX + 20.f;
        widgetBenefit[i] = ui::build::Child(widgetRegularBenefit, "WidgetBenefit", {rowX, kSlotY[i], 0});
        ui::build::Sprite(widgetBenefit[i], "Back", SPRITE_PANEL_INNER, {rowW, 112.f}, {}, 2, BORDER_PANEL);
        const float l = -rowW / 2 + 32.f;
        labelBenefitTitle[i] = Line(widgetBenefit[i], "LabelBenefitTitle", {l, 24.f, 0}, FONT_BODY, TEXT, 0.f);
        ui::build::Sprite(widgetBenefit[i], "Coin", SPRITE_ICON_COIN, {40, 40}, {l + 20.f, -24.f, 0}, 4);
        labelBenefitCoin[i] = Line(widgetBenefit[i], "LabelBenefitCoin", {l + 50.f, -24.f, 0}, FONT_SMALL, GOLD, 0.f);
        imgBenefitBarge[i] = ui::build::Sprite(widgetBenefit[i], "ImgBenefitBarge", SPRITE_ICON_SKILL, {32, 40},
                                               {l + 240.f, -24.f, 0}, 4);
        labelBenefitSkillPoint[i] =
            Line(widgetBenefit[i], "LabelBenefitSkillPoint", {l + 270.f, -24.f, 0}, FONT_SMALL, N2O, 0.f);
        labelBenefitSkillPointGet[i] = Line(widgetBenefit[i], "LabelBenefitSkillPointGet", {rowW / 2 - 28.f, -24.f, 0},
                                            FONT_CAPTION, TEXT_SECONDARY, 1.f);
        // Off until the row's own reveal step; a row the race did not earn gets no step and stays
        // off.
        widgetBenefit[i]->SetActive(false);
    }
    // The first-pass row and the record row carry their stamps, smaller than the header's.
    auto rowStamp = [&](engine::GameObject* row, const char* name, int textId) {
        // The lambda captures by reference, which is fine only because it is called within Build
        // and never stored.
        engine::UISprite* stamp = MakeStamp(row, name, {rowW / 2 - 150.f, 22.f, 0}, {240, 52}, 6);
        SetStamp(stamp, i18n::GetString(textId));
        if (auto* words = stamp->transform().Find("Label"))
            if (auto* label = words->gameObject()->GetComponent<engine::UILabel>()) label->fontSize = FONT_SMALL;
        return stamp;
    };
    spriteFirstPass = rowStamp(widgetBenefit[0], "SpriteFirstPass", 640);
    spriteNewRecord = rowStamp(widgetBenefit[2], "SpriteNewRecord", 641);
    widgetBarge = ui::build::Child(widgetRegularBenefit, "WidgetBarge", {colX - 20.f, 20.f, 0});
    ui::build::Sprite(widgetBarge, "Back", SPRITE_PANEL_INNER, {rowW, 372.f}, {0, 0, 0}, 2, BORDER_PANEL);
    // The badge is two sprites on the same spot, the foreground one depth higher. The names given
    // here are placeholders that UpdateResult replaces when there is a grade badge to show.
    imgBargeLargeBackground =
        ui::build::Sprite(widgetBarge, "ImgBargeLargeBackground", "medal_01", {128, 160}, {0, 96.f, 0}, 4);
    imgBargeLargeBackground->atlas = assets::SharedGameAtlas();
    imgBargeLargeForeground =
        ui::build::Sprite(widgetBarge, "ImgBargeLargeForeground", "medal_01_foreground", {128, 160}, {0, 96.f, 0}, 5);
    imgBargeLargeForeground->atlas = assets::SharedGameAtlas();
    labelBenefitHint = Line(widgetBarge, "LabelBenefitHint", {0, -16.f, 0}, FONT_BODY, TEXT, 0.5f);
    widgetBarge->SetActive(false);

    widgetExamBenefit = ui::build::Child(panelBenefit, "WidgetExamBenefit", {0, 40.f, 0});
    ui::build::Sprite(widgetExamBenefit, "Back", SPRITE_PANEL_INNER, {std::min(900.f, w - 120.f), 420.f}, {0, 0, 0}, 2,
                      BORDER_PANEL);
    imgExamBargeBackground =
        ui::build::Sprite(widgetExamBenefit, "ImgExamBargeBackground", "medal_01", {128, 160}, {0, 100.f, 0}, 4);
    imgExamBargeBackground->atlas = assets::SharedGameAtlas();
    imgExamBargeForeground = ui::build::Sprite(widgetExamBenefit, "ImgExamBargeForeground", "medal_01_foreground",
                                               {128, 160}, {0, 100.f, 0}, 5);
    imgExamBargeForeground->atlas = assets::SharedGameAtlas();
    labelArchive = Line(widgetExamBenefit, "LabelArchive", {0, -24.f, 0}, FONT_TITLE, GOLD, 0.5f);
    // Shares its spot with `labelArchive`. UpdateResult shows one of the two, depending on the
    // language, so they never overlap.
    imgArchive = ui::build::Sprite(widgetExamBenefit, "ImgArchive", "medal_01", {48, 60}, {0, -24.f, 0}, 4);
    imgArchive->atlas = assets::SharedGameAtlas();
    labelExamArchive = Line(widgetExamBenefit, "LabelExamArchive", {0, -96.f, 0}, FONT_BODY, TEXT, 0.5f);
    // A child of the panel and not of either reward widget, because both the career and the exam
    // rewards use it. OpenBenefit gives it its place, so the position here does not matter.
    labelLevelUp = ui::build::Label(panelBenefit, "LabelLevelUp", "", FONT_SMALL, {0, 0, 0}, 4, TEXT, rowW - 40.f);
    labelLevelUp->gameObject()->SetActive(false);

    // Bottom: the suggestion after a loss, then the buttons (over the result, or over the reward panel).
    panelButtons = ui::build::Child(root, "PanelButtons", {0, -h / 2 + 70.f, 0});
    labelLoseTop = Line(panelButtons, "LabelLoseTop", {0, 118.f, 0}, FONT_BODY, TEXT, 0.5f);
    labelLoseBottom = Line(panelButtons, "LabelLoseBottom", {0, 78.f, 0}, FONT_CAPTION, TEXT_SECONDARY, 0.5f);
    labelOnline = Line(panelButtons, "LabelOnline", {0, 104.f, 0}, FONT_BODY, GOLD, 0.5f);
    labelOnline->gameObject()->SetActive(false);
    // Every button starts at the same point; LayoutButtons spreads out the ones that are active.
    // The tap handler is copied into the delegate, so it outlives this call.
    auto button = [&](const char* name, const char* sprite, const std::string& text, std::function<void()> tap) {
        auto* b = ui::dialog::Button(panelButtons, name, sprite, text, {0, 0, 0}, {290, 88});
        b->SetDelegate([tap](engine::GameObject*) { tap(); });
        return b->gameObject();
    };
    btnRetry = button("BtnRetry", SPRITE_BUTTON_SECONDARY, i18n::GetString(154), [this] { Retry(); });
    // One button with several jobs: it runs whatever `uploadAction` holds at the time. After a
    // loss that is the suggestion, after a win with a record the rankings, and with nothing set a
    // tap does nothing.
    btnUpload = button("BtnUpload", SPRITE_BUTTON_SECONDARY, Caption("Use N2O", "使用氮气"), [this] {
        if (uploadAction) uploadAction();
    });
    btnUpload->SetActive(false);
    btnVideo = button("BtnVideo", SPRITE_BUTTON_SECONDARY, std::to_string(ResultRules::kVideoCoins),
                      [this] { ShowVideoAds(); });
    // The label is kept so that ShowVideoButton can change the figure, which differs between a win
    // and a loss.
    if (auto* b = btnVideo->GetComponent<LabelButtonWidget>()) labelVideoReward = b->label.Get();
    spriteVideoIcon = ui::build::Sprite(btnVideo, "SpriteVideoIcon", SPRITE_ICON_COIN, {40, 40}, {-90.f, 0, 0}, 6);
    btnNext = button("BtnNext", SPRITE_BUTTON_PRIMARY, Caption("Next Level", "下一关"), [this] { NextLevel(); });
    btnContinue = button("BtnContinue", SPRITE_BUTTON_PRIMARY, i18n::GetString(1), [this] { Continue(); });

    // The prize race's upload: a waiting line over the buttons while it runs.
    panWaiting = ui::build::Child(panelResult, "PanWaiting", {0, -h / 2 + 70.f, 0});
    ui::build::Sprite(panWaiting, "Plate", SPRITE_TOAST, {620, 90}, {}, 6, 20.f);
    labelWaiting = Line(panWaiting, "LabelWaiting", {0, 0, 0}, FONT_BODY, TEXT, 0.5f);
    panWaiting->SetActive(false);
    parentPan = root;

    // Everything starts hidden. The reveal steps, OpenBenefit or ShowWithoutResult turn the panels
    // on.
    panelResult->SetActive(false);
    panelResultLeft->SetActive(false);
    panelResultRight->SetActive(false);
    panelButtons->SetActive(false);
    panelSuccessButtons->SetActive(false);
    panelBenefit->SetActive(false);
}

// Fills in the whole screen for one finished race and starts the reveal from zero. Texts are all
// set here, also for the reward panel, so that later steps only switch objects on.
void NewResultView::UpdateResult(const ScreenData& data, const Report& report, int rank, int id, int gid) {
    levelId = id;
    levelGid = gid;
    // The report is copied, and `r` refers to the copy. Button handlers and later steps read
    // `shown` long after the caller's report may be gone.
    shown = report;
    const Report& r = shown;
    texts = BuildTexts(data, r, rank);
    isCurrentWin = r.outcome.win;
    savedRecordTime = r.priorRecord;
    // Stars are revealed after a career win only.
    starsCount = r.outcome.win && !r.exam && !SceneConstant::isAwardRank ? r.outcome.stars : 0;
    // Only these flags reach BenefitSchedule, so a row not marked as shown gets neither a step nor
    // a pause.
    for (int i = 0; i < 3; ++i) needShowBenefit[i] = texts.rewards[i].shown;
    needShowLevelUp = texts.needShowLevelUp;
    // -1 stands for no better car, so a stale id from the advice cannot reach the car screen.
    betterCarId = data.advice.betterCarExists ? data.advice.betterCarId : -1;
    if (labelTitle) labelTitle->text = texts.title;
    if (panelStar) panelStar->SetActive(!r.exam && !SceneConstant::isAwardRank);
    const bool prizeRace = SceneConstant::isAwardRank;
    // Each stamp is set only for the kind of race it belongs to; the exam's verdict gives way to
    // the match-end stamp when the race is for a prize.
    if (r.exam && !prizeRace) SetStamp(imgPass, r.outcome.win ? SPRITE_TEXT_PASS : SPRITE_TEXT_FAIL);
    if (prizeRace) SetStamp(imgMatchEnd, SPRITE_MATCH_END);
    // A new record, or a first pass that set one, is stamped; a prize race's new best is its record.
    if (r.newRecord && (prizeRace || !r.exam))
        SetStamp(textRecord, i18n::GetString(!prizeRace && r.outcome.firstPass ? 640 : 641));
    // The text id follows the stars: one star takes 637, two 638 and three 639.
    if (r.outcome.win && !r.exam && !prizeRace) SetStamp(imgHint, i18n::GetString(636 + r.outcome.stars));
    for (int c = 0; c < kLapRows; ++c) {
        // The row and its three labels are created together in Build, so checking the row covers
        // them all.
        if (!widgetLabelLap[c]) continue;
        widgetLabelLap[c]->SetActive(texts.laps[c].shown);
        labelLap1[c]->text = texts.laps[c].name;
        labelLap2[c]->text = texts.laps[c].time;
        labelLap3[c]->text = texts.laps[c].detail;
    }
    // The total takes over the position of the lap row with that index: a `totalRow` of 2 puts it
    // where the third lap would stand. An index of `kLapRows` or more leaves it below the last
    // row, as built, and keeps the lookup inside the array.
    if (widgetLabelTotal && texts.totalRow < kLapRows && widgetLabelLap[texts.totalRow])
        widgetLabelTotal->transform().SetLocalPosition(widgetLabelLap[texts.totalRow]->transform().localPosition());
    if (labelTotal) labelTotal->text = texts.totalTitle;
    if (labelTotalTime) labelTotalTime->text = texts.totalTime;
    if (labelTotalRecord) {
        labelTotalRecord->text = texts.totalRecord;
        labelTotalRecord->gameObject()->SetActive(texts.recordShown);
    }
    if (widgetLapMode) widgetLapMode->SetActive(texts.limitsShown);
    for (int i = 0; i < 3; ++i)
        if (labelLapMode[i]) labelLapMode[i]->text = texts.limits[i];
    for (int i = 0; i < 8; ++i) {
        if (!widgetResults[i]) continue;
        widgetResults[i]->SetActive(texts.racers[i].shown);
        labelPlayerIndex[i]->text = texts.racers[i].index;
        labelPlayerNames[i]->text = texts.racers[i].name;
        labelPlayerCarNames[i]->text = texts.racers[i].car;
        labelTimes[i]->text = texts.racers[i].time;
        imgCarClass[i]->spriteName = texts.racers[i].classIcon;
        imgCarClass[i]->gameObject()->SetActive(!texts.racers[i].classIcon.empty());
    }
    for (int i = 0; i < 3; ++i) {
        if (!widgetBenefit[i]) continue;
        const auto& row = texts.rewards[i];
        // Hidden again even if the row was earned, because its reveal step has to bring it in.
        widgetBenefit[i]->SetActive(false);
        auto at = widgetBenefit[i]->transform().localPosition();
        // Only the height changes. `rewardSlot` turns a row's number into one of the three
        // heights, so a row with slot 1 stands at 20 whichever reward it is, and the x used by the
        // slide is left alone.
        at.y = kSlotY[texts.rewardSlot[i]];
        widgetBenefit[i]->transform().SetLocalPosition(at);
        labelBenefitTitle[i]->text = row.title;
        labelBenefitCoin[i]->text = row.coins;
        labelBenefitSkillPoint[i]->text = row.points;
        // Points given earlier are not paid again: the row says so in place of its figure.
        const bool note = !row.note.empty();
        labelBenefitSkillPoint[i]->gameObject()->SetActive(!note);
        imgBenefitBarge[i]->gameObject()->SetActive(!note);
        // The label shows the note in its own colour, so the colour tags are taken out of the
        // text.
        labelBenefitSkillPointGet[i]->text = StripColourTags(row.note);
        labelBenefitSkillPointGet[i]->gameObject()->SetActive(note);
    }
    if (labelBenefitHint) labelBenefitHint->text = texts.gradeHint;
    if (labelLevelUp) labelLevelUp->text = texts.levelUp;
    if (labelExamArchive) labelExamArchive->text = texts.examArchive;
    // Both large badges are set, career and exam, since the panel to open is chosen only at the
    // tap. Without a badge the placeholder sprites from Build stay.
    if (texts.badge) {
        for (engine::UISprite* sp : {imgBargeLargeBackground, imgExamBargeBackground})
            if (sp) sp->spriteName = texts.badge->iconLarge;
        for (engine::UISprite* sp : {imgBargeLargeForeground, imgExamBargeForeground})
            if (sp) sp->spriteName = texts.badge->iconForeground;
        if (imgArchive) imgArchive->spriteName = texts.badge->icon;
        // The skill points of each reward row go to the grade the player holds now.
        for (engine::UISprite* sp : imgBenefitBarge) {
            if (!sp) continue;
            sp->atlas = assets::SharedGameAtlas();
            sp->spriteName = texts.badge->icon;
        }
    }
    // The grade's name is written out, except in the language whose badge icon carries it.
    if (labelArchive) {
        labelArchive->text = texts.examGradeName;
        labelArchive->gameObject()->SetActive(i18n::CurrentLanguage() != 0);
    }
    if (imgArchive) imgArchive->gameObject()->SetActive(i18n::CurrentLanguage() == 0);
    // In a prize race this button is the exit and not the way to the rewards, so its caption
    // changes to match what ShowPanelBenefit does.
    if (btnShowBenefit) {
        if (auto* b = btnShowBenefit->GetComponent<LabelButtonWidget>())
            b->SetLabel(i18n::GetString(SceneConstant::isAwardRank ? 0 : 131));
    }
    if (labelLoseTop) {
        labelLoseTop->text = texts.suggestion;
        labelLoseTop->gameObject()->SetActive(!texts.suggestion.empty());
    }
    advice = data.advice;
    // Stored so that later taps and callbacks judge by the race this screen shows, even if the
    // global flag changes. It has to be set before the upload below starts, because ShowLeave
    // reads it.
    prize = SceneConstant::isAwardRank;
    // After a loss `btnUpload` carries the suggestion; the line under it says what the button does.
    if (btnUpload && texts.action != SuggestionAction::None) {
        std::string caption, hint;
        switch (texts.action) {
            case SuggestionAction::Upgrade:
                caption = Caption("Upgrade", "升级");
                hint = Caption("More top speed in the garage", "去车库提升极速");
                break;
            case SuggestionAction::BetterCar:
                caption = Caption("Garage", "车库");
                hint = Caption("A faster car waits in the garage", "车库里有更快的车");
                break;
            default:
                caption = Caption("Use N2O", "使用氮气");
                hint = Caption("Run again and fire nitro on the straights", "再跑一次，在直道上使用氮气");
                break;
        }
        btnUpload->SetActive(true);
        if (auto* b = btnUpload->GetComponent<LabelButtonWidget>()) b->SetLabel(caption);
        uploadAction = [this] { Suggestion(); };
        if (labelLoseBottom) labelLoseBottom->text = hint;
    }
    // The hint explains the suggestion button, so it is shown only when there is an action to
    // suggest.
    if (labelLoseBottom) labelLoseBottom->gameObject()->SetActive(texts.action != SuggestionAction::None);
    // Worked out once here and kept in `next`, so the button's visibility and what NextLevel does
    // cannot disagree.
    next = NextLevelOf(id, r.outcome.win, prize);
    // Where "Continue" already leads to the same list, the button would only repeat it.
    if (btnNext) btnNext->SetActive(next.kind == NextStep::Kind::Level || next.kind == NextStep::Kind::CarScreen);
    // An exam passed is not run again, and a prize race is raced from its list.
    if (btnRetry) btnRetry->SetActive(!prize && !(r.exam && r.outcome.win));
    // The video pays coins after a win and nitro after a loss; a prize race offers none.
    ShowVideoButton(!prize && PlatformUtil::Nox_HasVideo(), r.outcome.win ? SPRITE_ICON_COIN : SPRITE_ICON_N2O,
                    std::to_string(r.outcome.win ? ResultRules::kVideoCoins : ResultRules::kVideoN2O));
    if (btnContinue && prize) {
        if (auto* b = btnContinue->GetComponent<LabelButtonWidget>()) b->SetLabel(i18n::GetString(0));
    }
    // Run after the last button has been switched on or off, because positions depend on how many
    // are active.
    LayoutButtons();

    if (prize) {
        // Kept as members because the upload may be sent again from an error dialog, when `data`
        // is no longer at hand.
        n2oCount = data.n2oFireCount;
        crashCount = data.crashCount;
        // The player-info question is asked before a first upload elsewhere; here it counts as answered.
        if (GameSettings::HasPopup() == 0)
            InputDialogConfirm(nullptr, ComponentConstant::UPDATE_INFO_TYPE_AFTER_GAME, 1);
        if (r.newRecord) {
            // Must come before DoUploadMatchRecode, which returns without sending when the time is
            // zero or less. If the question is still open, `needUpload` leaves the sending to
            // InputDialogConfirm.
            newRecodeTime = r.total;
            if (GameSettings::HasPopup() == 1)
                DoUploadMatchRecode();
            else
                needUpload = true;
        }
    }
    if (r.rateOffer) {
        // The dialog can outlast this screen. The callback holds only a weak pointer, so once the
        // view's `alive` is gone the lock fails and `this` is not touched.
        auto weak = std::weak_ptr<bool>(alive);
        ComponentConstant::CreateRateDialog(
            nullptr, parentPan, this, "",
            [this, weak](engine::GameObject*) {
                if (weak.lock()) RateGame();
            },
            nullptr);
    }
    // The list, the position in it and the clock are reset together; a leftover index or time
    // would skip steps of the new list. The zero advance shows the panel, due at 0, at once
    // instead of a frame later.
    schedule = RevealSchedule(starsCount);
    nextReveal = 0;
    clock = 0.f;
    Advance(0.f);
}

// Stands in for UpdateResult when a race left no report. No reveal is scheduled: the title panel
// and the buttons are turned on directly, while both tables stay hidden. Upload, video and next
// level are taken away, as they all depend on a result.
void NewResultView::ShowWithoutResult(int id, int gid) {
    levelId = id;
    levelGid = gid;
    prize = SceneConstant::isAwardRank;
    if (labelTitle) labelTitle->text = Caption("No result", "没有成绩");
    if (panelStar) panelStar->SetActive(false);
    if (panelResult) panelResult->SetActive(true);
    for (engine::GameObject* b : {btnUpload, btnVideo, btnNext})
        if (b) b->SetActive(false);
    if (labelLoseTop) labelLoseTop->gameObject()->SetActive(false);
    if (labelLoseBottom) labelLoseBottom->gameObject()->SetActive(false);
    // A prize race is raced from its list; anything else may be run again.
    if (btnRetry) btnRetry->SetActive(!prize);
    if (btnContinue && prize)
        if (auto* b = btnContinue->GetComponent<LabelButtonWidget>()) b->SetLabel(i18n::GetString(0));
    // Used for prize races too, although with a result those leave by the other button panel. That
    // is why the caption of `btnContinue` is changed just above.
    if (panelButtons) panelButtons->SetActive(true);
    LayoutButtons();
}

// `levelGid` is read here, so UpdateResult or ShowWithoutResult has to have stored it before this
// runs.
void NewResultView::Start() {
    PushView(this);
    // The first race a player ever ends is one step of the first-run funnel (counted once by the platform),
    // whatever kind of race it was.
    UMengConstant::CheckFirstEndRace(levelGid);
}

void NewResultView::Update() {
    AbstractController::Update();
    // Unscaled time keeps the reveal going at its own pace when the game's time is slowed or
    // stopped.
    Advance(engine::Time::unscaledDeltaTime());
}

// Moves the clock and brings the screen up to it: first all steps that are due, then the sliding
// rows. Calling it with 0 shows what is due without moving time. The steps come first so that a
// row turned on here is put at its slide position in the same call and does not flash at its
// resting place.
void NewResultView::Advance(float seconds) {
    clock += seconds;
    // The loop stops at the first step that is not due, so the list must be sorted by time.
    // Several steps can run in one call after a long frame or a skip.
    while (nextReveal < schedule.size() && schedule[nextReveal].at <= clock) {
        // A step is timed from when it was due, so a long frame does not hold a slide back.
        revealAt = schedule[nextReveal].at;
        Show(schedule[nextReveal++].step);
    }
    for (int i = 0; i < 3; ++i) {
        // A negative start marks a row that is not sliding.
        if (slideStart[i] < 0.f || !widgetBenefit[i]) continue;
        const float t = std::min(1.f, (clock - slideStart[i]) / kSlideTime);
        // Fast at first, then slowing to a stop. Halfway through, at t = 0.5, the value is 1 -
        // 0.125 = 0.875, so the row is only 10 of its 80 units from the end.
        const float eased = 1.f - (1.f - t) * (1.f - t) * (1.f - t);
        auto at = widgetBenefit[i]->transform().localPosition();
        at.x = rowX - kSlideFrom * (1.f - eased);
        widgetBenefit[i]->transform().SetLocalPosition(at);
        // The slide is switched off after the position has been set with t at 1, so the row ends
        // exactly on `rowX`.
        if (t >= 1.f) slideStart[i] = -1.f;
    }
}

// Moves the clock to the last step's time, so one Advance shows all that is left. Reward rows land
// at rest straight away: each was due at least two seconds before the last step, and a slide takes
// 0.3. The clock is never moved back, and with nothing left to show the tap is ignored.
void NewResultView::SkipReveal() {
    if (nextReveal >= schedule.size()) return;
    clock = std::max(clock, schedule.back().at);
    Advance(0.f);
}

// Records the step as revealed and hands it to its method. Steps come here only from Advance, one
// at a time and in list order.
void NewResultView::Show(RevealStep step) {
    revealed[static_cast<int>(step)] = true;
    switch (step) {
        case RevealStep::Panel:
            StartAnimationResult();
            break;
        case RevealStep::Star1:
            AnimationStar1();
            break;
        case RevealStep::Star2:
            AnimationStar2();
            break;
        case RevealStep::Star3:
            AnimationStar3();
            break;
        case RevealStep::Left:
            AnimationResultLeft();
            break;
        case RevealStep::Right:
            AnimationResultRight();
            break;
        case RevealStep::Buttons:
            AnimationResultBotton();
            break;
        case RevealStep::Benefit1:
            AnimationBenefit1();
            break;
        case RevealStep::Benefit2:
            AnimationBenefit2();
            break;
        case RevealStep::Benefit3:
            AnimationBenefit3();
            break;
        case RevealStep::Badge:
            AnimationBenefitBarge();
            break;
        case RevealStep::LevelUp:
            AnimationLevelUp();
            break;
        case RevealStep::BenefitButtons:
            AnimationBenefitBotton();
            break;
    }
}

void NewResultView::StartAnimationResult() {
    if (panelResult) panelResult->SetActive(true);
}

void NewResultView::ShowStar(int i) {
    if (stars[i]) stars[i]->gameObject()->SetActive(true);
    // The sound is optional and supplied from outside. When a tap skips ahead it is called once
    // for each star still to come, all in the same frame.
    if (soundStar) soundStar();
}

void NewResultView::AnimationStar1() {
    ShowStar(0);
}

void NewResultView::AnimationStar2() {
    ShowStar(1);
}

void NewResultView::AnimationStar3() {
    ShowStar(2);
}

void NewResultView::AnimationResultLeft() {
    if (panelResultLeft) panelResultLeft->SetActive(true);
}

void NewResultView::AnimationResultRight() {
    if (panelResultRight) panelResultRight->SetActive(true);
}

// Turns on one of two button panels. After a win `panelButtons` stays hidden for now, so retry,
// next level and video are reached only by way of the reward panel, whose last step shows them.
void NewResultView::AnimationResultBotton() {
    // A win goes on to its rewards first; a prize race leaves from the same button.
    if (prize || shown.outcome.win) {
        if (panelSuccessButtons) panelSuccessButtons->SetActive(true);
    } else if (panelButtons) {
        panelButtons->SetActive(true);
    }
}

void NewResultView::ShowBenefitRow(int i) {
    if (widgetBenefit[i]) widgetBenefit[i]->SetActive(true);
    // The start is the time the step was due and not the current clock. If a frame ends 0.1
    // seconds late, the slide is already a third of the way through.
    slideStart[i] = revealAt;
}

void NewResultView::AnimationBenefit1() {
    ShowBenefitRow(0);
}

void NewResultView::AnimationBenefit2() {
    ShowBenefitRow(1);
}

void NewResultView::AnimationBenefit3() {
    ShowBenefitRow(2);
}

void NewResultView::AnimationBenefitBarge() {
    if (widgetBarge) widgetBarge->SetActive(true);
}

void NewResultView::AnimationLevelUp() {
    if (labelLevelUp) labelLevelUp->gameObject()->SetActive(true);
}

// The last step of both kinds of reward. The rankings offer is decided here, when the buttons
// first appear after a win.
void NewResultView::AnimationBenefitBotton() {
    if (panelButtons) panelButtons->SetActive(true);
    ShowOnlineButton();
}

// Turns `btnUpload` into the way to the rankings. The suggestion lines are hidden because
// `labelOnline` is drawn between their two positions, and the button row is laid out again since
// it may have gained a button.
void NewResultView::ShowOnlineButton() {
    // Only after a win that set the level's record, and not for a black-listed player.
    if (prize || !isCurrentWin || !shown.newRecord ||
        services::Registered<services::OnlineServices>::Get().IsBlackUser())
        return;
    if (labelLoseTop) labelLoseTop->gameObject()->SetActive(false);
    if (labelLoseBottom) labelLoseBottom->gameObject()->SetActive(false);
    if (labelOnline) {
        labelOnline->text = i18n::GetString(153);
        labelOnline->gameObject()->SetActive(true);
    }
    if (btnUpload) {
        btnUpload->SetActive(true);
        if (auto* b = btnUpload->GetComponent<LabelButtonWidget>()) b->SetLabel(Caption("Rankings", "排行榜"));
    }
    uploadAction = [this] { ShowOnlineView(); };
    LayoutButtons();
}

bool NewResultView::OnlineButtonShown() const {
    // The label is checked as well as the button, because the same button also carries the
    // suggestion after a loss; only ShowOnlineButton turns the label on.
    return labelOnline && labelOnline->gameObject()->activeSelf() && btnUpload && btnUpload->activeSelf();
}

// Sets icon and figure only when showing, so hiding leaves the old ones in place and
// VideoRewardShown still returns the last figure. The other buttons close up or make room either
// way.
void NewResultView::ShowVideoButton(bool show, const std::string& spriteName, const std::string& count) {
    if (!btnVideo) return;
    btnVideo->SetActive(show);
    if (show) {
        if (labelVideoReward) labelVideoReward->text = count;
        if (spriteVideoIcon) spriteVideoIcon->spriteName = spriteName;
    }
    LayoutButtons();
}

std::string NewResultView::VideoRewardShown() const {
    return labelVideoReward ? labelVideoReward->text : std::string();
}

const engine::UISprite* NewResultView::CarClassIcon(int row) const {
    return row >= 0 && row < static_cast<int>(imgCarClass.size()) ? imgCarClass[row] : nullptr;
}

// Gives the slot of a row only once the row has been revealed; before that, for a row not earned,
// or for an index outside 0 to 2, it gives -1.
int NewResultView::RewardSlotShown(int row) const {
    if (row < 0 || row > 2 || !widgetBenefit[row] || !widgetBenefit[row]->activeSelf()) return -1;
    return texts.rewardSlot[row];
}

// Copies the grades, chapters and current skill points into plain data.
GradeData NewResultView::GatherGrades() {
    GradeData g;
    // There is no count to ask for: ids are tried from 0 until one is unknown. They must therefore
    // run without a gap, as anything after a missing id would be left out. The chapters below are
    // read the same way.
    for (int id = 0;; ++id) {
        const ArchiveInfo* a = ArchiveInfoManager::GetArchivementById(id);
        if (!a) break;
        g.grades.push_back(
            {a->ArchiveName(), a->SkillPoint(), a->N2OAddon(), a->Icon(), a->IconLarge(), a->IconForeground()});
    }
    for (int id = 0;; ++id) {
        const ChapterInfo* c = LevelInfoManager::GetChapterInfoById(id);
        if (!c) break;
        g.chapters.push_back({i18n::GetString(c->NameStringId()), c->IsLocked()});
    }
    g.skillPoints = ArchiveInfoManager::SkillPoint();
    return g;
}

// The button is shared with prize races, which have no reward panel, so for them it goes straight
// to Continue.
void NewResultView::ShowPanelBenefit() {
    if (prize) {
        Continue();
        return;
    }
    OpenBenefit(false);
}

void NewResultView::ShowPanelExamBenefit() {
    OpenBenefit(true);
}

void NewResultView::OpenBenefit(bool exam) {
    // A second call would append the reward steps to the list again, so the panel opens once. It
    // also needs a win and a screen that has not been left.
    if (left || benefitOpened || !shown.outcome.win) return;
    benefitOpened = true;
    if (panelResult) panelResult->SetActive(false);
    if (panelSuccessButtons) panelSuccessButtons->SetActive(false);
    // One of the two widgets is always off; they occupy the same panel.
    if (widgetRegularBenefit) widgetRegularBenefit->SetActive(!exam);
    if (widgetExamBenefit) widgetExamBenefit->SetActive(exam);
    if (panelBenefit) panelBenefit->SetActive(true);
    // The grade-up line sits under the badge, or under the exam's grade.
    if (labelLevelUp)
        labelLevelUp->transform().SetLocalPosition(exam ? engine::Vector3{0, -120.f, 0}
                                                        : engine::Vector3{frameWidth / 4.f - 20.f, -70.f, 0});
    // Exams take the short list and career wins the one built from the rows marked in
    // `needShowBenefit`.
    if (exam) {
        Schedule(ExamBenefitSchedule(needShowLevelUp));
    } else {
        StartAnimationBenefit();
    }
}

void NewResultView::StartAnimationBenefit() {
    Schedule(BenefitSchedule(needShowBenefit, needShowLevelUp));
}

// Turns offsets into times on the running clock: opened at 4.2, a step with offset 0.5 is due at
// 4.7. The steps are appended, so `nextReveal` simply goes on into them, and the list stays sorted
// as long as the earlier steps have run.
void NewResultView::Schedule(const std::vector<RevealItem>& steps) {
    // The result's own reveal has run by the time its button is tapped; these follow on the same clock.
    for (const auto& item : steps) schedule.push_back({clock + item.at, item.step});
    Advance(0.f);
}

void NewResultView::LayoutButtons() {
    // This local list hides the member of the same name; within this method `shown` means the
    // active buttons and not the report.
    std::vector<engine::GameObject*> shown;
    for (engine::GameObject* b : {btnRetry, btnUpload, btnVideo, btnNext, btnContinue})
        if (b && b->activeSelf()) shown.push_back(b);
    if (shown.empty()) return;
    // A row wider than the frame (a narrow screen with every button offered) is shrunk to fit.
    constexpr float kStep = 316.f;
    // On a frame 1640 wide, five buttons need 5 * 316 = 1580, just what is available, so the scale
    // is 1. At 1520 the scale is 1460 / 1580, about 0.92, the step becomes 292 and the first
    // button stands at -584. The row is centred on the panel whatever the count.
    const float n = static_cast<float>(shown.size());
    const float scale = std::min(1.f, (frameWidth - 60.f) / (n * kStep));
    const float step = kStep * scale;
    const float x0 = -step * (n - 1.f) / 2.f;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        shown[i]->transform().SetLocalPosition({x0 + step * static_cast<float>(i), 0, 0});
        shown[i]->transform().SetLocalScale({scale, scale, 1.f});
    }
}

// The single gate for leaving the screen. `left` is set before the action runs, so a second tap,
// or a call made from within the action, finds the screen already left and does nothing.
void NewResultView::Leave(std::function<void()> action) {
    if (left) return;
    left = true;
    *alive = false;
    if (action) action();
}

void NewResultView::Continue() {
    // Leaving now would drop the result while it is being sent. The exit button is hidden as well,
    // but this also covers other callers.
    if (uploading) return;
    Leave([this] {
        if (prize) {
            SceneConstant::ShowCommonScene(SceneConstant::Award);
            return;
        }
        // A handler set from outside takes the place of the usual return, except in a prize race,
        // which goes back to its list before this is asked.
        if (onContinue) {
            onContinue(levelId);
            return;
        }
        // Exam levels have ids from `FIRST_EXAM_ID` upwards, so the id alone tells which list to
        // go back to.
        if (levelId >= LevelInfo::FIRST_EXAM_ID)
            SceneConstant::ShowCommonScene(SceneConstant::Exam);
        else
            ReturnToLevel();
    });
}

void NewResultView::ReturnToLevel() {
    SceneConstant::ShowCommonScene(SceneConstant::Level);
}

void NewResultView::BackToCarView() {
    SceneConstant::ShowCommonScene(SceneConstant::Car);
}

// Career and prize races restart at once. An exam first goes through the purchase of a ticket, and
// only the success callback starts the run. A level that cannot be found is treated like a career
// level.
void NewResultView::Retry() {
    if (left) return;
    const LevelInfo* level = LevelInfoManager::GetLevelInfoByLevelId(levelId);
    if (level && level->IsExam() && !prize) {
        // An exam is run again on a new ticket; a short balance shows the buy flow's dialog and nothing more.
        LevelInfo* exam = LevelInfoManager::GetLevelInfoByLevelId(levelId);
        auto info = exam->TicketInfo().BuyInfo();
        // Without purchase details there is nothing to pay with, so the tap has no effect and the
        // screen stays open.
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

// Also reached from the purchase callback, which can arrive after the player has left by another
// button, so `left` is checked again here.
void NewResultView::RetrySuccess() {
    if (left) return;
    const LevelInfo* level = LevelInfoManager::GetLevelInfoByLevelId(levelId);
    if (level && level->IsExam()) LevelInfoManager::BuyExam(levelId);
    // The retry is a fresh start of the same race; the screen goes first so the new run is not covered.
    std::function<void()> retry = onRetry;
    Leave([this] { engine::Destroy(gameObject()); });
    // Called through the local copy and not through the member, because the view's object has
    // already been given up for destruction.
    if (retry) retry();
}

// Follows the same actions as the captions chosen in UpdateResult, and the two switches have to be
// changed together. The default, which there offers nitro, is simply another run.
void NewResultView::Suggestion() {
    if (left) return;
    switch (texts.action) {
        case SuggestionAction::Upgrade:
            BackToCarViewForUpgrade();
            break;
        case SuggestionAction::BetterCar:
            BackToCarViewForBetterCar();
            break;
        default:
            Retry();
            break;
    }
}

void NewResultView::BackToCarViewForUpgrade() {
    // The car screen points at the current car's upgrade button (the front end notes the entry).
    Leave([this] {
        // Noted before the scene change so that it is in place when the car screen opens. -1 means
        // no particular car.
        services::Registered<services::FrontendServices>::Get().SuggestFromResult(-1);
        BackToCarView();
    });
}

void NewResultView::BackToCarViewForBetterCar() {
    // Taken by value, so the action carries the id itself and does not read it from the view.
    const int car = betterCarId;
    Leave([this, car] {
        services::Registered<services::FrontendServices>::Get().SuggestFromResult(car);
        BackToCarView();
    });
}

// Acts on the step chosen in UpdateResult. The button is shown only for a level or the car screen;
// the other kinds are handled for callers that do not go through the button.
void NewResultView::NextLevel() {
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
            // The same rule as in Continue: a prize race is not left while its result is being
            // sent.
            if (uploading) return;
            Leave([] { SceneConstant::ShowCommonScene(SceneConstant::Award); });
            return;
        case Kind::CarScreen: {
            const int id = next.levelId;
            Leave([id] {
                // The level is selected before the car screen is shown, so that the screen opens
                // for the level to be raced next.
                LevelInfoManager::SetSelectedLevelInfo(id);
                SceneConstant::ShowCommonScene(SceneConstant::Car);
            });
            return;
        }
        case Kind::Level:
            break;
    }
    // Started from the restart scene, once this race and its request are gone: the race ending takes its
    // request with it, so a request made from here would be lost. It builds the player's racer with the
    // level's opponents and starts it recorded, as a restart does.
    const int id = next.levelId;
    Leave([id] {
        LevelInfoManager::SetSelectedLevelInfo(id);
        engine::SceneManager::LoadScene(StartGame::SCENE_NAME);
    });
}

// Does not go through Leave, so this screen is not marked as left and its buttons still work
// afterwards.
void NewResultView::ShowOnlineView() {
    if (left) return;
    // The exam tab after an exam, the level tab after a career level, each on the level just raced.
    services::OpenRankingsForLevel(levelId);
}

// Checks again at the tap whether a video is ready, since that may have changed after the button
// was shown. The view passes itself as the receiver of the outcome; the reward is paid in
// OnAdRewarded and not here.
void NewResultView::ShowVideoAds() {
    if (left || rules.VideoPaid() || !PlatformUtil::Nox_HasVideo()) return;
    PlatformUtil::Nox_ShowVideo(this);
}

void NewResultView::OnAdRewarded(const std::string&) {
    // A repeated message or a second video pays nothing more.
    if (!rules.PayVideoReward()) return;
    // The amounts are fixed words, not taken from ResultRules, so a change to the constants there
    // has to be made here too.
    ToastWidget::Toast(parentPan, rules.Last().outcome.win ? "get 200 coins " : "get 3 N2Os ");
    ShowVideoButton(false, "", "");
}

void NewResultView::OnAdClosed(const std::string&) {}

// Opening the store page and paying the reward are separate steps: with no known address the page
// is skipped and the reward is still asked for. The message appears only when PayRateReward
// reports a payment.
void NewResultView::RateGame() {
    if (GameSettings::IsRated() == 1) return;
    // The store page opens only where the platform knows its address.
    if (auto url = Plexa::GetGameUrl(); url && !url->empty()) Plexa::rateUs();
    if (!rules.PayRateReward()) return;
    ToastWidget::Toast(parentPan, "add 10000 coins and 10 nitros");
}

// Takes the way out off the screen while an upload runs and puts it back afterwards. Only the
// buttons' own state changes, so a button hidden before its panel is revealed stays hidden when
// the panel appears.
void NewResultView::ShowLeave(bool on) {
    if (btnContinue) btnContinue->SetActive(on);
    // A prize race leaves by the result's own button ("Back").
    if (btnShowBenefit && prize) btnShowBenefit->SetActive(on);
    LayoutButtons();
}

// Unlike LeaveShown, this also needs the button panel itself to be on, so it is false before the
// last reveal step.
bool NewResultView::WayOutShown() const {
    return panelButtons && panelButtons->activeSelf() && btnContinue && btnContinue->activeSelf();
}

bool NewResultView::LeaveShown() const {
    engine::GameObject* leave = prize ? btnShowBenefit : btnContinue;
    return leave && leave->activeSelf();
}

// First half of the upload: sends the time and the counts, and OnRequestCallback takes the answer.
// If a recording goes with it, DoUploadMatchFile sends that and OnUploadCallback ends it. It is
// also the retry of the error dialog, so it sets up the waiting state anew each time.
void NewResultView::DoUploadMatchRecode() {
    if (left || newRecodeTime <= 0.f) return;
    // Cleared before sending, so a later InputDialogConfirm does not send the same result again.
    needUpload = false;
    uploading = true;
    ShowLeave(false);
    if (panWaiting) panWaiting->SetActive(true);
    if (labelWaiting) labelWaiting->text = i18n::GetString(236);
    auto weak = std::weak_ptr<bool>(alive);
    services::Registered<services::OnlineServices>::Get().UploadMatchRecode(
        n2oCount, crashCount, newRecodeTime, [this, weak](const services::MatchUploadAnswer& answer) {
            if (weak.lock()) OnRequestCallback(answer);
        });
}

// Sorts the answer into four cases: the request failed, the server refused, accepted with nothing
// more to send, or accepted with a recording to follow. While an error dialog is open `uploading`
// stays set, so the player has to answer it before leaving.
void NewResultView::OnRequestCallback(const services::MatchUploadAnswer& answer) {
    auto& online = services::Registered<services::OnlineServices>::Get();
    auto weak = std::weak_ptr<bool>(alive);
    // A failed request may be tried again, so the dialog's first choice repeats the upload and the
    // second gives up.
    if (answer.error != 0) {
        if (panWaiting) panWaiting->SetActive(false);
        online.ShowErrorMessage(
            answer.error, parentPan,
            [this, weak] {
                if (weak.lock()) DoUploadMatchRecode();
            },
            [this, weak] {
                if (weak.lock()) DoCancelMatch();
            });
        return;
    }
    // A missing status counts as -1 and so as a refusal; only an explicit 0 is accepted.
    if (answer.status.value_or(-1) != 0) {
        if (panWaiting) panWaiting->SetActive(false);
        const int status = answer.status.value_or(-1);
        auto cancel = [this, weak] {
            if (weak.lock()) DoCancelMatch();
        };
        // Both choices end the upload, because a refused result is not offered for sending again.
        online.ShowErrorMessage(status, parentPan, cancel, cancel);
        return;
    }
    if (answer.recordPath.empty()) {
        DoCancelMatch();
        return;
    }
    // Kept as a member so that a failed file upload can be repeated without sending the result a
    // second time.
    recordPath = answer.recordPath;
    DoUploadMatchFile();
}

void NewResultView::DoUploadMatchFile() {
    if (left) return;
    uploading = true;
    if (panWaiting) panWaiting->SetActive(true);
    if (labelWaiting) labelWaiting->text = i18n::GetString(236) + "...";
    auto weak = std::weak_ptr<bool>(alive);
    services::Registered<services::OnlineServices>::Get().UploadRecodeFile(recordPath, [this, weak](int error) {
        if (weak.lock()) OnUploadCallback(error);
    });
}

// Ends the upload on success. After an error the first choice repeats only the file, since the
// result itself has already been accepted.
void NewResultView::OnUploadCallback(int error) {
    if (panWaiting) panWaiting->SetActive(false);
    if (error == 0) {
        DoCancelMatch();
        return;
    }
    auto weak = std::weak_ptr<bool>(alive);
    services::Registered<services::OnlineServices>::Get().ShowErrorMessage(
        error, parentPan,
        [this, weak] {
            if (weak.lock()) DoUploadMatchFile();
        },
        [this, weak] {
            if (weak.lock()) DoCancelMatch();
        });
}

void NewResultView::InputDialogConfirm(engine::GameObject*, int type, int confirm) {
    if (type == ComponentConstant::UPDATE_INFO_TYPE_AFTER_GAME && confirm == 1) GameSettings::SetHasPopup(1);
    // The waiting upload goes out whatever the answer was; `confirm` only decides whether the
    // question counts as answered. When UpdateResult calls this itself, a new record's upload
    // follows in its own next step.
    if (needUpload) DoUploadMatchRecode();
}

void NewResultView::DoCancelMatch() {
    // Done, refused or given up: the result is not sent again later.
    uploading = false;
    // The common end of every upload, a successful one included: with `uploading` cleared and the
    // exit button back, the screen can be left again.
    if (panWaiting) panWaiting->SetActive(false);
    ShowLeave(true);
}

}  // namespace ringroad::results
