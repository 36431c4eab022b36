// UIPanel: a group of widgets drawn together, with a depth among panels, an alpha for the whole group, and an
// optional rectangular clip window (scroll lists). Every widget is drawn by the nearest panel above it.
//
// The clip window is a rectangle in the panel's local space: centre baseClipRegion.center() + clipOffset, size
// baseClipRegion.size(). A scroll view moves the panel and shifts clipOffset the opposite way, so the window
// stays still on screen while the content moves.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace engine {

class UIPanel : public Component {
public:
    // Panels draw in order of depth (ties: hierarchy order); everything in a panel draws over lower panels.
    int depth = 0;
    // Multiplies the alpha of every widget in the panel (and of panels below it).
    float alpha = 1.f;
    // When set, widgets draw and receive touches only inside the clip window.
    bool clipping = false;
    // Centre (x, y) and size (width, height) in local units: Rect(x - w/2, y - h/2, w, h).
    Rect baseClipRegion{-400, -300, 800, 600};
    Vector2 clipOffset;

    void SetDepth(int d) { depth = d; }
    // The clip window in local units, offset applied.
    Rect finalClipRegion() const;
    // The clip window in window pixels (the whole screen when not clipping), cut by the panels above.
    Rect screenClip() const;
    // Alpha times the alpha of every panel and widget above.
    float finalAlpha() const;
    // The render queue the panel's draw calls take (3000 up, in panel order), for effects drawn among them.
    int renderQueue() const;
    // For the UI pass.
    void SetRenderQueue(int q) { queue = q; }

private:
    int queue = 3000;
};

}  // namespace engine
