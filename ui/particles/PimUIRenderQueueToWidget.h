// PimUIRenderQueueToWidget: keeps a UI particle effect in the draw order of the widget it decorates. UI particles
// are drawn by the UI itself (engine::UIParticles, a widget in its panel's depth order), so "the widget's render
// queue" is the widget's depth in its panel and "the renderer's material" is the UIParticles widget on this
// object: every frame its depth becomes the widget's depth + rendererQOffset (an offset of 1 draws the effect just
// over the widget, -1 just under it). Nothing is copied while the widget has no panel to draw it (no draw call)
// or while the result would be 0 or less.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class UIWidget;
}

class PimUIRenderQueueToWidget : public engine::Component {
public:
    // The widget to follow; unset: the first widget on this object other than the particles.
    engine::Ref<engine::UIWidget> widget;
    int rendererQOffset = 1;
    // Copy once, then switch off (whether or not anything could be copied).
    bool runOnlyOnce = false;

    void Update() override;
};
