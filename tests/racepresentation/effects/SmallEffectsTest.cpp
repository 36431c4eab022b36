// The small effect scripts on their own objects: the full-nitro pulse of the HUD (on unscaled time, so also while
// paused), the gear-shift pops with their long-frame limit, the scrolling nitro streak, and the tyre fire's pops
// that replay every time the fire comes on.
#include "racepresentation/effects/SmallEffects.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/UISprite.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "race/car/RaceCarHost.h"
#include "racepresentation/effects/RaceEffects.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace ringroad::racepresentation::effects;

class SmallEffects : public EngineFixture {};

TEST_F(SmallEffects, TheFullNitroPulseGrowsToOnePointOneAndBackInASecondAlsoWhilePaused) {
    auto* go = engine::GameObject::Create("Full");
    auto* sprite = go->AddComponent<engine::UISprite>();
    auto* pulse = go->AddComponent<EffectNitroFull>();
    EXPECT_EQ(pulse->sprite, sprite);
    struct Tick {
        float dt, scale;
    };
    const Tick ticks[] = {{0.25f, 1.05f}, {0.25f, 1.1f}, {0.25f, 1.05f}, {0.2f, 1.01f}, {0.05f, 1.01f}, {0.25f, 1.05f}};
    for (const Tick& t : ticks) {
        pulse->Advance(t.dt);
        EXPECT_NEAR(go->transform().localScale().x, t.scale, 1e-4f) << pulse->Clock();
    }
    // On the engine's clocks: with the game stopped it still pulses.
    go->SetActive(false);
    go->SetActive(true);
    engine::Time::SetTimeScale(0.f);
    StepSeconds(0.25f);
    engine::Time::SetTimeScale(1.f);
    EXPECT_GT(go->transform().localScale().x, 1.02f);
}

TEST_F(SmallEffects, AShiftPopPeaksAtOnceShrinksAwayAndSwitchesItselfOff) {
    struct Case {
        const char* name;
        bool second;
        engine::Vector3 peak;
    };
    const Case cases[] = {{"long tongue", false, {1.5f, 1.5f, 3.f}}, {"short burst", true, {1.f, 1.f, 1.f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* go = engine::GameObject::Create("Pop");
        go->SetActive(false);
        EffectShiftFire* pop = c.second ? go->AddComponent<EffectShiftFire2>() : go->AddComponent<EffectShiftFire>();
        go->SetActive(true);
        EXPECT_EQ(go->transform().localScale().x, 0.f);
        struct Tick {
            float dt;
            float share;  // of the peak
            bool on;
        };
        const Tick ticks[] = {
            {1.f / 28.f, 0.5f, true},  // half grown after 1/28 s
            {0.04f, 1.f, true},        // full at 1/14 s and held
            {0.04f, 0.78f, true},      // shrinking from 0.1 s: at 0.116 s (0.016 x 14) of the way down
            {0.06f, 0.f, true},        // gone by 0.171 s
            {1.f, 0.f, false},         // a long frame counts 0.1 s: past 0.2 s it is off
        };
        for (const Tick& t : ticks) {
            pop->Advance(t.dt);
            EXPECT_NEAR(go->transform().localScale().z, c.peak.z * t.share, 0.03f * c.peak.z) << pop->Clock();
            EXPECT_EQ(go->activeSelf(), t.on) << pop->Clock();
        }
        EXPECT_NEAR(pop->Clock(), 0.1757f + 0.1f, 1e-3f) << "the long frame moved it by 0.1 s";
    }
}

TEST_F(SmallEffects, TheNitroStreakScrollsThroughFivePlaces) {
    auto* go = engine::GameObject::Create("Streak");
    go->AddComponent<engine::MeshFilter>()->mesh = engine::Mesh::Create("quad");
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterial(engine::Material::Create("Particles/Additive"));
    go->AddComponent<NitroBackground>();
    Step();  // starts and takes its first step
    const float first = r->material()->mainTextureOffset.y;
    for (int i = 1; i <= 5; ++i) {
        Step();
        const float expected = std::fmod(first + 0.2f * static_cast<float>(i), 1.f);
        EXPECT_NEAR(std::fmod(r->material()->mainTextureOffset.y + 1e-4f, 1.f), expected, 2e-3f) << i;
    }
}

TEST_F(SmallEffects, TheTyreFirePopsAgainEachTimeItComesOn) {
    RaceCarHost host;
    FillHost(host);
    ASSERT_NE(host.tireParticle, nullptr);
    engine::GameObject* fire = engine::Instantiate(host.tireParticle);
    auto pops = [&] {
        int on = 0;
        for (const char* name : {"ShiftFire", "ShiftFire2"})
            if (auto* t = fire->transform().Find(name); t && t->gameObject()->activeSelf()) ++on;
        return on;
    };
    EXPECT_NE(fire->transform().Find("NitroBackground"), nullptr);
    EXPECT_EQ(pops(), 2);
    StepSeconds(0.5f);
    EXPECT_EQ(pops(), 0) << "popped and gone";
    fire->SetActive(false);
    fire->SetActive(true);
    EXPECT_EQ(pops(), 2);
}

}  // namespace
