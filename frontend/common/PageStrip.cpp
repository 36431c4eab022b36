/*
 * Does the arithmetic and the widget building behind a looping row of pages. UpdateTransform reads
 * each page's local x, hands the plain numbers to Wrap and writes back the places that changed, so
 * Wrap itself touches no scene object. BuildArrows attaches the tweens that RestartArrows later
 * rewinds, and BuildBottomBar puts the dots and the coin button on one sliding bar. No state is
 * kept here between calls: the builders hand back raw pointers to what they made under the parent.
 */
#include "frontend/common/PageStrip.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "engine/gui/UITweener.h"
#include "profile/Constant.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/widgets/BorderWidget.h"
#include "ui/widgets/ImageButtonWidget.h"
#include "ui/widgets/ItemIndexWidget.h"
#include "ui/widgets/LabelButtonWidget.h"
#include "ui/widgets/SwitchWidget.h"

using namespace ui::style;

namespace frontend {

float PageStrip::PageStep() {
    return Constant::ratioWidth * 1920.f;
}

bool PageStrip::IsShown(int index, int page, int count) {
    if (std::abs(index - page) <= 1) return true;
    if (count < 2) return false;
    // The ends of the row count as neighbours: with 9 pages and page 0 current, 8 is shown beside
    // 0 and 1.
    return (page == 0 && index == count - 1) || (page == count - 1 && index == 0);
}

std::vector<float> PageStrip::Wrap(std::vector<float> xs, int page, int n, float step, std::vector<int>* moved) {
    // A page outside the list or a step of zero, which would be divided by below, gives the places
    // back unchanged and leaves `moved` untouched.
    if (page < 0 || page >= static_cast<int>(xs.size()) || step <= 0.f) return xs;
    const float x0 = xs[static_cast<std::size_t>(page)];
    for (std::size_t i = 0; i < xs.size(); ++i) {
        // Positive when the page lies to the left of the current one. The current page gets 0, so
        // with n of 2 or more it stays put and the others arrange themselves around it.
        const int d = static_cast<int>(std::trunc((x0 - xs[i]) / step));
        // With n = 9 the limits are 4 and -4. For page 0 at x 0 and a step of 1920, page 8 at
        // 15360 gives -8 and moves by 17280 to -1920, just left of page 0.
        if (d >= n / 2)
            xs[i] += static_cast<float>(n) * step;
        else if (d <= (-n) / 2)
            xs[i] -= static_cast<float>(n) * step;
        else
            continue;
        if (moved) moved->push_back(static_cast<int>(i));
    }
    return xs;
}

std::vector<int> PageStrip::UpdateTransform(const std::vector<engine::Transform*>& items, int page, int n) {
    std::vector<int> moved;
    if (page < 0 || page >= static_cast<int>(items.size()) || !items[static_cast<std::size_t>(page)]) return moved;
    std::vector<float> xs;
    // A null entry still takes a slot, so the indices in `xs` keep matching those in `items`.
    for (engine::Transform* t : items) xs.push_back(t ? t->localPosition().x : 0.f);
    std::vector<int> all;
    const std::vector<float> after = Wrap(xs, page, n, PageStep(), &all);
    for (int i : all) {
        engine::Transform* t = items[static_cast<std::size_t>(i)];
        if (!t) continue;
        engine::Vector3 p = t->localPosition();
        p.x = after[static_cast<std::size_t>(i)];
        t->SetLocalPosition(p);
        moved.push_back(i);
    }
    return moved;
}

void PageStrip::RestartArrows(ImageButtonWidget* prev, ImageButtonWidget* next) {
    for (ImageButtonWidget* arrow : {prev, next}) {
        if (!arrow) continue;
        arrow->gameObject()->SetActive(true);
        // Takes in the nudge and the fade alike, so both restart together and the two arrows move
        // in step.
        for (engine::UITweener* t : arrow->gameObject()->GetComponentsInChildren<engine::UITweener>()) {
            t->ResetToBeginning();
            t->PlayForward();
        }
    }
}

PageStrip::Arrows PageStrip::BuildArrows(engine::GameObject* parent, float y, float x, engine::Vector2 size) {
    Arrows arrows;
    // First -1 for the previous arrow, then 1 for the next; the sign also mirrors the place and
    // the nudge.
    for (int side = -1; side <= 1; side += 2) {
        engine::GameObject* o =
            ui::build::Button(parent, side < 0 ? "ImgPrev" : "ImgNext", SPRITE_BUTTON_SECONDARY, side < 0 ? "<" : ">",
                              {x * static_cast<float>(side), y, 0}, 3, size, FONT_HEADLINE);
        auto* button = o->AddComponent<ImageButtonWidget>();
        button->needAdapt = false;
        if (auto* mark = o->transform().Find("Label")) {
            // The mark leans the way the arrow turns the page, and breathes.
            auto* move = engine::TweenPosition::Begin(mark->gameObject(), 0.7f, {8.f * static_cast<float>(side), 0, 0});
            // Starts from the parent's origin, so the previous mark swings between x 0 and -8 and
            // the next one between 0 and 8.
            move->from = {};
            move->style = engine::UITweener::Style::PingPong;
            move->method = engine::UITweener::Method::EaseInOut;
            auto* fade = engine::TweenAlpha::Begin(mark->gameObject(), 0.7f, 0.6f);
            fade->from = 1.f;
            fade->style = engine::UITweener::Style::PingPong;
            fade->method = engine::UITweener::Method::EaseInOut;
        }
        (side < 0 ? arrows.prev : arrows.next) = button;
    }
    return arrows;
}

PageStrip::Bottom PageStrip::BuildBottomBar(engine::GameObject* parent) {
    Bottom b;
    engine::GameObject* bar = ui::build::Child(parent, "PanBottom", {0, -470, 0});
    b.bar = bar;
    auto* background = ui::build::Sprite(bar, "Background", SPRITE_WHITE, {2800, 120}, {0, -10, 0}, 0, 0.f,
                                         engine::Color(0.f, 0.f, 0.f, 0.22f));
    auto* slide = bar->AddComponent<SwitchWidget>();
    // The bar keeps its design place: the content above it is already fitted to the screen's width.
    slide->needAdapt = false;
    // Below the bar's own y of -470, so it comes in from underneath.
    slide->posOut = {0, -700, 0};
    auto* border = bar->AddComponent<BorderWidget>();
    border->isBottom = true;
    border->background = background;
    engine::GameObject* dots = ui::build::Child(bar, "ItemIndex");
    b.dots = dots->AddComponent<ItemIndexWidget>();
    engine::GameObject* freeCoins =
        ui::build::Button(bar, "BtnFreeCoins", SPRITE_BUTTON_PRIMARY, "+300", {760, 0, 0}, 3, {240, 80});
    ui::build::Sprite(freeCoins, "Icon", SPRITE_ICON_COIN, {52, 52}, {-80, 0, 0}, 5);
    auto* free = freeCoins->AddComponent<LabelButtonWidget>();
    if (auto* l = freeCoins->transform().Find("Label")) free->label = l->gameObject()->GetComponent<engine::UILabel>();
    b.freeCoins = free;
    // Starts inactive; whoever holds the returned pointer has to activate it.
    freeCoins->SetActive(false);
    return b;
}

}  // namespace frontend
