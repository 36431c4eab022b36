// One frame's drawing, resolved from the scene into plain lists: camera passes with their sorted draw items,
// blob-shadow projectors, the full-screen effect, and the 2D overlay on top. The scene side (RenderSystem)
// fills it; a backend (GL, or none when headless) executes it.
#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

enum class ShaderKind {
    Lit,                      // diffuse: texture x colour x (ambient + sun)
    Unlit,                    // texture x colour
    Text,                     // coverage texture (font atlas) x colour, alpha blended
    ProjectorMultiply,        // projected picture multiplies what is below (a dark blob)
    ProjectorShadowReceiver,  // projected silhouette (bright = shadow) darkens what is below
    ShadowCaster,             // draws plain white: silhouettes for a shadow camera
};

enum class BlendMode { Opaque, Alpha, Additive, Multiply };

struct DrawMaterial {
    ShaderKind kind = ShaderKind::Lit;
    BlendMode blend = BlendMode::Opaque;
    bool depthWrite = true;
    bool cullBack = true;
    // Additive particle shaders double the colour, so a grey tint of 0.5 is neutral.
    float brightness = 1.f;
    float alphaCutoff = 0.f;
    glm::vec4 color{1.f};
    glm::vec4 color2{0.f};  // car paint: rim colour seen at grazing angles; black means none
    float reverse = 1.f;    // -1 mirrors the texture along the road (arrows in reverse races)
    const Texture* mainTexture = nullptr;
    glm::vec2 textureScale{1.f};
    glm::vec2 textureOffset{0.f};
    const Texture* shadowTexture = nullptr;
    float shadowStrength = 0.6f;
    // Lacquer: a sharp sun highlight and the sky mirrored at grazing angles (0 none, 1 full). Drawn only with the
    // detailed look.
    float gloss = 0.f;
    // Self-lit share of the surface where the main texture's alpha is low (lit windows, lamp glass), 0 none.
    float emission = 0.f;
};

struct DrawItem {
    const Mesh* mesh = nullptr;
    int submesh = 0;
    // How many sub-meshes from `submesh` on the item draws in one call; more than one only for the sun's
    // casters, whose materials do not matter in the depth picture.
    int submeshRun = 1;
    DrawMaterial material;
    glm::mat4 model{1.f};
    // The sun's shadow picture can fall on it: it touches the picture's box. Items beyond it skip the lookup,
    // which would answer "in the sun" for every one of their pixels anyway.
    bool sunShadow = false;
};

struct ProjectorPass {
    glm::mat4 viewProjection{1.f};
    glm::vec3 direction{0, -1, 0};
    DrawMaterial material;
    std::vector<DrawItem> receivers;
    // The part of the viewport the projector's volume can cover (pixels, y from the bottom); the backend draws
    // the receivers only there, which keeps a car's blob shadow from costing a full-screen pass of the road.
    bool scissor = false;
    int scissorX = 0, scissorY = 0, scissorW = 0, scissorH = 0;
};

struct Lighting {
    glm::vec3 sunDirection = glm::normalize(glm::vec3(-0.4f, -1.f, 0.3f));  // the way the light travels
    glm::vec3 sunColor{1.f};
    glm::vec3 ambient{0.35f};
    bool fog = false;
    glm::vec3 fogColor{0.7f};
    float fogStart = 100.f, fogEnd = 400.f;
    int fogMode = 0;  // 0 linear between start and end, 1 exponential, 2 exponential squared
    float fogDensity = 0.01f;
    // The detailed look: sun shadow maps, gloss, self-lit windows and the painted sky. Off, surfaces are lit as
    // plain diffuse and the background is the camera's flat colour.
    bool detailed = false;
    bool sky = false;
    glm::vec3 skyZenith{0.25f, 0.45f, 0.8f};
    glm::vec3 skyHorizon{0.7f, 0.8f, 0.9f};
    glm::vec3 sunGlow{1.f, 0.9f, 0.7f};  // the sun's disc and halo in the sky
    float cloudCover = 0.4f;             // 0 clear .. 1 overcast
    const Texture* cloudTexture = nullptr;
    float cloudDrift = 0.f;  // how far the clouds have moved, in sky-texture units
};

// The sun's depth picture for one camera: what casts, seen from the sun, in a box around where the camera looks.
// The box stands still while the camera stays in one cell of the ground, so the still part of the picture (the
// scenery) can be kept from frame to frame and only what moves (the cars) drawn again over it.
struct ShadowPass {
    bool enabled = false;
    int size = 1024;
    glm::mat4 viewProjection{1.f};
    // Still casters first, then the moving ones.
    std::vector<DrawItem> casters;
    std::size_t stillCount = 0;  // how many of the casters at the front have not moved for a while
    // Changes whenever the still part would draw differently: another box, another set of still casters, a still
    // caster's mesh changed. While it holds, a kept picture of the still part is still right.
    std::uint64_t stillKey = 0;
};

struct CameraPass {
    glm::mat4 view{1.f};
    glm::mat4 projection{1.f};
    glm::vec3 position{0.f};
    // Viewport in pixels of the target, y from the bottom.
    int viewportX = 0, viewportY = 0, viewportW = 0, viewportH = 0;
    bool clearColor = true;
    bool clearDepth = true;
    glm::vec4 background{0.2f, 0.3f, 0.5f, 1.f};
    const RenderTexture* target = nullptr;  // null: the window
    Lighting lighting;
    // Opaque items first (queue order), then blended ones back to front.
    std::vector<DrawItem> items;
    std::vector<ProjectorPass> projectors;
    ShadowPass shadow;
    // The share of the viewport's height, from its bottom, that a ground sheet hides whole (see
    // Renderer::groundSheet): the sky is drawn only above it, which saves the software renderer a depth test for
    // every pixel the ground covers. 0: the sky may show anywhere.
    float skyFloor = 0.f;
    bool radialBlur = false;
    float blurDistance = 0.6f, blurStrength = 2.f;
};

// A 2D quad in window pixels, y from the bottom. Quads draw in the order given, after every camera.
struct OverlayQuad {
    const Texture* texture = nullptr;  // null: plain colour
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    glm::vec4 color{1.f};
    bool clipped = false;
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;  // scissor rectangle in window pixels when clipped
    // Turned or sheared quads give their four corners instead (bottom-left, top-left, top-right, bottom-right of
    // the picture); x0..y1 then hold their bounding box.
    bool hasCorners = false;
    float cornerX[4] = {0, 0, 0, 0}, cornerY[4] = {0, 0, 0, 0};
};

struct RenderFrame {
    int width = 0, height = 0;
    std::vector<CameraPass> cameras;
    std::vector<OverlayQuad> overlay;
};

}  // namespace engine
