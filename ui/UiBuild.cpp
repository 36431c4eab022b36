/*
 * Creates the objects that screen templates are made of. Child makes and places an object; the
 * other builders add components to it and set their look, and Button is itself put together from
 * Child, Sprite and Label. Nothing is remembered between calls: the returned pointers refer to
 * objects and components in the tree, which the caller can go on adjusting.
 */
#include "ui/UiBuild.h"

#include "assets/UiAtlas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIButton.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UISprite.h"
#include "engine/gui/UIStretch.h"
#include "engine/gui/UITexture.h"

namespace ui::build {

// A null parent is allowed and gives an object without a parent, which then keeps its default
// layer.
engine::GameObject* Child(engine::GameObject* parent, const std::string& name, engine::Vector3 at) {
    auto* o = engine::GameObject::Create(name);
    if (parent) {
        o->layer = parent->layer;
        o->transform().SetParent(&parent->transform(), false);
    }
    // Set after parenting, so the position counts from the parent.
    o->transform().SetLocalPosition(at);
    return o;
}

engine::GameObject* Panel(engine::GameObject* object, int depth) {
    auto* p = object->GetComponent<engine::UIPanel>();
    // Reuses a panel that is already there, so a second call changes the depth instead of adding
    // another panel.
    if (!p) p = object->AddComponent<engine::UIPanel>();
    p->depth = depth;
    return object;
}

engine::GameObject* PanelChild(engine::GameObject* parent, const std::string& name, int depth, engine::Vector3 at) {
    return Panel(Child(parent, name, at), depth);
}

void UseUiAtlas(engine::UISprite* sprite) {
    // A null sprite is ignored; the others share one atlas.
    if (sprite) sprite->atlas = assets::SharedUiAtlas();
}

engine::UISprite* Sprite(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                         engine::Vector2 size, engine::Vector3 at, int depth, float border, engine::Color color) {
    auto* s = Child(parent, name, at)->AddComponent<engine::UISprite>();
    UseUiAtlas(s);
    s->spriteName = sprite;
    s->width = size.x;
    s->height = size.y;
    s->depth = depth;
    s->color = color;
    // Without a border the sprite keeps its default type and border, so its picture is not sliced.
    if (border > 0.f) {
        s->type = engine::UISprite::Type::Sliced;
        s->border = border;
    }
    return s;
}

engine::UISprite* Frame(engine::GameObject* parent, const std::string& name, engine::Vector2 size, int depth,
                        engine::Vector3 at) {
    return Sprite(parent, name, style::SPRITE_PANEL, size, at, depth, style::BORDER_PANEL);
}

engine::UILabel* Label(engine::GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                       engine::Vector3 at, int depth, engine::Color color, float wrapWidth) {
    auto* l = Child(parent, name, at)->AddComponent<engine::UILabel>();
    l->text = text;
    l->fontSize = fontSize;
    l->color = color;
    l->depth = depth;
    // A width of 0 or less leaves the label's default overflow and width untouched.
    if (wrapWidth > 0.f) {
        l->overflow = engine::UILabel::Overflow::ResizeHeight;
        l->width = wrapWidth;
    }
    return l;
}

engine::UITexture* Dim(engine::GameObject* parent, int depth, engine::Color color) {
    auto* o = Child(parent, "Mask");
    auto* t = o->AddComponent<engine::UITexture>();
    t->drawPlainColor = true;
    t->color = color;
    t->depth = depth;
    o->AddComponent<engine::UIStretch>()->border = {40, 40};
    // The hit area is marked full screen and is given no size. The texture only draws the colour;
    // this is what takes the touches.
    o->AddComponent<engine::UICollider>()->fullScreen = true;
    return t;
}

engine::GameObject* Button(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                           const std::string& text, engine::Vector3 at, int depth, engine::Vector2 size, int fontSize) {
    engine::GameObject* button = Child(parent, name, at);
    // The background is a child while the hit area sits on the button itself, both with the same
    // size, so what is seen and what can be touched agree.
    auto* bg = Sprite(button, "Background", sprite, size, {}, depth, style::BORDER_BUTTON);
    auto* collider = button->AddComponent<engine::UICollider>();
    collider->size = size;
    auto* tint = button->AddComponent<engine::UIButtonColor>();
    // The tint goes to the background alone, so the label keeps its colour on hover and press.
    tint->tweenTarget = bg->gameObject();
    tint->hover = engine::Color(1.f, 0.93f, 0.82f, 1.f);
    tint->pressed = engine::Color(0.8f, 0.75f, 0.68f, 1.f);
    auto* press = button->AddComponent<engine::UIButtonScale>();
    press->hover = {1.04f, 1.04f, 1.f};
    press->pressed = {0.96f, 0.96f, 1.f};
    // One depth above the background so the text is drawn over it: a button at depth 3 also uses
    // depth 4. Leave that depth free when placing neighbours.
    if (!text.empty()) Label(button, "Label", text, fontSize, {0, 2, 0}, depth + 1);
    return button;
}

}  // namespace ui::build
