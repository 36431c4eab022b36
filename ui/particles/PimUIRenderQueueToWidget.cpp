/*
 * Sets the particles' depth from the followed widget's depth, looking that widget up first if it
 * is unset.
 */
#include "ui/particles/PimUIRenderQueueToWidget.h"

#include "engine/core/GameObject.h"
#include "engine/gui/UIParticles.h"
#include "engine/gui/UIWidget.h"

void PimUIRenderQueueToWidget::Update() {
    auto* particles = GetComponent<engine::UIParticles>();
    if (!widget) {
        // The particles are a widget too; if they followed themselves, their depth would grow by
        // the offset every frame.
        for (auto* w : gameObject()->GetComponents<engine::UIWidget>())
            if (w != particles) {
                widget = w;
                break;
            }
    }
    engine::UIWidget* target = widget.Get();
    if (target != nullptr && particles != nullptr && target->panel() != nullptr) {
        const int q = target->depth + rendererQOffset;
        if (q > 0) particles->depth = q;
    }
    if (runOnlyOnce) SetEnabled(false);
}
