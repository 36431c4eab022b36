#include "engine/render/RenderSystem.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Light.h"
#include "engine/render/Projector.h"
#include "engine/render/RadialBlur.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

struct Registry {
    std::vector<Renderer*> renderers;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<Projector*> projectors;
};

Registry& Reg() {
    static Registry r;
    return r;
}

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void RemoveFrom(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

struct SystemState {
    std::shared_ptr<RenderDevice> device;
    RenderFrame last;
    RenderStats stats;
    int frames = 0;
    std::map<int, std::function<void()>> hooks;
    int nextHook = 1;
};

SystemState& State() {
    static SystemState s;
    return s;
}

// The six planes of a view-projection matrix, each (a, b, c, d) with a*x + b*y + c*z + d >= 0 inside.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
    }
    bool Touches(const Bounds& b) const {
        const Vector3 lo = b.min(), hi = b.max();
        for (const glm::vec4& p : planes) {
            // The box corner farthest along the plane's normal.
            const glm::vec3 far(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
            if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0) return false;
        }
        return true;
    }
};

glm::vec3 ToGlm(const Vector3& v) {
    return {v.x, v.y, v.z};
}

bool LayerIn(int mask, int layer) {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u);
}

Lighting SceneLighting() {
    Lighting l;
    const Color a = RenderSettings::ambientLight;
    l.ambient = {a.r, a.g, a.b};
    Light* sun = nullptr;
    for (Light* light : Reg().lights) {
        if (light->type != LightType::Directional || !light->isActiveAndEnabled()) continue;
        if (!sun || light->intensity > sun->intensity) sun = light;
    }
    if (sun) {
        l.sunDirection = glm::normalize(ToGlm(sun->transform().forward()));
        l.sunColor = glm::vec3(sun->color.r, sun->color.g, sun->color.b) * sun->intensity;
    } else {
        l.sunColor = glm::vec3(0.f);
    }
    l.fog = RenderSettings::fog;
    const Color f = RenderSettings::fogColor;
    l.fogColor = {f.r, f.g, f.b};
    l.fogStart = RenderSettings::fogStartDistance;
    l.fogEnd = RenderSettings::fogEndDistance;
    l.fogMode = RenderSettings::fogMode == FogMode::Linear        ? 0
                : RenderSettings::fogMode == FogMode::Exponential ? 1
                                                                  : 2;
    l.fogDensity = RenderSettings::fogDensity;
    l.detailed = RenderSettings::detailed;
    l.sky = RenderSettings::detailed && RenderSettings::sky;
    const auto rgb = [](const Color& c) { return glm::vec3(c.r, c.g, c.b); };
    l.skyZenith = rgb(RenderSettings::skyZenith);
    l.skyHorizon = rgb(RenderSettings::skyHorizon);
    l.sunGlow = rgb(RenderSettings::sunGlow);
    l.cloudCover = std::clamp(RenderSettings::cloudCover, 0.f, 1.f);
    l.cloudTexture = RenderSettings::cloudTexture.get();
    l.cloudDrift = std::fmod(Time::time() * 0.002f, 1.f);
    return l;
}

// Frames a caster must keep its pose and mesh before it joins the kept (still) part of the sun's picture: a car
// waiting on the grid joins it, one bumping along does not come and go every frame.
constexpr int STILL_FRAMES = 8;
// Metres of the ground grid the sun's box snaps to. The box grows by enough to cover the same stretch from
// anywhere in the cell (and the picture by as many texels, so the shadows keep their sharpness).
constexpr float SHADOW_CELL = 8.f;

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// True once the renderer's pose and mesh have held for STILL_FRAMES frames.
bool Still(const Renderer& r, const Mesh& mesh, int frame) {
    Renderer::Stillness& s = r.stillness();
    const std::uint64_t stamp = r.transform().worldStamp();
    if (s.worldStamp != stamp || s.mesh != &mesh || s.meshVersion != mesh.version()) {
        s.worldStamp = stamp;
        s.mesh = &mesh;
        s.meshVersion = mesh.version();
        s.since = frame;
    }
    return frame - s.since >= STILL_FRAMES;
}

// The sun's view for a camera: an upright box around the stretch the camera looks at, seen along the sun's
// direction. The box's centre snaps to a grid of SHADOW_CELL metres, so it stands still (and the still casters'
// picture can be kept) while the camera moves inside one cell.
void BuildShadowPass(const Camera& cam, CameraPass& pass, const std::vector<Renderer*>& owners, int frame) {
    if (!RenderSettings::detailed || !RenderSettings::shadowMaps || cam.replacementShader() || pass.target) return;
    if (glm::length(pass.lighting.sunColor) < 1e-3f) return;
    const float reach = std::max(10.f, RenderSettings::shadowDistance);
    const int baseSize = std::clamp(RenderSettings::shadowMapSize, 256, 4096);
    const glm::vec3 dir = glm::normalize(pass.lighting.sunDirection);
    glm::vec3 ahead = ToGlm(cam.transform().forward());
    ahead.y = 0.f;
    ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : glm::vec3(0, 0, 1);
    const float wanted = reach * 0.5f;
    glm::vec3 centre = pass.position + ahead * (wanted * 0.8f);
    centre.x = std::round(centre.x / SHADOW_CELL) * SHADOW_CELL;
    centre.z = std::round(centre.z / SHADOW_CELL) * SHADOW_CELL;
    centre.y = 0.f;
    // The wanted centre lies within half a cell of the snapped one along each ground axis.
    const float radius = wanted + SHADOW_CELL * 0.75f;
    const int size = std::clamp(
        static_cast<int>(std::lround(static_cast<float>(baseSize) * radius / wanted / 64.f)) * 64, 256, 4096);
    const glm::vec3 up = std::fabs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAt(centre - dir * 300.f, centre, up);
    // Snap the box's origin to the texel grid, so shadow edges do not shift when the box moves on a cell.
    const float texel = 2.f * radius / static_cast<float>(size);
    glm::vec4 origin = view * glm::vec4(0, 0, 0, 1);
    const glm::vec2 snapped = glm::floor(glm::vec2(origin) / texel) * texel;
    view = glm::translate(glm::mat4(1.f), glm::vec3(snapped - glm::vec2(origin), 0.f)) * view;
    const glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, 1.f, 600.f);
    pass.shadow.enabled = true;
    pass.shadow.size = size;
    pass.shadow.viewProjection = proj * view;
    const Frustum box(pass.shadow.viewProjection);
    for (std::size_t i = 0; i < pass.items.size() && i < owners.size(); ++i)
        pass.items[i].sunShadow = box.Touches(owners[i]->bounds());
    std::vector<DrawItem> moving;
    std::uint64_t key = static_cast<std::uint64_t>(size);
    const float* m = &pass.shadow.viewProjection[0][0];
    for (int i = 0; i < 16; ++i) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, m + i, sizeof bits);
        key = Mix(key, bits);
    }
    for (Renderer* r : Reg().renderers) {
        if (!r->castShadows || !r->isActiveAndEnabled()) continue;
        if (!LayerIn(cam.cullingMask, r->gameObject()->layer)) continue;
        if (r->meshInWorldSpace()) continue;  // strips built for the camera (trails, marks) cast nothing
        const Mesh* mesh = r->meshForShadow();
        if (!mesh || mesh->vertices.empty()) continue;
        if (!box.Touches(r->bounds())) continue;
        const auto& mats = r->sharedMaterials();
        const auto casts = [&mats](std::size_t i) {
            const Material* mat = i < mats.size() ? mats[i].get() : nullptr;
            const ShaderKind kind = mat ? mat->shader()->kind : ShaderKind::Text;
            return mat && mat->shader()->blend == BlendMode::Opaque &&
                   (kind == ShaderKind::Lit || kind == ShaderKind::Unlit);
        };
        // A stand-in caster is drawn whole, as long as the surface it stands for (the first material) casts.
        const bool standIn = mesh != r->meshForDrawing();
        if (standIn && !casts(0)) continue;
        const bool still = Still(*r, *mesh, frame);
        std::vector<DrawItem>& into = still ? pass.shadow.casters : moving;
        const glm::mat4 model = r->transform().localToWorldMatrix().m;
        const int count =
            standIn ? mesh->subMeshCount() : std::min(mesh->subMeshCount(), static_cast<int>(mats.size()));
        bool extends = false;  // the last caster is this renderer's previous sub-mesh
        for (int i = 0; i < count; ++i) {
            if (!standIn && !casts(static_cast<std::size_t>(i))) {
                extends = false;
                continue;
            }
            // Neighbouring parts of one mesh go in one draw: the backend keeps a mesh's sub-meshes in order.
            if (extends) {
                ++into.back().submeshRun;
                continue;
            }
            extends = true;
            DrawItem item;
            item.mesh = mesh;
            item.submesh = i;
            item.model = model;
            item.material.cullBack = false;
            into.push_back(item);
        }
        if (still) {
            key = Mix(key, reinterpret_cast<std::uintptr_t>(r));
            key = Mix(key, r->transform().worldStamp());
            key = Mix(key, reinterpret_cast<std::uintptr_t>(mesh));
            key = Mix(key, static_cast<std::uint64_t>(mesh->version()));
        }
    }
    // The sub-mesh runs of the still casters take part too (a material turned see-through splits a run).
    for (const DrawItem& item : pass.shadow.casters)
        key = Mix(key, static_cast<std::uint64_t>(item.submesh) << 32 | static_cast<std::uint32_t>(item.submeshRun));
    pass.shadow.stillCount = pass.shadow.casters.size();
    pass.shadow.stillKey = key;
    pass.shadow.casters.insert(pass.shadow.casters.end(), moving.begin(), moving.end());
}

// How far off something at `distance` from the camera looks: the distance at which a camera of 60 degrees (the
// default) would show it as large. A zoomed camera (a trackside lens) brings things nearer; an orthographic one
// shows everything as large as its view's height does.
float SightDistance(const Camera& cam, float distance) {
    const float tan30 = std::tan(30.f * Mathf::Deg2Rad);
    if (cam.orthographic) return cam.orthographicSize / tan30;
    const float fov = std::clamp(cam.fieldOfView, 1.f, 179.f);
    return distance * std::tan(fov * 0.5f * Mathf::Deg2Rad) / tan30;
}

// Builds the items one camera draws.
void CollectItems(const Camera& cam, CameraPass& pass, const glm::mat4& viewProj, int frame,
                  std::vector<Renderer*>& owners) {
    const Frustum frustum(viewProj);
    const Vector3 eye = cam.transform().position();
    const Shader* replacement = cam.replacementShader();
    struct Sorted {
        DrawItem item;
        int queue;
        float distance;
        bool blended;
        Renderer* owner;
    };
    std::vector<Sorted> sorted;
    for (Renderer* r : Reg().renderers) {
        if (!r->isActiveAndEnabled()) continue;
        const int layer = r->gameObject()->layer;
        if (!LayerIn(cam.cullingMask, layer)) continue;
        // Camera-facing strips build their vertices in PrepareForCamera, so only a missing mesh skips them here.
        const Mesh* mesh = r->meshForDrawing();
        if (!mesh) continue;
        if (replacement && !r->castShadows) continue;
        const Bounds b = r->bounds();
        const float distance = b.Distance(eye);
        const float layerLimit = cam.layerCullDistances[static_cast<std::size_t>(layer)];
        const float limit = layerLimit > 0 ? std::min(layerLimit, cam.farClipPlane) : cam.farClipPlane;
        if (distance > limit) continue;
        if (!frustum.Touches(b)) continue;
        r->PrepareForCamera(cam);
        mesh = r->meshAtDistance(SightDistance(cam, Vector3::Distance(eye, b.center)));
        if (!mesh || mesh->vertices.empty()) continue;
        r->MarkVisible(frame);
        const glm::mat4 model = r->meshInWorldSpace() ? glm::mat4(1.f) : r->transform().localToWorldMatrix().m;
        const auto& mats = r->sharedMaterials();
        const int count = std::min(mesh->subMeshCount(), static_cast<int>(mats.size()));
        for (int i = 0; i < count; ++i) {
            const Material* m = mats[static_cast<std::size_t>(i)].get();
            if (!m) continue;
            DrawItem item;
            item.mesh = mesh;
            item.submesh = i;
            item.model = model;
            if (replacement) {
                // Only surfaces whose shader carries the same tag value take the replacement.
                if (!cam.replacementTag().empty() && m->shader()->renderType != replacement->renderType) continue;
                Material swapped(*m);
                swapped.SetShader(replacement);
                item.material = swapped.Resolve();
            } else {
                item.material = m->Resolve();
            }
            const bool blended = item.material.blend != BlendMode::Opaque;
            sorted.push_back({item, m->renderQueue(), Vector3::Distance(eye, b.center), blended, r});
        }
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
        if (a.blended != b.blended) return !a.blended;
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.blended) return a.distance > b.distance;  // back to front
        return a.distance < b.distance;                 // front to back saves fill on the software renderer
    });
    pass.items.reserve(sorted.size());
    owners.clear();
    for (auto& s : sorted) {
        pass.items.push_back(s.item);
        owners.push_back(s.owner);
    }
}

// Finds how much of the view's bottom a ground sheet hides whole. A ray from an eye h above the sheet meets it
// within a horizontal distance d when it falls at least h / d for each metre it runs level; the sheet reaches at
// least `reach` from the eye every way and is drawn up to the far plane, so every ray falling more steeply than
// h / reach ends on the sheet or on something nearer. Such rays lie below a curve close to the horizon; it is
// sampled along the view's width, and one sample row is left as a margin.
float SkyFloor(const Camera& cam, const CameraPass& pass, const std::vector<Renderer*>& owners) {
    if (pass.target || !pass.lighting.sky || cam.orthographic) return 0.f;
    const glm::vec3 eye = pass.position;
    float best = 0.f;
    const Renderer* done = nullptr;  // a renderer's sub-meshes stand one after another
    for (const Renderer* r : owners) {
        if (!r->groundSheet || r == done) continue;
        done = r;
        const Bounds b = r->bounds();
        const Vector3 lo = b.min(), hi = b.max();
        const float h = eye.y - lo.y;  // its lowest part: a ray meets every higher one sooner
        const float reach = std::min({eye.x - lo.x, hi.x - eye.x, eye.z - lo.z, hi.z - eye.z,
                                      std::sqrt(std::max(0.f, cam.farClipPlane * cam.farClipPlane - h * h)) * 0.99f});
        if (h <= 0.f || reach <= 0.f) continue;
        const float steep = h / reach;
        const glm::mat4 inv = glm::inverse(pass.projection * pass.view);
        constexpr int COLUMNS = 16, ROWS = 64;
        int lowest = ROWS;  // the lowest sample row that may see past the sheet
        for (int c = 0; c <= COLUMNS; ++c) {
            const float x = -1.f + 2.f * static_cast<float>(c) / COLUMNS;
            for (int row = 0; row < lowest; ++row) {
                const float y = -1.f + 2.f * static_cast<float>(row) / ROWS;
                const glm::vec4 far = inv * glm::vec4(x, y, 1.f, 1.f);
                const glm::vec3 ray = glm::vec3(far) / far.w - eye;
                const float level = std::sqrt(ray.x * ray.x + ray.z * ray.z);
                if (ray.y >= -steep * level) {
                    lowest = row;
                    break;
                }
            }
        }
        best = std::max(best, static_cast<float>(std::max(0, lowest - 1)) / ROWS);
    }
    return best;
}

void CollectProjectors(const Camera& cam, CameraPass& pass, const std::vector<Renderer*>& owners) {
    if (cam.replacementShader()) return;
    for (Projector* p : Reg().projectors) {
        if (!p->isActiveAndEnabled() || !p->material) continue;
        const Shader* s = p->material->shader();
        if (s->kind != ShaderKind::ProjectorMultiply && s->kind != ShaderKind::ProjectorShadowReceiver) continue;
        ProjectorPass proj;
        proj.viewProjection = p->viewProjectionMatrix().m;
        proj.direction = glm::normalize(ToGlm(p->transform().forward()));
        proj.material = p->material->Resolve();
        // The projector's volume as a world box, from its clip-space cube.
        const glm::mat4 inv = glm::inverse(proj.viewProjection);
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (int i = 0; i < 8; ++i) {
            glm::vec4 c = inv * glm::vec4((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f, 1.f);
            const glm::vec3 w = glm::vec3(c) / c.w;
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
        const Bounds volume = Bounds::FromMinMax({lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z});
        // Where the volume lands on screen; a volume reaching behind the camera may cover anything.
        const glm::mat4 viewProj = pass.projection * pass.view;
        glm::vec2 smin(1e30f), smax(-1e30f);
        bool inFront = true;
        for (int i = 0; i < 8 && inFront; ++i) {
            const glm::vec4 c =
                viewProj * glm::vec4((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z, 1.f);
            if (c.w <= 1e-4f) {
                inFront = false;
                break;
            }
            const glm::vec2 ndc = glm::vec2(c) / c.w;
            smin = glm::min(smin, ndc);
            smax = glm::max(smax, ndc);
        }
        if (inFront) {
            if (smax.x < -1.f || smax.y < -1.f || smin.x > 1.f || smin.y > 1.f) continue;  // off screen
            smin = glm::clamp(smin, glm::vec2(-1.f), glm::vec2(1.f));
            smax = glm::clamp(smax, glm::vec2(-1.f), glm::vec2(1.f));
            proj.scissor = true;
            proj.scissorX =
                pass.viewportX + static_cast<int>((smin.x * 0.5f + 0.5f) * static_cast<float>(pass.viewportW));
            proj.scissorY =
                pass.viewportY + static_cast<int>((smin.y * 0.5f + 0.5f) * static_cast<float>(pass.viewportH));
            proj.scissorW =
                static_cast<int>(std::ceil((smax.x - smin.x) * 0.5f * static_cast<float>(pass.viewportW))) + 2;
            proj.scissorH =
                static_cast<int>(std::ceil((smax.y - smin.y) * 0.5f * static_cast<float>(pass.viewportH))) + 2;
        }
        for (std::size_t i = 0; i < pass.items.size(); ++i) {
            const DrawItem& item = pass.items[i];
            const Renderer* r = owners[i];
            if (item.material.blend != BlendMode::Opaque || !r->receiveShadows) continue;
            if (LayerIn(p->ignoreLayers, r->gameObject()->layer)) continue;
            if (r->bounds().Intersects(volume)) proj.receivers.push_back(item);
        }
        if (!proj.receivers.empty()) pass.projectors.push_back(std::move(proj));
    }
}

}  // namespace

void RenderRegistry::Add(Renderer* r) {
    AddOnce(Reg().renderers, r);
}
void RenderRegistry::Remove(Renderer* r) {
    RemoveFrom(Reg().renderers, r);
}
void RenderRegistry::Add(Camera* c) {
    AddOnce(Reg().cameras, c);
}
void RenderRegistry::Remove(Camera* c) {
    RemoveFrom(Reg().cameras, c);
}
void RenderRegistry::Add(Light* l) {
    AddOnce(Reg().lights, l);
}
void RenderRegistry::Remove(Light* l) {
    RemoveFrom(Reg().lights, l);
}
void RenderRegistry::Add(Projector* p) {
    AddOnce(Reg().projectors, p);
}
void RenderRegistry::Remove(Projector* p) {
    RemoveFrom(Reg().projectors, p);
}
const std::vector<Renderer*>& RenderRegistry::renderers() {
    return Reg().renderers;
}
const std::vector<Camera*>& RenderRegistry::cameras() {
    return Reg().cameras;
}
const std::vector<Light*>& RenderRegistry::lights() {
    return Reg().lights;
}
const std::vector<Projector*>& RenderRegistry::projectors() {
    return Reg().projectors;
}

void RenderSystem::SetDevice(std::shared_ptr<RenderDevice> device) {
    State().device = std::move(device);
}
RenderDevice* RenderSystem::device() {
    return State().device.get();
}

RenderFrame RenderSystem::BuildFrame(int width, int height) {
    RenderFrame frame;
    frame.width = width;
    frame.height = height;
    const int frameNo = State().frames;
    const Lighting lighting = SceneLighting();
    for (Camera* cam : Camera::allCameras()) {
        CameraPass pass;
        const int tw = cam->targetTexture ? cam->targetTexture->width() : width;
        const int th = cam->targetTexture ? cam->targetTexture->height() : height;
        pass.target = cam->targetTexture.get();
        pass.viewportX = static_cast<int>(cam->rect.x * static_cast<float>(tw));
        pass.viewportY = static_cast<int>(cam->rect.y * static_cast<float>(th));
        pass.viewportW = static_cast<int>(cam->rect.width * static_cast<float>(tw));
        pass.viewportH = static_cast<int>(cam->rect.height * static_cast<float>(th));
        if (pass.viewportW <= 0 || pass.viewportH <= 0) continue;
        pass.view = cam->worldToCameraMatrix().m;
        pass.projection = cam->projectionMatrix().m;
        pass.position = ToGlm(cam->transform().position());
        pass.clearColor =
            cam->clearFlags == CameraClearFlags::Skybox || cam->clearFlags == CameraClearFlags::SolidColor;
        pass.clearDepth = cam->clearFlags != CameraClearFlags::Nothing;
        const Color bg = cam->backgroundColor;
        pass.background = {bg.r, bg.g, bg.b, bg.a};
        pass.lighting = lighting;
        // Pictures made for the game (blob shadows, mirrors) keep their own plain background.
        if (pass.target || cam->replacementShader()) pass.lighting.sky = false;
        std::vector<Renderer*> owners;
        CollectItems(*cam, pass, pass.projection * pass.view, frameNo, owners);
        CollectProjectors(*cam, pass, owners);
        BuildShadowPass(*cam, pass, owners, frameNo);
        pass.skyFloor = SkyFloor(*cam, pass, owners);
        if (auto* blur = cam->GetComponent<RadialBlur>();
            blur && blur->isActiveAndEnabled() && blur->drawn && !pass.target) {
            pass.radialBlur = true;
            pass.blurDistance = blur->sampleDist;
            pass.blurStrength = blur->sampleStrength;
        }
        frame.cameras.push_back(std::move(pass));
    }
    frame.overlay = Draw2D::Take();
    return frame;
}

void RenderSystem::Render() {
    SystemState& s = State();
    const auto start = std::chrono::steady_clock::now();
    for (auto& [id, hook] : s.hooks) hook();
    s.last = BuildFrame(Screen::width(), Screen::height());
    s.stats = {};
    s.stats.buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Renderer::lastRenderedFrame() = s.frames;
    if (s.device) {
        s.device->Draw(s.last);
        s.device->FillStats(s.stats);
    }
    ++s.frames;
}

void SceneRenderer::Render() {
    RenderSystem::Render();
}

const RenderFrame& RenderSystem::lastFrame() {
    return State().last;
}
int RenderSystem::framesRendered() {
    return State().frames;
}
const RenderStats& RenderSystem::lastStats() {
    return State().stats;
}

int RenderSystem::AddOverlayHook(std::function<void()> hook) {
    const int id = State().nextHook++;
    State().hooks.emplace(id, std::move(hook));
    return id;
}

void RenderSystem::RemoveOverlayHook(int id) {
    State().hooks.erase(id);
}

void RenderSystem::ResetForTests() {
    SystemState& s = State();
    s.last = {};
    s.stats = {};
    s.frames = 0;
    s.hooks.clear();
    Draw2D::Clear();
    RenderSettings::ResetForTests();
}

}  // namespace engine
