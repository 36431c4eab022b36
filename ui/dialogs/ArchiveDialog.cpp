/*
 * Fills and drives the skill-rank dialog with its rank panel, and builds the templates for the
 * dialog and for the panel's items. InitDialog has to run once after creation: it binds the
 * buttons, shows the player's own rank and wealth tier in the details and turns the pager to the
 * page holding that rank. From then on the pager buttons move indexArchive and redraw the three
 * badges, while a badge click redraws the details, so the two can show different ranks. The rank
 * panel fills itself on its first activation and is just shown and hidden after that. The
 * controller handles the back key and the hold on the level map.
 */
#include "ui/dialogs/ArchiveDialog.h"

#include <algorithm>

#include "assets/GameAtlas.h"
#include "catalogue/ArchiveInfo.h"
#include "catalogue/ArchiveInfoData.h"
#include "catalogue/ArchiveInfoManager.h"
#include "catalogue/WealthLevel.h"
#include "catalogue/WealthLevelData.h"
#include "catalogue/WealthManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "engine/gui/UITexture.h"
#include "engine/gui/UITweener.h"
#include "profile/Constant.h"
#include "profile/Format.h"
#include "profile/text/i18n.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/dialogs/DialogTemplate.h"
#include "ui/widgets/ImageButtonWidget.h"
#include "ui/widgets/LabelButtonWidget.h"
#include "ui/widgets/SwitchScaleWidget.h"

namespace {

// Highest rank index, with ranks counted from 0. UpdateDisplay uses the same limit for the wealth
// tiers, since a badge click passes one index for both.
constexpr int RANK_LAST = 9;
// Inline colour code for label text; Highlit ends it with [-], which returns to the label's own
// colour.
const char* HIGHLIGHT = "[FFE400]";

// Clamps before the lookup, so -1 gives rank 0 and 12 gives rank 9.
const ArchiveInfo* Rank(int index) {
    return ArchiveInfoData::GetById(std::clamp(index, 0, RANK_LAST));
}

// Clamps to the length of the tier list, so an index past its end gives the last tier. The list
// must hold at least one tier.
const WealthLevel& Tier(int index) {
    const auto tiers = WealthLevelData::datas();
    return tiers[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(tiers.size()) - 1))];
}

// Text that is not current comes back without codes, so a redraw also clears the colour from a
// label that showed the current rank on the page before.
std::string Highlit(const std::string& text, bool current) {
    return current ? HIGHLIGHT + text + "[-]" : text;
}

void Set(const engine::Ref<engine::UILabel>& label, const std::string& text) {
    if (auto* l = label.Get()) l->text = text;
}

// A badge is two stacked sprites, and either may be none. Only the sprite names change here; size,
// place and atlas stay as Medal set them in the template.
void ShowBadge(engine::UISprite* background, engine::UISprite* foreground, const ArchiveInfo& rank) {
    if (background) background->spriteName = rank.IconLarge();
    if (foreground) foreground->spriteName = rank.IconForeground();
}

}  // namespace

// The close button and the dim run the opener's callback itself, and nothing here removes the
// dialog afterwards, so that callback has to do the closing. The back key takes another path,
// through the controller, and does not run it.
void ArchiveDialogView::InitDialog(ClickDelegate delClose) {
    if (auto* b = btnCloseArchivement.Get()) b->SetDelegate(delClose);
    if (auto* m = mask.Get()) engine::UIEventListener::Get(m->gameObject())->onClick = delClose;
    // Must come before GetCurrentWealth and the wealth lines below, which read what it refreshes.
    WealthManager::UpdateWealth();
    const int current = ArchiveInfoManager::GetCurrentArchivement().Id();
    UpdateDisplay(current, WealthManager::GetCurrentWealth().id);
    if (auto* b = btnIconLeft.Get()) b->SetDelegate(ui::Weak(this, &ArchiveDialogView::ClickArchiveLeft));
    if (auto* b = btnIconMiddle.Get()) b->SetDelegate(ui::Weak(this, &ArchiveDialogView::ClickArchiveMiddle));
    if (auto* b = btnIconRight.Get()) b->SetDelegate(ui::Weak(this, &ArchiveDialogView::ClickArchiveRight));
    if (auto* b = btnNext.Get()) b->SetDelegate(ui::Weak(this, &ArchiveDialogView::NextArchive));
    if (auto* b = btnPrevious.Get()) b->SetDelegate(ui::Weak(this, &ArchiveDialogView::PreviousArchive));
    if (auto* b = btnArchivement.Get()) b->SetDelegate(ui::Weak(this, &ArchiveDialogView::ShowArchivement));
    // The rank panel is still inactive here, but its close button belongs to this view's flow, so
    // it is bound now along with the others.
    if (auto* c = containerArchivement.Get())
        if (auto* panel = c->GetComponent<ArchivementView>())
            if (auto* b = panel->btnCloseArchivement.Get())
                b->SetDelegate(ui::Weak(this, &ArchiveDialogView::HideArchivement));
    // Rounds the current rank down to the first of its page of three: rank 5 gives 5 / 3 * 3 = 3,
    // a page of 3, 4 and 5. Rank 9 would start a page at 9 with two empty places after it, so it
    // starts at 7 and shows 7, 8 and 9.
    indexArchive = current / 3 == 3 ? 7 : current / 3 * 3;
    UpdateArchiveDisplay();
}

// Shows rank a and wealth tier w in the details. The points and the wealth stay the player's own
// whichever rank is shown; only the names, the thresholds and the bonus lines follow the indexes.
void ArchiveDialogView::UpdateDisplay(int a, int w) {
    const ArchiveInfo* rank = Rank(a);
    if (rank == nullptr) return;
    ShowBadge(imgBarge.Get(), imgBargeForeground.Get(), *rank);
    const int points = ArchiveInfoManager::SkillPoint();
    Set(labelArchivement, Format(i18n::GetString(275), rank->ArchiveName()));
    Set(labelScoreHint, i18n::GetString(276));
    // The goal is the threshold of the rank after the one shown: with a = 4 the line pairs the
    // player's points with rank 5's SkillPoint.
    if (a < RANK_LAST) {
        Set(labelScore, Format(i18n::GetString(283), points, Rank(a + 1)->SkillPoint()));
    } else if (ArchiveInfoManager::GetCurrentArchivement().Id() == RANK_LAST) {
        // The player holds the last rank, so there is no further goal and the points stand alone.
        Set(labelScore, Format(i18n::GetString(277), points));
    } else {
        // The last rank is shown to a player who has not reached it: no rank follows it, so dashes
        // fill the place of the goal.
        Set(labelScore, Format(i18n::GetString(283), points, "----------"));
    }
    Set(labelArchivementHint, Format(i18n::GetString(168), rank->N2OAddon()));
    Set(labelHint, i18n::GetString(279));

    const WealthLevel& tier = Tier(w);
    const int wealth = WealthManager::Wealth();
    Set(labelWealth, Format(i18n::GetString(280), tier.GetWealthName()));
    Set(labelWealthScore, i18n::GetString(281));
    // The same three cases as for the rank, with the next tier's wealthBegin as the goal. The last
    // case again means a tier viewed but not yet held.
    if (w < RANK_LAST) {
        Set(labelWealthScoreValue, Format(i18n::GetString(283), wealth, Tier(w + 1).wealthBegin));
    } else if (WealthManager::GetWealthLevel() == RANK_LAST) {
        Set(labelWealthScoreValue, Format(i18n::GetString(277), wealth));
    } else {
        Set(labelWealthScoreValue, Format(i18n::GetString(283), wealth, "------------"));
    }
    Set(labelWealthHint, Format(i18n::GetString(282), tier.multiples));
}

// Redraws the three badges from indexArchive. The page start never exceeds 7, so the third badge
// is at most rank 9 and Rank does not have to clamp; a start of 8 would show rank 9 twice.
void ArchiveDialogView::UpdateArchiveDisplay() {
    const int current = ArchiveInfoManager::GetCurrentArchivement().Id();
    for (int i = 0; i < 3; ++i) {
        const int r = indexArchive + i;
        const ArchiveInfo* rank = Rank(r);
        if (rank == nullptr) continue;
        const auto k = static_cast<std::size_t>(i);
        ShowBadge(imgLargeBargeBackground[k].Get(), imgLargeBargeForeground[k].Get(), *rank);
        Set(labelArchiveName[k], Highlit(rank->ArchiveName(), r == current));
        Set(labelSkillPoint[k], Highlit(std::to_string(rank->SkillPoint()), r == current));
    }
}

// From the first page the starts run 0, 3, 6, then 7, because 9 is cut to 7. A further click
// leaves the page as it is.
void ArchiveDialogView::NextArchive(engine::GameObject*) {
    indexArchive = std::min(indexArchive + 3, 7);
    UpdateArchiveDisplay();
}

// Steps back from wherever the page starts, not to a multiple of three: from 7 the starts run 4,
// 1, then 0.
void ArchiveDialogView::PreviousArchive(engine::GameObject*) {
    indexArchive = std::max(indexArchive - 3, 0);
    UpdateArchiveDisplay();
}

void ArchiveDialogView::MoveOut() {
    if (auto* p = panMain.Get())
        if (auto* pop = p->GetComponent<SwitchScaleWidget>()) pop->Out();
    auto* fade = engine::TweenAlpha::Begin(gameObject(), 0.2f, 0.f);
    // Sets the start of the fade to full opacity instead of the alpha the object has at this
    // moment.
    fade->from = 1.f;
    fade->method = engine::UITweener::Method::EaseOut;
}

void ArchiveDialogView::ShowArchivement(engine::GameObject*) {
    if (auto* c = containerArchivement.Get()) c->SetActive(true);
}

void ArchiveDialogView::HideArchivement(engine::GameObject*) {
    if (auto* c = containerArchivement.Get()) c->SetActive(false);
}

// The view sits on the same object, put there by BuildTemplate. Until this has run View() returns
// none, and CreateArchiveDialog uses it right after placing the dialog.
void ArchiveDialogController::Awake() {
    dialogView = GetComponent<ArchiveDialogView>();
    HoldLevelView();
}

// BeginClosing lets the first back key through; a repeated one returns before a second Remove.
void ArchiveDialogController::Back(engine::GameObject*) {
    if (!BeginClosing()) return;
    Remove();
}

namespace {

using namespace ui::style;

// "medal_01" is only the starting picture; ShowBadge or ArchivementView::Start puts the real name
// in later. Those names are looked up in the shared game atlas, so the atlas has to be set here.
engine::UISprite* Medal(engine::GameObject* parent, const std::string& name, engine::Vector2 size, engine::Vector3 at,
                        int depth) {
    auto* s = ui::build::Sprite(parent, name, "medal_01", size, at, depth);
    s->atlas = assets::SharedGameAtlas();
    return s;
}

// The pivot is the middle of the left edge, so the given position is where the text begins and
// longer texts grow to the right. The text stays empty until a view fills it.
engine::UILabel* Line(engine::GameObject* parent, const std::string& name, engine::Vector3 at, int size = FONT_SMALL) {
    auto* l = ui::build::Label(parent, name, "", size, at, 4);
    l->pivot = {0.f, 0.5f};
    return l;
}

// The rank panel, over the dialog's details (its own panel, so it draws over them and takes their touches).
engine::GameObject* BuildRankPanel(engine::GameObject* parent) {
    auto* o = ui::build::PanelChild(parent, "ContainerArchivement", DEPTH_DIALOG + 2, {0, -40, 0});
    // Opaque, so the details under it do not show through; it takes their touches too.
    auto* back = ui::build::Sprite(o, "Back", SPRITE_WHITE, {1236, 636}, {}, 0, 0.f, Rgb(22, 29, 43));
    // The collider is what makes the backing take touches; the sprite alone would only cover the
    // details visually.
    back->gameObject()->AddComponent<engine::UICollider>();
    ui::build::Frame(o, "Frame", {1240, 640}, 0);
    auto* v = o->AddComponent<ArchivementView>();
    ui::build::Sprite(o, "BadgeBack", SPRITE_RANK_FRAME, {150, 150}, {-420, 200, 0}, 1);
    v->imgArchivementInPanel = Medal(o, "ImgArchivementInPanel", {88, 110}, {-420, 200, 0}, 2);
    v->labelArchivementScoreInPanel = Line(o, "LabelArchivementScoreInPanel", {-310, 228, 0}, FONT_BODY);
    v->labelArchivementHintInPanel = Line(o, "LabelArchivementHintInPanel", {-310, 172, 0});
    v->labelArchivementHintInPanel->color = TEXT_SECONDARY;
    auto* bar = ui::build::Sprite(o, "ProgressBackground", SPRITE_PROGRESS_BG, {560, 30}, {-20, 228, 0}, 2, BORDER_BAR);
    // With the pivot on the left edge, both bar sprites start at x = -20, and narrowing the
    // foreground shortens it from the right.
    bar->pivot = {0.f, 0.5f};
    auto* fore =
        ui::build::Sprite(o, "ProgressForeground", SPRITE_PROGRESS_FG, {560, 30}, {-20, 228, 0}, 3, BORDER_BAR);
    fore->pivot = {0.f, 0.5f};
    v->progressForeground = fore;
    // The items' places are fixed (280 apart, the lower row of five the widest): the row is scaled to the panel.
    auto* items = ui::build::Child(o, "Items", {-15, -125, 0});
    // The outermost items of the lower row stand at -560 and 560, which this scale brings to about
    // -493 and 493, inside the 1236-wide backing.
    items->transform().SetLocalScale({0.88f, 0.88f, 1.f});
    v->containerArchivement = items;
    v->btnCloseArchivement =
        ui::dialog::IconButton(o, "BtnCloseArchivement", SPRITE_BUTTON_BACK, {-560, 265, 0}, {64, 64});
    // Left inactive so that ArchivementView::Start waits for the first ShowArchivement; the rank
    // and points are read then, not when the dialog is created.
    o->SetActive(false);
    return o;
}

}  // namespace

// Builds the details, the pager and the hidden rank panel on one root. The tag given to the frame
// is the one ComponentConstant::RemoveDialogArchive searches for, so the two must stay the same.
void ArchiveDialogController::BuildTemplate(engine::GameObject& root) {
    const ui::dialog::Frame f =
        ui::dialog::Build(root, Constant::TAG_DIALOG_ARCHIVE, DEPTH_DIALOG, {1280, 800}, "", true);
    auto* v = root.AddComponent<ArchiveDialogView>();
    v->mask = f.mask;
    v->panMain = f.panMain;
    v->btnCloseArchivement = f.close;
    f.title->text = i18n::CurrentLanguage() == 0 ? "段位与财富" : "Skill and Wealth";
    ui::build::Sprite(f.panMain, "BadgeBack", SPRITE_RANK_FRAME, {300, 300}, {-400, 110, 0}, 2);
    v->imgBarge = Medal(f.panMain, "ImgBarge", {192, 240}, {-400, 110, 0}, 3);
    v->imgBargeForeground = Medal(f.panMain, "ImgBargeForeground", {192, 240}, {-400, 110, 0}, 4);
    const float x = -200;
    v->labelArchivement = Line(f.panMain, "LabelArchivement", {x, 250, 0}, FONT_BODY);
    v->labelScoreHint = Line(f.panMain, "LabelScoreHint", {x, 200, 0});
    v->labelScore = Line(f.panMain, "LabelScore", {x + 110, 200, 0});
    v->labelArchivementHint = Line(f.panMain, "LabelArchivementHint", {x, 155, 0});
    v->labelHint = Line(f.panMain, "LabelHint", {x, 110, 0});
    v->labelWealth = Line(f.panMain, "LabelWealth", {x, 50, 0}, FONT_BODY);
    v->labelWealthScore = Line(f.panMain, "LabelWealthScore", {x, 0, 0});
    v->labelWealthScoreValue = Line(f.panMain, "LabelWealthScoreValue", {x + 110, 0, 0});
    v->labelWealthHint = Line(f.panMain, "LabelWealthHint", {x, -45, 0});
    ui::build::Sprite(f.panMain, "PagerBack", SPRITE_PANEL_INNER, {1160, 250}, {0, -235, 0}, 2, 12);
    // Pointers to the view's three button fields, so the loop can fill left, middle and right by
    // index, at x = -280, 0 and 280.
    engine::Ref<ImageButtonWidget>* slots[] = {&v->btnIconLeft, &v->btnIconMiddle, &v->btnIconRight};
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const float bx = static_cast<float>(i - 1) * 280.f;
        auto* badge =
            ui::dialog::IconButton(f.panMain, "BtnIcon" + std::to_string(i), SPRITE_WHITE, {bx, -200, 0}, {110, 130});
        // Alpha 0 hides the button's white background, leaving the two medals as its picture on a
        // slightly larger button.
        badge->imgBG->color = engine::Color(1, 1, 1, 0);
        *slots[i] = badge;
        v->imgLargeBargeBackground[k] = Medal(badge->gameObject(), "Back", {96, 120}, {}, 7);
        v->imgLargeBargeForeground[k] = Medal(badge->gameObject(), "Front", {96, 120}, {}, 8);
        v->labelArchiveName[k] =
            ui::build::Label(f.panMain, "Name" + std::to_string(i), "", FONT_CAPTION, {bx, -295, 0}, 4);
        v->labelSkillPoint[k] = ui::build::Label(f.panMain, "Points" + std::to_string(i), "", FONT_CAPTION,
                                                 {bx, -328, 0}, 4, TEXT_SECONDARY);
    }
    v->btnPrevious = ui::dialog::IconButton(f.panMain, "BtnPrevious", SPRITE_BUTTON_BACK, {-500, -235, 0}, {80, 80});
    v->btnNext = ui::dialog::IconButton(f.panMain, "BtnNext", SPRITE_BUTTON_BACK, {500, -235, 0}, {80, 80});
    // The next button reuses the back arrow, turned half round to point the other way.
    v->btnNext->transform().SetLocalEulerAngles({0, 0, 180});
    auto* ranks = ui::dialog::Button(f.panMain, "BtnArchivement", SPRITE_BUTTON_SECONDARY,
                                     i18n::CurrentLanguage() == 0 ? "段位表" : "Ranks", {-400, -78, 0}, {240, 60});
    ranks->label->fontSize = FONT_SMALL;
    v->btnArchivement = ranks;
    v->containerArchivement = BuildRankPanel(f.panMain);
    root.AddComponent<ArchiveDialogController>();
}

// ---- the rank panel ------------------------------------------------------------------------------------------

ItemArchivementWidget* ItemArchivementWidget::Create(engine::GameObject* parent, int index) {
    const engine::Template* t = engine::Resources::Load(RES_ITEM_ARCHIVEMENT);
    if (t == nullptr || parent == nullptr) return nullptr;
    engine::GameObject* o = engine::Instantiate(t);
    o->transform().SetParent(&parent->transform(), false);
    // Centres both rows on 0 with a step of 280. Items 0 to 3 stand at -420, -140, 140 and 420;
    // items 4 to 8 at -560, -280, 0, 280 and 560, since 4 * 280 - 1680 = -560.
    const float x = index < 4 ? static_cast<float>(index) * 280.f - 420.f : static_cast<float>(index) * 280.f - 1680.f;
    o->transform().SetLocalPosition({x, index < 4 ? 65.f : -65.f, 0});
    o->transform().SetLocalScale(engine::Vector3::one());
    o->transform().SetLocalRotation(parent->transform().localRotation());
    auto* item = o->GetComponent<ItemArchivementWidget>();
    if (item) item->Init(index);
    return item;
}

// The list leaves out rank 0: item 0 is rank 1 and item 8 is rank 9. A player still at rank 0
// therefore sees no highlighted item.
void ItemArchivementWidget::Init(int index) {
    const ArchiveInfo* rank = Rank(index + 1);
    if (rank == nullptr) return;
    const bool current = ArchiveInfoManager::GetCurrentArchivement().Id() == index + 1;
    Set(labelTitle, Highlit(rank->ArchiveName(), current));
    Set(labelSkillPoint, Highlit(std::to_string(rank->SkillPoint()), current));
    ShowBadge(iconAchive.Get(), iconAchiveForeground.Get(), *rank);
}

void ItemArchivementWidget::BuildTemplate(engine::GameObject& root) {
    auto* item = root.AddComponent<ItemArchivementWidget>();
    // Start runs AdaptView after Create has placed the item; with this on, the fixed positions of
    // the rows would be multiplied by the screen ratios.
    item->needAdapt = false;
    item->iconAchive = Medal(&root, "Icon", {64, 80}, {-70, 0, 0}, 3);
    item->iconAchiveForeground = Medal(&root, "IconForeground", {64, 80}, {-70, 0, 0}, 4);
    item->labelTitle = Line(&root, "LabelTitle", {-25, 16, 0}, FONT_CAPTION);
    item->labelSkillPoint = Line(&root, "LabelSkillPoint", {-25, -16, 0}, FONT_CAPTION);
}

// Works once per panel: it scales the bar from its present width and adds nine items, so a second
// run would shorten the bar again and double the list.
void ArchivementView::Start() {
    const ArchiveInfo& current = ArchiveInfoManager::GetCurrentArchivement();
    const int points = ArchiveInfoManager::SkillPoint();
    if (auto* s = imgArchivementInPanel.Get()) s->spriteName = current.Icon();
    // No next rank exists, so the hint is hidden and the bar keeps the full width of the template.
    if (current.Id() == RANK_LAST) {
        Set(labelArchivementScoreInPanel, std::to_string(points));
        if (auto* l = labelArchivementHintInPanel.Get()) l->gameObject()->SetActive(false);
    } else {
        const ArchiveInfo* next = Rank(current.Id() + 1);
        const int threshold = next->SkillPoint();
        Set(labelArchivementScoreInPanel, std::to_string(points) + " / " + std::to_string(threshold));
        // The width in the template, 560, stands for the whole threshold: 150 points of 600 give
        // 560 * 150 / 600 = 140. The result is cut to a whole number, and a threshold of 0 counts
        // as 1 to avoid dividing by zero.
        if (auto* fg = progressForeground.Get())
            fg->width = static_cast<float>(
                static_cast<int>(fg->width * static_cast<float>(points) / static_cast<float>(std::max(threshold, 1))));
        Set(labelArchivementHintInPanel, next->ArchiveName());
    }
    if (auto* c = containerArchivement.Get())
        for (int i = 0; i < 9; ++i) ItemArchivementWidget::Create(c, i);
    if (auto* fg = progressForeground.Get()) fg->gameObject()->SetActive(points != 0);
}
