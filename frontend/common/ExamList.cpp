/*
 * Shows the exams as pages on a sliding strip, sells the ticket for one and goes on to the car
 * screen. The controller's Create reuses the live list or instantiates the template; Awake puts
 * the controller's callbacks into the view, whose Start builds the pages. The page index kept in
 * GameSettings decides where the strip stands: arrows and swipes change it first, then the view
 * moves to it. A tap on the exam button runs from the page through the purchase to ShowDetail,
 * which marks the ticket, selects the level and calls back to the controller to replace the scene.
 * Two controller flags guard this path: busy while a purchase is open, leaving once a scene change
 * has begun.
 */
#include "frontend/common/ExamList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "assets/GameAtlas.h"
#include "catalogue/ArchiveInfo.h"
#include "catalogue/ArchiveInfoData.h"
#include "catalogue/ArchiveInfoManager.h"
#include "catalogue/BuyInfoModel.h"
#include "catalogue/ChapterInfo.h"
#include "catalogue/ChapterInfoData.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/ShopInfo.h"
#include "catalogue/TrackInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UIScrollView.h"
#include "engine/gui/UISprite.h"
#include "engine/gui/UITweener.h"
#include "frontend/common/CarScreen.h"
#include "frontend/common/CommonScene.h"
#include "frontend/common/CommonSceneAdsHandler.h"
#include "frontend/common/PageStrip.h"
#include "frontend/common/TrackPicture.h"
#include "platform/UMengConstant.h"
#include "profile/AudioUtil.h"
#include "profile/Constant.h"
#include "profile/Format.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "profile/text/i18n.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/widgets/DrawerAnimationWidget.h"
#include "ui/widgets/ImageButtonWidget.h"
#include "ui/widgets/ItemIndexWidget.h"
#include "ui/widgets/LabelButtonWidget.h"
#include "ui/widgets/NewTitleBarInfoWidget.h"
#include "ui/widgets/SwitchWidget.h"

using namespace ui::style;

namespace frontend {

namespace {

// The sprite name is only a starting value: ShowInfo puts the rank's own icon names on the sprites
// made here. They come from the game atlas, so the atlas has to be set along with the name.
engine::UISprite* Medal(engine::GameObject* parent, const std::string& name, engine::Vector2 size, engine::Vector3 at,
                        int depth) {
    auto* s = ui::build::Sprite(parent, name, "medal_01", size, at, depth);
    s->atlas = assets::SharedGameAtlas();
    return s;
}

// The pivot at the left middle makes the given position the start of the text, so lines of
// different length stay aligned on the left.
engine::UILabel* LeftLabel(engine::GameObject* parent, const std::string& name, engine::Vector3 at, int size,
                           engine::Color color = TEXT, float wrap = 0.f) {
    auto* l = ui::build::Label(parent, name, "", size, at, 4, color, wrap);
    l->pivot = {0.f, 0.5f};
    return l;
}

// The page's content, laid out for 16:9.
void BuildContent(ItemExamWidget& p) {
    engine::GameObject* page = p.gameObject();
    // The empty part of the page takes drags too.
    auto* area = ui::build::Sprite(page, "DragArea", SPRITE_WHITE, {1660, 700}, {0, 10, 0}, 0, 0.f,
                                   engine::Color(1.f, 1.f, 1.f, 0.f));
    area->gameObject()->AddComponent<engine::UICollider>();
    area->gameObject()->AddComponent<engine::UIDragScrollView>();
    // Left card: the rank the exam grants and what it brings.
    engine::GameObject* rank = ui::build::Child(page, "PanRank", {-400, 10, 0});
    ui::build::Frame(rank, "Frame", {860, 640}, 1);
    ui::build::Sprite(rank, "Header", SPRITE_PANEL_HEADER, {844, 96}, {0, 262, 0}, 2, 14);
    p.imgArchive = Medal(rank, "ImgArchive", {48, 60}, {-370, 262, 0}, 4);
    p.labelTitle = ui::build::Label(rank, "LabelTitle", "", FONT_TITLE, {20, 262, 0}, 4);
    p.imgBargeBackground = Medal(rank, "ImgBargeBackground", {150, 188}, {-290, 70, 0}, 3);
    // Same size and place as the background, one depth higher, so the two sprites read as one
    // badge.
    p.imgBargeForeground = Medal(rank, "ImgBargeForeground", {150, 188}, {-290, 70, 0}, 4);
    p.labelHintTitle = LeftLabel(rank, "LabelHintTitle", {-190, 150, 0}, FONT_BODY);
    p.labelHint1 = LeftLabel(rank, "LabelHint1", {-190, 70, 0}, FONT_SMALL, TEXT, 600);
    p.labelHint2 = LeftLabel(rank, "LabelHint2", {-190, 0, 0}, FONT_SMALL, TEXT, 600);
    p.labelHint3 = LeftLabel(rank, "LabelHint3", {-190, -70, 0}, FONT_SMALL, TEXT, 600);
    // The stamp is art of the game atlas: "PASS", or the sprite text 636 names.
    p.imgPass = ui::build::Sprite(rank, "ImgPass", "PASS", {225, 90}, {250, -200, 0}, 5);
    p.imgPass->atlas = assets::SharedGameAtlas();
    // Icon and text hang under one object, so ShowInfo shows or hides the pair with a single
    // SetActive.
    engine::GameObject* obtained = ui::build::Child(rank, "PanelObtained", {-120, -200, 0});
    p.panelObtained = obtained;
    p.imgObtainedBarge = Medal(obtained, "ImgObtainedBarge", {48, 60}, {-200, 0, 0}, 4);
    p.labelObtained = LeftLabel(obtained, "LabelObtained", {-160, 0, 0}, FONT_SMALL, TEXT_SECONDARY);

    // Right card: the exam's track, the ticket and the button.
    engine::GameObject* race = ui::build::Child(page, "PanRace", {460, 10, 0});
    ui::build::Frame(race, "Frame", {600, 640}, 1);
    ui::build::Sprite(race, "Header", SPRITE_PANEL_HEADER, {584, 96}, {0, 262, 0}, 2, 14);
    p.labelLevelTitle = ui::build::Label(race, "LabelLevelTitle", "", FONT_HEADLINE, {0, 262, 0}, 4);
    ui::build::Sprite(race, "ImgLevelFrame", SPRITE_PANEL_INNER, {362, 208}, {0, 100, 0}, 2, 8);
    // Starts without a picture; ShowInfo supplies the track's. At 352 x 198 inside the 362 x 208
    // frame it leaves a border of 5 units on each side.
    p.imgLevel = ui::build::Sprite(race, "ImgLevel", "", {352, 198}, {0, 100, 0}, 3);
    p.labelLevelLapHint = ui::build::Label(race, "LabelLevelLapHint", "", FONT_BODY, {0, -35, 0}, 4, TEXT, 520);
    p.labelLevelTicketCurrency = ui::build::Label(race, "LabelTicket", "", FONT_BODY, {0, -110, 0}, 4, GOLD, 560);
    engine::GameObject* button = ui::build::Button(race, "BtnExam", SPRITE_BUTTON_PRIMARY, "Take the Exam",
                                                   {0, -225, 0}, 4, {460, BUTTON_HEIGHT});
    auto* b = button->AddComponent<LabelButtonWidget>();
    if (auto* l = button->transform().Find("Label")) b->label = l->gameObject()->GetComponent<engine::UILabel>();
    // The button has its own collider above the drag area, so it needs its own drag component for
    // a drag that starts on it to move the strip.
    button->AddComponent<engine::UIDragScrollView>();
    p.btnExam = b;
}

// %g keeps six significant digits and drops trailing zeros: 120.5 gives "120.5" and 120 gives
// "120", where std::to_string would give "120.500000". The longest result fits well within the 32
// characters.
std::string Decimal(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

}  // namespace

// ---- exam page ----------------------------------------------------------------------------------------------------

ItemExamWidget* ItemExamWidget::Create(ExamView* view, engine::GameObject* parent, int index,
                                       ExamController* controller, CommonController* root,
                                       ClickDelegate delShowCarSelect, ClickDelegate delRefresh) {
    engine::GameObject* page = ui::build::Child(parent, "ItemExam" + std::to_string(index),
                                                {static_cast<float>(index) * PageStrip::PageStep(), -20, 0});
    FitToScreenWidth(page);
    auto* w = page->AddComponent<ItemExamWidget>();
    w->needAdapt = false;
    // The content must exist before Init, which ends in ShowInfo: that fills only the labels and
    // sprites already stored in the widget and silently skips null ones, so the other order would
    // leave a blank page.
    BuildContent(*w);
    // The parent passed in is the grid, so its own parent is the scroll object. Without one the
    // page is still built, but Update returns at once.
    engine::Transform* scroll = parent->transform().parent();
    w->Init(scroll ? scroll->gameObject() : nullptr, view, index, controller, root, std::move(delShowCarSelect),
            std::move(delRefresh));
    return w;
}

// Ties the page to its data for good: page 0 takes the first exam of the exam chapter and rank id
// 1, page 8 the ninth exam and rank id 9. The two callbacks are moved in, and ShowInfo comes last
// because it reads the fields set before it.
void ItemExamWidget::Init(engine::GameObject* scroll, ExamView* owner, int page, ExamController* c,
                          CommonController* root, ClickDelegate onShowCarSelect, ClickDelegate onRefresh) {
    viewScroll = scroll;
    view = owner;
    index = page;
    controller = c;
    commonController = root;
    delShowCarSelect = std::move(onShowCarSelect);
    delRefresh = std::move(onRefresh);
    levelInfo = LevelInfoManager::GetLevelInfoByLevelId(ExamView::ExamLevelId(page));
    archiveInfo = ArchiveInfoData::GetById(page + 1);
    ShowInfo();
}

// Rewrites the whole page from the current rank and ticket state and keeps nothing between calls,
// so it can be run again whenever either may have changed, as Resume does. Without a level or a
// rank the page keeps its last content.
void ItemExamWidget::ShowInfo() {
    const int k = index;
    LevelInfo* level = levelInfo;
    ArchiveInfo* rank = archiveInfo;
    if (!level || !rank) return;
    if (auto* l = labelHintTitle.Get()) l->text = i18n::GetString(171);
    if (auto* l = labelTitle.Get()) l->text = Format(i18n::GetString(170), rank->ArchiveName());
    if (auto* s = imgBargeBackground.Get()) s->spriteName = rank->IconLarge();
    if (auto* s = imgBargeForeground.Get()) s->spriteName = rank->IconForeground();
    if (auto* s = imgArchive.Get()) s->spriteName = rank->Icon();
    const int current = ArchiveInfoManager::GetCurrentArchivement().Id();
    // Ranks count from 1 and pages from 0: with current rank 3 the pages 0, 1 and 2 are stamped
    // and page 3 is not.
    const bool held = current >= k + 1;
    if (auto* s = imgPass.Get()) {
        s->gameObject()->SetActive(held);
        // A rank won by its exam is stamped "PASS"; one reached by skill points alone with the sprite of text 636.
        const bool byExam = rank->IsObtainedByExam();
        s->spriteName = byExam ? "PASS" : i18n::GetString(636);
        s->width = byExam ? 225.f : 285.f;
    }
    if (auto* l = labelHint1.Get()) l->text = Format(i18n::GetString(172), rank->ArchiveName(), rank->SkillPoint());
    // The chapter named has the id of the rank: page 0 names chapter 1. The last page (8 + 1 >=
    // 9), or one whose chapter is not found, takes text 373 instead.
    if (auto* l = labelHint2.Get()) {
        const ChapterInfo* chapter = ChapterInfoData::GetById(k + 1);
        l->text = Format(i18n::GetString(173),
                         k + 1 >= ExamView::PAGE_COUNT || !chapter ? i18n::GetString(373) : chapter->NameString());
    }
    if (auto* l = labelHint3.Get()) l->text = Format(i18n::GetString(174), rank->N2OAddon());
    if (auto* l = labelLevelTitle.Get()) l->text = "L-" + std::to_string(k + 1) + " " + i18n::GetString(383);
    ShowTrackPicture(imgLevel.Get(), level->TrackInfo().TrackPic());
    if (auto* l = labelLevelLapHint.Get())
        l->text = Format(i18n::GetString(81), level->TrackInfo().TrackName(), level->RoundAmount());
    // The same line shows the ticket's price, or text 184 in its place while a ticket is held.
    if (auto* l = labelLevelTicketCurrency.Get())
        l->text = i18n::GetString(177) + (LevelInfoManager::IsExamBuyed(level->Id())
                                              ? i18n::GetString(184)
                                              : std::to_string(level->TicketInfo().PharseCurrency()));
    if (auto* b = btnExam.Get()) {
        b->SetLabel(176);
        b->SetDelegate(ui::Weak(this, &ItemExamWidget::BuyTicket));
    }
    if (auto* o = panelObtained.Get()) o->SetActive(current >= rank->Id());
    if (auto* s = imgObtainedBarge.Get()) s->spriteName = rank->Icon();
    if (auto* l = labelObtained.Get()) l->text = i18n::GetString(185);
}

// A held ticket skips the purchase and goes straight to ShowDetail. Otherwise the purchase opens,
// and only its success callback leads on. A tap while another purchase is open, or after the
// controller has gone, does nothing.
void ItemExamWidget::BuyTicket(engine::GameObject*) {
    ExamController* c = controller.Get();
    if (!levelInfo || !ui::IsAlive(c) || c->busy) return;
    if (LevelInfoManager::IsExamBuyed(levelInfo->Id())) {
        ShowDetail();
        return;
    }
    // Set before Buy, so that a callback run inside the call still clears it afterwards; set after
    // the call, it could stay on and block every later purchase. The flag sits on the controller,
    // so it holds for all pages at once.
    c->busy = true;
    // The callbacks may run after the page is destroyed. They hold a Ref they can test and a copy
    // of the level id, so the ticket can be recorded without touching the page.
    engine::Ref<ItemExamWidget> self(this);
    const int id = levelInfo->Id();
    BuyInfoModel::Buy(
        levelInfo->TicketInfo().BuyInfo(), c,
        [self, id](const std::optional<std::string>& msg) {
            if (auto* p = self.Get(); p && ui::IsAlive(p->controller.Get())) {
                p->controller.Get()->busy = false;
                NewTitleBarInfoWidget::UpdateDataAfterGetReward();
                p->ShowDetail(msg.value_or(""));
            } else {
                // The coins are gone even when the list went meanwhile: the ticket is kept for the next visit.
                LevelInfoManager::BuyExam(id);
            }
        },
        [self](engine::GameObject*) {
            // The other outcome only frees the button again: no ticket is marked and the list
            // stays where it is.
            if (auto* p = self.Get(); p && ui::IsAlive(p->controller.Get())) p->controller.Get()->busy = false;
        },
        false);
}

// Reached both right after a purchase and with a ticket already held, so BuyExam may mark a ticket
// that is marked already. The level is selected before the callback, because the callback starts
// the change to the car screen, which needs the choice in place.
void ItemExamWidget::ShowDetail(const std::string&) {
    if (!levelInfo) return;
    LevelInfoManager::BuyExam(levelInfo->Id());
    LevelInfoManager::SetSelectedLevelInfo(levelInfo->Id());
    if (delShowCarSelect) delShowCarSelect(gameObject());
}

void ItemExamWidget::Show() {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

void ItemExamWidget::Update() {
    auto* scroll = viewScroll.Get();
    if (!scroll) return;
    // Both values are places along the strip: a is where this page stands, b the point now in the
    // middle of the screen. The strip moves left to show later pages, hence the minus: a scroll x
    // of -3840 gives b = 3840, which is page 2 at a page width of 1920.
    const float a = transform().localPosition().x;
    const float b = -scroll->transform().localPosition().x;
    PageStrip::RefreshNearCentre(*this, a, b);
}

void ItemExamWidget::UpdatePageInfo() {
    if (auto* v = view.Get()) v->UpdateIndexTip();
    ++count;
}

void ItemExamWidget::OnDragFinished() {
    if (auto* v = view.Get())
        if (auto* grid = v->itemGrid.Get()) grid->Recenter();
}

// ---- view ---------------------------------------------------------------------------------------------------------

int ExamView::RestoredPage() {
    // The clamp covers a stored value outside the list: 12 reads as page 8 and -1 as page 0.
    // Page() goes through here too, so the view does not index past its pages.
    return std::clamp(GameSettings::IndexExamPage(), 0, PAGE_COUNT - 1);
}

// The id is read from the exam chapter's own list, not computed. A page outside that list, or an
// empty entry in it, gives -1.
int ExamView::ExamLevelId(int page) {
    const auto& exams = LevelInfoManager::GetExamChapter().LevelInfos();
    if (page < 0 || static_cast<std::size_t>(page) >= exams.size() || !exams[static_cast<std::size_t>(page)]) return -1;
    return exams[static_cast<std::size_t>(page)]->Id();
}

int ExamView::Page() const {
    return RestoredPage();
}

float ExamView::StripX() const {
    auto* s = viewScroll.Get();
    return s ? -s->transform().localPosition().x : 0.f;
}

// Until Build has filled the list every page number gives null, so callers have to test the
// result.
ItemExamWidget* ExamView::GetItemExamWidget(int page) const {
    if (page < 0 || page >= static_cast<int>(itemExamList.size())) return nullptr;
    return itemExamList[static_cast<std::size_t>(page)].Get();
}

void ExamView::ShowInfo(int k) {
    if (ItemExamWidget* p = GetItemExamWidget(k)) p->ShowInfo();
}

// Writes the clamped page back first, so a stored value out of range is repaired and later steps
// start from a real page. The strip is then placed directly, without waiting for the centring that
// follows.
void ExamView::RestorePage() {
    const int page = RestoredPage();
    GameSettings::SetIndexExamPage(page);
    if (engine::UIScrollView* scroll = viewScroll.Get()) {
        scroll->transform().SetLocalPosition(
            {-static_cast<float>(page * itemWidth), Constant::ratioChanged * -50.f, 0});
        if (engine::UIPanel* panel = scroll->panel()) {
            // The window over both cards of a page as wide as they stand on this screen.
            const float k = std::min(1.f, Constant::ratioWidth);
            // The window shrinks with narrow screens but never grows past its 16:9 size: a ratio
            // of 0.75 gives 1260 x 525, a ratio of 1.2 still 1680 x 700.
            const float width = 1680.f * k, height = 700.f * k;
            panel->clipping = true;
            panel->clipOffset = {};
            // The region is given by its corner, in strip units, so half the size is taken off.
            // Page 2 at width 1920 and k = 1 gives x = 3840 - 840 = 3000 and y = -370, a window
            // centred on y = -20, where Create places the pages. The page's x is already in it,
            // which is why clipOffset is zeroed.
            panel->baseClipRegion = {static_cast<float>(itemWidth * page) - width / 2.f, -height / 2.f - 20.f * k,
                                     width, height};
        }
    }
    StartUpdateLevelPageIndex();
}

// Direction and distance are not used: the target is always the stored page, so a caller must
// change GameSettings before calling. Before Build there is no page to centre on and that step is
// skipped.
void ExamView::StartUpdateLevelPageIndex(int /*direction*/, float /*distance*/) {
    UpdateIndexTip();
    ItemExamWidget* current = GetItemExamWidget(Page());
    if (auto* grid = itemGrid.Get(); grid && current) grid->CenterOn(&current->transform());
    UpdateTransform();
}

// Brings the dots, the arrows and the visible pages in line with the stored page. Pages that
// PageStrip does not count as shown from there are hidden; the test gets the page count as well,
// since the strip is endless and the last page neighbours the first.
void ExamView::UpdateIndexTip() {
    const int page = Page();
    if (auto* dots = itemIndex.Get()) dots->SetIndex(page);
    PageStrip::RestartArrows(imgPrev.Get(), imgNext.Get());
    const int n = static_cast<int>(itemExamList.size());
    for (int i = 0; i < n; ++i) {
        ItemExamWidget* p = itemExamList[static_cast<std::size_t>(i)].Get();
        if (!p) continue;
        if (PageStrip::IsShown(i, page, n))
            p->Show();
        else
            p->Hide();
    }
}

void ExamView::UpdateTransform() {
    std::vector<engine::Transform*> items;
    // A missing page goes in as null and is not left out, so that a position in this list is still
    // the page's index.
    for (auto& p : itemExamList) items.push_back(p.Get() ? &p.Get()->transform() : nullptr);
    for (int moved : PageStrip::UpdateTransform(items, Page(), static_cast<int>(itemExamList.size())))
        engine::Log("Update tranform moved : " + std::to_string(moved));
}

void ExamView::DragFinish() {
    UpdateIndexTip();
    UpdateTransform();
}

void ExamView::RefreshAllItem(engine::GameObject*) {
    if (auto* bar = titleBar.Get()) bar->delBackToLastView = nullptr;
}

void ExamView::ShowPanMain() {
    if (auto* s = viewScroll.Get())
        if (auto* panel = s->panel()) panel->depth = DEPTH_VIEW_SCROLL;
    if (auto* bar = titleBar.Get())
        if (auto* drawer = bar->gameObject()->GetComponentInChildren<DrawerAnimationWidget>()) drawer->In();
    if (auto* m = panMain.Get())
        if (auto* sw = m->GetComponent<SwitchWidget>()) sw->Pos({0, 0, 0});
    SetIsMoveable(true);
}

// The counterpart of ShowPanMain, and the two must stay mirror images: strip depth, title bar
// drawer, panel position and swiping. Depth -2 puts the strip under panels at 0 but still above
// the backdrop at -5. Clearing isMoveable makes the controller drop a swipe in progress.
void ExamView::HidePanMain() {
    if (auto* s = viewScroll.Get())
        if (auto* panel = s->panel()) panel->depth = -2;
    if (auto* bar = titleBar.Get())
        if (auto* drawer = bar->gameObject()->GetComponentInChildren<DrawerAnimationWidget>()) drawer->Out();
    if (auto* m = panMain.Get())
        if (auto* sw = m->GetComponent<SwitchWidget>()) sw->Pos({-1000, 0, 0});
    SetIsMoveable(false);
}

void ExamView::UpdateBtnVideo() {
    CommonSceneAdsHandler::UpdateFreeCoinsButton(btnFreeCoins.Get(), delFreeCoins);
}

void ExamView::Refresh(engine::GameObject*) {
    if (auto* bar = titleBar.Get()) bar->UpdateData(nullptr);
    UpdateBtnVideo();
}

void ExamView::Start() {
    // Must come before Build, whose last step places the strip by this width. The cast cuts the
    // fraction off; a ratio of 0.75 gives 1440.
    itemWidth = static_cast<int>(Constant::ratioWidth * 1920.f);
    if (auto* b = imgPrev.Get()) b->SetDelegate(delSelectPrev);
    if (auto* b = imgNext.Get()) b->SetDelegate(delSelectNext);
    // The arrows' nudge follows the screen's shape.
    for (ImageButtonWidget* arrow : {imgPrev.Get(), imgNext.Get()}) {
        if (!arrow) continue;
        for (engine::TweenPosition* t : arrow->gameObject()->GetComponentsInChildren<engine::TweenPosition>(true)) {
            // Scales the tween's own values in place, so it may run only once per arrow: at a
            // ratio of 0.75 an offset of 10 becomes 7.5, and a second pass would make it 5.625.
            t->from = {t->from.x * Constant::ratioWidth, t->from.y * Constant::ratioHeight, t->from.z};
            t->to = {t->to.x * Constant::ratioWidth, t->to.y * Constant::ratioHeight, t->to.z};
        }
    }
    if (auto* bar = titleBar.Get()) {
        bar->SetNeededController(examController.Get(), commonController.Get());
        bar->SetStateSingleLine(PlainText(i18n::GetString(178)), nullptr);
    }
    Build();
    UpdateBtnVideo();
    // Video readiness is polled once a second. The first timed call comes after a second, so the
    // direct call above sets the button for the time until then.
    InvokeRepeating("UpdateBtnVideo", 1.f, 1.f, &ExamView::UpdateBtnVideo);
}

// Appends to itemExamList without clearing it, so it must run once per view. Pages are made hidden
// and shown only after the placeholders are off. RestorePage has to come last: it looks up the
// current page in the filled list and hides those out of reach.
void ExamView::Build() {
    // All three steps at once: the pages are quick to make, and the list is never seen half filled.
    if (auto* dots = itemIndex.Get()) dots->Init(PAGE_COUNT, 40, 121);
    if (auto* grid = itemGrid.Get()) {
        for (int i = 0; i < PAGE_COUNT; ++i) {
            ItemExamWidget* page =
                ItemExamWidget::Create(this, grid->gameObject(), i, examController.Get(), commonController.Get(),
                                       delShowCarSelect, ui::Weak(this, &ExamView::Refresh));
            itemExamList.emplace_back(page);
            page->Hide();
        }
    }
    for (auto& placeholder : imgLoadingArray)
        if (auto* o = placeholder.Get()) o->SetActive(false);
    for (auto& p : itemExamList)
        if (auto* page = p.Get()) page->Show();
    RestorePage();
}

// For a list that is opened again instead of rebuilt: coins, tickets and ranks may have changed
// since, so the title bar and every page are refilled. The strip itself is not moved.
void ExamView::Resume() {
    NewTitleBarInfoWidget::UpdateDataAfterGetReward();
    for (auto& p : itemExamList)
        if (auto* page = p.Get()) page->ShowInfo();
}

// ---- controller -----------------------------------------------------------------------------------------------

ExamController* ExamController::Create(CommonController* common) {
    SceneConstant::isAwardRank = false;
    // A live list is reused with its pages. Init clears the flags left from the last visit, Resume
    // refills the texts, and only then is the object switched on, so old values are not seen.
    if (auto* live = instance.Get(); ui::IsAlive(live)) {
        live->Init(common);
        if (auto* v = live->examView.Get()) v->Resume();
        live->gameObject()->SetActive(true);
        return live;
    }
    const engine::Template* t = engine::Resources::Load(RES_VIEW_EXAM);
    if (!t) return nullptr;
    engine::GameObject* uiRoot = engine::GameObject::FindWithTag(Constant::TAG_PANEL_ROOT);
    engine::GameObject* o = engine::Instantiate(t, uiRoot ? &uiRoot->transform() : nullptr);
    // A template without the controller component leaves both instance and the result null, so
    // callers must be ready for null, as they must when the template does not load.
    auto* c = o->GetComponent<ExamController>();
    instance = c;
    if (c) c->Init(common);
    return c;
}

void ExamController::Init(CommonController* common) {
    commonController = common;
    // A reused list still has leaving set from its last scene change. Without this reset the
    // arrows, swipes and the back key would all be ignored.
    busy = leaving = false;
    if (auto* v = examView.Get()) v->commonController = common;
    if (common) common->HideCarView();
}

void ExamController::Awake() {
    // Five sixths of the screen height: about 900 on a screen 1080 pixels high.
    posMaxY = static_cast<float>(engine::Screen::height()) * 0.8333333f;
    examView = GetComponent<ExamView>();
    if (auto* v = examView.Get()) {
        v->examController = this;
        v->delSelectPrev = ui::Weak(this, &ExamController::SelectPrev);
        v->delSelectNext = ui::Weak(this, &ExamController::SelectNext);
        // Written as a lambda because ShowDetail has two overloads, and this picks the one taking
        // the button. It holds a Ref, so a call after the controller is gone does nothing.
        v->delShowCarSelect = [ref = engine::Ref<ExamController>(this)](engine::GameObject* button) {
            if (auto* c = ref.Get(); ui::IsAlive(c)) c->ShowDetail(button);
        };
        v->delBack = ui::Weak(this, &ExamController::Back);
        v->delFreeCoins = ui::Weak(this, &ExamController::OnVideoButtonClicked);
    }
}

void ExamController::OnVideoButtonClicked(engine::GameObject*) {
    ExamView* v = examView.Get();
    // The refresh is bound to the view, which owns the title bar and the video button that a
    // reward changes. Without a view the offer is still made, only with no refresh.
    CommonSceneAdsHandler::OfferCoins(this, v ? ui::Weak(v, &ExamView::Refresh) : nullptr);
}

void ExamController::Start() {
    PushView(this);
    if (auto* v = examView.Get())
        if (auto* bar = v->titleBar.Get()) bar->SetNeededController(this, commonController.Get());
}

// The threshold follows the screen's width ratio: 100 at a ratio of 1, 75 at 0.75.
float ExamController::SwipeThreshold() {
    return Constant::ratioWidth * 100.f;
}

void ExamController::Update() {
    AbstractController::Update();
    CheckUpdateLevelPageIndex();
}

void ExamController::CheckUpdateLevelPageIndex() {
    ExamView* v = examView.Get();
    if (!v) return;
    // Cancelling, rather than just skipping the update, forgets a drag already begun, so it cannot
    // turn a page once the list takes swipes again.
    if (!v->IsMoveable() || leaving) {
        swipe.Cancel();
        return;
    }
    // Pages turn only on a long swipe: a press on the exam button that slides a little is not one.
    const int turn = swipe.Update(SwipeThreshold());
    if (turn < 0) {
        engine::Log("absDistance : " + Decimal(swipe.LastDistance()));
        SelectPrev();
    }
    if (turn > 0) SelectNext();
}

void ExamController::SelectPrev(engine::GameObject*) {
    if (leaving) return;
    // The stored index changes first because the view reads it to find the page to centre on; in
    // the other order the strip would stay one step behind. SelectNext keeps the same order.
    GameSettings::SubIndexExamPage();
    if (auto* v = examView.Get()) v->StartUpdateLevelPageIndex(-1);
}

void ExamController::SelectNext(engine::GameObject*) {
    if (leaving) return;
    GameSettings::AddIndexExamPage();
    if (auto* v = examView.Get()) v->StartUpdateLevelPageIndex(1);
}

void ExamController::BuyTicket(int page) {
    if (busy || leaving) return;
    if (ExamView* v = examView.Get())
        if (ItemExamWidget* p = v->GetItemExamWidget(page)) p->BuyTicket();
}

void ExamController::ShowDetail(int page) {
    if (ExamView* v = examView.Get())
        if (ItemExamWidget* p = v->GetItemExamWidget(page)) p->ShowDetail();
}

void ExamController::ShowDetail(engine::GameObject*) {
    ShowCarSelectInvoke();
}

void ExamController::ShowCarSelect(engine::GameObject*) {
    UMengConstant::CheckFirstClickCar();
    Invoke("ShowCarSelectInvoke", 1.f, &ExamController::ShowCarSelectInvoke);
}

// Setting leaving at the start makes the change one-way: a second tap, or a delayed call from
// ShowCarSelect that arrives later, ends at the first line. The two entry values are written
// before ReplaceScene, so they are in place when the car screen opens.
void ExamController::ShowCarSelectInvoke() {
    if (leaving) return;
    leaving = true;
    CarController::entry = CarController::exam;
    CarView::entry = CarView::normal;
    if (auto* v = examView.Get()) AudioUtil::PlaySoundEffect(v->soundContinue);
    SceneConstant::ReplaceScene(this, SceneConstant::Exam, SceneConstant::Car);
}

void ExamController::Back(engine::GameObject*) {
    // The second test keeps repeated presses within the 0.1 second delay from queuing more than
    // one return.
    if (leaving || IsInvoking("BackInvoke")) return;
    Invoke("BackInvoke", 0.1f, &ExamController::BackInvoke);
}

void ExamController::BackInvoke() {
    // Tested again because the way to the car screen may have been taken during the delay. The
    // flag is set only after the main scene is found to be registered; otherwise the list stays
    // and remains usable.
    if (leaving) return;
    if (!engine::SceneManager::IsRegistered(Constant::SCENE_NAME_MAIN)) return;
    leaving = true;
    engine::SceneManager::LoadScene(Constant::SCENE_NAME_MAIN);
}

// Builds the object tree once, as the template Create instantiates. The view is added ahead of the
// controller, whose Awake looks it up on the same object and hands it the callbacks. Pages are not
// part of the template; ExamView::Start makes them.
void ExamController::BuildTemplate(engine::GameObject& root) {
    ui::build::Panel(&root, 0);
    auto* view = root.AddComponent<ExamView>();
    engine::GameObject* main = ui::build::Child(&root, "PanMain");
    view->panMain = main;
    // The main panel slides up into place when the list opens.
    auto* slide = main->AddComponent<SwitchWidget>();
    slide->posOut = {0, -1100, 0};
    engine::GameObject* content = ui::build::Child(main, "PanContent");
    FitToScreenWidth(content);
    engine::GameObject* backdrop = ui::build::PanelChild(content, "Backdrop", -5);
    // The common scene's camera clears to the backdrop colour: no full-screen layer is drawn over it.
    ui::build::Sprite(backdrop, "Glow", SPRITE_GLOW, {2600, 1400}, {0, 120, 0}, 1, 0.f,
                      engine::Color(STEEL.r, STEEL.g, STEEL.b, 0.35f));
    // Until the pages are built the screen shows where its two cards will stand.
    const struct { float x, w; } cards[2] = {{-400, 860}, {460, 600}};
    // The x positions and widths repeat those of PanRank and PanRace in BuildContent and have to
    // change together with them, or the cards jump when the pages replace the placeholders.
    for (int i = 0; i < 2; ++i) {
        auto* ph = ui::build::Sprite(content, "ImgLoading" + std::to_string(i), SPRITE_PANEL, {cards[i].w, 640},
                                     {cards[i].x, -60, 0}, 1, 16, engine::Color(1.f, 1.f, 1.f, 0.35f));
        view->imgLoadingArray.emplace_back(ph->gameObject());
    }
    engine::GameObject* scroll = ui::build::PanelChild(main, "ViewScroll", ExamView::DEPTH_VIEW_SCROLL);
    auto* scrollView = scroll->AddComponent<engine::UIScrollView>();
    scrollView->movement = engine::UIScrollView::Movement::Horizontal;
    scrollView->dragEffect = engine::UIScrollView::DragEffect::Momentum;
    // The strip has no ends, so it must not be pulled back to the bounds of its content; the
    // grid's centring brings it to rest on a page instead.
    scrollView->restrictWithinPanel = false;
    view->viewScroll = scrollView;
    engine::GameObject* grid = ui::build::Child(scroll, "ItemGrid");
    view->itemGrid = grid->AddComponent<engine::UICenterOnChild>();
    PageStrip::Arrows arrows = PageStrip::BuildArrows(content, -40.f, 890.f, {90, 200});
    view->imgPrev = arrows.prev;
    view->imgNext = arrows.next;
    PageStrip::Bottom bottom = PageStrip::BuildBottomBar(content);
    view->itemIndex = bottom.dots;
    view->btnFreeCoins = bottom.freeCoins;
    view->soundContinue = MenuClip(CLIP_CONTINUE);
    root.AddComponent<ExamController>();
    // There is no live controller to pass while the template is built, so both are null here;
    // ExamView::Start and ExamController::Start hand them over later.
    view->titleBar = NewTitleBarInfoWidget::Create(&root, nullptr, nullptr);
}

}  // namespace frontend
