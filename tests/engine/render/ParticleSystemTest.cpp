#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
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

// What a camera at the origin looking along +z is given to draw: one quad a particle, as (depth, width, alpha).
struct Quad {
    float depth, width, alpha;
};
std::vector<Quad> Drawn(ParticleSystem& ps, Camera& cam) {
    ps.PrepareForCamera(cam);
    std::vector<Quad> out;
    const Mesh* m = ps.meshForDrawing();
    if (!m) return out;
    for (std::size_t i = 0; i + 3 < m->vertices.size(); i += 4) {
        const MeshVertex& a = m->vertices[i];
        const MeshVertex& c = m->vertices[i + 2];
        out.push_back({(a.pz + c.pz) * 0.5f, std::abs(c.px - a.px), a.a / 255.f});
    }
    return out;
}

TEST_F(ParticleSystemTest, BlendedPuffsAreDrawnFarthestFirstHeldToTheirScreenShareAndFadedNearTheCamera) {
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->fieldOfView = 60.f;
    auto* ps = Make();
    auto material = Material::Create("Particles/Alpha Blended");
    ps->SetSharedMaterial(material);
    ps->maxScreenSize = 0.25f;
    ps->nearFadeDistance = 5.f;
    // Each case: where a puff is (metres ahead), how big, and what the camera is given.
    struct Case {
        float depth, size;
        bool drawn;
        float width;  // 0: as big as it is
        float alpha;
    };
    const float tan30 = std::tan(30.f * 0.01745329f);
    const Case cases[] = {
        {20.f, 1.f, true, 0.f, 1.f},                        // far and small: as it is
        {8.f, 30.f, true, 0.25f * 2.f * 8.f * tan30, 1.f},  // huge: a quarter of the view's height
        {3.f, 0.5f, true, 0.f, (3.f - 1.f) / 4.f},          // inside the fade: fainter
        {0.5f, 0.5f, false, 0.f, 0.f},                      // nearer than a fifth of the fade: not drawn
        {-2.f, 0.5f, false, 0.f, 0.f},                      // behind the camera
    };
    for (const Case& c : cases) ps->Emit({0.f, 0.f, c.depth}, {}, c.size, 10.f, Color::white());
    const std::vector<Quad> quads = Drawn(*ps, *cam);
    ASSERT_EQ(quads.size(), 3u);
    for (std::size_t i = 1; i < quads.size(); ++i) EXPECT_GT(quads[i - 1].depth, quads[i].depth) << "farthest first";
    std::size_t q = 0;
    for (const Case& c : cases) {
        if (!c.drawn) continue;
        const Quad& got = quads[q++];
        EXPECT_NEAR(got.depth, c.depth, 1e-4f);
        EXPECT_NEAR(got.width, c.width > 0.f ? c.width : c.size, 1e-3f) << "at " << c.depth;
        EXPECT_NEAR(got.alpha, c.alpha, 1.f / 255.f) << "at " << c.depth;
    }
}

TEST_F(ParticleSystemTest, ParticlesTheMaterialLeavesInvisibleAreNotDrawn) {
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    auto* ps = Make();
    auto material = Material::Create("Particles/Alpha Blended");
    material->SetColor("_TintColor", Color(0.5f, 0.5f, 0.5f, 0.5f));
    ps->SetSharedMaterial(material);
    // At the very end of its life a puff that fades to nothing is all but gone; one just begun shows.
    ps->Emit({0.f, 0.f, 10.f}, {}, 1.f, 1.f, Color::white());
    ps->Simulate(0.999f);
    ps->Emit({0.f, 0.f, 12.f}, {}, 1.f, 1.f, Color::white());
    const std::vector<Quad> quads = Drawn(*ps, *cam);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].depth, 12.f, 1e-4f);
}

TEST_F(ParticleSystemTest, APuffClearOutsideItsCircleIsDrawnAsTheOctagonAroundThatCircle) {
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    auto* ps = Make();
    auto puff = Texture::Create(Image(8, 8), "puff");
    auto material = Material::Create("Particles/Alpha Blended");
    material->SetMainTexture(puff);
    ps->SetSharedMaterial(material);
    ps->Emit({0.f, 0.f, 10.f}, {}, 2.f, 10.f, Color::white());
    // Each case: whether the picture is round, the picture's part the material shows, what is drawn.
    struct Case {
        bool round;
        Vector2 scale;
        std::size_t corners, indices;
    };
    const Case cases[] = {
        {false, {1.f, 1.f}, 4, 6},
        {true, {1.f, 1.f}, 8, 18},
        {true, {0.5f, 0.5f}, 4, 6},  // a part of a larger picture: its circle is not known
    };
    for (const Case& c : cases) {
        puff->clearOutsideCircle = c.round;
        material->mainTextureScale = c.scale;
        ps->PrepareForCamera(*cam);
        const Mesh& m = *ps->meshForDrawing();
        ASSERT_EQ(m.vertices.size(), c.corners);
        ASSERT_EQ(m.submeshes[0].size(), c.indices);
        // Every corner sits where its texture coordinate says on the 2 m square, so the picture is not stretched;
        // every side of the outline stays outside the circle of radius 1 m, so nothing that shows is cut.
        for (const MeshVertex& v : m.vertices) {
            EXPECT_NEAR(v.px, 2.f * v.u - 1.f, 1e-5f);
            EXPECT_NEAR(v.py, 2.f * v.v - 1.f, 1e-5f);
            EXPECT_NEAR(v.pz, 10.f, 1e-5f);
        }
        const auto& idx = m.submeshes[0];
        float signedArea = 0.f;
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            const MeshVertex &a = m.vertices[idx[t]], &b = m.vertices[idx[t + 1]], &d = m.vertices[idx[t + 2]];
            signedArea += ((b.px - a.px) * (d.py - a.py) - (d.px - a.px) * (b.py - a.py)) * 0.5f;
        }
        // One winding for all: the square's 4 m2 and the octagon's 8 tan(22.5) = 3.31 m2, not doubled or flipped.
        EXPECT_NEAR(std::abs(signedArea), c.round && c.scale.x == 1.f ? 3.3137f : 4.f, 1e-3f);
        EXPECT_LT(signedArea, 0.f) << "wound like the square";
        for (std::size_t k = 0; k < m.vertices.size(); ++k) {
            const MeshVertex& a = m.vertices[k];
            const MeshVertex& b = m.vertices[(k + 1) % m.vertices.size()];
            const float ex = b.px - a.px, ey = b.py - a.py;
            const float distance = std::abs(a.px * ey - a.py * ex) / std::sqrt(ex * ex + ey * ey);
            EXPECT_GE(distance, 1.f - 1e-4f) << "side " << k;
        }
    }
}

}  // namespace
