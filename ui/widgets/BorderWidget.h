// BorderWidget: fits a top or bottom border bar to the screen ratio once, at its first activation: the bar's
// height shrinks by Constant::ratioChanged while its outer edge stays where the design put it, and then the
// panel's SwitchWidget on the same object (if any) is armed to slide in.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class UISprite;
}

class BorderWidget : public engine::Component {
public:
    // Which edge the bar sits on; only top and bottom are fitted.
    bool isTop = false;
    bool isBottom = false;
    bool isLeft = false;
    bool isRight = false;
    // The bar's sprite; without one the widget only arms the switch.
    engine::Ref<engine::UISprite> background;

    void Start() override;
};
