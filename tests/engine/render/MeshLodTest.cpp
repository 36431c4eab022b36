// A mesh renderer's two stand-ins: the coarser mesh cameras draw when it looks far off, and the coarse shadow
// caster the sun's pass draws instead of the drawn mesh.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/MeshBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

// One camera at the origin looking along +z, a sun, and the detailed look with the sun's shadow picture.
class MeshLodTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RenderSystem::ResetForTests();
        Engine().SetRenderer(std::make_unique<SceneRenderer>());
        camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        camera->farClipPlane = 1000.f;
        GameObject::Create("Sun")->AddComponent<Light>()->transform().SetRotation(Quaternion::Euler(50, 30, 0));
        RenderSettings::detailed = true;
        RenderSettings::shadowMaps = true;
        RenderSettings::shadowDistance = 90.f;
    }
    void TearDown() override {
        RenderSystem::ResetForTests();
        EngineFixture::TearDown();
    }

    // A body of two sub-meshes (paint and glass), like a car's.
    static std::shared_ptr<Mesh> TwoParts(float size) {
        auto m = assets::BuildBox(size, size, size);
        m->submeshes.push_back(m->submeshes[0]);
        return m;
    }
    MeshRenderer* Body(Vector3 at) {
        GameObject* go = GameObject::Create("Body");
        go->transform().SetPosition(at);
        go->AddComponent<MeshFilter>()->mesh = near;
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterials({Material::Create("Diffuse"), Material::Create("Diffuse")});
        return r;
    }
    std::vector<const Mesh*> Drawn() {
        std::vector<const Mesh*> out;
        for (const DrawItem& item : RenderSystem::lastFrame().cameras.at(0).items) out.push_back(item.mesh);
        return out;
    }
    const ShadowPass& Shadow() { return RenderSystem::lastFrame().cameras.at(0).shadow; }

    Camera* camera = nullptr;
    std::shared_ptr<Mesh> near = TwoParts(1.f), far = TwoParts(1.01f);
};

TEST_F(MeshLodTest, CamerasDrawTheCoarserMeshWhereItLooksFartherOffThanItsDistance) {
    MeshRenderer* r = Body({0, 0, 10});
    struct Case {
        float distance;  // of the renderer's centre from the camera
        bool farMesh;    // one is set
        float switchAt;  // farDistance
        const Mesh* expected;
    };
    const Case cases[] = {
        {10.f, true, 25.f, near.get()}, {24.9f, true, 25.f, near.get()}, {25.2f, true, 25.f, far.get()},
        {300.f, true, 25.f, far.get()}, {300.f, true, 0.f, near.get()},  {300.f, false, 25.f, near.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance) + (c.farMesh ? " far mesh at " : " none at ") +
                     std::to_string(c.switchAt));
        r->farMesh = c.farMesh ? far : nullptr;
        r->farDistance = c.switchAt;
        r->transform().SetPosition({0, 0, c.distance});
        Step();
        // Both sub-meshes of the picked mesh, and nothing of the other.
        EXPECT_EQ(Drawn(), (std::vector<const Mesh*>{c.expected, c.expected}));
        // Whatever a camera draws, the renderer's own mesh and bounds stay the near ones.
        EXPECT_EQ(r->meshForDrawing(), near.get());
    }
    // A zoomed lens brings things nearer, as a 60 degree camera would see them; an orthographic view shows them as
    // large as its height does, however far off.
    r->farMesh = far;
    r->farDistance = 25.f;
    struct Lens {
        const char* what;
        float distance, fieldOfView;
        bool orthographic;
        float size;
        const Mesh* expected;
    };
    const Lens lenses[] = {
        {"40 m through 30 degrees looks 19 m off", 40.f, 30.f, false, 0.f, near.get()},
        {"60 m through 30 degrees looks 28 m off", 60.f, 30.f, false, 0.f, far.get()},
        {"20 m through 90 degrees looks 35 m off", 20.f, 90.f, false, 0.f, far.get()},
        {"a close orthographic view", 300.f, 60.f, true, 2.f, near.get()},
        {"a wide orthographic view", 10.f, 60.f, true, 20.f, far.get()},
    };
    for (const Lens& l : lenses) {
        SCOPED_TRACE(l.what);
        camera->fieldOfView = l.fieldOfView;
        camera->orthographic = l.orthographic;
        camera->orthographicSize = l.size;
        r->transform().SetPosition({0, 0, l.distance});
        Step();
        EXPECT_EQ(Drawn(), (std::vector<const Mesh*>{l.expected, l.expected}));
    }
    camera->fieldOfView = 60.f;
    camera->orthographic = false;

    // The pick is per camera: a second camera beside the body draws it near while the first sees it far.
    r->farMesh = far;
    r->farDistance = 25.f;
    r->transform().SetPosition({0, 0, 60});
    auto* close = GameObject::Create("Close")->AddComponent<Camera>();
    close->transform().SetPosition({0, 0, 55});
    close->depth = 1;
    Step();
    const auto& cams = RenderSystem::lastFrame().cameras;
    ASSERT_EQ(cams.size(), 2u);
    for (const CameraPass& pass : cams) {
        const bool isClose = pass.position.z > 50.f;
        ASSERT_FALSE(pass.items.empty());
        EXPECT_EQ(pass.items[0].mesh, isClose ? near.get() : far.get());
    }
}

// The sun's pass draws the shadow mesh whole (one draw over all its sub-meshes) when one is set, the drawn mesh's
// casting sub-meshes when not, and nothing when the surface it stands for no longer casts; a far camera's coarser
// mesh never reaches the shadow pass.
TEST_F(MeshLodTest, TheSunsPassDrawsTheShadowMeshWhenOneIsSet) {
    auto hull = TwoParts(0.9f);
    hull->submeshes.resize(1);
    MeshRenderer* r = Body({0, 0, 20});
    r->farMesh = far;
    r->farDistance = 5.f;
    struct Case {
        const char* what;
        bool shadowMesh;
        const char* paint;  // the first material's shader
        std::size_t casters;
        const Mesh* mesh;
        int run;
    };
    const Case cases[] = {
        {"no shadow mesh", false, "Diffuse", 1u, near.get(), 2},
        {"a shadow mesh", true, "Diffuse", 1u, hull.get(), 1},
        {"a shadow mesh, see-through paint", true, "Transparent/Diffuse", 0u, nullptr, 0},
        {"no shadow mesh, see-through paint", false, "Transparent/Diffuse", 1u, near.get(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        r->shadowMesh = c.shadowMesh ? hull : nullptr;
        r->SetSharedMaterials({Material::Create(c.paint), Material::Create("Diffuse")});
        Step();
        ASSERT_EQ(Shadow().casters.size(), c.casters);
        if (c.casters == 0) continue;
        EXPECT_EQ(Shadow().casters[0].mesh, c.mesh);
        EXPECT_EQ(Shadow().casters[0].submeshRun, c.run);
        EXPECT_EQ(Drawn().front(), far.get()) << "the camera still draws what its distance picks";
    }
}

// Whether a caster has stood still follows the mesh the sun's pass draws: a body standing on the grid joins the
// kept picture with its shadow mesh, and swapping that mesh takes it out again and changes the kept picture.
TEST_F(MeshLodTest, TheKeptShadowPictureFollowsTheShadowMesh) {
    auto hull = TwoParts(0.9f);
    hull->submeshes.resize(1);
    MeshRenderer* r = Body({0, 0, 20});
    r->shadowMesh = hull;
    Step(12);
    ASSERT_EQ(Shadow().stillCount, 1u);
    EXPECT_EQ(Shadow().casters[0].mesh, hull.get());
    const auto key = Shadow().stillKey;
    auto other = TwoParts(0.8f);
    r->shadowMesh = other;
    Step();
    EXPECT_EQ(Shadow().stillCount, 0u) << "a new shadow mesh counts as still";
    EXPECT_EQ(Shadow().casters.at(0).mesh, other.get());
    Step(12);
    EXPECT_EQ(Shadow().stillCount, 1u);
    EXPECT_NE(Shadow().stillKey, key) << "the kept picture still holds the old shadow mesh";
}

}  // namespace
