// UIRoot: the top of a UI tree, scaled against the 1920 x 1080 design. Content height is always 1080 units and the
// width follows the screen (1080 * W / H units), centred: design (0, 0) is the screen centre, y up. The root's
// transform maps design units straight to window pixels, so a widget's world position is its pixel position.
//
// Each frame the root routes touches (the desktop mouse arrives as finger 0) to the top-most hit object, and after
// the 3D scene its UI pass draws every panel in depth order. Headless, both work without a GPU: hit testing,
// layout and BuildBatches() need no renderer.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/gui/UIWidget.h"

namespace engine {

class GameObject;

// How far the screen's shape is from 16:9; layouts multiply design positions and sizes by these.
// Wider than 16:9: ratioWidth 1, ratioHeight = H*1920 / (W*1080). Otherwise ratioWidth = W*1080 / (H*1920),
// ratioHeight 1. ratioChanged is the smaller of the two; ratioFull = (W/1920) / (H/1080).
struct ScreenRatios {
    float ratioWidth = 1.f;
    float ratioHeight = 1.f;
    float ratioChanged = 1.f;
    float ratioFull = 1.f;
    static ScreenRatios Compute(int width, int height);
};

// One panel's quads, in draw order, with its clip window in pixels.
struct UIBatch {
    bool clipped = false;
    Rect clip;
    std::vector<UIQuad> quads;
};

class UIRoot : public Component {
public:
    static constexpr float DESIGN_WIDTH = 1920.f;
    static constexpr float DESIGN_HEIGHT = 1080.f;
    // A finger must move this far (design units) before a press becomes a drag.
    static constexpr float DRAG_THRESHOLD = 10.f;

    // The ratios of the screen the run started with, computed on first call and kept (the window never resizes).
    static const ScreenRatios& screenRatios();

    // Window pixels per design unit (screen height / 1080).
    float pixelScale() const;
    // The content size in design units: (1080 * W / H, 1080).
    Vector2 contentSize() const;
    // Design point (root local) <-> window pixel.
    Vector2 DesignToScreen(Vector2 design) const;
    Vector2 ScreenToDesign(Vector2 pixel) const;

    // The top-most object whose collider contains the window pixel, over every active root: panels by depth,
    // then widget depth, then hierarchy order; clip windows cut colliders. Null when nothing is hit.
    static GameObject* Raycast(Vector2 pixel);
    // The window pixel of the touch whose event is being delivered (sliders read it).
    static Vector2 currentTouchPosition();

    // Places anchors and builds this root's quads, panel by panel in draw order (what the UI pass draws).
    std::vector<UIBatch> BuildBatches();
    // Sizes every UIStretch and moves every UIAnchor under the root (the UI pass and the input routing call it
    // first).
    void ApplyLayout();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Forgets the ratios, touch state, the UI sound and text feeds.
    static void ResetForTests();

private:
    void PlaceRoot();
    int overlayHook = 0;
};

}  // namespace engine
