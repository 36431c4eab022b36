// The art of the four lap banners: big letters standing over the start line, each with a dark copy just behind
// it as a drop shadow, so the word reads against the sky, the stands and the chequered line alike. A banner is
// seen only while it stands whole in the picture and clear of the HUD's top corners: as the chase camera comes up
// to the line the words grow and climb towards the position box and the screen's edge, and there they fade out.
#include <algorithm>
#include <vector>

#include "assets/GameFont.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "race/presentation/CarCamera.h"
#include "race/presentation/EnvCameraManager.h"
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

// Whether a picture's rectangle, from x0 to x1 across and reaching up to y1 (viewport units), stays out of the
// HUD's top corners (the left one `leftHeight` high), measured in design units of this picture's shape.
bool ClearOfCorners(const engine::Camera& camera, float x0, float x1, float y1, float leftHeight) {
    const float width = 1080.f * camera.aspect();
    const bool overLeft = x0 < LapFont::HUD_LEFT_WIDTH / width && y1 > 1.f - leftHeight / 1080.f;
    const bool overRight = x1 > 1.f - LapFont::HUD_RIGHT_WIDTH / width && y1 > 1.f - LapFont::HUD_RIGHT_HEIGHT / 1080.f;
    return !overLeft && !overRight;
}

// Fades the banner's words out while any part of them would be drawn off the screen or over a HUD corner,
// and back in once they stand whole in view again, on real time (the banner is also seen in slow motion).
class LapBannerFade : public engine::Component {
public:
    void LateUpdate() override {
        if (words.empty()) {
            for (engine::TextMesh* t : gameObject()->GetComponentsInChildren<engine::TextMesh>(true))
                words.push_back({t, t->color.a});
        }
        const engine::Camera* cam = LapFont::DrawingCamera();
        if (!cam || words.empty()) return;
        alpha = LapFont::FadeStep(alpha, LapFont::BannerInClearView(*cam, *gameObject()));
        for (auto& [mesh, full] : words) {
            mesh->color.a = full * alpha;
            if (mesh->enabled() != (alpha > 0.f)) mesh->SetEnabled(alpha > 0.f);
        }
    }

private:
    std::vector<std::pair<engine::TextMesh*, float>> words;
    float alpha = -1.f;
};

}  // namespace

bool LapFont::BannerInClearView(const engine::Camera& camera, engine::GameObject& banner) {
    // The words read only from the side the cars come up from (the banner root's forward side); from beyond the
    // line, a trackside camera would see them backwards.
    const engine::Transform& root = banner.transform();
    if (engine::Vector3::Dot(camera.transform().position() - root.position(), root.forward()) <= 0.f) return false;
    bool any = false;
    engine::Vector3 lo, hi;
    for (engine::TextMesh* t : banner.GetComponentsInChildren<engine::TextMesh>(false)) {
        const engine::Bounds b = t->bounds();
        if (b.extents.x <= 0.f && b.extents.y <= 0.f && b.extents.z <= 0.f) continue;
        lo = any ? engine::Vector3::Min(lo, b.min()) : b.min();
        hi = any ? engine::Vector3::Max(hi, b.max()) : b.max();
        any = true;
    }
    if (!any) return true;  // nothing drawn yet (no font): nothing to hide
    float x0 = 1.f, x1 = 0.f, y0 = 1.f, y1 = 0.f;
    for (int corner = 0; corner < 8; ++corner) {
        const engine::Vector3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
        const engine::Vector3 v = camera.WorldToViewportPoint(p);
        if (v.z <= camera.nearClipPlane) return false;
        if (v.x < 0.f || v.x > 1.f || v.y < 0.f || v.y > 1.f) return false;
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return ClearOfCorners(camera, x0, x1, y1, HUD_LEFT_HEIGHT);
}

bool LapFont::ClearOfHudCorners(const engine::Camera& camera, engine::GameObject& shown) {
    float x0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool any = false;
    const auto take = [&](const engine::Bounds& b) {
        if (b.extents.x <= 0.f && b.extents.y <= 0.f && b.extents.z <= 0.f) return;
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vector3 p((corner & 1) ? b.max().x : b.min().x, (corner & 2) ? b.max().y : b.min().y,
                                    (corner & 4) ? b.max().z : b.min().z);
            const engine::Vector3 v = camera.WorldToViewportPoint(p);
            if (v.z <= camera.nearClipPlane) continue;
            x0 = std::min(x0, v.x);
            x1 = std::max(x1, v.x);
            y1 = std::max(y1, v.y);
            any = true;
        }
    };
    for (engine::TextMesh* t : shown.GetComponentsInChildren<engine::TextMesh>(false)) take(t->bounds());
    for (engine::MeshRenderer* r : shown.GetComponentsInChildren<engine::MeshRenderer>(false)) take(r->bounds());
    return !any || ClearOfCorners(camera, x0, x1, y1, HUD_LEFT_HEIGHT_WITH_TIME);
}

float LapFont::FadeStep(float alpha, bool clear) {
    const float target = clear ? 1.f : 0.f;
    if (alpha < 0.f) return target;
    const float step = FADE_PER_SECOND * engine::Time::unscaledDeltaTime();
    return target > alpha ? std::min(target, alpha + step) : std::max(target, alpha - step);
}

const engine::Camera* LapFont::DrawingCamera() {
    if (const EnvCameraManager* shots = EnvCameraManager::Active())
        if (const CarCamera* current = shots->GetCurrentCamera())
            if (const auto* cam = current->gameObject()->GetComponent<engine::Camera>();
                cam && cam->isActiveAndEnabled())
                return cam;
    return engine::Camera::main();
}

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
            root.AddComponent<LapBannerFade>();
        });
    }
    bannersRegistered = true;
}
