/*
 * Builds and drives the sideways strip of prize-race cards: one page per match, index dots, two
 * arrows, and a waiting panel while the list loads. The controller's load ends in
 * OnRequestCallback, which passes a success on to the controller and turns a failure into a
 * retry-or-leave dialog; Init then makes the pages from AwardRankManager's list. Which page is
 * current is not stored here: it is AwardRankManager's CurrentItem, so after that index changes
 * StartUpdatePageIndex must run to bring the dots, arrows, page visibility and strip position into
 * line. Pages lie in the grid's unscaled units while the strip moves in scaled ones, and PageX
 * converts between the two. FitToScreen sets that scale, the clip window and the arrow positions.
 */
#include "online/prize/AwardRankView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UIScrollView.h"
#include "engine/gui/UISprite.h"
#include "engine/gui/UITweener.h"
#include "frontend/common/CommonScene.h"
#include "online/client/OnlineController.h"
#include "online/prize/AwardRankController.h"
#include "online/prize/AwardRankManager.h"
#include "online/prize/ItemAwardRankWidget.h"
#include "profile/Constant.h"
#include "profile/Waiting.h"
#include "profile/text/i18n.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/widgets/ImageButtonWidget.h"
#include "ui/widgets/ItemIndexWidget.h"
#include "ui/widgets/NewTitleBarInfoWidget.h"
#include "ui/widgets/SwitchWidget.h"

using namespace ui::style;

namespace online {

namespace {
// The strip's resting height: FitToScreen measures the clip offset from it and CenterOnPage
// returns the strip to it, so both have to use the same value.
constexpr float SCROLL_Y = 0.f;
constexpr float PAGE_Y = ItemAwardRankWidget::CARD_Y;  // the pages' height in the carousel
constexpr float DOTS_BELOW_CARD = 60.f;                // the dots' distance under the card
constexpr float PANEL_OUT_Y = -1200.f;                 // where the main panel slides in from (below the screen)
constexpr float PANEL_ASIDE_X = -1000.f;               // where it slides to while another panel covers it
constexpr float CENTRE_SPRING = 9.f;                   // how briskly the strip settles on a page
constexpr float SPINNER_RATE = -180.f;                 // degrees a second: the waiting spinner turns clockwise
}  // namespace

// From WRAP_FROM (four) matches on, the list is a ring and an arrow never runs out. Below that it
// has ends: with three matches, index 0 shows only the right arrow, index 1 both, and index 2 only
// the left. A single match shows neither.
bool AwardRankView::LeftArrowShown(int n, int current) {
    if (n >= AwardRankManager::WRAP_FROM) return true;
    return n > 1 && current > 0;
}

bool AwardRankView::RightArrowShown(int n, int current) {
    if (n >= AwardRankManager::WRAP_FROM) return true;
    return n > 1 && current < n - 1;
}

// Gives the distance to move a page so that it lies on the nearer side of the current one: one
// whole turn of the ring or nothing. With n = 4 and pages one ITEM_WIDTH (W) apart, current page 0
// at 0 and page 3 at 3W give d = -3, which is at or below -2, so the shift is -4W and page 3 lands
// at -W, just left of page 0. Page 1 gives d = -1 and stays.
float AwardRankView::WrapShift(float currentX, float pageX, int n) {
    if (n < AwardRankManager::WRAP_FROM) return 0.f;
    const int d = static_cast<int>((currentX - pageX) / ITEM_WIDTH);  // cut toward zero
    const float span = static_cast<float>(n) * ITEM_WIDTH;
    if (d >= n / 2) return span;
    if (d <= (-n) / 2) return -span;
    return 0.f;
}

int AwardRankView::PageCount() const {
    return static_cast<int>(itemAwardRankList.size());
}

// Hooks the drag and centring events. Each handler holds a Ref and checks it when called, so an
// event that outlives the view does nothing. viewScroll and itemGrid must be set by now, as a
// missing object or component simply leaves its hook out.
void AwardRankView::Awake() {
    isMoveable = true;
    itemWidth = static_cast<int>(ITEM_WIDTH);
    engine::Ref<AwardRankView> self(this);
    if (auto* scroll = viewScroll.Get())
        if (auto* drag = scroll->GetComponent<engine::UIScrollView>())
            drag->onDragFinished = [self] {
                if (auto* v = self.Get()) v->OnScrollDragFinished();
            };
    if (auto* grid = itemGrid.Get())
        if (auto* centre = grid->GetComponent<engine::UICenterOnChild>())
            centre->onFinished = [self] {
                if (auto* v = self.Get()) v->OnCentreFinished();
            };
}

// The flag is kept even when there is no scroll view; disabling the UIScrollView component is what
// stops the strip from following a drag.
void AwardRankView::SetMoveable(bool value) {
    isMoveable = value;
    if (auto* scroll = viewScroll.Get())
        if (auto* drag = scroll->GetComponent<engine::UIScrollView>()) drag->SetEnabled(value);
}

void AwardRankView::SetWatting(bool show, const std::string& text) {
    if (auto* p = panWaiting.Get()) p->SetActive(show);
    if (auto* l = labelWaiting.Get()) l->text = text;
}

// The code already includes the answer's own status, since AwardRankManager replaces a successful
// transfer's code with it, and a missing status arrives as SERVER_ERROR. An empty list with a good
// status is therefore a success here, and Init shows labelEmpty for it.
void AwardRankView::OnRequestCallback(const std::any&, const std::any&, int code) {
    auto* controller = GetComponent<AwardRankController>();
    if (code == OnlineController::Error::SUCCESS) {
        // The waiting panel is not closed on this path; Init closes it once the pages exist.
        if (controller) controller->OnListLoaded();
        return;
    }
    SetWatting(false, "");
    OnlineController::ShowErrorMessage(code, gameObject(), ui::Weak(this, &AwardRankView::ErrorDialogConfirm),
                                       ui::Weak(this, &AwardRankView::ErrorDialogCancel));
}

void AwardRankView::ErrorDialogConfirm(engine::GameObject*) {
    if (auto* controller = GetComponent<AwardRankController>()) controller->LoadList();
}

// Leaves for the main scene only if that scene is registered; otherwise the player stays on this
// screen.
void AwardRankView::ErrorDialogCancel(engine::GameObject*) {
    if (engine::SceneManager::IsRegistered(Constant::SCENE_NAME_MAIN))
        engine::SceneManager::LoadScene(Constant::SCENE_NAME_MAIN);
}

// Rebuilds the whole strip from the manager's list, so it can be called again after a reload. It
// expects commonController and delStart to be set beforehand, because each page receives them when
// it is created.
void AwardRankView::Init() {
    // The old pages are destroyed at once rather than at the end of the frame, so they never share
    // the grid with the new ones.
    for (auto& page : itemAwardRankList)
        if (auto* p = page.Get()) engine::DestroyImmediate(p->gameObject());
    itemAwardRankList.clear();
    const int n = AwardRankManager::Instance().GetEntityAwardRankNum();
    if (auto* dots = itemIndex.Get()) dots->Init(n, 40, 121);
    engine::GameObject* grid = itemGrid.Get();
    auto* controller = GetComponent<AwardRankController>();
    for (int i = 0; i < n; ++i) {
        if (auto* page = ItemAwardRankWidget::Create(this, grid, i, controller, commonController.Get(), delStart)) {
            itemAwardRankList.emplace_back(page);
            // Pages stay inactive until all of them exist and the waiting panel is gone; only then
            // is Show called on each.
            page->gameObject()->SetActive(false);
        }
    }
    SetWatting(false, "");
    for (auto& page : itemAwardRankList)
        if (auto* p = page.Get()) p->Show();
    // A first setting by count alone. It has to come before RestoreLevelPageIndex, which for two
    // or more pages goes on to hide the arrow at an end of a short list; the other way round, this
    // would bring that arrow back.
    if (auto* dots = itemIndex.Get()) dots->gameObject()->SetActive(n > 1);
    if (auto* b = imgPrev.Get()) b->gameObject()->SetActive(n > 1);
    if (auto* b = imgNext.Get()) b->gameObject()->SetActive(n > 1);
    if (auto* l = labelEmpty.Get()) l->gameObject()->SetActive(n == 0);
    RestoreLevelPageIndex();
    if (FromAwardRank && delShowRank) {
        // Cleared before the call, so the ranking opens once and a later Init does not open it
        // again. Without a delShowRank handler the flag is left standing.
        FromAwardRank = false;
        delShowRank(nullptr);
    }
}

// Brings the remembered index into the range of the pages and shows that page. A kept index of 5
// with three pages becomes 2.
void AwardRankView::RestoreLevelPageIndex() {
    AwardRankManager& manager = AwardRankManager::Instance();
    const int n = PageCount();
    int current = std::max(manager.CurrentItem(), 0);
    // The upper limit is applied last, so with no pages the index ends at -1. CenterOnPage and the
    // manager's GetEntityAwardRank both reject that value, and NextPage and PrewPage bring it back
    // to 0.
    current = std::min(current, n - 1);
    manager.SetCurrentItem(current);
    // Placed instantly, so that reopening on a later match does not slide the strip across all the
    // pages before it.
    CenterOnPage(current, true);
    if (n >= 2) StartUpdatePageIndex();
}

// The step to run after each change of CurrentItem. The target page already stands beside the old
// one, because the previous UpdateTransform put it there, so centring slides by a single page even
// across the ends: with four matches and page 3 current at 3W, page 0 has been moved to 4W.
// UpdateTransform then arranges the other pages around the new current one for the next step.
void AwardRankView::StartUpdatePageIndex() {
    UpdateIndexTip();
    CenterOnPage(AwardRankManager::Instance().CurrentItem(), false);
    UpdateTransform();
}

void AwardRankView::UpdateIndexTip() {
    const int n = PageCount();
    const int current = AwardRankManager::Instance().CurrentItem();
    if (auto* dots = itemIndex.Get()) {
        dots->SetIndex(current);
        // The new page's dot swells and settles.
        if (current >= 0 && current < static_cast<int>(dots->indexList.size()))
            if (auto* dot = dots->indexList[static_cast<std::size_t>(current)].Get()) {
                engine::GameObject* o = dot->gameObject();
                auto* pop = engine::TweenScale::Begin(o, DOT_POP_SECONDS, engine::Vector3::one());
                // Set after Begin, so the dot starts at DOT_POP_SCALE whatever its scale was, and
                // ends at full size.
                pop->from = {DOT_POP_SCALE, DOT_POP_SCALE, 1.f};
                pop->method = engine::UITweener::Method::EaseOut;
                pop->ignoreTimeScale = true;
            }
    }
    const bool left = LeftArrowShown(n, current), right = RightArrowShown(n, current);
    if (auto* b = imgPrev.Get()) {
        b->gameObject()->SetActive(left);
        // Only an arrow that is shown is restarted, which puts its nudge and its fade back in step
        // from the beginning.
        if (left) RestartArrowTweens(b);
    }
    if (auto* b = imgNext.Get()) {
        b->gameObject()->SetActive(right);
        if (right) RestartArrowTweens(b);
    }
    for (int i = 0; i < n; ++i) {
        auto* page = itemAwardRankList[static_cast<std::size_t>(i)].Get();
        if (!page) continue;
        // Only the current page and its neighbours stay active. The first and last pages count as
        // neighbours of each other: with six pages and index 0, pages 0, 1 and 5 are active. The
        // test does not look at WRAP_FROM, so with three pages all are active at either end.
        bool shown = std::abs(i - current) <= 1;
        if (current == 0 && i == n - 1) shown = true;
        if (current == n - 1 && i == 0) shown = true;
        page->gameObject()->SetActive(shown);
    }
}

void AwardRankView::UpdateTransform() {
    const int n = PageCount();
    const int current = AwardRankManager::Instance().CurrentItem();
    // The same end rule as in UpdateIndexTip, for short lists only. The check for n > 0 leaves the
    // arrows as Init set them when the list is empty.
    if (auto* b = imgPrev.Get(); b && n > 0 && n < AwardRankManager::WRAP_FROM) b->gameObject()->SetActive(current > 0);
    if (auto* b = imgNext.Get(); b && n > 0 && n < AwardRankManager::WRAP_FROM)
        b->gameObject()->SetActive(current < n - 1);
    // A short list has ends, so its pages keep the places they were created in.
    if (n < AwardRankManager::WRAP_FROM || current < 0 || current >= n) return;
    auto* currentPage = itemAwardRankList[static_cast<std::size_t>(current)].Get();
    if (!currentPage) return;
    // The current page itself never moves (its shift is 0), so the carousel stays where it is.
    const float a = currentPage->transform().localPosition().x;
    for (auto& ref : itemAwardRankList) {
        auto* page = ref.Get();
        if (!page) continue;
        engine::Vector3 p = page->transform().localPosition();
        // Positions are not reset between calls: a page keeps its moved place, and the whole ring
        // drifts along as the player goes on in one direction. That is why WrapShift compares
        // against the current page's actual position and not its index.
        p.x += WrapShift(a, p.x, n);
        page->transform().SetLocalPosition(p);
    }
}

float AwardRankView::VisibleWidth() {
    // The screen is always 1080 design units high; its width follows the screen's shape.
    return Constant::designWidth * Constant::ratioFull;
}

// Lays out everything that depends on the screen's width. It may run again after a change of
// shape, since each value is computed afresh and the arrows' tweens are reused.
void AwardRankView::FitToScreen() {
    const float visible = VisibleWidth();
    // A screen narrower than the design shows the whole page, a little smaller, with the arrows at its edges.
    const float s = std::min(1.f, (visible - 260.f) / 1600.f);
    if (auto* grid = itemGrid.Get()) grid->transform().SetLocalScale({s, s, 1.f});
    itemWidth = static_cast<int>(ITEM_WIDTH * s);
    // The window the strip slides in: the width of the screen, so the neighbours come into view as it moves, but
    // no wider than keeps them out of it while a page stands centred (a very wide screen).
    const float card = ItemAwardRankWidget::CARD_W * s;
    // With a page centred, its neighbour's near edge is itemWidth - card / 2 from the middle. Half
    // of the limit is exactly that distance, so the window ends where the neighbour begins.
    const float window = std::min(visible, 2.f * static_cast<float>(itemWidth) - card);
    if (auto* scroll = viewScroll.Get())
        if (auto* panel = scroll->GetComponent<engine::UIPanel>()) {
            const engine::Vector3 at = scroll->transform().localPosition();
            panel->clipping = true;
            panel->baseClipRegion = {-window / 2, PAGE_Y * s - CLIP_HEIGHT / 2, window, CLIP_HEIGHT};
            // The clip region belongs to the scrolling object and would travel with it; an offset
            // opposite to the strip's displacement holds the window still on the screen.
            panel->clipOffset = {-at.x, -(at.y - SCROLL_Y)};
        }
    // The dots sit under the card, whatever its scale.
    if (auto* dots = itemIndex.Get())
        dots->transform().SetLocalPosition(
            {0.f, (ItemAwardRankWidget::CARD_Y - ItemAwardRankWidget::CARD_H / 2.f) * s - DOTS_BELOW_CARD, 0.f});
    // The arrows keep inside the screen as they nudge outwards.
    const float arrowX = std::min(880.f, visible / 2.f - 60.f - ARROW_NUDGE);
    if (auto* b = imgPrev.Get()) {
        b->transform().SetLocalPosition({-arrowX, -60.f, 0.f});
        // Must follow the placing above, because SetupArrowTweens takes the arrow's position at
        // that moment as its home.
        SetupArrowTweens(b, -1.f);
    }
    if (auto* b = imgNext.Get()) {
        b->transform().SetLocalPosition({arrowX, -60.f, 0.f});
        SetupArrowTweens(b, 1.f);
    }
}

// Gives an arrow an endless nudge and fade. The outward sign is -1 for the left arrow and +1 for
// the right, so each moves away from the cards. Existing tween components are reused, so repeated
// calls do not pile up several tweens on one arrow.
void AwardRankView::SetupArrowTweens(ImageButtonWidget* arrow, float outward) {
    engine::GameObject* o = arrow->gameObject();
    const engine::Vector3 home = arrow->transform().localPosition();
    auto* move = o->GetComponent<engine::TweenPosition>();
    if (!move) move = o->AddComponent<engine::TweenPosition>();
    move->from = home;
    move->to = home + engine::Vector3(outward * ARROW_NUDGE, 0.f, 0.f);
    auto* fade = o->GetComponent<engine::TweenAlpha>();
    if (!fade) fade = o->AddComponent<engine::TweenAlpha>();
    fade->from = 1.f;
    fade->to = ARROW_ALPHA_LOW;
    // Both tweens share style, duration and easing, so the arrow is faintest exactly when it is
    // furthest out.
    for (engine::UITweener* t : {static_cast<engine::UITweener*>(move), static_cast<engine::UITweener*>(fade)}) {
        t->style = engine::UITweener::Style::PingPong;
        t->method = engine::UITweener::Method::EaseInOut;
        t->duration = ARROW_TWEEN_SECONDS;
        t->ignoreTimeScale = true;
    }
}

void AwardRankView::RestartArrowTweens(ImageButtonWidget* arrow) {
    engine::GameObject* o = arrow->gameObject();
    if (auto* move = o->GetComponent<engine::TweenPosition>()) {
        move->ResetToBeginning();
        move->PlayForward();
    }
    if (auto* fade = o->GetComponent<engine::TweenAlpha>()) {
        fade->ResetToBeginning();
        fade->PlayForward();
    }
}

float AwardRankView::ScrollX() const {
    auto* scroll = viewScroll.Get();
    return scroll ? scroll->transform().localPosition().x : 0.f;
}

// The page's place in the strip's units. Pages are positioned inside the scaled grid, so at a
// scale of 0.75 a page at 1000 lies 750 along the strip.
float AwardRankView::PageX(const ItemAwardRankWidget& page) const {
    auto* grid = itemGrid.Get();
    const float s = grid ? grid->transform().localScale().x : 1.f;
    return page.transform().localPosition().x * s;
}

// Brings a page to the middle of the window, by the spring or at once. A request for the spring
// also falls through to the instant placing when the centring component is missing or inactive, so
// the page is reached either way. An index outside the pages is ignored.
void AwardRankView::CenterOnPage(int index, bool instant) {
    if (index < 0 || index >= PageCount()) return;
    auto* page = itemAwardRankList[static_cast<std::size_t>(index)].Get();
    engine::GameObject* scroll = viewScroll.Get();
    engine::GameObject* grid = itemGrid.Get();
    if (!page || !scroll || !grid) return;
    auto* centre = grid->GetComponent<engine::UICenterOnChild>();
    if (!instant && centre && centre->isActiveAndEnabled()) {
        centre->CenterOn(&page->transform());
        return;
    }
    // At once: the strip is placed with the page at the window's centre, the window kept where it is.
    if (auto* spring = scroll->GetComponent<engine::UISpringPanel>()) spring->SetEnabled(false);
    if (auto* drag = scroll->GetComponent<engine::UIScrollView>()) drag->StopMomentum();
    const engine::Vector3 before = scroll->transform().localPosition();
    const engine::Vector3 after{-PageX(*page), SCROLL_Y, 0.f};
    scroll->transform().SetLocalPosition(after);
    if (auto* panel = scroll->GetComponent<engine::UIPanel>())
        panel->clipOffset = panel->clipOffset - engine::Vector2(after.x - before.x, after.y - before.y);
}

// The page the centring component has settled on or is heading for, which can differ from
// CurrentItem; none before anything has been centred.
ItemAwardRankWidget* AwardRankView::CentredPage() const {
    auto* grid = itemGrid.Get();
    auto* centre = grid ? grid->GetComponent<engine::UICenterOnChild>() : nullptr;
    engine::GameObject* o = centre ? centre->centeredObject() : nullptr;
    return o ? o->GetComponent<ItemAwardRankWidget>() : nullptr;
}

// The end of a drag goes to the page that is current by index, not to the one nearest the middle;
// the end of centring, in OnCentreFinished, goes to the centred page instead.
void AwardRankView::OnScrollDragFinished() {
    const int current = AwardRankManager::Instance().CurrentItem();
    if (current < 0 || current >= PageCount()) return;
    if (auto* page = itemAwardRankList[static_cast<std::size_t>(current)].Get()) page->OnDragFinished();
}

void AwardRankView::OnCentreFinished() {
    if (auto* page = CentredPage()) page->OnFinished();
}

void AwardRankView::RefershAllStartButtonState() {
    for (auto& page : itemAwardRankList)
        if (auto* p = page.Get()) p->RefershStartButton();
}

void AwardRankView::Resume() {
    if (auto* bar = titleBar.Get()) bar->UpdateData(nullptr);
    for (auto& page : itemAwardRankList)
        if (auto* p = page.Get()) p->ShowInfo();
}

void AwardRankView::SetNeededController(AbstractController* controller, services::CommonController* common) {
    if (auto* bar = titleBar.Get()) bar->SetNeededController(controller, common);
}

void AwardRankView::Refresh() {
    if (auto* bar = titleBar.Get()) bar->UpdateData(nullptr);
}

// Touches no page: it only removes the title bar's delBackToLastView handler.
void AwardRankView::RefreshAllItem() {
    if (auto* bar = titleBar.Get()) bar->delBackToLastView = nullptr;
}

// The counterpart of HidePanMain; the two must undo each other in full: strip depth, title bar,
// panel position and dragging. The depth restored here is the one BuildTemplate gives the strip.
void AwardRankView::ShowPanMain() {
    if (auto* scroll = viewScroll.Get())
        if (auto* panel = scroll->GetComponent<engine::UIPanel>()) panel->depth = DEPTH_VIEW_SCROLL + 1;
    if (auto* bar = titleBar.Get()) bar->InView();
    MovePanMain({0.f, 0.f, 0.f});
    SetMoveable(true);
}

// Goes through the SwitchWidget when the panel has one; without it the panel is simply put in
// place.
void AwardRankView::MovePanMain(const engine::Vector3& at) {
    engine::GameObject* main = panMain.Get();
    if (!main) return;
    if (auto* slide = main->GetComponent<SwitchWidget>()) {
        slide->Pos(at);
        return;
    }
    main->transform().SetLocalPosition(at);
}

void AwardRankView::HidePanMain() {
    if (auto* scroll = viewScroll.Get())
        if (auto* panel = scroll->GetComponent<engine::UIPanel>()) panel->depth = DEPTH_VIEW_SCROLL - 2;
    if (auto* bar = titleBar.Get()) bar->OutView();
    MovePanMain({PANEL_ASIDE_X, 0.f, 0.f});
    // Without this a drag could still move the strip while another panel is in front.
    SetMoveable(false);
}

// Assembles the screen's object tree and fills the view's references. The view and its controller
// go on the same root object, which is what lets the view find the controller with GetComponent.
void AwardRankView::BuildTemplate(engine::GameObject& root) {
    ui::build::Panel(&root, 0);
    auto* view = root.AddComponent<AwardRankView>();
    engine::GameObject* main = ui::build::Child(&root, "PanMain");
    view->panMain = main;
    // The main panel slides up into place when the screen opens, and aside while another panel covers it.
    auto* slide = main->AddComponent<SwitchWidget>();
    slide->needAdapt = false;
    slide->posOut = {0.f, PANEL_OUT_Y, 0.f};
    engine::GameObject* backdrop = ui::build::PanelChild(main, "Backdrop", -5);
    ui::build::Dim(backdrop, 0, BACKDROP_BOTTOM);
    ui::build::Sprite(backdrop, "Glow", SPRITE_GLOW, {2600, 1400}, {0, 160, 0}, 1, 0.f,
                      engine::Color(ACCENT.r, ACCENT.g, ACCENT.b, 0.18f));
    ui::build::Sprite(backdrop, "GlowLow", SPRITE_GLOW, {2200, 900}, {0, -420, 0}, 1, 0.f,
                      engine::Color(STEEL.r, STEEL.g, STEEL.b, 0.35f));
    engine::GameObject* scroll = ui::build::PanelChild(main, "ViewScroll", DEPTH_VIEW_SCROLL + 1, {0, SCROLL_Y, 0});
    view->viewScroll = scroll;
    auto* drag = scroll->AddComponent<engine::UIScrollView>();
    drag->movement = engine::UIScrollView::Movement::Horizontal;
    drag->dragEffect = engine::UIScrollView::DragEffect::MomentumAndSpring;
    engine::GameObject* grid = ui::build::Child(scroll, "ItemGrid");
    view->itemGrid = grid;
    grid->AddComponent<engine::UICenterOnChild>()->springStrength = CENTRE_SPRING;
    view->labelEmpty =
        ui::build::Label(main, "LabelEmpty", i18n::GetString(197), FONT_BODY, {0, -40, 0}, 3, TEXT_SECONDARY);
    view->labelEmpty->gameObject()->SetActive(false);
    // The arrows stand over the strip, whose window is as wide as the screen.
    engine::GameObject* arrows = ui::build::PanelChild(main, "Arrows", DEPTH_VIEW_SCROLL + 2);
    engine::GameObject* prev = ui::build::Button(arrows, "ImgPrev", SPRITE_BUTTON_SECONDARY, "<", {-880, -60, 0}, 6,
                                                 {100, 200}, FONT_HEADLINE);
    view->imgPrev = prev->AddComponent<ImageButtonWidget>();
    view->imgPrev->needAdapt = false;  // placed by FitToScreen
    engine::GameObject* next =
        ui::build::Button(arrows, "ImgNext", SPRITE_BUTTON_SECONDARY, ">", {880, -60, 0}, 6, {100, 200}, FONT_HEADLINE);
    view->imgNext = next->AddComponent<ImageButtonWidget>();
    view->imgNext->needAdapt = false;
    engine::GameObject* dots = ui::build::Child(main, "ItemIndex", {0, -480, 0});
    view->itemIndex = dots->AddComponent<ItemIndexWidget>();

    // A child of the root and not of PanMain, so it stays in the middle of the screen while the
    // main panel slides.
    engine::GameObject* waiting = ui::build::PanelChild(&root, "PanWaiting", 8);
    view->panWaiting = waiting;
    ui::build::Dim(waiting, 0);
    ui::build::Frame(waiting, "Frame", {760, 220}, 1);
    auto* spinner = ui::build::Sprite(waiting, "Spinner", SPRITE_SPINNER, {72, 72}, {-280, 0, 0}, 2);
    spinner->gameObject()->AddComponent<Waiting>()->rate = SPINNER_RATE;
    view->labelWaiting = ui::build::Label(waiting, "LabelWaiting", "", FONT_BODY, {40, 0, 0}, 2);
    waiting->SetActive(false);

    view->soundContinue = frontend::MenuClip(frontend::CLIP_CONTINUE);
    root.AddComponent<AwardRankController>();
    view->titleBar = NewTitleBarInfoWidget::Create(&root, nullptr, nullptr);
}

}  // namespace online
