// UIWidget: the base of everything the UI draws (labels, sprites, textures). A widget is a rectangle in its
// object's local space, in design units (1 unit = 1 pixel of the 1920 x 1080 design), placed by the Transform
// and drawn by the nearest UIPanel above it, after the 3D scene.
//
// The rectangle runs from -pivot * size to (1 - pivot) * size around the object's origin. Draw order inside a
// panel is depth, then hierarchy order; panels sort by their own depth first. Alpha multiplies down the tree:
// a widget shows color.a times the alpha of every widget and panel above it; at 0 or below it draws nothing.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace engine {

class GameObject;
class Texture;
class UIPanel;

// One textured quad of a widget, already in window pixels (y up). Texture null: plain colour.
// An upright quad is `screen` sampling `uv` (mirrored and half-turned quads have their uv swapped to match).
// A quad turned by any other angle is `turned`: its corners (bottom-left, top-left, top-right, bottom-right of
// the picture) sample the unswapped uv, and `screen` is their bounding box.
struct UIQuad {
    const Texture* texture = nullptr;
    Rect screen;
    Rect uv{0, 0, 1, 1};
    Color color = Color::white();
    bool turned = false;
    Vector2 corners[4];
};

// What a widget draws into: takes rectangles in the widget's local space and turns them into window quads.
class UIDrawContext {
public:
    UIDrawContext(const Component& owner, std::vector<UIQuad>& out) : owner(owner), out(out) {}
    // A local rectangle sampling uv, placed by the widget's transform (see UIQuad for turned ones).
    void Quad(const Texture* texture, const Rect& local, const Rect& uv, const Color& color);

private:
    const Component& owner;
    std::vector<UIQuad>& out;
};

class UIWidget : public Component {
public:
    // Drawn above widgets of lower depth in the same panel.
    int depth = 0;
    // 0..1 across the rectangle; (0.5, 0.5) centres it on the object, (0, 0.5) is left-centre.
    Vector2 pivot{0.5f, 0.5f};
    float width = 100.f;
    float height = 100.f;
    // Tint; a is the widget's own alpha.
    Color color = Color::white();

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    // Own alpha times the alpha of every widget and panel above (0 when any is 0).
    float finalAlpha() const;
    // The rectangle in local units.
    virtual Rect localRect();
    // The rectangle's corners in window pixels (bottom-left, top-left, top-right, bottom-right).
    void worldCorners(Vector2 out[4]);
    // Sets width and height from the picture's own size (sprites and textures); nothing for other widgets.
    virtual void MakePixelPerfect() {}
    // The nearest panel at or above this object; null when the widget is not under one.
    UIPanel* panel() const;

    // Adds delta to the depth of every widget at or below the object, inactive ones included (raising a part of a
    // screen above a guide's mask, and lowering it back).
    static void AdjustDepth(GameObject* object, int delta);

    // False for widgets that may draw outside their rectangle (particles): the UI pass never skips them.
    virtual bool cullable() const { return true; }
    // Adds this widget's quads (called by the UI pass; final colour alpha is already applied by the caller).
    virtual void Fill(UIDrawContext& /*ctx*/, const Color& /*tint*/) {}
};

}  // namespace engine
