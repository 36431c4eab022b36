/*
 * Runs a tab bar as a chain of callbacks. A click on a title goes through TabButton::SwitchState
 * to Turn, whose delOn leads to TabPage::OnTitleOn; that shows the body and calls
 * TabWidget::OnTabOn, which switches the previous page off and stores the new pageIndex.
 * TabWidget::SetSelected enters the same chain from code. TabWidget::Start wires the chain, so a
 * selection has to come after it. A title's index must be its place in pages, because OnTabOn
 * finds pages by it.
 */
#include "ui/widgets/TabWidget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "profile/text/i18n.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"

// ---- TabBody ---------------------------------------------------------------------------------------------------

void TabBody::Turn(bool show) {
    gameObject()->SetActive(show);
    if (auto* bar = tabButtom.Get()) bar->SetActive(show);
}

// ---- TabButton -------------------------------------------------------------------------------------------------

void TabButton::Awake() {
    CacheObject();
    AdaptView();
    Measure();
}

// Keeps the template size apart from the drawn one. Without a background both values stay as they
// were, and Turn takes 0 by 0 as not yet measured.
void TabButton::Measure() {
    if (auto* bg = spriteBackground.Get()) {
        btnWidth = static_cast<int>(bg->width);
        btnHeight = static_cast<int>(bg->height);
    }
}

void TabButton::Start() {
    // Adapted once in Awake; adapting again would scale the title twice.
    SetDelegate(ui::Weak(this, &TabButton::SwitchState));
}

void TabButton::SwitchState(engine::GameObject* /*sender*/) {
    if (!isOn) Turn(true);
}

// Does not test for an unchanged state: Turn(true) on a lit title restyles it and calls delOn
// again.
void TabButton::Turn(bool on) {
    isOn = on;
    // A button given its background after it was made measures it now.
    if (btnWidth == 0 && btnHeight == 0) Measure();
    auto* bg = spriteBackground.Get();
    auto* l = label.Get();
    if (on) {
        if (bg) {
            bg->spriteName = SPRITE_ON;
            // Computed from the measured size, not the current one, so repeated calls do not
            // shrink it further: 200 by 60 becomes 176 by 52 each time.
            bg->width = static_cast<float>(btnWidth - ON_SHRINK_WIDTH);
            bg->height = static_cast<float>(btnHeight - ON_SHRINK_HEIGHT);
        }
        if (l) l->color = LABEL_ON;
        ui::Call(delOn, nullptr, static_cast<float>(index));
    } else {
        if (bg) {
            bg->spriteName = SPRITE_OFF;
            bg->width = static_cast<float>(btnWidth);
            bg->height = static_cast<float>(btnHeight);
        }
        if (l) l->color = ui::style::TEXT;
        ui::Call(delOff, nullptr, static_cast<float>(index));
    }
}

void TabButton::SetButtonInfo(int i, const std::string& text, FloatValueDelegate on, FloatValueDelegate off) {
    index = i;
    if (auto* l = label.Get()) l->text = text;
    delOn = std::move(on);
    delOff = std::move(off);
}

TabButton* TabButton::Build(engine::GameObject* parent, const std::string& name, engine::Vector3 at,
                            engine::Vector2 size, int depth) {
    engine::GameObject* o = ui::build::Button(parent, name, SPRITE_OFF, " ", at, depth, size, ui::style::FONT_BUTTON);
    auto* b = o->AddComponent<TabButton>();
    if (auto* bg = o->transform().Find("Background"))
        b->spriteBackground = bg->gameObject()->GetComponent<engine::UISprite>();
    if (auto* l = o->transform().Find("Label")) b->label = l->gameObject()->GetComponent<engine::UILabel>();
    // The background was assigned after the component was added, so its size is taken here.
    b->Measure();
    return b;
}

// ---- TabPage ---------------------------------------------------------------------------------------------------

void TabPage::init(int i, const std::string& title, FloatValueDelegate on, FloatValueDelegate off) {
    delOn = std::move(on);
    if (auto* t = tabTitle.Get()) {
        t->index = i;
        if (auto* l = t->label.Get()) l->text = title;
        // The title reports to the page first, so the body is shown before the bar's callback
        // runs. The off callback goes straight to the title, as SetSelected hides the body itself.
        t->delOn = ui::WeakCall(this, [this](engine::GameObject* sender, float index) { OnTitleOn(sender, index); });
        t->delOff = std::move(off);
    }
}

void TabPage::OnTitleOn(engine::GameObject* sender, float index) {
    if (auto* body = tabContent.Get()) body->Turn(true);
    ui::Call(delOn, sender, index);
}

// Once init has run, showing reaches the body twice, through the title's callback and directly, so
// an override of TabBody::Turn must bear a repeated call. The direct call is what hides the body,
// and what shows it on a page without a title.
void TabPage::SetSelected(bool show) {
    if (auto* t = tabTitle.Get()) t->Turn(show);
    if (auto* body = tabContent.Get()) body->Turn(show);
}

// ---- TabWidget -------------------------------------------------------------------------------------------------

void TabWidget::Start() {
    AbstractWidget::Start();
    for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
        TabPage* page = Page(i);
        if (page == nullptr) continue;
        page->init(i, i18n::GetString(titleTextId + i),
                   ui::WeakCall(this, [this](engine::GameObject* s, float v) { OnTabOn(s, v); }),
                   ui::WeakCall(this, [this](engine::GameObject* s, float v) { OnTabOff(s, v); }));
    }
    // Comes after the loop, since pageIndex is set through the callbacks given to the titles
    // there. An index outside pages selects nothing.
    SetSelected(startTab);
}

void TabWidget::SetSelected(int index) {
    if (TabPage* page = Page(index)) page->SetSelected(true);
}

void TabWidget::OnTabOn(engine::GameObject* /*sender*/, float index) {
    const int next = static_cast<int>(index);
    // With tab 0 on and tab 2 clicked, page 0 is switched off and pageIndex becomes 2. At -1, or
    // for the same tab, there is nothing to switch off.
    if (pageIndex >= 0 && pageIndex != next)
        if (TabPage* previous = Page(pageIndex)) previous->SetSelected(false);
    pageIndex = next;
}

void TabWidget::OnTabOff(engine::GameObject* /*sender*/, float /*index*/) {}

void TabWidget::OnBottomBarClicked(engine::GameObject* /*sender*/) {
    if (TabPage* page = Page(pageIndex))
        if (auto* body = page->tabContent.Get()) body->OnBottomBarClicked();
}

void TabWidget::Invalidate() {
    for (int i = 0; i < static_cast<int>(pages.size()); ++i)
        if (TabPage* page = Page(i))
            if (auto* body = page->tabContent.Get()) body->InvalidateData();
}

// Gives null for an index outside pages, such as the initial -1, so callers need only test the
// result.
TabPage* TabWidget::Page(int index) const {
    if (index < 0 || index >= static_cast<int>(pages.size())) return nullptr;
    return pages[static_cast<std::size_t>(index)].Get();
}
