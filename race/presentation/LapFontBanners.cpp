// The art of the four lap banners: big letters standing over the start line, each with a dark copy just behind
// it as a drop shadow, so the word reads against the sky, the stands and the chequered line alike.
#include "assets/GameFont.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "race/presentation/LapFont.h"

namespace {

struct BannerArt {
    const char* path;
    const char* text;  // with colour mark-up
    engine::Color color;
    float size;  // metres a line
};

// The words stand high enough over the road (their root is 2.5 m up) for the cars to pass under their middle.
constexpr float kLift = 1.6f;
constexpr float kShadowOffset = 0.09f;

void Word(engine::GameObject& root, const char* name, const std::string& text, engine::Color color, float size,
          engine::Vector3 at) {
    auto* go = engine::GameObject::Create(name);
    go->transform().SetParent(&root.transform(), false);
    go->transform().SetLocalPosition(at);
    auto* mesh = go->AddComponent<engine::TextMesh>();
    mesh->text = text;
    mesh->font = assets::GameFont(128);
    mesh->characterSize = size;
    mesh->color = color;
    mesh->castShadows = false;
}

}  // namespace

void LapFont::RegisterBanners() {
    static const BannerArt kArt[] = {
        {"Prefab/Font/GO", "GO!", engine::Color(0.36f, 0.92f, 0.48f, 1.f), 2.6f},
        {"Prefab/Font/LAP2", "LAP [ffd040]2[-]", engine::Color(1.f, 1.f, 1.f, 1.f), 2.f},
        {"Prefab/Font/LAP3", "LAP [ffd040]3[-]", engine::Color(1.f, 1.f, 1.f, 1.f), 2.f},
        {"Prefab/Font/Finish", "[ffd040]FINISH[-]", engine::Color(1.f, 1.f, 1.f, 1.f), 2.f},
    };
    for (const BannerArt& art : kArt) {
        engine::Resources::Register(art.path, [art](engine::GameObject& root) {
            // The face reads from the banner's +z side; the shadow sits a little behind and below it.
            const engine::Color shade(0.02f, 0.03f, 0.06f, 0.85f);
            std::string plain;
            bool tag = false;
            for (const char* c = art.text; *c; ++c) {
                if (*c == '[') tag = true;
                if (!tag) plain += *c;
                if (*c == ']') tag = false;
            }
            Word(root, "Shadow", plain, shade, art.size, {-kShadowOffset, kLift - kShadowOffset, -0.08f});
            Word(root, "Face", art.text, art.color, art.size, {0.f, kLift, 0.f});
        });
    }
    bannersRegistered = true;
}
