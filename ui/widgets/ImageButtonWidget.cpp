/*
 * The background's colour has two writers here: this class directly, and the tint component while
 * it is enabled. The colour methods therefore deal with both, switching the tint off when a colour
 * has to last. Sprites and sibling components are looked up on each call, and a missing one is
 * skipped, so a button may lack an icon, a tint or a press scale.
 */
#include "ui/widgets/ImageButtonWidget.h"

#include "engine/core/GameObject.h"
#include "engine/gui/UIButton.h"
#include "engine/gui/UISprite.h"

void ImageButtonWidget::Awake() {
    CacheObject();
    AdaptView();
}

engine::UIButtonColor* ImageButtonWidget::Tint() const {
    return GetComponent<engine::UIButtonColor>();
}

engine::UIButtonScale* ImageButtonWidget::PressScale() const {
    return GetComponent<engine::UIButtonScale>();
}

void ImageButtonWidget::SetBGColor(const engine::Color& c) {
    if (auto* bg = imgBG.Get()) bg->color = c;
    if (auto* tint = Tint()) {
        tint->SetEnabled(false);
        // The tint's stored colours follow, so it does not hold the old background colour if it is
        // enabled later.
        tint->defaultColor = c;
        tint->disabledColor = c;
    }
}

void ImageButtonWidget::SetBGImg(const std::string& img) {
    if (auto* bg = imgBG.Get()) bg->spriteName = img;
}

void ImageButtonWidget::SetFGImg(const std::string& img) {
    if (auto* fg = imgFG.Get()) fg->spriteName = img;
}

engine::GameObject* ImageButtonWidget::GetObjBG() const {
    auto* bg = imgBG.Get();
    return bg ? bg->gameObject() : nullptr;
}

void ImageButtonWidget::Disabled(bool changeColor) {
    AbstractWidget::Disabled();
    // The tint goes off first: switching it off from a hover would paint its normal colour over ours.
    auto* tint = Tint();
    if (tint) tint->SetEnabled(false);
    if (auto* press = PressScale()) press->SetEnabled(false);
    auto* bg = imgBG.Get();
    if (changeColor) {
        // The tint's own colours are left alone here, so the grey does not become its normal
        // colour when the button is enabled again.
        if (bg) bg->color = DISABLED_GREY;
    } else {
        if (bg) bg->color = engine::Color::white();
        if (tint) {
            tint->defaultColor = engine::Color::white();
            tint->disabledColor = engine::Color::white();
        }
    }
}

void ImageButtonWidget::Enabled(bool changeColor) {
    AbstractWidget::Enabled();
    // Without changeColor this method does not repaint the background, so a grey set by
    // Disabled(true) is not cleared here.
    if (changeColor)
        if (auto* bg = imgBG.Get()) bg->color = engine::Color::white();
    if (auto* tint = Tint()) tint->SetEnabled(true);
    if (auto* press = PressScale()) press->SetEnabled(true);
}

void ImageButtonWidget::AdjustDepth(int minDepth) {
    // The depth is added, not set: calling twice with 10 raises both sprites by 20, and the icon
    // keeps its distance above the background.
    if (auto* bg = imgBG.Get()) bg->depth += minDepth;
    if (auto* fg = imgFG.Get()) fg->depth += minDepth;
}
