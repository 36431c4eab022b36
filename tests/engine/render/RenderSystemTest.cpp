/*
 * Builds small scenes, runs engine frames without a window, and checks the frame description that
 * the render stage leaves in RenderSystem::lastFrame(). A test places objects, sets camera or
 * RenderSettings fields, calls Step, and then reads the camera passes: draw items and their order,
 * projectors, lighting, the sun's shadow casters and the sky floor. Changes show up only after the
 * next Step, so a setting must be made before it and the frame read after it. RenderSystem and
 * RenderSettings are static state shared by the tests, which is why the fixture resets the render
 * system on both sides of each one.
 */
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "assets/MeshBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/RadialBlur.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

// A scene of boxes in front of one camera at the origin looking along +z; the render stage runs headless.
class RenderSystemTest : public EngineFixture {
protected:
    // The engine fixture comes up first because the objects below need it. The reset clears what
    // an earlier test left in the static render system before the new renderer and camera are
    // added.
    void SetUp() override {
        EngineFixture::SetUp();
        RenderSystem::ResetForTests();
        Engine().SetRenderer(std::make_unique<SceneRenderer>());
        camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        camera->gameObject()->tag = "MainCamera";
    }
    // Takes things down in the opposite order: the render system is reset while the engine and its
    // objects still exist.
    void TearDown() override {
        RenderSystem::ResetForTests();
        EngineFixture::TearDown();
    }

    // Boxes share boxMesh but get a material each. A mesh pointer therefore tells two boxes apart
    // only where a test gives them meshes of their own; elsewhere the tests go by position or
    // count.
    MeshRenderer* Box(const char* name, Vector3 at, int layer = 0, const char* shader = "Mobile/Diffuse") {
        GameObject* go = GameObject::Create(name);
        go->layer = layer;
        go->transform().SetPosition(at);
        go->AddComponent<MeshFilter>()->mesh = boxMesh;
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(Material::Create(shader));
        return r;
    }

    // Names of the objects the first camera draws, in draw order.
    std::vector<const Mesh*> Drawn(int cameraIndex = 0) {
        // Runs a frame before reading, so changes made just before the call are included, and two
        // calls in a row advance the scene by two frames.
        Step();
        std::vector<const Mesh*> out;
        const auto& frame = RenderSystem::lastFrame();
        // A camera that drew no pass gives an empty list instead of an out-of-range access. The
        // index itself must not be negative.
        if (cameraIndex >= static_cast<int>(frame.cameras.size())) return out;
        for (const auto& item : frame.cameras[static_cast<std::size_t>(cameraIndex)].items) out.push_back(item.mesh);
        return out;
    }
    std::size_t DrawnCount(int cameraIndex = 0) { return Drawn(cameraIndex).size(); }

    Camera* camera = nullptr;
    std::shared_ptr<Mesh> boxMesh = assets::BuildBox(1, 1, 1);
};

TEST_F(RenderSystemTest, CullsByMaskDistanceFarPlaneAndView) {
    struct Case {
        const char* what;
        Vector3 at;
        int layer;
        bool drawn;
    };
    // Clears bit 5 and leaves the other bits set, so the camera sees all layers except 5.
    camera->cullingMask = ~(1 << 5);
    camera->farClipPlane = 300.f;
    // Shorter than the far plane at 300, so on layer 14 this limit decides: a box at 100 is drawn,
    // one at 150 is not, although the far plane alone would let it through.
    camera->layerCullDistances[14] = 120.f;
    const Case cases[] = {
        {"ahead", {0, 0, 10}, 0, true},
        {"masked layer", {0, 0, 10}, 5, false},
        {"behind the camera", {0, 0, -10}, 0, false},
        {"far out to the side", {500, 0, 10}, 0, false},
        {"beyond the far plane", {0, 0, 400}, 0, false},
        {"warm-up object far away", {-1000000, 0, 0}, 0, false},
        {"within its layer's cull distance", {0, 0, 100}, 14, true},
        {"past its layer's cull distance", {0, 0, 150}, 14, false},
    };
    for (const auto& c : cases) {
        auto* r = Box(c.what, c.at, c.layer);
        EXPECT_EQ(DrawnCount(), c.drawn ? 1u : 0u) << c.what;
        // Visibility is settled by the frame that DrawnCount just ran, so this check has to come
        // after it.
        EXPECT_EQ(r->isVisible(), c.drawn) << c.what;
        // Removed at once, or this box would still be in view and add to the next case's count.
        DestroyImmediate(r->gameObject());
    }
}

TEST_F(RenderSystemTest, DisabledRenderersAndInactiveObjectsDrawNothing) {
    auto* a = Box("A", {0, 0, 10});
    auto* b = Box("B", {1, 0, 10});
    a->SetEnabled(false);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(DrawnCount(), 0u);
    // Only the component is switched back on. The object of b is still inactive, so the count
    // rises to one and not two.
    a->SetEnabled(true);
    EXPECT_EQ(DrawnCount(), 1u);
}

// Opaque boxes go nearest first so that hidden pixels can be rejected early; see-through ones go
// last and farthest first because blending needs what lies behind to be drawn already. The boxes
// are created in another order, so creation order cannot pass for sorting: z must read 5, 30, 20,
// 8.
TEST_F(RenderSystemTest, OpaqueFrontToBackThenTransparentBackToFront) {
    Box("far opaque", {0, 0, 30});
    Box("near opaque", {0, 0, 5});
    Box("near glass", {0, 0, 8}, 0, "Transparent/Diffuse");
    Box("far glass", {0, 0, 20}, 0, "Transparent/Diffuse");
    Step();
    const auto& items = RenderSystem::lastFrame().cameras.at(0).items;
    ASSERT_EQ(items.size(), 4u);
    // The fourth column of a glm matrix holds the translation, so [3][2] is the box's world z.
    auto z = [](const DrawItem& i) { return i.model[3][2]; };
    EXPECT_FLOAT_EQ(z(items[0]), 5.f);
    EXPECT_FLOAT_EQ(z(items[1]), 30.f);
    EXPECT_FLOAT_EQ(z(items[2]), 20.f);
    EXPECT_FLOAT_EQ(z(items[3]), 8.f);
    EXPECT_EQ(items[3].material.blend, BlendMode::Alpha);
}

TEST_F(RenderSystemTest, CamerasDrawInDepthOrderAndDisabledOnesNot) {
    auto* shadowCam = GameObject::Create("Shadow Camera")->AddComponent<Camera>();
    // Lower depth draws first, so this pass precedes the main camera's although its camera was
    // created later.
    shadowCam->depth = -100;
    shadowCam->targetTexture = RenderTexture::Create(256, 256, 0);
    auto* off = GameObject::Create("Off")->AddComponent<Camera>();
    off->depth = 50;
    off->SetEnabled(false);
    Step();
    const auto& cams = RenderSystem::lastFrame().cameras;
    ASSERT_EQ(cams.size(), 2u);
    EXPECT_EQ(cams[0].target, shadowCam->targetTexture.get());
    // With a target texture the viewport takes the texture's size; without one, as in the next
    // pass, it takes the screen's.
    EXPECT_EQ(cams[0].viewportW, 256);
    EXPECT_EQ(cams[1].target, nullptr);
    EXPECT_EQ(cams[1].viewportW, Screen::width());
    // The main camera is not simply the first to draw: the shadow camera precedes it in the frame,
    // but only this one carries the MainCamera tag.
    EXPECT_EQ(Camera::main(), camera);
}

TEST_F(RenderSystemTest, ReplacementShaderDrawsOnlyMatchingSurfacesWithTheReplacement) {
    Box("car", {0, 0, 10});
    Box("glow", {1, 0, 10}, 0, "Particles/Additive");
    // The tag named here decides which surfaces take part: the diffuse car matches the replacement
    // shader and is drawn with it, the additive glow does not match and is left out.
    camera->SetReplacementShader(Shader::Find("ProjectorShadow/ShadowCaster"), "RenderType");
    Step();
    const auto& items = RenderSystem::lastFrame().cameras.at(0).items;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].material.kind, ShaderKind::ShadowCaster);
    // With the replacement gone both boxes are drawn again, which shows that the glow was missing
    // because of its shader and not because it was out of view.
    camera->ResetReplacementShader();
    EXPECT_EQ(DrawnCount(), 2u);
}

TEST_F(RenderSystemTest, ProjectorsDarkenReceiversButNotIgnoredLayers) {
    Box("road", {0, -1, 10}, 0);
    Box("car", {0, 0, 10}, 14);
    GameObject* p = GameObject::Create("Shadow");
    p->transform().SetPosition({0, 5, 10});
    // Turns the forward axis from +z to -y. From y = 5 with a far plane of 10 the projector
    // reaches down to y = -5, past both boxes, so only ignoreLayers can keep the car out.
    p->transform().SetRotation(Quaternion::Euler(90, 0, 0));
    auto* proj = p->AddComponent<Projector>();
    proj->orthographic = true;
    proj->orthographicSize = 2;
    proj->farClipPlane = 10;
    proj->ignoreLayers = 1 << 14;
    proj->material = Material::Create("Projector/Multiply");
    Step();
    const auto& pass = RenderSystem::lastFrame().cameras.at(0);
    ASSERT_EQ(pass.projectors.size(), 1u);
    ASSERT_EQ(pass.projectors[0].receivers.size(), 1u);
    // Column 3, row 1 is the world y. A value of -1 identifies the road, as the car stands at 0.
    EXPECT_FLOAT_EQ(pass.projectors[0].receivers[0].model[3][1], -1.f);
    // Straight down: the projector's forward is -y.
    EXPECT_NEAR(pass.projectors[0].direction.y, -1.f, 1e-5f);
}

TEST_F(RenderSystemTest, RadialBlurFollowsItsComponent) {
    auto* blur = camera->gameObject()->AddComponent<RadialBlur>();
    blur->sampleDist = 0.7f;
    Step();
    EXPECT_TRUE(RenderSystem::lastFrame().cameras.at(0).radialBlur);
    EXPECT_FLOAT_EQ(RenderSystem::lastFrame().cameras.at(0).blurDistance, 0.7f);
    blur->drawn = false;
    Step();
    EXPECT_FALSE(RenderSystem::lastFrame().cameras.at(0).radialBlur) << "switched on but left undrawn";
    // Set back to true so that the disabled component is the only reason left for the blur to be
    // missing below.
    blur->drawn = true;
    blur->SetEnabled(false);
    Step();
    EXPECT_FALSE(RenderSystem::lastFrame().cameras.at(0).radialBlur);
}

TEST_F(RenderSystemTest, TheBrightestDirectionalLightIsTheSunAndFogSettingsCarryOver) {
    // The dim light is created first, so taking the first light found instead of the brightest
    // would fail the colour check.
    auto* dim = GameObject::Create("Dim")->AddComponent<Light>();
    dim->intensity = 0.2f;
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->intensity = 0.9f;
    sun->transform().SetRotation(Quaternion::Euler(90, 0, 0));
    RenderSettings::ambientLight = Color(0.1f, 0.2f, 0.3f);
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::ExponentialSquared;
    Step();
    const auto& l = RenderSystem::lastFrame().cameras.at(0).lighting;
    EXPECT_TRUE(l.fog);
    EXPECT_EQ(l.fogMode, 2);
    // The sun's direction is the way its light travels, not the way to the sun: pitched 90
    // degrees, it points straight down.
    EXPECT_NEAR(l.sunDirection.y, -1.f, 1e-5f);
    EXPECT_NEAR(l.sunColor.r, 0.9f, 1e-5f);
    EXPECT_NEAR(l.ambient.b, 0.3f, 1e-5f);
}

// The detailed look: the window camera gets the sun's shadow picture of what casts near where it looks, drawn
// with the sky behind; pictures drawn for the game (a render texture) get neither, and the plain look has none.
TEST_F(RenderSystemTest, TheSunsShadowPictureHoldsNearbyCastersOnlyForTheWindowCameraInTheDetailedLook) {
    // Four boxes, of which one may cast: the ground has casting switched off, the far box lies
    // outside the picture, and the additive glow casts nothing. The caster count is therefore 1
    // when shadows are on and 0 otherwise.
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->transform().SetRotation(Quaternion::Euler(50, 30, 0));
    MeshRenderer* near = Box("near", {0, 0, 20});
    MeshRenderer* quiet = Box("ground", {2, -1, 20});
    quiet->castShadows = false;
    Box("far", {0, 0, 900});
    Box("glow", {1, 0, 20}, 0, "Particles/Additive");
    RenderSettings::shadowDistance = 90.f;
    RenderSettings::shadowMapSize = 1024;
    camera->farClipPlane = 2000.f;
    auto* mirror = GameObject::Create("Mirror")->AddComponent<Camera>();
    mirror->targetTexture = RenderTexture::Create(64, 64);

    struct Case {
        bool detailed, shadowMaps, sky;
        std::size_t windowCasters;
        bool windowSky;
    };
    // Walks through the switches: without the detailed look neither shadows nor sky appear even
    // when asked for, and with it each of the two follows its own switch.
    for (const Case c : {Case{false, true, true, 0u, false}, Case{true, false, true, 0u, true},
                         Case{true, true, false, 1u, false}, Case{true, true, true, 1u, true}}) {
        SCOPED_TRACE(std::to_string(c.detailed) + std::to_string(c.shadowMaps) + std::to_string(c.sky));
        RenderSettings::detailed = c.detailed;
        RenderSettings::shadowMaps = c.shadowMaps;
        RenderSettings::sky = c.sky;
        Step();
        const auto& cams = RenderSystem::lastFrame().cameras;
        ASSERT_EQ(cams.size(), 2u);
        for (const CameraPass& pass : cams) {
            const bool window = pass.target == nullptr;
            EXPECT_EQ(pass.shadow.enabled, window && c.windowCasters > 0);
            EXPECT_EQ(pass.shadow.casters.size(), window ? c.windowCasters : 0u);
            EXPECT_EQ(pass.lighting.sky, window && c.windowSky);
            // The detailed flag itself reaches both passes, the mirror's included; only the shadow
            // picture and the sky are kept to the window.
            EXPECT_EQ(pass.lighting.detailed, c.detailed);
            if (!pass.shadow.casters.empty()) {
                EXPECT_EQ(pass.shadow.casters[0].mesh, near->meshForDrawing());
            }
        }
    }
    // The caster sits inside the sun's picture, the far box (outside it) would fall beyond its edge.
    const auto& cams = RenderSystem::lastFrame().cameras;
    // Neither camera was given a depth, so the window's pass is found by its missing target and
    // not by its index. The last case left everything on, so its shadow matrix is in use.
    const CameraPass& window = cams[0].target ? cams[1] : cams[0];
    // The middle of the near box's top face. After the divide by w the picture covers -1 to 1 in x
    // and y, so both must stay under 1; for the far box one of them going past 1 is enough.
    const glm::vec4 p = window.shadow.viewProjection * glm::vec4(0, 0.5f, 20, 1);
    EXPECT_LT(std::abs(p.x / p.w), 1.f);
    EXPECT_LT(std::abs(p.y / p.w), 1.f);
    const glm::vec4 q = window.shadow.viewProjection * glm::vec4(0, 0.5f, 900, 1);
    EXPECT_GT(std::max(std::abs(q.x / q.w), std::abs(q.y / q.w)), 1.f);
}

TEST_F(RenderSystemTest, OnlyWhatTouchesTheSunsPictureLooksUpItsShadow) {
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->transform().SetRotation(Quaternion::Euler(50, 30, 0));
    RenderSettings::detailed = true;
    RenderSettings::shadowMaps = true;
    RenderSettings::shadowDistance = 90.f;
    camera->farClipPlane = 2000.f;
    struct Case {
        const char* name;
        Vector3 at;
        bool shadowed;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 20}, true},
        {"near the camera", {-3, 0, 6}, true},
        {"past the picture's far edge", {0, 0, 150}, false},
        {"far ahead", {0, 0, 900}, false},
    };
    // Each box gets a mesh of its own in place of the shared one, because the mesh pointer is how
    // its draw item is found again below.
    for (const Case& c : cases) Box(c.name, c.at)->GetComponent<MeshFilter>()->mesh = assets::BuildBox(1, 1, 1);
    Step();
    const CameraPass& pass = RenderSystem::lastFrame().cameras.at(0);
    ASSERT_TRUE(pass.shadow.enabled);
    // All four must be drawn, the one at 900 included, so a false sunShadow means that the lookup
    // was skipped and not that the box was culled.
    ASSERT_EQ(pass.items.size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto drawn = std::find_if(pass.items.begin(), pass.items.end(), [&](const DrawItem& item) {
            return item.mesh == GameObject::Find(c.name)->GetComponent<MeshRenderer>()->meshForDrawing();
        });
        ASSERT_NE(drawn, pass.items.end());
        EXPECT_EQ(drawn->sunShadow, c.shadowed);
    }
    // Without the sun's picture nothing looks it up.
    RenderSettings::shadowMaps = false;
    Step();
    for (const DrawItem& item : RenderSystem::lastFrame().cameras.at(0).items) EXPECT_FALSE(item.sunShadow);
}

// The sun's picture of what stands still is kept between frames: casters that have not moved for a few frames
// come first and share a key, which holds while they and the sun's box stay as they are and changes as soon as
// one of them moves, changes its mesh, or the camera takes the box to another stretch of ground.
TEST_F(RenderSystemTest, TheSunsPictureKeepsWhatStandsStillApartFromWhatMoves) {
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->transform().SetRotation(Quaternion::Euler(50, 30, 0));
    RenderSettings::detailed = true;
    RenderSettings::shadowMaps = true;
    MeshRenderer* wall = Box("wall", {3, 0, 20});
    MeshRenderer* car = Box("car", {-3, 0, 20});
    // Returns the pass by value, so a result kept in a variable still holds the old key after
    // later frames replace lastFrame.
    const auto frame = [] { return RenderSystem::lastFrame().cameras.at(0).shadow; };
    const auto stillMeshes = [](const ShadowPass& s) {
        std::vector<const Mesh*> out;
        for (std::size_t i = 0; i < s.stillCount; ++i) out.push_back(s.casters[i].mesh);
        return out;
    };
    float carZ = 20.f;
    // Moves the car half a metre and runs a frame. Since the car moves in each frame of this test
    // it does not become still, and whatever changes the key has to come from the wall, its mesh
    // or the camera.
    const auto drive = [&] {
        carZ += 0.5f;
        car->transform().SetPosition({-3, 0, carZ});
        Step();
    };
    // Enough frames for the unmoving wall to be counted as still; the car goes from z = 20 to 26
    // meanwhile.
    for (int i = 0; i < 12; ++i) drive();
    ShadowPass before = frame();
    ASSERT_EQ(before.casters.size(), 2u);
    EXPECT_EQ(stillMeshes(before), std::vector<const Mesh*>{wall->meshForDrawing()});
    EXPECT_EQ(before.casters[1].mesh, car->meshForDrawing());
    drive();
    EXPECT_EQ(frame().stillKey, before.stillKey) << "only the moving car changed";

    camera->transform().SetPosition({0, 0, 1});  // a metre on: the same cell of ground
    drive();
    EXPECT_EQ(frame().stillKey, before.stillKey) << "the box moved for a metre of camera travel";
    camera->transform().SetPosition({0, 0, 30});
    drive();
    EXPECT_NE(frame().stillKey, before.stillKey) << "the box did not follow the camera to new ground";
    // The new ground has changed the key, so the comparison for the wall's move needs a fresh
    // starting point.
    before = frame();

    wall->transform().SetPosition({3, 0, 40});
    drive();
    EXPECT_NE(frame().stillKey, before.stillKey) << "the wall moved but its kept picture stayed";
    EXPECT_TRUE(stillMeshes(frame()).empty()) << "a caster that just moved counts as still";
    // Standing at its new place, the wall has to earn its still state again before the mesh change
    // can be tested.
    for (int i = 0; i < 12; ++i) drive();
    EXPECT_EQ(stillMeshes(frame()), std::vector<const Mesh*>{wall->meshForDrawing()}) << "the wall stays moving";
    before = frame();
    // Raises the mesh's version while its pointer and vertices stay the same, so comparing
    // pointers alone would miss the change.
    wall->GetComponent<MeshFilter>()->mesh->MarkChanged();
    drive();
    EXPECT_NE(frame().stillKey, before.stillKey) << "the wall's mesh changed but its kept picture stayed";
}

TEST_F(RenderSystemTest, NeighbouringOpaquePartsOfAMeshCastAsOneRun) {
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->transform().SetRotation(Quaternion::Euler(50, 30, 0));
    RenderSettings::detailed = true;
    RenderSettings::shadowMaps = true;
    // "o" an opaque part, "t" a see-through one (which casts nothing); the runs each mesh casts, as (first, count).
    struct Case {
        const char* parts;
        std::vector<std::pair<int, int>> runs;
    };
    // In "toot" the opaque parts 1 and 2 are neighbours and give one run (1, 2). In "oto" the
    // see-through part splits them into (0, 1) and (2, 1), since a single run would cast part 1 as
    // well.
    const Case cases[] = {
        {"ooooo", {{0, 5}}}, {"oot", {{0, 2}}}, {"oto", {{0, 1}, {2, 1}}}, {"toot", {{1, 2}}}, {"tt", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parts);
        MeshRenderer* r = Box("parts", {0, 0, 20});
        auto mesh = assets::BuildBox(1, 1, 1);
        const std::string parts = c.parts;
        // Copies the box's triangles once per letter, so that sub-meshes and the materials built
        // below match one to one by index.
        mesh->submeshes.assign(parts.size(), mesh->submeshes[0]);
        mesh->MarkChanged();
        r->GetComponent<MeshFilter>()->mesh = mesh;
        std::vector<std::shared_ptr<Material>> mats;
        for (char part : parts)
            mats.push_back(Material::Create(part == 'o' ? "Mobile/Diffuse" : "Transparent/Diffuse"));
        r->SetSharedMaterials(mats);
        Step();
        std::vector<std::pair<int, int>> runs;
        for (const DrawItem& caster : RenderSystem::lastFrame().cameras.at(0).shadow.casters)
            if (caster.mesh == mesh.get()) runs.emplace_back(caster.submesh, caster.submeshRun);
        EXPECT_EQ(runs, c.runs);
        // Destroy is followed by a frame so that the old box is out of the scene before the next
        // case is measured.
        engine::Destroy(r->gameObject());
        Step();
    }
}

// A camera above the ground sheet draws its sky only above the rows the sheet hides whole: every ray below that
// floor meets the sheet inside its edges and before the far plane; anything else leaves the sky as it was.
TEST_F(RenderSystemTest, TheSkyIsDrawnOnlyAboveWhatTheGroundSheetHidesWhole) {
    RenderSettings::detailed = true;
    RenderSettings::sky = true;
    camera->farClipPlane = 3000.f;
    GameObject* ground = GameObject::Create("Ground");
    // A square of 4000 m reaches 2000 m from the origin each way, which puts the eye at x = 2100
    // off the sheet and gives the bound for the hits below.
    ground->AddComponent<MeshFilter>()->mesh = assets::BuildPlane(4000.f, 4000.f, 1.f, 100.f);
    auto* sheet = ground->AddComponent<MeshRenderer>();
    sheet->SetSharedMaterial(Material::Create("Diffuse"));
    sheet->groundSheet = true;
    struct Case {
        const char* what;
        Vector3 eye;
        float pitch;  // degrees, down positive
        bool flagged;
        float lo, hi;  // the floor expected, as a share of the view's height
    };
    const Case cases[] = {
        {"level, 3 m up: just under the horizon", {0, 3, 0}, 0.f, true, 0.40f, 0.50f},
        {"looking down past the view's top: all ground", {0, 3, 0}, 60.f, true, 0.95f, 1.f},
        {"looking up: the horizon is under the view", {0, 3, 0}, -40.f, true, 0.f, 0.f},
        {"not a ground sheet", {0, 3, 0}, 0.f, false, 0.f, 0.f},
        {"beyond the sheet's edge", {2100, 3, 0}, 0.f, true, 0.f, 0.f},
        {"under the sheet", {0, -2, 0}, 0.f, true, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        sheet->groundSheet = c.flagged;
        camera->transform().SetPosition(c.eye);
        camera->transform().SetRotation(Quaternion::Euler(c.pitch, 0, 0));
        Step();
        const CameraPass& pass = RenderSystem::lastFrame().cameras.at(0);
        // Where both limits are 0 the two checks together demand exactly 0, meaning that no row is
        // held back from the sky.
        EXPECT_GE(pass.skyFloor, c.lo) << c.what;
        EXPECT_LE(pass.skyFloor, c.hi) << c.what;
        // Rays through the floor's row meet the sheet inside it and before the far plane.
        const glm::mat4 inv = glm::inverse(pass.projection * pass.view);
        // Turns the share of the view's height, 0 to 1, into clip space, -1 to 1: a floor of 0.45
        // becomes -0.1, just below the middle.
        const float y = -1.f + 2.f * pass.skyFloor;
        // Nine rays from the left edge of the row to the right, a quarter apart in clip space.
        // With a floor of 0 nothing is hidden and the loop does not run.
        for (int k = 0; k <= 8 && pass.skyFloor > 0.f; ++k) {
            // A point on the far plane; dividing by w and taking away the eye's position gives a
            // ray that spans the eye to that plane.
            const glm::vec4 far = inv * glm::vec4(-1.f + 0.25f * static_cast<float>(k), y, 1.f, 1.f);
            const glm::vec3 ray = glm::vec3(far) / far.w - pass.position;
            // The ray has to point downwards, or the division in the next step would not give a
            // point on the ground ahead.
            ASSERT_LT(ray.y, 0.f) << c.what;
            // Scales the ray to where y reaches 0: from 3 m up with a ray.y of -6 the factor is
            // 0.5, halfway along.
            const glm::vec3 hit = pass.position + ray * (-pass.position.y / ray.y);
            EXPECT_LT(std::max(std::abs(hit.x), std::abs(hit.z)), 2000.f) << c.what;
            EXPECT_LT(glm::length(hit - pass.position), camera->farClipPlane) << c.what;
        }
    }
}

TEST_F(RenderSystemTest, ScreenPointsMatchTheProjection) {
    camera->transform().SetPosition({0, 2, 0});
    camera->fieldOfView = 60;
    // The point is level with the camera and straight ahead, so it lands in the middle of the
    // screen, and z gives its distance along the view.
    const Vector3 centre = camera->WorldToScreenPoint({0, 2, 10});
    EXPECT_NEAR(centre.x, Screen::width() / 2.f, 0.01f);
    EXPECT_NEAR(centre.y, Screen::height() / 2.f, 0.01f);
    EXPECT_NEAR(centre.z, 10.f, 1e-4f);
    // Up in the world is up on the screen (y from the bottom), right is right.
    EXPECT_GT(camera->WorldToScreenPoint({0, 3, 10}).y, centre.y);
    EXPECT_GT(camera->WorldToScreenPoint({1, 2, 10}).x, centre.x);
    // There and back: the world point 25 m deep under pixel (300, 200) must project onto the same
    // pixel and depth, within a small rounding tolerance.
    const Vector3 back = camera->ScreenToWorldPoint({300, 200, 25});
    const Vector3 again = camera->WorldToScreenPoint(back);
    EXPECT_NEAR(again.x, 300, 0.05f);
    EXPECT_NEAR(again.y, 200, 0.05f);
    EXPECT_NEAR(again.z, 25, 1e-3f);
}

TEST_F(RenderSystemTest, OverlayHooksQueueQuadsThatLastOneFrame) {
    const int id = RenderSystem::AddOverlayHook([] { Draw2D::Rectangle(Rect(0, 0, 10, 10), Color::red()); });
    Step();
    EXPECT_EQ(RenderSystem::lastFrame().overlay.size(), 1u);
    // The hook queued its rectangle during the last frame. Once it is removed the next frame must
    // be empty, so old quads are not carried over.
    RenderSystem::RemoveOverlayHook(id);
    Step();
    EXPECT_TRUE(RenderSystem::lastFrame().overlay.empty());
}

}  // namespace

namespace {

using namespace engine;

// Adds nothing to the fixture it inherits; the separate type gives these tests their own suite
// name.
class CameraFacingStrips : public RenderSystemTest {};

TEST_F(CameraFacingStrips, TrailsAndParticlesAreBuiltForTheCameraAndDrawn) {
    GameObject* go = GameObject::Create("Tail");
    go->transform().SetPosition({0, 0, 10});
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->SetSharedMaterial(Material::Create("Particles/Additive"));
    auto* smoke = GameObject::Create("Smoke")->AddComponent<ParticleSystem>();
    smoke->SetSharedMaterial(Material::Create("Particles/Alpha Blended"));
    // The puff lives for 5 seconds, far longer than the few frames run here, so it is still there
    // when the items are counted.
    smoke->Emit({0, 0, 12}, {}, 1.f, 5.f, Color::white());
    // A trail needs movement to have a strip to draw, so the object goes from z = 10 to 11 and 12
    // with a frame at each place.
    for (int i = 0; i < 3; ++i) {
        go->transform().SetPosition({0, 0, 10.f + static_cast<float>(i)});
        Step();
    }
    EXPECT_TRUE(trail->isVisible());
    EXPECT_TRUE(smoke->isVisible());
    // One item for the trail and one for the smoke, counted after the further frame that
    // DrawnCount runs.
    EXPECT_EQ(DrawnCount(), 2u);
}

}  // namespace
