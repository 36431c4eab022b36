/*
 * Describes glow effects as particle layers in code and puts copies of them into the UI.
 * RegisterTemplates files a builder under each resource path, and the builders add their layers
 * through AddLayer. A Show call loads the template, instantiates it under the given parent and
 * ties the copy to a widget, an adapted parent or both, as the effect needs. RegisterTemplates has
 * to run first: without a template a Show call places nothing. No list of running effects is kept
 * here, so removing one is up to the caller.
 */
#include "ui/particles/ParticleConstant.h"

#include <string>

#include "assets/UiAtlas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIParticles.h"
#include "engine/gui/UIWidget.h"
#include "profile/Constant.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/particles/ParticleWidget.h"
#include "ui/particles/PimUIRenderQueueToWidget.h"
#include "ui/particles/UiParticleSystem.h"

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// Filled by position in ItemLight and SmallGlow, so the order of the fields can change only
// together with those lists.
struct Layer {
    const char* name;
    const char* sprite;
    Color color;
    float size, lifetime, speed, rate, radius, grow;
    int depthOffset;
    bool rising;  // emitted upwards (sparks) rather than standing (glows)
};

// One layer of an effect: a UI-drawn particle system that follows the decorated widget's depth and the adapted
// parent's scale.
void AddLayer(GameObject& root, const Layer& l) {
    GameObject* o = ui::build::Child(&root, l.name);
    // The emission cone points along local forward; turned to point up the screen for rising particles.
    if (l.rising) o->transform().SetLocalEulerAngles({-90, 0, 0});
    auto* ps = o->AddComponent<UiParticleSystem>();
    // Particles live in the effect's local space, so they move along when the effect or its parent
    // is moved.
    ps->worldSpace = false;
    ps->startSize = l.size;
    ps->startLifetime = l.lifetime;
    ps->startSpeed = l.speed;
    ps->emissionRate = l.rate;
    ps->shapeRadius = l.radius;
    // Rising particles spread in a narrow cone. The glows get no angle and, as their speed is 0
    // too, stay where they appear.
    ps->shapeAngle = l.rising ? 15.f : 0.f;
    ps->startColor = l.color;
    // The alpha ends at 0, so a particle fades out and does not vanish at full brightness.
    ps->endColor = Color(1, 1, 1, 0);
    // A factor on the start size: the glow of 150 with 1.5 ends at 225, while a spark of 22 with
    // 0.3 shrinks to 6.6.
    ps->endSizeScale = l.grow;
    // Rate times lifetime gives the number alive at once. The busiest layer here, the sparks, has
    // 7 * 1.1, about 8, so the limit is not reached.
    ps->maxParticles = 64;
    auto* draw = o->AddComponent<engine::UIParticles>();
    draw->atlas = assets::SharedUiAtlas();
    draw->spriteName = l.sprite;
    // The glow has offset 1 and the sparks 2, which keeps the two layers apart in the drawing
    // order. The widget to follow is not known yet; TieCopiers sets it on the copy.
    o->AddComponent<PimUIRenderQueueToWidget>()->rendererQOffset = l.depthOffset;
    o->AddComponent<ParticleWidget>();
}

// The item light: a warm glow that breathes behind the icon and sparks that rise from it.
void ItemLight(GameObject& root, float scale) {
    // Only lengths take the scale: both sizes and the sparks' speed and radius. Lifetimes and
    // rates stay, so a larger light keeps the same rhythm. At scale 2 the glow starts at 300 and a
    // spark travels 140 * 1.1 = 154 in its life, against 77 at scale 1.
    AddLayer(root, {"Glow", ui::style::SPRITE_GLOW, Color(1.f, 0.82f, 0.45f, 0.75f), 150 * scale, 1.4f, 0, 2.5f, 0,
                    1.5f, 1, false});
    AddLayer(root, {"Sparks", ui::style::SPRITE_SPARK, Color(1.f, 0.95f, 0.75f, 1.f), 22 * scale, 1.1f, 70 * scale, 7,
                    34 * scale, 0.3f, 2, true});
}

// The other effects: one soft glow in a colour of their own.
void SmallGlow(GameObject& root, Color color, float size) {
    // Speed and radius 0 put all particles on one spot. At 2 per second and 1.2 seconds of life
    // two or three overlap, each growing to 1.4 times its size, which makes the glow pulse.
    AddLayer(root, {"Glow", ui::style::SPRITE_GLOW, color, size, 1.2f, 0, 2, 0, 1.4f, 1, false});
}

// The common path of the Show functions, except for ShowEffectLine. Both checks come before
// Instantiate, so a failed call returns null and leaves no stray object behind.
GameObject* Place(const char* path, GameObject* parent, const Vector3& localPosition, bool setRotation = true) {
    const engine::Template* t = engine::Resources::Load(path);
    if (t == nullptr || parent == nullptr) return nullptr;
    GameObject* effect = engine::Instantiate(t);
    // Passing true keeps the world pose, so the local values change with the parent. They are
    // overwritten right after; without that the copy would keep its old place and size on the
    // screen.
    effect->transform().SetParent(&parent->transform(), true);
    effect->transform().SetLocalPosition(localPosition);
    // ShowEffectBtnScan is the one caller that passes false and so keeps the rotation the copy
    // came with.
    if (setRotation) effect->transform().SetLocalEulerAngles(Vector3::zero());
    effect->transform().SetLocalScale(Vector3::one());
    return effect;
}

// Accepts a null effect, so the Show functions can hand over the result of Place unchecked.
void TieCopiers(GameObject* effect, engine::UIWidget* widget, bool all) {
    if (effect == nullptr) return;
    if (all) {
        // The copiers sit on the layer objects and not on the effect's root, so the search goes
        // down the tree; the argument includes inactive objects.
        for (auto* c : effect->GetComponentsInChildren<PimUIRenderQueueToWidget>(true)) c->widget = widget;
    } else if (auto* c = effect->GetComponent<PimUIRenderQueueToWidget>()) {
        c->widget = widget;
    }
}

void TieScalers(GameObject* effect, engine::Transform* adaptParent, bool all) {
    if (effect == nullptr) return;
    if (all) {
        for (auto* s : effect->GetComponentsInChildren<ParticleWidget>(true)) s->parent = adaptParent;
    } else if (auto* s = effect->GetComponent<ParticleWidget>()) {
        s->parent = adaptParent;
    }
}

// Takes x and y from objRef and z from the caller. The position is local, so it fits only if
// objRef has the same parent as the effect. Without objRef the effect sits at the parent's origin.
Vector3 AtRef(GameObject* objRef, float z) {
    if (objRef == nullptr) return {0, 0, z};
    const Vector3 p = objRef->transform().localPosition();
    return {p.x, p.y, z};
}

// Local as well, z included: the widget has to be a direct child of the parent given to the Show
// call. Without a widget the effect goes to the parent's origin.
Vector3 AtWidget(engine::UIWidget* widget) {
    return widget ? widget->transform().localPosition() : Vector3::zero();
}

}  // namespace

void ParticleConstant::RegisterTemplates() {
    using engine::Resources;
    // The four item lights differ only in scale: their glows start at 150, 120, 210 and 300.
    Resources::Register(RES_EFFECT_ITEM_LIGHT, [](GameObject& r) { ItemLight(r, 1.f); });
    Resources::Register(RES_EFFECT_ITEM_LIGHT_MOVE, [](GameObject& r) { ItemLight(r, 0.8f); });
    Resources::Register(RES_EFFECT_ITEM_LIGHT_MIDDLE, [](GameObject& r) { ItemLight(r, 1.4f); });
    Resources::Register(RES_EFFECT_ITEM_LIGHT_BIG, [](GameObject& r) { ItemLight(r, 2.f); });
    const struct {
        const char* path;
        Color color;
        float size;
    } glows[] = {
        {RES_EFFECT_WIN, Color(1.f, 0.85f, 0.3f, 0.8f), 260},
        {RES_EFFECT_BOX, Color(1.f, 0.8f, 0.4f, 0.7f), 180},
        {RES_EFFECT_OPEN_BOX, Color(1.f, 0.9f, 0.6f, 0.8f), 240},
        {RES_EFFECT_PROP_BG_01, Color(0.4f, 0.75f, 1.f, 0.6f), 140},
        {RES_EFFECT_PROP_BG_02, Color(0.5f, 1.f, 0.6f, 0.6f), 140},
        {RES_EFFECT_PROP_BG_03, Color(1.f, 0.5f, 0.4f, 0.6f), 140},
        {RES_EFFECT_BTN_SCAN, Color(1.f, 1.f, 1.f, 0.5f), 120},
        {RES_EFFECT_HALO_NEW, Color(1.f, 0.75f, 0.3f, 0.7f), 160},
        {RES_EFFECT_UPGRADE_ASSISTANT, Color(0.4f, 0.9f, 1.f, 0.7f), 200},
        {RES_EFFECT_FOCUS, Color(1.f, 1.f, 0.7f, 0.7f), 200},
        {RES_EFFECT_LINE, Color(1.f, 0.7f, 0.3f, 0.6f), 90},
        {RES_EFFECT_UPGRADE_PERFORMANCE01, Color(0.5f, 1.f, 0.5f, 0.7f), 120},
        {RES_EFFECT_UPGRADE_PERFORMANCE02, Color(0.5f, 1.f, 0.5f, 0.7f), 180},
    };
    for (const auto& g : glows) {
        const Color c = g.color;
        const float size = g.size;
        // Colour and size are captured by value because the builder can run after this function
        // has returned, when the glows table no longer exists.
        Resources::Register(g.path, [c, size](GameObject& r) { SmallGlow(r, c, size); });
    }
}

// The five numbers are fixed and come back even if nothing could be placed, so they do not tell
// whether the effect is showing. The second object is not used.
std::vector<float> ParticleConstant::ShowEffectWin(GameObject* parent, GameObject*) {
    Place(RES_EFFECT_WIN, parent, Vector3::zero());
    return {1.f, 1.5f, 1.8f, 2.3f, 3.f};
}

GameObject* ParticleConstant::ShowEffectBox(GameObject* parent, engine::UIWidget* widget) {
    GameObject* e = Place(RES_EFFECT_BOX, parent, {0, 0, -1});
    TieCopiers(e, widget, true);
    return e;
}

// The effect is not returned, so a caller who wants to remove it has to find it below the parent.
void ParticleConstant::ShowEffectOpenBox(GameObject* parent, engine::UIWidget* widget) {
    TieCopiers(Place(RES_EFFECT_OPEN_BOX, parent, {0, 0, -1}), widget, true);
}

GameObject* ParticleConstant::ShowEffectPropBG01(GameObject* parent, engine::Transform* adaptParent, GameObject* objRef,
                                                 engine::UIWidget* widget) {
    // Three objects each give one thing: objRef the position, widget the drawing depth and
    // adaptParent the scale. They need not be the same object.
    GameObject* e = Place(RES_EFFECT_PROP_BG_01, parent, AtRef(objRef, -1));
    TieCopiers(e, widget, true);
    TieScalers(e, adaptParent, true);
    return e;
}

void ParticleConstant::ShowEffectPropBG02(GameObject* parent, engine::Transform* adaptParent, GameObject* objRef,
                                          engine::UIWidget* widget) {
    GameObject* e = Place(RES_EFFECT_PROP_BG_02, parent, AtRef(objRef, -1));
    TieCopiers(e, widget, false);
    TieScalers(e, adaptParent, false);
}

void ParticleConstant::ShowEffectPropBG03(GameObject* parent, engine::Transform* adaptParent, GameObject* objRef,
                                          engine::UIWidget* widget) {
    GameObject* e = Place(RES_EFFECT_PROP_BG_03, parent, AtRef(objRef, -1));
    TieCopiers(e, widget, false);
    TieScalers(e, adaptParent, false);
}

void ParticleConstant::ShowEffectBtnScan(GameObject* parent, GameObject*, engine::UIWidget* widget) {
    // Starts 115 to the left of the parent's origin, a fixed offset that does not follow the width
    // of the widget.
    TieCopiers(Place(RES_EFFECT_BTN_SCAN, parent, {-115, 0, -1}, false), widget, true);
}

void ParticleConstant::ShowEffectHaloNew(GameObject* parent, engine::Transform* adaptParent, GameObject* objRef,
                                         engine::UIWidget* widget) {
    GameObject* e = Place(RES_EFFECT_HALO_NEW, parent, AtRef(objRef, -1));
    TieCopiers(e, widget, false);
    TieScalers(e, adaptParent, false);
}

GameObject* ParticleConstant::ShowEffectUpgradeAssistant(GameObject* parent, engine::Transform* adaptParent,
                                                         engine::UIWidget* widget) {
    GameObject* e = Place(RES_EFFECT_UPGRADE_ASSISTANT, parent, {0, 0, -1});
    TieCopiers(e, widget, true);
    TieScalers(e, adaptParent, true);
    return e;
}

GameObject* ParticleConstant::ShowEffectUpgradePerformance01(GameObject* parent, engine::Transform* adaptParent,
                                                             engine::UIWidget* widget) {
    GameObject* e = Place(RES_EFFECT_UPGRADE_PERFORMANCE01, parent, {320, 20, 0});
    TieCopiers(e, widget, true);
    TieScalers(e, adaptParent, true);
    return e;
}

GameObject* ParticleConstant::ShowEffectUpgradePerformance02(GameObject* parent, engine::Transform* adaptParent,
                                                             engine::UIWidget* widget) {
    GameObject* e = Place(RES_EFFECT_UPGRADE_PERFORMANCE02, parent, Vector3::zero());
    TieCopiers(e, widget, true);
    TieScalers(e, adaptParent, true);
    return e;
}

GameObject* ParticleConstant::ShowEffectFocus(GameObject* parent, engine::Transform* adaptParent,
                                              engine::UIWidget* widget, std::optional<Vector3> pos) {
    // A given position is local to the parent, z included; without one the effect sits at the
    // parent's origin.
    GameObject* e = Place(RES_EFFECT_FOCUS, parent, pos.value_or(Vector3::zero()));
    TieCopiers(e, widget, true);
    TieScalers(e, adaptParent, true);
    return e;
}

GameObject* ParticleConstant::ShowEffectLine(GameObject* parent, engine::Transform* adaptParent,
                                             engine::UIWidget* widget) {
    // Place is not used here because the position depends on the screen ratio. ResetEffectLine
    // works it out and can also be called later to put an existing line under another parent.
    const engine::Template* t = engine::Resources::Load(RES_EFFECT_LINE);
    if (t == nullptr || parent == nullptr) return nullptr;
    GameObject* e = engine::Instantiate(t);
    ResetEffectLine(parent, e);
    TieCopiers(e, widget, true);
    TieScalers(e, adaptParent, true);
    // Emission is switched on in each particle system of the copy, so the line runs whatever state
    // the template left it in.
    for (auto* ps : e->GetComponentsInChildren<engine::ParticleSystem>(true)) ps->emissionEnabled = true;
    return e;
}

GameObject* ParticleConstant::ShowEffectItemLight(GameObject* parent, engine::UIWidget* widget) {
    // The widget's position is read once, here; moving the widget later does not go through this
    // function again.
    GameObject* e = Place(RES_EFFECT_ITEM_LIGHT, parent, AtWidget(widget));
    TieCopiers(e, widget, true);
    return e;
}

GameObject* ParticleConstant::ShowEffectItemLightMove(GameObject* parent, engine::UIWidget* widget) {
    GameObject* e = Place(RES_EFFECT_ITEM_LIGHT_MOVE, parent, AtWidget(widget));
    TieCopiers(e, widget, true);
    return e;
}

GameObject* ParticleConstant::ShowEffectItemLightMiddle(GameObject* parent, engine::UIWidget* widget) {
    GameObject* e = Place(RES_EFFECT_ITEM_LIGHT_MIDDLE, parent, AtWidget(widget));
    TieCopiers(e, widget, true);
    return e;
}

GameObject* ParticleConstant::ShowEffectItemLightBig(GameObject* parent, engine::UIWidget* widget) {
    GameObject* e = Place(RES_EFFECT_ITEM_LIGHT_BIG, parent, AtWidget(widget));
    TieCopiers(e, widget, true);
    return e;
}

void ParticleConstant::ResetEffectLine(GameObject* parent, GameObject* effect) {
    if (parent == nullptr || effect == nullptr) return;
    effect->transform().SetParent(&parent->transform(), true);
    // SetParent kept the world position, so this x is the old place as seen from the new parent
    // and must be read before it is overwritten below. With a ratio of 0.95 and x = 200 the line
    // goes to 200 * 0.05 = 10; at 0.9 or less it goes to 0. Above 1 the sign of x turns round.
    const float x =
        Constant::ratioWidth > 0.9f ? effect->transform().localPosition().x * (1.f - Constant::ratioWidth) : 0.f;
    effect->transform().SetLocalPosition({x, 0, 0});
    effect->transform().SetLocalEulerAngles(Vector3::zero());
    effect->transform().SetLocalScale(Vector3::one());
}
