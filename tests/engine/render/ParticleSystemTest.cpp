#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

class ParticleSystemTest : public EngineFixture {
protected:
    ParticleSystem* Make(bool playOnAwake = false) {
        GameObject* go = GameObject::Create("Sparks");
        // Awake runs inside AddComponent, so playOnAwake must be off before it: add to an inactive object.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        ps->emissionRate = 0;
        go->SetActive(true);
        return ps;
    }
};

TEST_F(ParticleSystemTest, ParticlesLiveTheirLifetimeAndMove) {
    auto* ps = Make();
    ps->Emit({1, 2, 3}, {0, 0, 10}, 0.5f, 0.5f, Color::red());
    ps->Simulate(0.1f);
    ASSERT_EQ(ps->particleCount(), 1);
    EXPECT_NEAR(ps->liveParticles()[0].position.z, 4.f, 1e-5f);
    ps->Simulate(0.45f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, EmitNeverExceedsMaxParticlesAndIgnoresDeadOnArrival) {
    auto* ps = Make();
    ps->maxParticles = 5;
    ps->Emit(20);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Clear();
    ps->Emit({}, {}, 1.f, 0.f, Color::white());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, MinMaxRangesSpreadSizesAndLifetimes) {
    auto* ps = Make();
    ps->startSize = 0.2f;
    ps->startSizeMax = 0.6f;
    ps->startLifetime = 1.f;
    ps->startLifetimeMax = 2.f;
    ps->Emit(200);
    float lo = 1e9f, hi = 0;
    for (const auto& p : ps->liveParticles()) {
        ASSERT_GE(p.size, 0.2f);
        ASSERT_LE(p.size, 0.6f);
        ASSERT_GE(p.lifetime, 1.f);
        ASSERT_LE(p.lifetime, 2.f);
        lo = std::min(lo, p.size);
        hi = std::max(hi, p.size);
    }
    EXPECT_GT(hi - lo, 0.3f) << "sizes should spread over the range";
}

TEST_F(ParticleSystemTest, EmissionFollowsPlayStopAndTheEmissionSwitch) {
    auto* ps = Make();
    ps->emissionRate = 100;
    ps->startLifetime = 10;
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 0) << "not playing yet";
    ps->Play();
    EXPECT_TRUE(ps->isEmitting());
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->emissionEnabled = false;
    EXPECT_FALSE(ps->isEmitting());
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->emissionEnabled = true;
    ps->Stop();
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 10) << "stopping lets live particles die out";
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, AOneShotSystemStopsEmittingAfterItsDuration) {
    auto* ps = Make();
    ps->loop = false;
    ps->duration = 0.2f;
    ps->emissionRate = 50;
    ps->startLifetime = 0.1f;
    ps->Play();
    ps->Simulate(0.25f);
    EXPECT_FALSE(ps->isEmitting());
    ps->Simulate(0.2f);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, PlayOnAwakeRunsOnGameTime) {
    auto* go = GameObject::Create("Smoke");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->emissionRate = 50;  // 50 a second, frames of 0.02 s
    Step(10);
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindTheEmitter) {
    auto* ps = Make();
    ps->startSpeed = 0;
    ps->Emit(1);
    ps->transform().SetPosition({100, 0, 0});
    ps->Simulate(0.01f);
    EXPECT_NEAR(ps->liveParticles()[0].position.x, 0.f, 1e-4f);
    EXPECT_LT(ps->bounds().max().x, 10.f);
}

}  // namespace
