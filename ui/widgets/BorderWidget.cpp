/*
 * Start works in one pass: it finds how far the bar must move, applies that shift, shrinks the
 * height and only then marks the switch ready.
 */
#include "ui/widgets/BorderWidget.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UISprite.h"
#include "profile/Constant.h"
#include "ui/widgets/SwitchWidget.h"

void BorderWidget::Start() {
    SwitchWidget* switcher = GetComponent<SwitchWidget>();
    engine::UISprite* bar = background.Get();
    if (bar != nullptr) {
        // Half of the height about to be lost, so it is taken before the height changes: 100 at
        // ratio 0.8 gives 50 * 0.2 = 10, which is what a centred bar loses at its outer edge.
        const float d = static_cast<float>(static_cast<int>(bar->height) / 2) * (1.f - Constant::ratioChanged);
        float shift = 0.f;
        if (isTop)
            shift = d;
        else if (isBottom)
            shift = -d;
        else {
            // Other bars keep their size, but their switch must still be armed.
            if (switcher) switcher->SetIsReady(true);
            return;
        }
        if (switcher) {
            switcher->posFix.y += shift;
        } else {
            engine::Vector3 p = transform().localPosition();
            p.y += shift;
            transform().SetLocalPosition(p);
        }
        // Whole pixels, halves to even, as the bar's art expects.
        bar->height = std::nearbyint(bar->height * Constant::ratioChanged);
    }
    if (switcher) switcher->SetIsReady(true);
}
