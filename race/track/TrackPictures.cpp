// Draws a track scene from straight above into a PNG, and writes its minimap picture beside it, for people to look
// at the tracks without driving them:
//   ringroad_track_pictures S14 docs/screenshots/tracks/S14.png docs/screenshots/tracks/S14-map.png
// or from the road, as the chase camera sees it, at the start (with cars on the grid) or half a lap on:
//   ringroad_track_pictures S14 S14-start.png --view start [--quality N]
//   ringroad_track_pictures S14 S14-mid.png --view mid [--quality N]
// or from anywhere on the road: --view at --at METRES (past the start line) [--look DEGREES] (turned to the right
// of the road's way by that much; negative to the left), to look at a corner or at what stands beside it.
// and two pictures put side by side into one (the detailed look beside the low quality's):
//   ringroad_track_pictures --beside LEFT.png RIGHT.png OUT.png
// Needs a display (xvfb-run will do), except --beside.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Quaternion.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/desktop/Desktop.h"
#include "race/car/CarFacotry.h"
#include "race/car/CarModels.h"
#include "race/track/TrackArt.h"
#include "race/track/TrackCatalogue.h"
#include "race/track/TrackScenes.h"

namespace {
int Beside(const std::string& left, const std::string& right, const std::string& out) {
    const engine::Image a = engine::Image::ReadPng(left), b = engine::Image::ReadPng(right);
    if (a.empty() || b.empty()) return 1;
    const int gap = 8;
    engine::Image both(a.width() + gap + b.width(), std::max(a.height(), b.height()), {20, 22, 28, 255});
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) both.Set(x, y, a.Get(x, y));
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) both.Set(a.width() + gap + x, y, b.Get(x, y));
    return both.WritePng(out) ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--beside") return Beside(argv[2], argv[3], argv[4]);
    if (argc < 3 || !TrackCatalogue::Find(argv[1])) {
        std::fprintf(stderr, "usage: ringroad_track_pictures SCENE OUT.png [MAP.png]\n  scenes:");
        for (const TrackDescription& d : TrackCatalogue::All()) std::fprintf(stderr, " %s", d.sceneName.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    const std::string scene = argv[1];
    std::string mapPath, view;
    float atMetres = 0.f, lookDegrees = 0.f;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--view" && i + 1 < argc)
            view = argv[++i];
        else if (a == "--at" && i + 1 < argc)
            atMetres = static_cast<float>(std::atof(argv[++i]));
        else if (a == "--look" && i + 1 < argc)
            lookDegrees = static_cast<float>(std::atof(argv[++i]));
        else if (a == "--quality" && i + 1 < argc)
            engine::QualitySettings::SetQualityLevel(std::atoi(argv[++i]));
        else
            mapPath = a;
    }
    if (!view.empty() && view != "start" && view != "mid" && view != "at") {
        std::fprintf(stderr, "ringroad_track_pictures: --view is start, mid or at\n");
        return 2;
    }
    engine::DesktopOptions options;
    options.width = view.empty() ? 1024 : 1280;
    options.height = view.empty() ? 1024 : 720;
    options.screenshotPath = argv[2];
    options.frames = 3;
    options.hiddenWindow = true;
    bool mapWritten = mapPath.empty();
    const int code = engine::RunDesktop(options, [&](engine::Engine& engine) {
        engine::Physics::Install(engine);
        TrackScenes::Register();
        CarModels::Register();
        TrackScenes::SetExtras([&](TrackArt& art) {
            const TrackLayout& l = *art.layout;
            if (!view.empty()) {
                const float line = l.Pieces().front().length * 0.5f;
                const float at = view == "start" ? line - 40.f
                                 : view == "at"  ? line + atMetres
                                                 : line + l.Length() * 0.5f;
                const TrackPose pose = l.PoseAt(at);
                if (view == "start") {
                    // Four cars on the grid ahead of the camera, in two columns as the race lines them up.
                    const char* models[] = {"V04", "V09", "V12", "V02"};
                    for (int k = 0; k < 4; ++k) {
                        const TrackPose slot = l.PoseAt(at + 16.f + 5.f * static_cast<float>(k));
                        const float side = (k % 2 == 0 ? -1.f : 1.f) * art.description.roadWidth * 0.25f;
                        engine::GameObject* car =
                            CarFacotry::CreateViewCar(models[k], slot.position + slot.right() * side,
                                                      engine::Quaternion::LookRotation(slot.forward()));
                        const engine::Color paints[] = {{0.9f, 0.15f, 0.1f, 1.f},
                                                        {0.1f, 0.35f, 0.9f, 1.f},
                                                        {0.95f, 0.8f, 0.1f, 1.f},
                                                        {0.95f, 0.95f, 0.95f, 1.f}};
                        if (car) MaterialFactory::SetupForView(*car, paints[k], paints[k] * 0.6f);
                    }
                }
                engine::GameObject* eye = engine::GameObject::Create("Main Camera");
                eye->tag = "MainCamera";
                const float turn = lookDegrees * 3.14159265f / 180.f;
                const engine::Vector3 ahead = l.PoseAt(at + 9.f).position - pose.position;
                const engine::Vector3 turned = pose.forward() * (ahead.magnitude() * std::cos(turn)) +
                                               pose.right() * (ahead.magnitude() * std::sin(turn));
                const engine::Vector3 target =
                    pose.position + (lookDegrees == 0.f ? ahead : turned) + engine::Vector3(0.f, 1.f, 0.f);
                eye->transform().SetPosition(pose.position + engine::Vector3(0.f, 3.5f, 0.f));
                eye->transform().LookAt(target);
                auto* camera = eye->AddComponent<engine::Camera>();
                camera->farClipPlane = 3000.f;
                camera->backgroundColor = art.description.theme.sky;
                return;
            }
            // From this high up the haze would hide the map, and the sun's shadow picture covers only a stretch.
            engine::RenderSettings::fog = false;
            engine::RenderSettings::shadowMaps = false;
            engine::GameObject* eye = engine::GameObject::Create("Main Camera");
            eye->tag = "MainCamera";
            eye->transform().SetPosition({(l.minX + l.maxX) / 2.f, 1500.f, (l.minZ + l.maxZ) / 2.f});
            eye->transform().SetRotation(engine::Quaternion::Euler(90.f, 0.f, 0.f));  // map top is +z
            auto* camera = eye->AddComponent<engine::Camera>();
            camera->orthographic = true;
            camera->orthographicSize = std::max(l.maxX - l.minX, l.maxZ - l.minZ) / 2.f + 90.f;
            camera->farClipPlane = 3000.f;
            camera->backgroundColor = art.description.theme.ground;
            if (!mapPath.empty() && art.mapPicture) mapWritten = art.mapPicture->WritePng(mapPath);
        });
        engine::SceneManager::LoadScene(scene);
    });
    return code != 0 ? code : (mapWritten ? 0 : 1);
}
