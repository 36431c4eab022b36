// UIStretch: sizes the widget on its object to the screen's content area (or a container widget), on one axis or
// both, times relativeSize plus a border in design units. Full-screen masks and backgrounds use it, so they
// cover 2340- and 1440-wide screens alike. Applied with the anchors, before touches and drawing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace engine {

class UIWidget;

class UIStretch : public Component {
public:
    enum class Style { Horizontal, Vertical, Both };

    Style style = Style::Both;
    Vector2 relativeSize{1, 1};
    // Added to the size (negative for a margin).
    Vector2 border;
    Ref<UIWidget> container;

    void Apply();
    void Update() override { Apply(); }
};

}  // namespace engine
