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

// The words stand centred on the banner's root, 2.5 m over the line: high over the cars, low enough to be
// seen from the back of the grid.
constexpr float kLift = 0.f;
constexpr float kShadowOffset = 0.1f;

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
        {"Prefab/Font/GO", "GO!", engine::Color(0.36f, 0.92f, 0.48f, 1.f), 3.f},
        {"Prefab/Font/LAP2", "LAP [ffd040]2[-]", engine::Color(1.f, 1.f, 1.f, 1.f), 2.4f},
        {"Prefab/Font/LAP3", "LAP [ffd040]3[-]", engine::Color(1.f, 1.f, 1.f, 1.f), 2.4f},
        {"Prefab/Font/Finish", "[ffd040]FINISH[-]", engine::Color(1.f, 1.f, 1.f, 1.f), 2.4f},
    };
    for (const BannerArt& art : kArt) {
        engine::Resources::Register(art.path, [art](engine::GameObject& root) {
            // The banner's root is turned half round under the start point; the words turn back, so they read
            // (from their own -z side) to the cars coming up to the line. The shadow sits behind them, a little
            // lower and to the right.
            auto* words = engine::GameObject::Create("Words");
            words->transform().SetParent(&root.transform(), false);
            words->transform().SetLocalEulerAngles({0.f, 180.f, 0.f});
            const engine::Color shade(0.02f, 0.03f, 0.06f, 0.85f);
            std::string plain;
            bool tag = false;
            for (const char* c = art.text; *c; ++c) {
                if (*c == '[') tag = true;
                if (!tag) plain += *c;
                if (*c == ']') tag = false;
            }
            Word(*words, "Shadow", plain, shade, art.size, {kShadowOffset, kLift - kShadowOffset, 0.08f});
            Word(*words, "Face", art.text, art.color, art.size, {0.f, kLift, 0.f});
        });
    }
    bannersRegistered = true;
}
