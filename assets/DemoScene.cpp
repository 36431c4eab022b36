/*
 * Paints a few textures in code, puts a world together from built meshes and leaves components
 * behind that keep it moving. BuildDemoScene runs once from top to bottom; RegisterDemoScene wraps
 * the same call for the scene manager. From then on DemoDriver turns one angle per car into its
 * pose, DemoChaseCamera eases after the last car built, and DemoHud draws through an overlay hook.
 * That last car also carries the skid marks, smoke, trail and engine sound. Order counts: the cars
 * are put in place before the camera takes its first position from one of them.
 */
#include "assets/DemoScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "assets/Canvas.h"
#include "assets/GameAtlas.h"
#include "assets/GameFont.h"
#include "assets/MeshBuilder.h"
#include "assets/SoundSynth.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skidmarks.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"

namespace assets {
namespace {

using namespace engine;

// Degrees in one radian. Angles round the ring are in radians, while Quaternion::Euler is given
// degrees.
constexpr float DEG = 57.29578f;

// One repeat of the road surface: a white line along both edges and a yellow dash in the middle.
// The dash fills 30 of the 64 rows, so repeating the picture leaves a gap of 34 rows before the
// next one.
std::shared_ptr<Texture> RoadTexture() {
    Image img(64, 64, {78, 80, 86, 255});
    Canvas c(img);
    c.FillRect(0, 0, 3, 64, {235, 235, 235, 255});
    c.FillRect(61, 0, 3, 64, {235, 235, 235, 255});
    c.FillRect(30, 0, 4, 30, {240, 200, 40, 255});
    // The image is given away here, so all painting has to be done before this.
    auto t = Texture::Create(std::move(img), "road");
    t->filterMode = FilterMode::Trilinear;
    return t;
}

std::shared_ptr<Texture> GrassTexture() {
    Image img(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // A fixed pattern instead of random numbers, so the grass looks the same in every run.
            // n stays within 0..22, which keeps red in 70..92 and green in 130..174, well inside a
            // byte. For x = 1, y = 0 it is 37 % 23 = 14, giving red 84 and green 158.
            const int n = ((x * 37 + y * 91) ^ (x * y)) % 23;
            img.Set(x, y, {static_cast<std::uint8_t>(70 + n), static_cast<std::uint8_t>(130 + n * 2), 60, 255});
        }
    auto t = Texture::Create(std::move(img), "grass");
    t->filterMode = FilterMode::Trilinear;
    return t;
}

// White with a soft dark centre: what "Projector/Multiply" darkens the road by under a car.
std::shared_ptr<Texture> BlobShadowTexture() {
    Image img(64, 64, {255, 255, 255, 255});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Distance from the middle of the picture, scaled so that the middle of each side is
            // at 1 and the corners are at about 1.41.
            const float d =
                std::hypot((static_cast<float>(x) - 31.5f) / 31.5f, (static_cast<float>(y) - 31.5f) / 31.5f);
            // Fully dark up to d = 0.45, fully white from d = 0.95, a straight ramp between. At d
            // = 0.7 the shade is 0.5 and the grey 172.
            const float shade = std::clamp((d - 0.45f) / 0.5f, 0.f, 1.f);
            const auto v = static_cast<std::uint8_t>(90 + 165 * shade);
            img.Set(x, y, {v, v, v, 255});
        }
    auto t = Texture::Create(std::move(img), "blob shadow");
    // The outermost pixels all have d of at least 1 and so are white. Clamping stretches that
    // white outwards, where multiplying changes nothing; repeating would lay more blobs beside the
    // car.
    t->wrapMode = TextureWrapMode::Clamp;
    return t;
}

// Drives a car round the ring at a steady speed in its lane; the first car also works its engine sound and
// leaves skid marks through the bend it "slides" in.
class DemoDriver : public Component {
public:
    float angle = 0;   // radians round the ring
    float speed = 20;  // metres a second
    float lane = 0;    // metres out from the centre line
    // Set on the last car only, and only when the scene has sound; Update skips an empty one.
    Ref<AudioSource> engineSound;
    // Set on the last car only; the other cars leave no marks.
    Ref<Skidmarks> skids;
    // What AddSkidMark last returned for each side, handed back to it on the next call. -1 stands
    // for no mark yet.
    int skidLeft = -1, skidRight = -1;

    // Works out the whole pose from the angle each time, so errors in position can't build up.
    // BuildDemoScene also calls it once by hand to put the car on the road.
    void Update() override {
        const float r = DEMO_RING_RADIUS + lane;
        angle += speed / r * Time::deltaTime();
        const Vector3 pos(r * std::cos(angle), 0.f, r * std::sin(angle));
        // Counter-clockwise seen from above: heading is the tangent (-sin, cos).
        const Vector3 fwd(-std::sin(angle), 0.f, std::cos(angle));
        transform().SetPosition(pos);
        transform().SetRotation(Quaternion::LookRotation(fwd, Vector3::up()));
        // The sine is first moved from -1..1 to 0..1, so the pitch swings between 0.8 and 1.2.
        if (auto* s = engineSound.Get()) s->SetPitch(0.8f + 0.4f * (0.5f + 0.5f * std::sin(Time::time() * 0.7f)));
        if (auto* sk = skids.Get()) {
            // The slide lasts from 2.0 to 2.6 radians of every lap, about 25 metres in the outer
            // lane. Cars may start at a negative angle; fmod keeps the sign, so that stretch never
            // counts as sliding.
            const bool sliding = std::fmod(angle, 6.2831853f) > 2.0f && std::fmod(angle, 6.2831853f) < 2.6f;
            // Read after SetRotation above, so it belongs to the new heading. The marks start 0.7
            // m to either side and 1.2 m behind the car's origin.
            const Vector3 side = transform().right() * 0.7f;
            const Vector3 back = fwd * -1.2f;
            // Called in every frame, with strength 0 outside the bend, so that the stored index
            // always comes from the previous frame's call.
            skidLeft = sk->AddSkidMark(pos + back - side, Vector3::up(), sliding ? 0.8f : 0.f, skidLeft);
            skidRight = sk->AddSkidMark(pos + back + side, Vector3::up(), sliding ? 0.8f : 0.f, skidRight);
        }
    }
};

// Follows a target from behind and above, looking a little ahead of it, easing after it.
class DemoChaseCamera : public Component {
public:
    // When this is empty or its object is gone, the camera stays where it is.
    Ref<GameObject> target;
    float distance = 9.f, height = 3.6f;

    // Only the position is eased; the view direction is set anew each time from wherever the
    // camera has got to, so the car stays in the picture while the camera lags.
    void LateUpdate() override {
        GameObject* t = target.Get();
        if (!t) return;
        const Transform& tt = t->transform();
        const Vector3 wanted = tt.position() - tt.forward() * distance + Vector3::up() * height;
        // The share of the remaining way covered in this frame: 0.1 at 60 frames a second. The
        // limit of 1 takes hold from a sixth of a second and keeps a slow frame from overshooting
        // the wanted place.
        const float k = std::min(1.f, Time::deltaTime() * 6.f);
        // The first time there is no earlier position worth easing from, so the camera jumps
        // straight into place.
        const Vector3 here = started ? Vector3::Lerp(transform().position(), wanted, k) : wanted;
        started = true;
        transform().SetPosition(here);
        transform().LookAt(tt.position() + tt.forward() * 4.f + Vector3::up() * 0.8f);
    }

private:
    // Turns true at the first LateUpdate that finds a target, not before.
    bool started = false;
};

// Mesh and materials are shared pointers, so one of them can serve many objects, as the wheels and
// crates do. The returned pointer is for placing the object; without a parent it stands on its own
// in the world.
GameObject* MakeMesh(const std::string& name, std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Material>> mats,
                     Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform().SetParent(parent, false);
    go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterials(std::move(mats));
    return go;
}

// Builds a car as a tree: the root that DemoDriver moves, with the body, four wheels and a shadow
// projector as children that follow it. Every car has its own paint material, while the blob
// texture is shared.
GameObject* MakeCar(int index, const Color& paint, const std::shared_ptr<Texture>& blob) {
    // Built at the first call and kept until the program ends, for the wheels of all cars.
    static const std::shared_ptr<Mesh> wheelMesh = BuildWheel(0.34f, 0.26f, 14);
    CarShape shape;
    // Lengths of 4.0, 4.1 and 4.2 m in turn. Body, wheel positions and shadow size are all derived
    // from this shape, so it must be final before any of them is made.
    shape.length = 4.0f + 0.1f * static_cast<float>(index % 3);
    GameObject* car = GameObject::Create("Car" + std::to_string(index));
    car->layer = 14;
    auto paintMat = Material::Create("Car/Paint");
    paintMat->SetColor("_Color", paint);
    paintMat->SetColor("_Color2", Color(1.f, 1.f, 1.f, 0.35f));
    auto glass = Material::Create("Mobile/Diffuse");
    glass->SetColor("_Color", Color(0.35f, 0.45f, 0.6f));
    GameObject* body = MakeMesh("Body", BuildCarBody(shape), {paintMat, glass}, &car->transform());
    body->layer = 14;
    auto tyre = Material::Create("Mobile/Diffuse");
    const auto wheels = WheelPositions(shape);
    // Name w goes with position w below, so this order has to match the one WheelPositions uses.
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int w = 0; w < 4; ++w) {
        GameObject* wheel = MakeMesh(names[w], wheelMesh, {tyre}, &car->transform());
        wheel->layer = 14;
        wheel->transform().SetLocalPosition({wheels[static_cast<std::size_t>(w)].x,
                                             wheels[static_cast<std::size_t>(w)].y,
                                             wheels[static_cast<std::size_t>(w)].z});
    }
    // The blob shadow: a projector above the car looking straight down.
    GameObject* shadow = GameObject::Create("Shadow");
    shadow->transform().SetParent(&car->transform(), false);
    // Four metres up with a far plane at 6 m, the projection reaches the road and ends two metres
    // below it.
    shadow->transform().SetLocalPosition({0.f, 4.f, 0.f});
    shadow->transform().SetLocalRotation(Quaternion::Euler(90.f, 0.f, 0.f));
    auto* proj = shadow->AddComponent<Projector>();
    proj->orthographic = true;
    proj->orthographicSize = shape.length * 0.62f;
    // Multiplied by the size above, the length cancels out and 0.775 times the car's width
    // remains, so a longer car gets a longer shadow but not a wider one.
    proj->aspectRatio = shape.width / shape.length * 1.25f;
    proj->nearClipPlane = 0.1f;
    proj->farClipPlane = 6.f;
    // Layer 14 holds the body and wheels of every car, so the shadow falls neither on its own car
    // nor on a neighbour.
    proj->ignoreLayers = 1 << 14;
    proj->material = Material::Create("Projector/Multiply");
    proj->material->SetTexture("_ShadowTex", blob);
    return car;
}

// A small 2D panel in the top-left corner, drawn through the overlay batch while the scene lives.
class DemoHud : public Component {
public:
    // The hook lives from here to OnDisable, which needs the number kept in the hook field to take
    // it out again.
    void OnEnable() override {
        hook = RenderSystem::AddOverlayHook([] { Draw(); });
    }
    void OnDisable() override { RenderSystem::RemoveOverlayHook(hook); }

private:
    // Static, so the registered hook holds no pointer to this component.
    static void Draw() {
        const SpriteAtlas& atlas = *SharedGameAtlas();
        const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        // Laid out for a 720-pixel-high window and scaled to the real one.
        const float k = h / 720.f;
        // Positions are taken from h downwards, since y grows upwards. The panel's top ends 16
        // layout pixels below the window's edge; in a 1440-pixel-high window k is 2 and the panel
        // measures 660 by 120.
        Draw2D::SlicedSprite(atlas, "panel", Rect(16 * k, h - 76 * k, 330 * k, 60 * k), 12 * k, Color(1, 1, 1, 0.85f));
        Draw2D::Sprite(atlas, "light_3", Rect(24 * k, h - 70 * k, 48 * k, 48 * k));
        if (Font* f = GameFont(28)) Draw2D::Text(*f, "Ringroad 环路 demo", 84 * k, h - 56 * k, Color::white(), k);
        // A coin spinning in the other corner.
        if (const SpriteFrame* coin = atlas.Find("item_coin")) {
            const Rect box(w - 72 * k, h - 72 * k, 48 * k, 48 * k);
            // The angle grows by 90 with every second of unscaled time, so a changed time scale
            // does not affect the coin.
            Draw2D::RotatedQuad(atlas.texture().get(), box, Rect::MinMaxRect(coin->u0, coin->v0, coin->u1, coin->v1),
                                Time::unscaledTime() * 90.f, box.center());
        }
    }
    int hook = 0;
};

}  // namespace

// With no cars the loop and both blocks that need the last car are skipped; road, scenery and a
// camera at its starting pose remain.
void BuildDemoScene(const DemoOptions& options) {
    RenderSettings::ambientLight = Color(0.42f, 0.44f, 0.5f);
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color(0.62f, 0.75f, 0.9f);
    RenderSettings::fogStartDistance = 60.f;
    RenderSettings::fogEndDistance = 260.f;
    // Has to come before the banner, which sets no font of its own.
    TextMesh::SetDefaultFont(GameFont(48));

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(Quaternion::Euler(50.f, -30.f, 0.f));
    sun->AddComponent<Light>()->intensity = 0.85f;

    auto grass = Material::Create("Mobile/Diffuse");
    grass->SetMainTexture(GrassTexture());
    MakeMesh("Ground", BuildPlane(600.f, 600.f, 60.f, 30.f), {grass});

    auto road = Material::Create("Mobile/Diffuse");
    road->SetMainTexture(RoadTexture());
    GameObject* ring = MakeMesh("Road", BuildRoadStrip(CirclePath(DEMO_RING_RADIUS, 96), DEMO_ROAD_WIDTH, 8.f), {road});
    // Two centimetres above the ground, so the two flat surfaces don't flicker by fighting for the
    // same depth.
    ring->transform().SetPosition({0.f, 0.02f, 0.f});

    // Scenery: a few boxes round the outside, the start gantry with its banner.
    auto crate = Material::Create("Mobile/Diffuse");
    crate->SetColor("_Color", Color(0.85f, 0.6f, 0.3f));
    auto crateMesh = BuildBox(2.f, 2.f, 2.f);
    for (int i = 0; i < 24; ++i) {
        const float a = static_cast<float>(i) / 24.f * 6.2831853f;
        // The road's outer edge is at 46 m; the crates stand in turn at 51, 54 and 57 m from the
        // centre.
        const float r = DEMO_RING_RADIUS + DEMO_ROAD_WIDTH * 0.5f + 5.f + static_cast<float>(i % 3) * 3.f;
        GameObject* b = MakeMesh("Crate" + std::to_string(i), crateMesh, {crate});
        b->layer = 19;
        b->transform().SetPosition({r * std::cos(a), 1.f, r * std::sin(a)});
        // Turned by twice its angle round the ring, so neighbours don't line up: crate 1 sits at
        // 15 degrees and is turned by 30.
        b->transform().SetRotation(Quaternion::Euler(0.f, a * DEG * 2.f, 0.f));
    }
    auto pillar = Material::Create("Mobile/Diffuse");
    pillar->SetColor("_Color", Color(0.9f, 0.9f, 0.92f));
    for (float side : {-1.f, 1.f}) {
        GameObject* p = MakeMesh("GantryPost", BuildCylinder(0.3f, 6.f, 12), {pillar});
        // The posts stand at x = 33.4 and 46.6, just outside the road's edges at 34 and 46; the 14
        // m beam reaches past both.
        p->transform().SetPosition({DEMO_RING_RADIUS + side * (DEMO_ROAD_WIDTH * 0.5f + 0.6f), 3.f, 6.f});
    }
    GameObject* beam = MakeMesh("GantryBeam", BuildBox(DEMO_ROAD_WIDTH + 2.f, 0.8f, 0.4f), {pillar});
    beam->transform().SetPosition({DEMO_RING_RADIUS, 6.f, 6.f});
    GameObject* banner = GameObject::Create("Banner");
    // The beam's near face is at z = 5.8, so the text hangs 0.1 m in front of it, on the side the
    // cars come from.
    banner->transform().SetPosition({DEMO_RING_RADIUS, 6.f, 5.7f});
    auto* text = banner->AddComponent<TextMesh>();
    text->text = "[ffd040]RING[-]ROAD";
    text->characterSize = 0.7f;

    const std::shared_ptr<Texture> blob = BlobShadowTexture();
    // Picked by counting back from the last car, so entry 0 goes to that car however many there
    // are. The index can't be negative, and with more than eight cars the colours repeat.
    const Color paints[8] = {{0.85f, 0.08f, 0.06f}, {0.1f, 0.35f, 0.85f}, {0.95f, 0.75f, 0.1f}, {0.15f, 0.7f, 0.25f},
                             {0.9f, 0.9f, 0.92f},   {0.55f, 0.2f, 0.7f},  {0.95f, 0.45f, 0.1f}, {0.1f, 0.1f, 0.12f}};
    GameObject* skidObj = GameObject::Create("Skidmarks(Clone)");
    auto* skids = skidObj->AddComponent<Skidmarks>(512);
    skids->SetSharedMaterial(Material::Create("Unlit/Transparent"));
    std::vector<GameObject*> cars;
    for (int i = 0; i < options.cars; ++i) {
        // The car the camera follows, last in the pack, is the red one.
        GameObject* car = MakeCar(i, paints[(options.cars - 1 - i) % 8], blob);
        auto* d = car->AddComponent<DemoDriver>();
        // Two abreast, a car length and a half apart.
        d->lane = (i % 2 == 0 ? -2.5f : 2.5f);
        // Each row of two starts 9 m, or 0.225 radians, behind the one before; the odd car is 0.06
        // radians ahead of its partner. Car 7 is in row 3 and starts at -0.675 + 0.06 = -0.615.
        d->angle = -static_cast<float>(i / 2) * 9.f / DEMO_RING_RADIUS + static_cast<float>(i % 2) * 0.06f;
        // The same pace round the ring for everyone, so the pack keeps its shape.
        d->speed = 20.f * (DEMO_RING_RADIUS + d->lane) / DEMO_RING_RADIUS;
        if (i == options.cars - 1) d->skids = Ref<Skidmarks>(skids);
        // Puts the car on the road at once. Without this it would still be at the origin when the
        // camera takes its first position below.
        d->Update();
        cars.push_back(car);
    }
    if (!cars.empty()) {
        // The last car in the pack, the same one that got the skid marks and that the camera
        // follows.
        GameObject* lead = cars.back();
        // Exhaust smoke and the tail-light streak.
        GameObject* exhaust = GameObject::Create("Exhaust");
        exhaust->transform().SetParent(&lead->transform(), false);
        exhaust->transform().SetLocalPosition({0.5f, 0.35f, -2.1f});
        exhaust->transform().SetLocalRotation(Quaternion::Euler(-10.f, 180.f, 0.f));
        auto* smoke = exhaust->AddComponent<ParticleSystem>();
        smoke->startSpeed = 1.5f;
        smoke->startSize = 0.5f;
        smoke->endSizeScale = 3.f;
        smoke->startLifetime = 1.2f;
        smoke->emissionRate = 30.f;
        // Negative, so the smoke drifts upwards.
        smoke->gravityModifier = -0.05f;
        smoke->startColor = Color(0.7f, 0.7f, 0.72f, 0.5f);
        auto smokeMat = Material::Create("Particles/Alpha Blended");
        smokeMat->SetMainTexture(SharedGameAtlas()->texture());
        // Relies on the atlas holding a sprite of this name; Recipes in GameAtlas.cpp adds it.
        const SpriteFrame* puff = SharedGameAtlas()->Find("particle");
        // Scale and offset squeeze the 0..1 texture range into the puff's own part of the atlas: 0
        // lands on u0 and 1 on u1. Without them each particle would show the whole atlas.
        smokeMat->mainTextureScale = {puff->u1 - puff->u0, puff->v1 - puff->v0};
        smokeMat->mainTextureOffset = {puff->u0, puff->v0};
        smoke->SetSharedMaterial(smokeMat);
        GameObject* tail = GameObject::Create("TailLight");
        tail->transform().SetParent(&lead->transform(), false);
        tail->transform().SetLocalPosition({-0.6f, 0.6f, -2.05f});
        auto* trail = tail->AddComponent<TrailRenderer>();
        // At 21.25 m/s this makes a streak of nearly 13 metres, fading to an alpha of 0 at its
        // end.
        trail->time = 0.6f;
        trail->startWidth = 0.3f;
        trail->startColor = Color(1.f, 0.15f, 0.1f, 0.9f);
        trail->endColor = Color(1.f, 0.1f, 0.1f, 0.f);
        trail->SetSharedMaterial(Material::Create("Particles/Additive"));
        trail->sharedMaterial()->SetColor("_TintColor", Color(0.5f, 0.5f, 0.5f, 0.5f));
        if (!options.silent) {
            auto* engineSound = lead->AddComponent<AudioSource>();
            engineSound->clip = GameSounds::Get().Find(SOUND_ENGINE_MID);
            engineSound->loop = true;
            engineSound->spatialBlend = 1.f;
            engineSound->minDistance = 5.f;
            engineSound->SetVolume(0.6f);
            engineSound->Play();
            // The driver was added in the loop above, so it is there to be found. It starts to
            // change the pitch at its next Update.
            lead->GetComponent<DemoDriver>()->engineSound = Ref<AudioSource>(engineSound);
        }
    }

    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 50.f;
    cam->farClipPlane = 400.f;
    cam->backgroundColor = Color(0.55f, 0.72f, 0.95f);
    // Layer 19 is the crates: they are dropped beyond 150 m, while the rest is drawn up to 400 m,
    // past the end of the fog.
    cam->layerCullDistances[19] = 150.f;
    camObj->AddComponent<AudioListener>();
    if (!cars.empty()) {
        auto* chase = camObj->AddComponent<DemoChaseCamera>();
        chase->target = Ref<GameObject>(cars.back());
        // Run once by hand, after the target is set, so the very first frame is seen from behind
        // the car.
        chase->LateUpdate();
    }
    if (!options.silent) {
        GameObject* music = GameObject::Create("SoundBackground");
        music->tag = "SoundBackground";
        auto* src = music->AddComponent<AudioSource>();
        src->clip = GameSounds::Get().Find(SOUND_MUSIC);
        src->loop = true;
        src->SetVolume(0.35f);
        src->Play();
    }
    if (options.overlay) GameObject::Create("Hud")->AddComponent<DemoHud>();
}

void RegisterDemoScene(const DemoOptions& options) {
    // The options are copied into the function, so the scene can be built later, and more than
    // once, after the caller's own are gone.
    SceneManager::Register(SCENE_NAME_DEMO, [options] { BuildDemoScene(options); });
}

}  // namespace assets
