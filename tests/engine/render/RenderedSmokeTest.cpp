// Draws real frames through OpenGL (under Xvfb on Mesa's software renderer in CI) and reads the pixels back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "assets/DemoScene.h"
#include "assets/MeshBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/Projector.h"
#include "engine/render/RadialBlur.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/desktop/Desktop.h"
#include "tests/engine/render/DisplayGate.h"

namespace {

using namespace engine;

constexpr Rgba8 SKY{102, 153, 230, 255};
constexpr Rgba8 ROAD{77, 77, 77, 255};
constexpr Rgba8 RED{230, 26, 26, 255};
constexpr Rgba8 GREEN{20, 220, 40, 255};

// Sky above, a grey road plane below, a red box straight ahead of the camera; unlit, so colours are exact.
void KnownScene() {
    auto unlit = [](Color c) {
        auto m = Material::Create("Unlit/Texture");
        m->SetColor("_Color", c);
        return m;
    };
    GameObject* road = GameObject::Create("Road");
    road->AddComponent<MeshFilter>()->mesh = assets::BuildPlane(200, 200);
    road->AddComponent<MeshRenderer>()->SetSharedMaterial(unlit(Color::FromBytes(ROAD.r, ROAD.g, ROAD.b)));
    GameObject* box = GameObject::Create("Box");
    box->transform().SetPosition({0, 1, 0});
    box->AddComponent<MeshFilter>()->mesh = assets::BuildBox(2, 2, 2);
    box->AddComponent<MeshRenderer>()->SetSharedMaterial(unlit(Color::FromBytes(RED.r, RED.g, RED.b)));
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 1, -8});
    auto* c = cam->AddComponent<Camera>();
    c->fieldOfView = 40;
    c->backgroundColor = Color::FromBytes(SKY.r, SKY.g, SKY.b);
}

void ExpectNear(Rgba8 got, Rgba8 want, const char* where) {
    EXPECT_NEAR(got.r, want.r, 3) << where;
    EXPECT_NEAR(got.g, want.g, 3) << where;
    EXPECT_NEAR(got.b, want.b, 3) << where;
}

class RenderedSmoke : public ::testing::Test {
protected:
    void SetUp() override {
        RINGROAD_NEED_DISPLAY();
        RenderSystem::ResetForTests();
    }
    void TearDown() override { RenderSystem::ResetForTests(); }

    Image Shoot(const std::function<void()>& scene, int width, int height, int frames,
                std::optional<bool> softwareDriver = std::nullopt) {
        const auto path =
            std::filesystem::temp_directory_path() / ("ringroad_smoke_" + std::to_string(::getpid()) + ".png");
        DesktopOptions o;
        o.softwareDriver = softwareDriver;
        o.width = width;
        o.height = height;
        o.screenshotPath = path.string();
        o.frames = frames;
        EXPECT_EQ(RunDesktop(o, [&](Engine&) { scene(); }), 0);
        Image img = Image::ReadPng(path.string());
        std::filesystem::remove(path);
        return img;
    }
};

TEST_F(RenderedSmoke, AKnownSceneHasSkyRoadAndARedBoxWhereExpected) {
    const Image img = Shoot(KnownScene, 320, 180, 2);
    ASSERT_EQ(img.width(), 320);
    ASSERT_EQ(img.height(), 180);
    ExpectNear(img.Get(160, 170), SKY, "sky, top centre");
    ExpectNear(img.Get(160, 5), ROAD, "road, bottom centre");
    ExpectNear(img.Get(160, 90), RED, "the box, centre");
    ExpectNear(img.Get(10, 100), SKY, "sky, left of the box");
}

// The 2D overlay over a scene whose last item is an additive glow: the overlay's program is often the one that
// item used, and the overlay must still be drawn in screen space.
TEST_F(RenderedSmoke, TheOverlayIsDrawnWhenTheLastSceneItemUsedTheOverlaysProgram) {
    const Image img = Shoot(
        [] {
            KnownScene();
            for (const char* name : {"GlowPlain", "GlowTextured"}) {
                GameObject* glow = GameObject::Create(name);
                glow->transform().SetPosition({name[4] == 'P' ? -2.f : 2.f, 1, -3});
                glow->AddComponent<MeshFilter>()->mesh = assets::BuildBox(0.5f, 0.5f, 0.5f);
                auto m = Material::Create("Particles/Additive");
                if (name[4] == 'T') m->SetMainTexture(Texture::Create(Image(4, 4, {255, 255, 255, 255})));
                glow->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
            }
            // A textured square first, as a HUD's sprites are.
            static std::shared_ptr<Texture> white;
            white = Texture::Create(Image(4, 4, {255, 255, 255, 255}));
            RenderSystem::AddOverlayHook([] {
                Draw2D::Quad(white.get(), {10, 10, 40, 40}, {0, 0, 1, 1}, Color::FromBytes(GREEN.r, GREEN.g, GREEN.b));
            });
        },
        320, 180, 2);
    ASSERT_FALSE(img.empty());
    ExpectNear(img.Get(30, 30), GREEN, "the overlay's square");
    ExpectNear(img.Get(160, 90), RED, "the box");
}

// The car-shadow set-up: a shadow camera draws the box's silhouette into a render texture with the caster
// replacement shader, and a projector behind and above the box lays that texture on the road in front of it.
void ShadowScene(RenderTextureFormat format) {
    KnownScene();
    GameObject::Find("Box")->layer = 14;
    auto rt = RenderTexture::Create(128, 128, 0);
    rt->format = format;
    GameObject* rig = GameObject::Create("Shadow");
    rig->transform().SetPosition({0, 6, 5});
    rig->transform().SetRotation(Quaternion::Euler(45, 180, 0));
    auto* proj = rig->AddComponent<Projector>();
    proj->orthographic = true;
    proj->orthographicSize = 4.f;
    proj->nearClipPlane = 0.1f;
    proj->farClipPlane = 20.f;
    proj->ignoreLayers = 1 << 14;
    proj->material = Material::Create("ProjectorShadow/ShadowReceiver");
    proj->material->SetTexture("_ShadowTex", rt);
    auto* cam = rig->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 4.f;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 20.f;
    cam->depth = -100;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    cam->cullingMask = 1 << 14;
    cam->targetTexture = rt;
    cam->SetReplacementShader(Shader::Find("ProjectorShadow/ShadowCaster"), "RenderType");
}

TEST_F(RenderedSmoke, ARenderTextureSilhouetteShadowsTheRoad) {
    // The 16-bit picture has no alpha and fewer levels a channel; the shadow reads only its red level.
    for (RenderTextureFormat format : {RenderTextureFormat::ARGB32, RenderTextureFormat::RGB565}) {
        SCOPED_TRACE(format == RenderTextureFormat::RGB565 ? "RGB565" : "ARGB32");
        LogCapture log;
        const Image img = Shoot([format] { ShadowScene(format); }, 320, 180, 2);
        ASSERT_FALSE(img.empty());
        EXPECT_FALSE(log.Contains("OpenGL reported"));
        EXPECT_FALSE(log.Contains("render texture is not usable"));
        // Just in front of the box the road lies in its shadow; far to the side it does not.
        const Rgba8 shaded = img.Get(160, 45);
        EXPECT_LT(shaded.r + 20, ROAD.r) << "no shadow in front of the box";
        ExpectNear(img.Get(20, 20), ROAD, "open road");
        ExpectNear(img.Get(160, 90), RED, "the box is not shadowed itself (its layer is ignored)");
    }
}

// A lit ground under the sun with a box on it: standing at `x` all along, or driven there across the ground one
// step a frame (so it never counts as still and is drawn over the kept picture each frame).
void SunScene(float x, bool driven) {
    struct Drive : Component {
        float to = 0.f;
        void Update() override {
            Vector3 p = transform().position();
            p.x = std::min(to, p.x + 0.5f);
            transform().SetPosition(p);
        }
    };
    RenderSettings::detailed = true;
    RenderSettings::shadowMaps = true;
    GameObject::Create("Sun")->AddComponent<Light>()->transform().SetRotation(Quaternion::Euler(60, 20, 0));
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshFilter>()->mesh = assets::BuildPlane(200, 200);
    ground->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Mobile/Diffuse"));
    GameObject* box = GameObject::Create("Box");
    box->transform().SetPosition({driven ? x - 12.f : x, 1, 6});
    box->AddComponent<MeshFilter>()->mesh = assets::BuildBox(2, 2, 2);
    box->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Mobile/Diffuse"));
    if (driven) box->AddComponent<Drive>()->to = x;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 9, -10});
    cam->transform().SetRotation(Quaternion::Euler(35, 0, 0));
    cam->AddComponent<Camera>()->fieldOfView = 60;
}

// Each frame only the texels a moving caster covered go back to the kept picture: a box driven across the ground
// leaves no trail of shadows behind, and the frame looks exactly as with the box standing there from the start.
// Both ways: drawn by the driver over the copy (a GPU's), and worked out on the CPU and written into it (a
// software driver's), where the standing box is drawn by the driver.
TEST_F(RenderedSmoke, ACasterDrivenAcrossTheGroundLeavesNoShadowBehind) {
    for (const bool software : {false, true}) {
        SCOPED_TRACE(software ? "the software driver's way" : "a GPU's way");
        RenderSettings::ResetForTests();
        const Image driven = Shoot([] { SunScene(3.f, true); }, 320, 180, 30, software);
        RenderSystem::ResetForTests();
        RenderSettings::ResetForTests();
        const Image standing = Shoot([] { SunScene(3.f, false); }, 320, 180, 30, software);
        RenderSystem::ResetForTests();
        RenderSettings::ResetForTests();
        ASSERT_FALSE(driven.empty());
        ASSERT_FALSE(standing.empty());
        ASSERT_EQ(driven.width(), standing.width());
        int differing = 0, shaded = 0;
        for (int y = 0; y < driven.height(); ++y)
            for (int x = 0; x < driven.width(); ++x) {
                const Rgba8 a = driven.Get(x, y), b = standing.Get(x, y);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 3) ++differing;
                if (b.r + 30 < standing.Get(5, 175).r) ++shaded;
            }
        EXPECT_GT(shaded, 50) << "the box casts no shadow to compare";
        EXPECT_EQ(differing, 0) << "the driven box left shadows where it had been, or cast another";
    }
}

// A picture painted in code is uploaded, let go of, and still drawn: in the frame that uploaded it, when read back
// afterwards, and by the next window (a new GL context), which paints it again for its own upload.
TEST_F(RenderedSmoke, APaintedTextureIsDrawnAfterItsPixelsWereLetGo) {
    static int paints;
    paints = 0;
    static std::shared_ptr<Texture> painted;
    painted = Texture::Painted(
        [] {
            ++paints;
            return Image(8, 8, GREEN);
        },
        "painted square");
    const auto scene = [] {
        KnownScene();
        RenderSystem::AddOverlayHook([] { Draw2D::Quad(painted.get(), {10, 10, 40, 40}, {0, 0, 1, 1}); });
    };
    for (int window = 0; window < 2; ++window) {
        SCOPED_TRACE(window == 0 ? "first window" : "second window");
        const Image img = Shoot(scene, 320, 180, 2);
        ASSERT_FALSE(img.empty());
        ExpectNear(img.Get(30, 30), GREEN, "the painted square");
        EXPECT_FALSE(painted->holdsPixels()) << "the upload let the pixels go";
        EXPECT_EQ(paints, window + 1) << "painted once a window's upload";
    }
    EXPECT_EQ(painted->image().Get(4, 4), GREEN) << "read back, painted again";
    painted.reset();
}

TEST_F(RenderedSmoke, TheDemoSceneDrawsWithoutErrors) {
    LogCapture log;
    assets::DemoOptions demo;
    demo.silent = true;
    const Image img = Shoot(
        [&] {
            assets::BuildDemoScene(demo);
            Camera::main()->gameObject()->AddComponent<RadialBlur>();
        },
        400, 240, 5);
    ASSERT_FALSE(img.empty());
    EXPECT_FALSE(log.Contains("OpenGL reported")) << "GL errors while drawing the demo";
    // Sky at the top (away from the corner panel), something darker than the sky lower down.
    const Rgba8 sky = img.Get(300, 235);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(sky.b, 200);
    const Rgba8 low = img.Get(200, 30);
    EXPECT_LT(low.b, sky.b);
}

}  // namespace
