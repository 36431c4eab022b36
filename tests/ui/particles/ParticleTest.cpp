/*
 * Checks where UI effects are placed and how they follow the widgets around them. ParticleConstant
 * makes the effects as children of a given parent; PimUIRenderQueueToWidget copies a widget's
 * depth to the particles, and ParticleWidget scales them with their parent. The last two do their
 * work during a frame, so each change is followed by a Step before the result is read.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UIParticles.h"
#include "engine/gui/UISprite.h"
#include "engine/render/ParticleSystem.h"
#include "profile/Constant.h"
#include "tests/ui/UiFixture.h"
#include "ui/UiBuild.h"
#include "ui/particles/ParticleConstant.h"
#include "ui/particles/ParticleWidget.h"
#include "ui/particles/PimUIRenderQueueToWidget.h"

namespace {

using engine::Vector3;

class UiParticles : public UiFixture {};

TEST_F(UiParticles, EffectsArePlacedWhereTheirCallersSay) {
    auto* parent = engine::GameObject::Create("Button");
    parent->transform().SetLocalPosition({300, 200, 0});
    // The z of 7 is there to be ignored: the halo takes x and y from the reference but ends at z
    // -1.
    auto* ref = ui::build::Child(parent, "Ref", {40, -20, 7});
    ParticleConstant::ShowEffectHaloNew(parent, nullptr, nullptr, nullptr);
    ParticleConstant::ShowEffectHaloNew(parent, nullptr, ref, nullptr);
    ParticleConstant::ShowEffectFocus(parent, nullptr, nullptr);
    // Created after the first three effects, so it is child 4 and the light made next is child 5;
    // the checks below depend on this order.
    auto* icon = ui::build::Sprite(parent, "Icon", "item_coin", {48, 48}, {-60, 5, 0}, 4);
    engine::GameObject* light = ParticleConstant::ShowEffectItemLight(parent, icon);
    ASSERT_NE(light, nullptr);
    std::vector<Vector3> places;
    for (int i = 0; i < parent->transform().childCount(); ++i)
        places.push_back(parent->transform().GetChild(i)->localPosition());
    // Ref, halo at the origin, halo at the ref, focus, icon, light at the icon
    ASSERT_EQ(places.size(), 6u);
    EXPECT_EQ(places[1], (Vector3{0, 0, -1}));
    EXPECT_EQ(places[2], (Vector3{40, -20, -1}));
    EXPECT_EQ(places[3], Vector3::zero());
    EXPECT_EQ(places[5], (Vector3{-60, 5, 0}));
    // The search includes inactive children, so a copier that is switched off for now must be tied
    // to the icon too.
    for (auto* copier : light->GetComponentsInChildren<PimUIRenderQueueToWidget>(true))
        EXPECT_EQ(copier->widget.Get(), icon);
}

TEST_F(UiParticles, ALineEffectIsCorrectedOnlyOnNearlyFullWidthScreens) {
    // The effect starts at x 200 and y 50. Ratios 1 and 0.8 both put x at 0, and only 0.95, just
    // short of full width, leaves a correction of 10; y becomes 0 in each row.
    const struct { float ratioWidth, x; } cases[] = {{1.f, 0.f}, {0.8f, 0.f}, {0.95f, 10.f}};
    for (const auto& c : cases) {
        Constant::ratioWidth = c.ratioWidth;
        auto* parent = engine::GameObject::Create("Parent");
        auto* effect = engine::GameObject::Create("Line");
        effect->transform().SetLocalPosition({200, 50, 3});
        ParticleConstant::ResetEffectLine(parent, effect);
        // Compared with a tolerance because 0.95 has no exact float value.
        EXPECT_NEAR(effect->transform().localPosition().x, c.x, 1e-3f) << c.ratioWidth;
        EXPECT_EQ(effect->transform().localPosition().y, 0.f);
        EXPECT_EQ(effect->transform().parent(), &parent->transform());
    }
}

TEST_F(UiParticles, TheDepthCopierFollowsAWidgetOnlyOnceItIsDrawn) {
    auto* icon = ui::build::Sprite(nullptr, "Icon", "item_coin", {48, 48}, {}, 6);
    auto* fx = engine::GameObject::Create("Fx");
    auto* particles = fx->AddComponent<engine::UIParticles>();
    auto* copier = fx->AddComponent<PimUIRenderQueueToWidget>();
    copier->widget = icon;
    copier->rendererQOffset = 2;
    Step();
    EXPECT_EQ(particles->depth, 0);  // no panel draws the icon yet
    // Once the icon belongs to a panel it is drawn, and the next frame copies its depth plus the
    // offset: 6 + 2 = 8.
    ui::build::Panel(icon->gameObject(), 1);
    Step();
    EXPECT_EQ(particles->depth, 8);
    // 6 - 20 is -14, so the copier skips the write and the particles keep the 8 from before.
    copier->rendererQOffset = -20;  // would give a depth below 1: left as it is
    Step();
    EXPECT_EQ(particles->depth, 8);

    auto* once = engine::GameObject::Create("Once");
    auto* onceParticles = once->AddComponent<engine::UIParticles>();
    auto* bare = ui::build::Sprite(nullptr, "Bare", "item_coin", {48, 48}, {}, 6);
    auto* onceCopier = once->AddComponent<PimUIRenderQueueToWidget>();
    onceCopier->widget = bare;
    // The component switches itself off after its first frame even if it had nothing to copy.
    // Whoever sets this must have the widget in a panel by then, or the depth stays as it was.
    onceCopier->runOnlyOnce = true;
    Step();
    EXPECT_FALSE(onceCopier->enabled());
    ui::build::Panel(bare->gameObject(), 1);
    Step();
    EXPECT_EQ(onceParticles->depth, 0);  // it had its one chance before the widget was drawn
}

TEST_F(UiParticles, ParticleSizeAndLifetimeFollowTheParentsScale) {
    auto* parent = engine::GameObject::Create("Parent");
    auto* fx = ui::build::Child(parent, "Fx");
    auto* ps = fx->AddComponent<engine::ParticleSystem>();
    ps->startSize = 40;
    ps->startLifetime = 2;
    fx->AddComponent<ParticleWidget>();
    // Half the scale halves both values: size 40 becomes 20 and lifetime 2 becomes 1.
    parent->transform().SetLocalScale({0.5f, 0.5f, 1});
    Step();
    EXPECT_FLOAT_EQ(ps->startSize, 20);
    EXPECT_FLOAT_EQ(ps->startLifetime, 1);
    // Back at scale 1 the values return to 40 and 2. Multiplying the current 20 and 1 would leave
    // them there, so the widget has to work from the unscaled values.
    parent->transform().SetLocalScale(Vector3::one());
    Step();
    EXPECT_FLOAT_EQ(ps->startSize, 40);
    EXPECT_FLOAT_EQ(ps->startLifetime, 2);
}

// Templates are looked up by path at run time, so the compiler cannot notice a missing
// registration; the failing path is printed.
TEST_F(UiParticles, EveryEffectTemplateIsRegistered) {
    for (const char* path :
         {ParticleConstant::RES_EFFECT_WIN, ParticleConstant::RES_EFFECT_LINE, ParticleConstant::RES_EFFECT_ITEM_LIGHT,
          ParticleConstant::RES_EFFECT_ITEM_LIGHT_MIDDLE, ParticleConstant::RES_EFFECT_UPGRADE_PERFORMANCE02})
        EXPECT_NE(engine::Resources::Load(path), nullptr) << path;
}

}  // namespace
