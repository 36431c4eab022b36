// Draws the sixteen car models in two paints each on one contact sheet, for people to look at the cars without
// racing them: four to a row, V01 top left, each car above itself in its second paint (with that paint's livery):
//   xvfb-run ringroad_car_pictures docs/screenshots/cars/cars.png
// or one car close up, turned by YAW degrees (default 118) and seen from PITCH degrees up (default 36), to look at a
// model's details:
//   xvfb-run ringroad_car_pictures OUT.png V07 [YAW [PITCH [ZOOM]]]
// The cars are drawn from their near models whatever the view; --far (anywhere) draws the far ones the race shows
// beyond CarModels::FAR_DISTANCE instead.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "assets/MeshBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/desktop/Desktop.h"
#include "race/car/CarFacotry.h"
#include "race/car/CarModels.h"

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Two paints a car, far apart in hue and lightness so the rows of each pair are told apart at a glance.
Color Paint(int car, int which) {
    static const Color pairs[16][2] = {
        {{0.85f, 0.1f, 0.1f}, {0.95f, 0.95f, 0.95f}},  {{0.1f, 0.3f, 0.85f}, {0.95f, 0.75f, 0.1f}},
        {{0.1f, 0.6f, 0.25f}, {0.15f, 0.15f, 0.17f}},  {{0.95f, 0.45f, 0.05f}, {0.3f, 0.75f, 0.9f}},
        {{0.55f, 0.15f, 0.7f}, {0.7f, 0.7f, 0.72f}},   {{0.95f, 0.95f, 0.95f}, {0.5f, 0.05f, 0.1f}},
        {{0.15f, 0.15f, 0.17f}, {0.95f, 0.75f, 0.1f}}, {{0.3f, 0.75f, 0.9f}, {0.85f, 0.1f, 0.1f}},
        {{0.95f, 0.75f, 0.1f}, {0.1f, 0.3f, 0.85f}},   {{0.85f, 0.4f, 0.6f}, {0.1f, 0.6f, 0.25f}},
        {{0.7f, 0.7f, 0.72f}, {0.95f, 0.45f, 0.05f}},  {{0.5f, 0.05f, 0.1f}, {0.3f, 0.75f, 0.9f}},
        {{0.1f, 0.6f, 0.25f}, {0.95f, 0.95f, 0.95f}},  {{0.85f, 0.1f, 0.1f}, {0.15f, 0.15f, 0.17f}},
        {{0.1f, 0.3f, 0.85f}, {0.85f, 0.4f, 0.6f}},    {{0.95f, 0.45f, 0.05f}, {0.55f, 0.15f, 0.7f}},
    };
    return pairs[car % 16][which % 2];
}

// The second body colour of a paint: a lighter shade of the first, which the lacquer shows at grazing angles.
Color Flake(const Color& c) {
    return {0.45f + c.r * 0.55f, 0.45f + c.g * 0.55f, 0.45f + c.b * 0.55f, 0.3f};
}

// Near models whatever the distance, or far ones.
void PickModels(GameObject& car, bool far) {
    for (auto* r : car.GetComponentsInChildren<engine::MeshRenderer>())
        if (r->farMesh) r->farDistance = far ? 1e-3f : 0.f;
}
}  // namespace

int main(int argc, char** argv) {
    bool far = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--far")
            far = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    if (argc < 2) {
        std::fprintf(stderr, "usage: ringroad_car_pictures OUT.png [ALIAS [YAW [PITCH [ZOOM]]]] [--far]\n");
        return 2;
    }
    engine::DesktopOptions options;
    options.width = 1600;
    options.height = 1200;
    options.screenshotPath = argv[1];
    options.frames = 3;
    options.hiddenWindow = true;
    const std::string single = argc > 2 ? argv[2] : "";
    const float yaw = argc > 3 ? static_cast<float>(std::atof(argv[3])) : 118.f;
    const float pitch = argc > 4 ? static_cast<float>(std::atof(argv[4])) : 36.f;
    const float zoom = argc > 5 ? std::max(0.2f, static_cast<float>(std::atof(argv[5]))) : 1.f;
    return engine::RunDesktop(options, [single, yaw, pitch, far, zoom](engine::Engine&) {
        CarModels::Register();
        engine::QualitySettings::SetQualityLevel(5);
        engine::RenderSettings::ambientLight = Color(0.36f, 0.37f, 0.41f);
        // The detailed look: lacquer mirroring a soft studio sky, and sun shadows over the whole sheet.
        engine::RenderSettings::detailed = true;
        engine::RenderSettings::shadowMaps = true;
        engine::RenderSettings::shadowDistance = 170.f;
        engine::RenderSettings::shadowMapSize = 2048;
        engine::RenderSettings::skyZenith = Color(0.45f, 0.55f, 0.7f);
        engine::RenderSettings::skyHorizon = Color(0.9f, 0.92f, 0.95f);
        GameObject* sun = GameObject::Create("Sun");
        sun->transform().SetRotation(engine::Quaternion::Euler(55.f, -40.f, 0.f));
        sun->AddComponent<engine::Light>()->intensity = 1.15f;

        const float dx = 6.f, dz = 3.9f;
        GameObject* floor = GameObject::Create("Floor");
        floor->AddComponent<engine::MeshFilter>()->mesh = assets::BuildPlane(120.f, 80.f);
        floor->AddComponent<engine::MeshRenderer>()->SetSharedMaterial([] {
            auto m = engine::Material::Create("Diffuse");
            m->SetColor(Color(0.62f, 0.64f, 0.66f));
            return m;
        }());
        floor->transform().SetPosition(Vector3(dx * 1.5f, 0.f, -dz * 3.5f));

        int i = 0;
        for (const CarModelShape& s : CarModels::Shapes()) {
            if (!single.empty()) {
                if (single == s.alias) {
                    GameObject* car = CarFacotry::CreateViewCar(s.alias, Vector3(dx * 1.5f, 0.f, -dz * 3.5f),
                                                                engine::Quaternion::Euler(0.f, yaw, 0.f));
                    if (car) {
                        MaterialFactory::SetupForView(*car, Paint(i, 0), Flake(Paint(i, 0)));
                        PickModels(*car, far);
                    }
                }
                ++i;
                continue;
            }
            for (int paint = 0; paint < 2; ++paint) {
                const int col = i % 4, row = (i / 4) * 2 + paint;
                const Vector3 at(col * dx, 0.f, -row * dz);
                GameObject* car = CarFacotry::CreateViewCar(s.alias, at, engine::Quaternion::Euler(0.f, 118.f, 0.f));
                if (!car) continue;
                MaterialFactory::SetupForView(*car, Paint(i, paint), Flake(Paint(i, paint)));
                PickModels(*car, far);
            }
            ++i;
        }
        GameObject* eye = GameObject::Create("Main Camera");
        eye->tag = "MainCamera";
        eye->transform().SetRotation(engine::Quaternion::Euler(pitch, 0.f, 0.f));
        const Vector3 centre(dx * 1.5f, 0.6f, -dz * 3.5f);
        eye->transform().SetPosition(centre - eye->transform().forward() * 80.f);
        auto* camera = eye->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = single.empty() ? 10.3f : 2.2f / zoom;
        camera->farClipPlane = 300.f;
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = Color(0.62f, 0.64f, 0.66f);
    });
}
