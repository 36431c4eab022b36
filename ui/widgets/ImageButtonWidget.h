// ImageButtonWidget: a sprite button (background plus an icon drawn over it). Its object also carries the
// toolkit's UIButtonColor (hover and press tint of the background) and UIButtonScale (press scale); disabling the
// button unbinds its click and switches both off, enabling switches them on again.
//
// Adapts to the screen once, when created (Awake); its Start does nothing, so it is never adapted twice.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "ui/base/AbstractWidget.h"

namespace engine {
class UIButtonColor;
class UIButtonScale;
class UISprite;
}  // namespace engine

class ImageButtonWidget : public AbstractWidget {
public:
    static constexpr engine::Color DISABLED_GREY{128 / 255.f, 128 / 255.f, 128 / 255.f, 1.f};

    engine::Ref<engine::UISprite> imgBG;
    engine::Ref<engine::UISprite> imgFG;

    void Awake() override;
    void Start() override {}

    // The background takes c, and so do the tint's normal and disabled colours; the tint is switched off, so
    // hover and press no longer change it.
    void SetBGColor(const engine::Color& c);
    void SetBGImg(const std::string& img);
    void SetFGImg(const std::string& img);
    engine::GameObject* GetObjBG() const;

    // Disabled(): Disabled(true); Enabled(): Enabled(true) (through the virtual slots, so overrides run).
    void Disabled() override { Disabled(true); }
    void Enabled() override { Enabled(true); }
    // Unbinds the click; with changeColor the background turns grey, without it background and tint colours turn
    // white. Tint and press scale are switched off either way.
    virtual void Disabled(bool changeColor);
    // Binds the click again; with changeColor the background turns white. Tint and press scale come back on.
    virtual void Enabled(bool changeColor);
    // Raises the background and icon by minDepth.
    virtual void AdjustDepth(int minDepth);

protected:
    engine::UIButtonColor* Tint() const;
    engine::UIButtonScale* PressScale() const;
};
