#include "online/prize/AwardRankView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIPanel.h"
#include "online/prize/AwardRankController.h"
#include "online/prize/AwardRankManager.h"
#include "online/prize/ItemAwardRankWidget.h"
#include "profile/Constant.h"
#include "profile/text/i18n.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/widgets/ImageButtonWidget.h"
#include "ui/widgets/ItemIndexWidget.h"
#include "ui/widgets/NewTitleBarInfoWidget.h"

using namespace ui::style;

namespace online {

namespace {
constexpr float SCROLL_Y = 0.f;
constexpr float PAGE_Y = -20.f;  // the pages' height in the carousel
}  // namespace

bool AwardRankView::LeftArrowShown(int n, int current) {
    if (n >= AwardRankManager::WRAP_FROM) return true;
    return n > 1 && current > 0;
}

bool AwardRankView::RightArrowShown(int n, int current) {
    if (n >= AwardRankManager::WRAP_FROM) return true;
    return n > 1 && current < n - 1;
}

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

void AwardRankView::SetWatting(bool show, const std::string& text) {
    if (auto* p = panWaiting.Get()) p->SetActive(show);
    if (auto* l = labelWaiting.Get()) l->text = text;
}

void AwardRankView::Init() {
    for (auto& page : itemAwardRankList)
        if (auto* p = page.Get()) engine::DestroyImmediate(p->gameObject());
    itemAwardRankList.clear();
    const int n = AwardRankManager::Instance().GetEntityAwardRankNum();
    if (auto* dots = itemIndex.Get()) dots->Init(n, 40, 121);
    engine::GameObject* grid = itemGrid.Get();
    for (int i = 0; i < n; ++i) {
        if (auto* page = ItemAwardRankWidget::Create(this, grid, i, delStart)) {
            itemAwardRankList.emplace_back(page);
            page->gameObject()->SetActive(false);
        }
    }
    SetWatting(false, "");
    for (auto& page : itemAwardRankList)
        if (auto* p = page.Get()) p->Show();
    if (auto* dots = itemIndex.Get()) dots->gameObject()->SetActive(n > 1);
    if (auto* b = imgPrev.Get()) b->gameObject()->SetActive(n > 1);
    if (auto* b = imgNext.Get()) b->gameObject()->SetActive(n > 1);
    if (auto* l = labelEmpty.Get()) l->gameObject()->SetActive(n == 0);
    RestoreLevelPageIndex();
    if (FromAwardRank && delShowRank) {
        FromAwardRank = false;
        delShowRank(nullptr);
    }
}

void AwardRankView::RestoreLevelPageIndex() {
    AwardRankManager& manager = AwardRankManager::Instance();
    const int n = PageCount();
    int current = std::max(manager.CurrentItem(), 0);
    current = std::min(current, n - 1);
    manager.SetCurrentItem(current);
    ScrollTo(static_cast<float>(std::max(current, 0)) * ITEM_WIDTH);
    if (n >= 2) StartUpdatePageIndex();
}

void AwardRankView::StartUpdatePageIndex() {
    UpdateIndexTip();
    UpdateTransform();
}

void AwardRankView::UpdateIndexTip() {
    const int n = PageCount();
    const int current = AwardRankManager::Instance().CurrentItem();
    if (auto* dots = itemIndex.Get()) dots->SetIndex(current);
    if (auto* b = imgPrev.Get()) b->gameObject()->SetActive(LeftArrowShown(n, current));
    if (auto* b = imgNext.Get()) b->gameObject()->SetActive(RightArrowShown(n, current));
    for (int i = 0; i < n; ++i) {
        auto* page = itemAwardRankList[static_cast<std::size_t>(i)].Get();
        if (!page) continue;
        bool shown = std::abs(i - current) <= 1;
        if (current == 0 && i == n - 1) shown = true;
        if (current == n - 1 && i == 0) shown = true;
        page->gameObject()->SetActive(shown);
    }
}

void AwardRankView::UpdateTransform() {
    const int n = PageCount();
    const int current = AwardRankManager::Instance().CurrentItem();
    if (n < AwardRankManager::WRAP_FROM || current < 0 || current >= n) return;
    auto* currentPage = itemAwardRankList[static_cast<std::size_t>(current)].Get();
    if (!currentPage) return;
    const float a = currentPage->transform().localPosition().x;
    for (auto& ref : itemAwardRankList) {
        auto* page = ref.Get();
        if (!page) continue;
        engine::Vector3 p = page->transform().localPosition();
        p.x += WrapShift(a, p.x, n);
        page->transform().SetLocalPosition(p);
    }
    // The carousel follows the current page wherever the wrap put it.
    ScrollTo(a);
}

float AwardRankView::VisibleWidth() {
    // The screen is always 1080 design units high; its width follows the screen's shape.
    return Constant::designWidth * Constant::ratioFull;
}

void AwardRankView::FitToScreen() {
    const float visible = VisibleWidth();
    // A screen narrower than the design shows the whole page, a little smaller, with the arrows at its edges.
    const float s = std::min(1.f, (visible - 260.f) / 1600.f);
    if (auto* scroll = viewScroll.Get()) scroll->transform().SetLocalScale({s, s, 1.f});
    const float arrowX = std::min(880.f, visible / 2.f - 60.f);
    if (auto* b = imgPrev.Get()) b->transform().SetLocalPosition({-arrowX, -60.f, 0.f});
    if (auto* b = imgNext.Get()) b->transform().SetLocalPosition({arrowX, -60.f, 0.f});
}

void AwardRankView::ScrollTo(float pageX) {
    engine::GameObject* scroll = viewScroll.Get();
    if (!scroll) return;
    const float s = scroll->transform().localScale().x;
    scroll->transform().SetLocalPosition({-pageX * s, SCROLL_Y, 0.f});
    // Only the current page shows, also on screens wider than the design.
    if (auto* panel = scroll->GetComponent<engine::UIPanel>()) {
        panel->clipping = true;
        panel->baseClipRegion = {pageX - CLIP_WIDTH / 2, PAGE_Y - CLIP_HEIGHT / 2, CLIP_WIDTH, CLIP_HEIGHT};
        panel->clipOffset = {};
    }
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

void AwardRankView::BuildTemplate(engine::GameObject& root) {
    ui::build::Panel(&root, 0);
    auto* view = root.AddComponent<AwardRankView>();
    engine::GameObject* main = ui::build::Child(&root, "PanMain");
    view->panMain = main;
    engine::GameObject* backdrop = ui::build::PanelChild(main, "Backdrop", -5);
    ui::build::Dim(backdrop, 0, BACKDROP_BOTTOM);
    ui::build::Sprite(backdrop, "Glow", SPRITE_GLOW, {2600, 1400}, {0, 160, 0}, 1, 0.f,
                      engine::Color(ACCENT.r, ACCENT.g, ACCENT.b, 0.18f));
    ui::build::Sprite(backdrop, "GlowLow", SPRITE_GLOW, {2200, 900}, {0, -420, 0}, 1, 0.f,
                      engine::Color(STEEL.r, STEEL.g, STEEL.b, 0.35f));
    engine::GameObject* scroll = ui::build::PanelChild(main, "ViewScroll", DEPTH_VIEW_SCROLL + 1, {0, SCROLL_Y, 0});
    view->viewScroll = scroll;
    view->itemGrid = ui::build::Child(scroll, "ItemGrid");
    view->labelEmpty =
        ui::build::Label(main, "LabelEmpty", i18n::GetString(197), FONT_BODY, {0, -40, 0}, 3, TEXT_SECONDARY);
    view->labelEmpty->gameObject()->SetActive(false);
    engine::GameObject* prev =
        ui::build::Button(main, "ImgPrev", SPRITE_BUTTON_SECONDARY, "<", {-880, -60, 0}, 6, {100, 200}, FONT_HEADLINE);
    view->imgPrev = prev->AddComponent<ImageButtonWidget>();
    view->imgPrev->needAdapt = false;  // placed by FitToScreen
    engine::GameObject* next =
        ui::build::Button(main, "ImgNext", SPRITE_BUTTON_SECONDARY, ">", {880, -60, 0}, 6, {100, 200}, FONT_HEADLINE);
    view->imgNext = next->AddComponent<ImageButtonWidget>();
    view->imgNext->needAdapt = false;
    engine::GameObject* dots = ui::build::Child(main, "ItemIndex", {0, -480, 0});
    view->itemIndex = dots->AddComponent<ItemIndexWidget>();

    engine::GameObject* waiting = ui::build::PanelChild(&root, "PanWaiting", 8);
    view->panWaiting = waiting;
    ui::build::Dim(waiting, 0);
    ui::build::Frame(waiting, "Frame", {760, 220}, 1);
    ui::build::Sprite(waiting, "Spinner", SPRITE_SPINNER, {72, 72}, {-280, 0, 0}, 2);
    view->labelWaiting = ui::build::Label(waiting, "LabelWaiting", "", FONT_BODY, {40, 0, 0}, 2);
    waiting->SetActive(false);

    root.AddComponent<AwardRankController>();
    view->titleBar = NewTitleBarInfoWidget::Create(&root, nullptr, nullptr);
}

}  // namespace online
