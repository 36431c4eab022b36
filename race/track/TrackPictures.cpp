// Draws a track scene from straight above into a PNG, and writes its minimap picture beside it, for people to look
// at the tracks without driving them:
//   ringroad_track_pictures S14 docs/screenshots/tracks/S14.png docs/screenshots/tracks/S14-map.png
// Needs a display (xvfb-run will do).
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/desktop/Desktop.h"
#include "race/track/TrackArt.h"
#include "race/track/TrackCatalogue.h"
#include "race/track/TrackScenes.h"

int main(int argc, char** argv) {
    if (argc < 3 || !TrackCatalogue::Find(argv[1])) {
        std::fprintf(stderr, "usage: ringroad_track_pictures SCENE OUT.png [MAP.png]\n  scenes:");
        for (const TrackDescription& d : TrackCatalogue::All()) std::fprintf(stderr, " %s", d.sceneName.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    const std::string scene = argv[1];
    const std::string mapPath = argc > 3 ? argv[3] : "";
    engine::DesktopOptions options;
    options.width = 1024;
    options.height = 1024;
    options.screenshotPath = argv[2];
    options.frames = 3;
    options.hiddenWindow = true;
    bool mapWritten = mapPath.empty();
    const int code = engine::RunDesktop(options, [&](engine::Engine& engine) {
        engine::Physics::Install(engine);
        TrackScenes::Register();
        TrackScenes::SetExtras([&](TrackArt& art) {
            const TrackLayout& l = *art.layout;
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
