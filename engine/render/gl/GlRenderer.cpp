#include "engine/render/gl/GlRenderer.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/DepthRaster.h"

namespace engine {
namespace {

// Which GL context is alive (0: none). GPU copies remember the context that made them, so an object freed after
// the window closed does not call into a dead context.
int& LiveContext() {
    static int id = 0;
    return id;
}
int& LastContext() {
    static int id = 0;
    return id;
}

// The standard surface shader. Each draw picks the parts it needs with defines (see Variant), so a surface never
// runs code it does not use: the software renderer evaluates both sides of every branch, so a branch on a uniform
// would cost as much as the code it skips.
const char* STANDARD_VS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec2 uTexScale;
uniform vec2 uTexOffset;
uniform float uReverse;
out vec2 vUV;
// The vertex's colour times the material's, once a corner instead of once a pixel.
uniform vec4 uColor;
out vec4 vColor;
#ifdef PIXEL_NORMAL
out vec3 vNormal;
#elif defined(LIT)
// Without lacquer or rim light the sun's diffuse term is worked out per corner: on a flat face it is the same
// everywhere, and it saves the software renderer three interpolated values and a normalisation a pixel.
uniform vec3 uSunDir;
out float vDiffuse;
#endif
#ifdef WORLD
out vec3 vWorld;
#endif
#ifdef SHADOW
uniform mat4 uShadowMat;
// The point in the sun's depth picture, in texture space ([0, 1] on each axis): the sun's projection is
// orthographic, so the mapping is affine and can be applied per corner.
out vec3 vShadow;
#endif
#if defined(FOG_LINEAR) || defined(FOG_EXP) || defined(FOG_EXP2)
#define FOG
uniform vec3 uCameraPos;
uniform vec2 uFogRange;
uniform float uFogDensity;
// The haze's distance term, left unclamped: a surface's distance from the eye changes smoothly across a triangle
// (the error is about a triangle's size squared over eight times its distance), so it is worked out per corner
// instead of per pixel, which saves the software renderer a square root and three interpolated values a pixel.
out float vFog;
#endif
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
#ifdef WORLD
    vWorld = world.xyz;
#endif
#ifdef FOG
    float d = distance(uCameraPos, world.xyz);
#if defined(FOG_LINEAR)
    vFog = (uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 0.001);
#else
    vFog = uFogDensity * d;
#endif
#endif
#ifdef LIT
    vec3 normal = uNormalMat * aNormal;
    vec3 n = length(normal) > 0.0 ? normalize(normal) : vec3(0.0, 1.0, 0.0);
#ifdef PIXEL_NORMAL
    vNormal = normal;
#else
    vDiffuse = max(dot(n, -uSunDir), 0.0);
#endif
#endif
#ifdef SHADOW
    // Looked up a little off the surface, so a face does not shadow itself.
    vShadow = (uShadowMat * vec4(world.xyz + n * 0.06, 1.0)).xyz * 0.5 + 0.5;
#endif
    vUV = vec2(aUV.x, aUV.y * uReverse) * uTexScale + uTexOffset;
    vColor = aColor * uColor;
    gl_Position = uViewProj * world;
}
)";

const char* STANDARD_FS = R"(
in vec2 vUV;
in vec4 vColor;
#ifdef PIXEL_NORMAL
in vec3 vNormal;
#elif defined(LIT)
in float vDiffuse;
#endif
#ifdef WORLD
in vec3 vWorld;
#endif
#ifdef SHADOW
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
#endif
#if defined(FOG_LINEAR) || defined(FOG_EXP) || defined(FOG_EXP2)
in float vFog;
#endif
uniform sampler2D uMainTex;
uniform int uOpaque;
uniform float uGloss;
uniform float uEmission;
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform vec4 uColor2;
uniform float uBrightness;
uniform float uAlphaCutoff;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
out vec4 fragColor;
#ifdef SHADOW
// 1 in the sun, 0 in shadow: one filtered lookup of the sun's depth picture (the compare blends its four nearest
// texels, which softens the edge enough), fading out toward the picture's border.
float SunLight() {
    vec3 p = vShadow;
    if (p.z >= 1.0) return 1.0;
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    if (fade <= 0.0) return 1.0;
    return mix(1.0, texture(uShadowMap, p), fade);
}
#endif
void main() {
#ifdef TEXTURED
    vec4 tex = texture(uMainTex, vUV);
#else
    vec4 tex = vec4(1.0);
#endif
#ifdef TEXT
    tex = vec4(1.0, 1.0, 1.0, tex.a);
#endif
    vec4 c = tex * vColor;
#ifdef ALPHA_TEST
    // Only the cut-out variants discard: a discard anywhere in a shader costs the early depth test.
    if (c.a < uAlphaCutoff) discard;
#endif
#ifdef LIT
#ifdef PIXEL_NORMAL
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uSunDir), 0.0);
#else
    float diffuse = vDiffuse;
#endif
    float sun = 1.0;
#ifdef SHADOW
    if (diffuse > 0.0) sun = SunLight();
#endif
    vec3 lit = c.rgb * (uAmbient + uSunColor * diffuse * sun);
#if defined(RIM) || defined(GLOSS)
    vec3 toEye = normalize(uCameraPos - vWorld);
    float facing = max(dot(n, toEye), 0.0);
    float away = 1.0 - facing;
#endif
#ifdef RIM
    float rim = away * away * away;
    lit += uColor2.rgb * rim * uColor2.a;
#endif
#ifdef GLOSS
    // Lacquer: the sky mirrored more strongly toward grazing angles, and a tight sun highlight.
    vec3 r = reflect(-toEye, n);
    vec3 mirrored = r.y >= 0.0 ? mix(uSkyHorizon, uSkyZenith, sqrt(clamp(r.y, 0.0, 1.0)))
                               : mix(uSkyHorizon, uAmbient * 0.5, clamp(-r.y * 4.0, 0.0, 1.0));
    float away2 = away * away;
    float fresnel = 0.05 + 0.95 * away2 * away2 * away;
    lit = mix(lit, mirrored * (0.6 + 0.4 * c.rgb), clamp(fresnel * uGloss * 0.6 + 0.03 * uGloss, 0.0, 1.0));
    vec3 h = normalize(toEye - uSunDir);
    // The highlight's 90th power by squaring (x^64 x^16 x^8 x^2).
    float s1 = max(dot(n, h), 0.0), s2 = s1 * s1, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16;
    lit += uSunColor * (s32 * s32 * s16 * s8 * s2) * sun * uGloss * 1.5;
#endif
#ifdef EMISSION
    lit = mix(lit, tex.rgb * vColor.rgb * 1.3, (1.0 - tex.a) * uEmission);
#endif
    c.rgb = lit;
#endif
    if (uOpaque == 1) c.a = 1.0;
    c.rgb *= uBrightness;
#if defined(FOG_LINEAR) || defined(FOG_EXP) || defined(FOG_EXP2)
#if defined(FOG_EXP)
    float f = exp(-vFog);
#elif defined(FOG_EXP2)
    float f = exp(-vFog * vFog);
#else
    float f = clamp(vFog, 0.0, 1.0);
#endif
    c.rgb = mix(uFogColor, c.rgb, f);
#endif
    fragColor = c;
}
)";

const char* PROJECTOR_VS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uProjector;
uniform mat3 uNormalMat;
out vec4 vProj;
out vec3 vNormal;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vProj = uProjector * world;
    vNormal = uNormalMat * aNormal;
    gl_Position = uViewProj * world;
}
)";

const char* PROJECTOR_FS = R"(#version 330 core
in vec4 vProj;
in vec3 vNormal;
uniform sampler2D uShadowTex;
uniform vec3 uProjDir;
uniform int uReceiver;
uniform float uStrength;
out vec4 fragColor;
void main() {
    vec3 p = vProj.xyz / vProj.w;
    if (any(greaterThan(abs(p), vec3(1.0)))) discard;
    // Surfaces facing away from the projector take no shadow.
    float facing = clamp(dot(normalize(vNormal), -uProjDir) * 2.0, 0.0, 1.0);
    vec4 t = texture(uShadowTex, p.xy * 0.5 + 0.5);
    vec3 shade = uReceiver == 1 ? vec3(1.0 - t.r * uStrength) : t.rgb;
    fragColor = vec4(mix(vec3(1.0), shade, facing), 1.0);
}
)";

const char* DEPTH_VS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * uModel * vec4(aPos, 1.0);
}
)";

const char* DEPTH_FS = R"(#version 330 core
void main() {
}
)";

const char* SKY_VS = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
noperspective out vec3 vRay;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vec2 ndc = p * 2.0 - 1.0;
    // The far-plane point less the eye, both times the point's w: linear across the screen, so it can be
    // interpolated, and the same direction once normalised (w is positive on the far plane).
    vec4 far = uInvViewProj * vec4(ndc, 1.0, 1.0);
    vRay = far.xyz - uCameraPos * far.w;
    // On the far plane, so it only fills what the scene left empty.
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

const char* SKY_FS = R"(#version 330 core
noperspective in vec3 vRay;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform vec3 uSunGlow;
uniform float uCloudCover;
uniform float uCloudDrift;
uniform sampler2D uClouds;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vRay);
    float h = dir.y;
    vec3 col = mix(uSkyHorizon, uSkyZenith, pow(clamp(h, 0.0, 1.0), 0.55));
    if (h < 0.0) col = uSkyHorizon * (1.0 + h * 0.3);
    float toSun = max(dot(dir, -uSunDir), 0.0);
    // Whole powers by multiplying: the software renderer's pow is a logarithm and an exponential.
    float sun2 = toSun * toSun, sun4 = sun2 * sun2, sun8 = sun4 * sun4, sun24 = sun8 * sun8 * sun8;
    if (h > 0.0) {
        vec2 uv = dir.xz / (h + 0.08) * 0.22 + vec2(uCloudDrift, uCloudDrift * 0.4);
        float d = texture(uClouds, uv).r;
        float amount = smoothstep(1.0 - uCloudCover, 1.0 - uCloudCover * 0.45, d) * smoothstep(0.0, 0.2, h);
        // Lit on the side toward the sun, greyer where the cloud thickens away from it.
        float sunward = texture(uClouds, uv - uSunDir.xz * 0.035).r;
        float lit = clamp(0.82 + (d - sunward) * 2.6, 0.55, 1.15);
        vec3 cloud = mix(uSkyHorizon, vec3(1.0), 0.55) * (0.55 + 0.45 * min(length(uSunColor), 1.2)) * lit;
        cloud += uSunGlow * sun8 * 0.35;
        col = mix(col, cloud, amount * 0.9);
    }
    col += uSunGlow * (smoothstep(0.9993, 0.9997, toSun) * 1.5 + sun24 * 0.3 + sun4 * 0.08);
    fragColor = vec4(col, 1.0);
}
)";

const char* BLUR_VS = R"(#version 330 core
out vec2 vUV;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* BLUR_FS = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uScene;
uniform float uDist;
uniform float uStrength;
out vec4 fragColor;
void main() {
    const float samples[10] = float[](-0.08, -0.05, -0.03, -0.02, -0.01, 0.01, 0.02, 0.03, 0.05, 0.08);
    vec2 dir = vec2(0.5) - vUV;
    float len = length(dir);
    dir = len > 0.0 ? dir / len : vec2(0.0);
    vec4 color = texture(uScene, vUV);
    vec4 sum = color;
    for (int i = 0; i < 10; ++i) sum += texture(uScene, vUV + dir * samples[i] * uDist);
    sum /= 11.0;
    fragColor = mix(color, sum, clamp(len * uStrength, 0.0, 1.0));
}
)";

GLuint Compile(GLenum type, const char* src, const char* name) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log(std::string("render: shader ") + name + " does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

struct Program {
    GLuint id = 0;
    // The camera pass whose uniforms the program holds (see GlRenderer::Impl::cameraStamp), -1 none.
    int cameraStamp = -1;
    // Keyed by the literal's address: every caller passes a string literal, so lookups cost no allocation.
    std::unordered_map<const char*, GLint> locations;
    bool Build(const char* vs, const char* fs, const char* name) {
        GLuint v = Compile(GL_VERTEX_SHADER, vs, name);
        GLuint f = Compile(GL_FRAGMENT_SHADER, fs, name);
        if (!v || !f) return false;
        id = glCreateProgram();
        glAttachShader(id, v);
        glAttachShader(id, f);
        glLinkProgram(id);
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048];
            glGetProgramInfoLog(id, sizeof log, nullptr, log);
            Log(std::string("render: shader ") + name + " does not link: " + log);
            return false;
        }
        return true;
    }
    GLint operator[](const char* name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        const GLint loc = glGetUniformLocation(id, name);
        locations.emplace(name, loc);
        return loc;
    }
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    int context = 0;
    std::size_t vertexCapacity = 0, indexCapacity = 0;
    std::vector<std::pair<std::size_t, std::size_t>> ranges;  // (first index, count) per sub-mesh
    ~GpuMesh() {
        if (context != LiveContext()) return;
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        glDeleteVertexArrays(1, &vao);
    }
};

struct GpuTexture {
    GLuint texture = 0;
    GLuint framebuffer = 0, depth = 0;
    int context = 0;
    int width = 0, height = 0;
    RenderTextureFormat format = RenderTextureFormat::ARGB32;
    ~GpuTexture() {
        if (context != LiveContext()) return;
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (depth) glDeleteRenderbuffers(1, &depth);
        glDeleteTextures(1, &texture);
    }
};

// The sun's picture is drawn pushed back by this much (glPolygonOffset), so a surface does not shadow itself.
constexpr float SHADOW_OFFSET_FACTOR = 1.5f;
constexpr float SHADOW_OFFSET_UNITS = 3.f;

// The share of the sun's picture the moving casters may cover and still be drawn on the CPU (see DrawShadowMap):
// past it, the reading back, drawing and writing cost more than the driver's round they save.
constexpr float CPU_CASTERS_MOST = 0.25f;

// A square depth texture (compared in the lookup) and the framebuffer that draws into it.
struct DepthTarget {
    GLuint texture = 0, framebuffer = 0;
    int size = 0;
};

void ApplySampling(const Texture& t, bool mipmaps) {
    const GLint wrap = t.wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    GLint minFilter = GL_LINEAR, magFilter = GL_LINEAR;
    if (t.filterMode == FilterMode::Point) minFilter = magFilter = GL_NEAREST;
    // No anisotropic filtering: on the software renderer it costs the frame rate many times over.
    // Mip levels picked, not blended: half the texel reads of full trilinear on the software renderer, and the
    // painted pictures hide the step between levels.
    if (t.filterMode == FilterMode::Trilinear && mipmaps) minFilter = GL_LINEAR_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
}

// The parts of the standard shader a draw can ask for; each combination is a program of its own.
enum Variant : unsigned {
    V_TEXTURED = 1u << 0,
    V_LIT = 1u << 1,
    V_TEXT = 1u << 2,
    V_CUTOUT = 1u << 3,
    V_SHADOW = 1u << 4,
    V_GLOSS = 1u << 5,
    V_EMISSION = 1u << 6,
    V_RIM = 1u << 7,
    V_FOG_LINEAR = 1u << 8,
    V_FOG_EXP = 1u << 9,
    V_FOG_EXP2 = 1u << 10,
};
constexpr unsigned V_FOG = V_FOG_LINEAR | V_FOG_EXP | V_FOG_EXP2;

std::string VariantHeader(unsigned key) {
    std::string h = "#version 330 core\n";
    const std::pair<unsigned, const char*> names[] = {
        {V_TEXTURED, "TEXTURED"},     {V_LIT, "LIT"},         {V_TEXT, "TEXT"},         {V_CUTOUT, "ALPHA_TEST"},
        {V_SHADOW, "SHADOW"},         {V_GLOSS, "GLOSS"},     {V_EMISSION, "EMISSION"}, {V_RIM, "RIM"},
        {V_FOG_LINEAR, "FOG_LINEAR"}, {V_FOG_EXP, "FOG_EXP"}, {V_FOG_EXP2, "FOG_EXP2"},
    };
    for (const auto& [bit, name] : names)
        if (key & bit) h += std::string("#define ") + name + "\n";
    if (key & (V_RIM | V_GLOSS)) h += "#define WORLD\n#define PIXEL_NORMAL\n";
    return h;
}

// The bound texture is a depth picture read through hardware comparison (one filtered 2x2 lookup), clamped.
void SetDepthCompare() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

}  // namespace

struct GlRenderer::Impl {
    Program projector, blur, depth, sky;
    // The standard shader's programs by variant, compiled when first drawn with (a failed one keeps id 0).
    std::unordered_map<unsigned, std::unique_ptr<Program>> variants;
    // Counts camera passes, so a program learns a camera's uniforms once a pass, when first used in it.
    int cameraStamp = 0;
    const CameraPass* camera = nullptr;
    glm::mat4 cameraViewProj{1.f};
    Program* current = nullptr;
    // The sun's depth pictures: the kept one of the still casters (valid while stillKept and its key holds), the
    // frame's copies of it with the moving casters drawn in, and the texture looked up this frame (a lit 1x1
    // picture until the first shadow pass, so the lookup always has a depth texture to compare with).
    DepthTarget stillTarget;
    std::uint64_t stillKey = 0;
    bool stillKept = false;
    // A copy of the still picture with moving casters drawn in. What it holds beyond the still picture of `key`
    // is `dirty`, the texel rectangles its moving casters were drawn in: only those are copied back from the
    // still picture when it is used again, not all of it.
    struct FrameCopy {
        DepthTarget target;
        std::vector<DepthRect> dirty;
        std::uint64_t key = 0;
        bool kept = false;
    };
    // Two copies taken in turn: with one shadowed camera the copy a frame writes was last looked up at least two
    // frames before, so writing it does not wait for the driver to finish the frame before (see DrawSunPicture).
    // The still picture, redrawn only when its key changes, may still wait then.
    FrameCopy copies[2];
    int nextCopy = 0;
    // The camera pass whose sun picture DrawSunPicture drew ahead of Execute (null: none).
    const CameraPass* sunDrawnFor = nullptr;
    GLuint litTexture = 0, sunTexture = 0;
    int shadowSize = 0;
    std::vector<std::uint16_t> rasterTexels;  // the casters RasterMovingCasters draws, rectangle after rectangle
    std::vector<std::uint16_t> stillTexels;   // and the still picture's texels of one rectangle
    GLuint noCloudTexture = 0;

    long long triangles = 0;  // asked for since DrawSunPicture or Execute began
    // The driver draws on the CPU (see GlRenderer::SetSoftwareDriver).
    bool software = false;

    void DrawIndexed(std::size_t first, std::size_t count) {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(first * sizeof(std::uint32_t)));
        triangles += static_cast<long long>(count / 3);
    }

    void Use(Program& p) {
        if (current == &p) return;
        glUseProgram(p.id);
        current = &p;
    }
    GLuint whiteTexture = 0;
    GLuint emptyVao = 0;
    int context = 0;
    // Off-screen colour buffer for the full-screen effect, sized to the window.
    RenderTexture blurTarget{1, 1, 24};
    Mesh overlayMesh{"overlay"};

    ~Impl() {
        if (context == LiveContext()) {
            glDeleteTextures(1, &whiteTexture);
            glDeleteVertexArrays(1, &emptyVao);
            for (const auto& [key, program] : variants)
                if (program->id) glDeleteProgram(program->id);
            if (projector.id) glDeleteProgram(projector.id);
            if (blur.id) glDeleteProgram(blur.id);
            if (depth.id) glDeleteProgram(depth.id);
            if (sky.id) glDeleteProgram(sky.id);
            FreeDepthTarget(stillTarget);
            for (FrameCopy& copy : copies) {
                FreeDepthTarget(copy.target);
                copy.kept = false;
            }
            glDeleteTextures(1, &litTexture);
            glDeleteTextures(1, &noCloudTexture);
        }
    }

    GpuMesh* MeshFor(const Mesh& mesh) {
        auto* gpu = static_cast<GpuMesh*>(mesh.backendData.get());
        if (gpu && gpu->context != context) gpu = nullptr;
        if (!gpu) {
            auto fresh = std::make_shared<GpuMesh>();
            fresh->context = context;
            glGenVertexArrays(1, &fresh->vao);
            glGenBuffers(1, &fresh->vbo);
            glGenBuffers(1, &fresh->ibo);
            glBindVertexArray(fresh->vao);
            glBindBuffer(GL_ARRAY_BUFFER, fresh->vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fresh->ibo);
            const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, px)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, nx)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, u)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<void*>(offsetof(MeshVertex, r)));
            mesh.backendData = fresh;
            mesh.backendVersion = -1;
            gpu = fresh.get();
        }
        glBindVertexArray(gpu->vao);
        if (mesh.backendVersion != mesh.version()) {
            std::vector<std::uint32_t> indices;
            gpu->ranges.clear();
            for (const auto& s : mesh.submeshes) {
                gpu->ranges.emplace_back(indices.size(), s.size());
                indices.insert(indices.end(), s.begin(), s.end());
            }
            const GLenum usage = mesh.dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
            glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
            const std::size_t vbytes = mesh.vertices.size() * sizeof(MeshVertex);
            if (mesh.dynamic && vbytes <= gpu->vertexCapacity) {
                glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), mesh.vertices.data());
            } else {
                glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbytes), mesh.vertices.data(), usage);
                gpu->vertexCapacity = vbytes;
            }
            const std::size_t ibytes = indices.size() * sizeof(std::uint32_t);
            if (mesh.dynamic && ibytes <= gpu->indexCapacity) {
                glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indices.data());
            } else {
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ibytes), indices.data(), usage);
                gpu->indexCapacity = ibytes;
            }
            mesh.backendVersion = mesh.version();
        }
        return gpu;
    }

    GpuTexture* TargetFor(const RenderTexture& rt) {
        auto* gpu = static_cast<GpuTexture*>(rt.backendData.get());
        if (gpu && (gpu->context != context || gpu->width != rt.width() || gpu->height != rt.height() ||
                    gpu->format != rt.format))
            gpu = nullptr;
        if (gpu) return gpu;
        auto fresh = std::make_shared<GpuTexture>();
        fresh->context = context;
        fresh->width = rt.width();
        fresh->height = rt.height();
        fresh->format = rt.format;
        glGenTextures(1, &fresh->texture);
        glBindTexture(GL_TEXTURE_2D, fresh->texture);
        if (rt.format == RenderTextureFormat::RGB565)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB565, rt.width(), rt.height(), 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
                         nullptr);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt.width(), rt.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        ApplySampling(rt, false);
        glGenFramebuffers(1, &fresh->framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, fresh->framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fresh->texture, 0);
        if (rt.format != RenderTextureFormat::ARGB32 &&
            glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // A driver that cannot draw into 16-bit colour gets the full format; the picture reads the same.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt.width(), rt.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        }
        if (rt.depth() > 0) {
            glGenRenderbuffers(1, &fresh->depth);
            glBindRenderbuffer(GL_RENDERBUFFER, fresh->depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rt.width(), rt.height());
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, fresh->depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log("render: a render texture is not usable on this driver");
        rt.backendData = fresh;
        return fresh.get();
    }

    GLuint TextureFor(const Texture* t) {
        if (!t) return whiteTexture;
        if (t->isRenderTexture()) return TargetFor(static_cast<const RenderTexture&>(*t))->texture;
        if (t->width() <= 0 || t->height() <= 0) return whiteTexture;
        auto* gpu = static_cast<GpuTexture*>(t->backendData.get());
        if (gpu && gpu->context != context) gpu = nullptr;
        if (!gpu) {
            auto fresh = std::make_shared<GpuTexture>();
            fresh->context = context;
            glGenTextures(1, &fresh->texture);
            t->backendData = fresh;
            t->backendVersion = -1;
            gpu = fresh.get();
        }
        glBindTexture(GL_TEXTURE_2D, gpu->texture);
        if (t->backendVersion != t->version()) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            if (t->image().channels() == 1) {
                // Coverage: one byte a texel, read by the shaders as white with that alpha.
                glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t->width(), t->height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                             t->image().data());
                const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
                glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
            } else {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                             t->image().data());
            }
            const bool mips = t->filterMode == FilterMode::Trilinear;
            if (mips) glGenerateMipmap(GL_TEXTURE_2D);
            ApplySampling(*t, mips);
            t->backendVersion = t->version();
            // The driver holds its own copy now; a picture painted in code is painted again if ever wanted.
            t->ReleasePaintedPixels();
        }
        return gpu->texture;
    }

    void BindTarget(const RenderTexture* target, int width, int height) {
        if (target) {
            glBindFramebuffer(GL_FRAMEBUFFER, TargetFor(*target)->framebuffer);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        (void)width;
        (void)height;
    }

    static void SetBlend(const DrawMaterial& m) {
        switch (m.blend) {
            case BlendMode::Opaque:
                glDisable(GL_BLEND);
                break;
            case BlendMode::Alpha:
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Additive:
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                break;
            case BlendMode::Multiply:
                glEnable(GL_BLEND);
                glBlendFunc(GL_DST_COLOR, GL_ZERO);
                break;
        }
        glDepthMask(m.depthWrite ? GL_TRUE : GL_FALSE);
        if (m.cullBack)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
    }

    Program* VariantProgram(unsigned key) {
        auto it = variants.find(key);
        if (it == variants.end()) {
            auto p = std::make_unique<Program>();
            const std::string head = VariantHeader(key);
            const std::string vs = head + STANDARD_VS, fs = head + STANDARD_FS;
            if (!p->Build(vs.c_str(), fs.c_str(), "standard")) {
                if (p->id) glDeleteProgram(p->id);
                p->id = 0;
            }
            it = variants.emplace(key, std::move(p)).first;
        }
        return it->second->id ? it->second.get() : nullptr;
    }

    // What the standard shader must do for this material in this pass.
    static unsigned VariantFor(const DrawMaterial& m, const CameraPass& cam, bool textured, bool shadowOn) {
        unsigned key = textured ? V_TEXTURED : 0u;
        if (m.kind == ShaderKind::Lit) {
            key |= V_LIT;
            if (shadowOn) key |= V_SHADOW;
            if (m.color2.a != 0.f) key |= V_RIM;
            if (cam.lighting.detailed && m.gloss > 0.f) key |= V_GLOSS;
            if (cam.lighting.detailed && m.emission > 0.f) key |= V_EMISSION;
        }
        if (m.kind == ShaderKind::Text) key |= V_TEXT;
        if (m.alphaCutoff > 0.f || m.kind == ShaderKind::Text) key |= V_CUTOUT;
        if (cam.lighting.fog && m.blend != BlendMode::Additive)
            key |= cam.lighting.fogMode == 1 ? V_FOG_EXP : cam.lighting.fogMode == 2 ? V_FOG_EXP2 : V_FOG_LINEAR;
        return key;
    }

    int DrawStandard(const DrawItem& item, const CameraPass& cam) {
        const Mesh& mesh = *item.mesh;
        if (item.submesh < 0 || item.submesh >= mesh.subMeshCount() || mesh.vertices.empty()) return 0;
        if (mesh.submeshes[static_cast<std::size_t>(item.submesh)].empty()) return 0;
        const DrawMaterial& m = item.material;
        glActiveTexture(GL_TEXTURE0);
        const GLuint tex = TextureFor(m.mainTexture);
        const bool shadowed = cam.shadow.enabled && shadowSize > 0 && item.sunShadow;
        const unsigned key = VariantFor(m, cam, tex != whiteTexture, shadowed);
        Program* program = VariantProgram(key);
        if (!program) return 0;
        Program& p = *program;
        SetBlend(m);
        glBindTexture(GL_TEXTURE_2D, tex);
        GpuMesh* gpu = MeshFor(mesh);
        Use(p);
        if (p.cameraStamp != cameraStamp) {
            SetCameraUniforms(cam, p);
            p.cameraStamp = cameraStamp;
        }
        glUniformMatrix4fv(p["uModel"], 1, GL_FALSE, glm::value_ptr(item.model));
        if (key & V_LIT) {
            const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.model)));
            glUniformMatrix3fv(p["uNormalMat"], 1, GL_FALSE, glm::value_ptr(normalMat));
        }
        glUniform2fv(p["uTexScale"], 1, glm::value_ptr(m.textureScale));
        glUniform2fv(p["uTexOffset"], 1, glm::value_ptr(m.textureOffset));
        glUniform1f(p["uReverse"], m.reverse < 0 ? -1.f : 1.f);
        glUniform4fv(p["uColor"], 1, glm::value_ptr(m.color));
        if (key & V_RIM) glUniform4fv(p["uColor2"], 1, glm::value_ptr(m.color2));
        glUniform1f(p["uBrightness"], m.brightness);
        if (key & V_CUTOUT)
            glUniform1f(p["uAlphaCutoff"], m.kind == ShaderKind::Text ? std::max(m.alphaCutoff, 0.01f) : m.alphaCutoff);
        if (key & V_GLOSS) glUniform1f(p["uGloss"], m.gloss);
        if (key & V_EMISSION) glUniform1f(p["uEmission"], m.emission);
        glUniform1i(p["uOpaque"], m.blend == BlendMode::Opaque ? 1 : 0);
        const auto [first, count] = gpu->ranges[static_cast<std::size_t>(item.submesh)];
        DrawIndexed(first, count);
        return 1;
    }

    // A camera's uniforms on one program: lighting, haze, the sun's picture and the view.
    void SetCameraUniforms(const CameraPass& cam, Program& p) {
        glUniform1i(p["uMainTex"], 0);
        glUniform1i(p["uShadowMap"], 1);
        glUniformMatrix4fv(p["uViewProj"], 1, GL_FALSE, glm::value_ptr(cameraViewProj));
        glUniformMatrix4fv(p["uShadowMat"], 1, GL_FALSE, glm::value_ptr(cam.shadow.viewProjection));
        glUniform3fv(p["uSkyZenith"], 1, glm::value_ptr(cam.lighting.skyZenith));
        glUniform3fv(p["uSkyHorizon"], 1, glm::value_ptr(cam.lighting.skyHorizon));
        glUniform3fv(p["uSunDir"], 1, glm::value_ptr(cam.lighting.sunDirection));
        glUniform3fv(p["uSunColor"], 1, glm::value_ptr(cam.lighting.sunColor));
        glUniform3fv(p["uAmbient"], 1, glm::value_ptr(cam.lighting.ambient));
        glUniform3fv(p["uCameraPos"], 1, glm::value_ptr(cam.position));
        glUniform3fv(p["uFogColor"], 1, glm::value_ptr(cam.lighting.fogColor));
        glUniform2f(p["uFogRange"], cam.lighting.fogStart, cam.lighting.fogEnd);
        glUniform1f(p["uFogDensity"], cam.lighting.fogDensity);
    }

    int DrawProjector(const ProjectorPass& proj, const glm::mat4& viewProj) {
        int n = 0;
        Program& p = projector;
        Use(p);
        glUniform1i(p["uShadowTex"], 0);
        glUniformMatrix4fv(p["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniformMatrix4fv(p["uProjector"], 1, GL_FALSE, glm::value_ptr(proj.viewProjection));
        glUniform3fv(p["uProjDir"], 1, glm::value_ptr(proj.direction));
        glUniform1i(p["uReceiver"], proj.material.kind == ShaderKind::ProjectorShadowReceiver ? 1 : 0);
        glUniform1f(p["uStrength"], proj.material.shadowStrength);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(proj.material.shadowTexture));
        glEnable(GL_BLEND);
        glBlendFunc(GL_DST_COLOR, GL_ZERO);
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.f, -1.f);
        if (proj.scissor) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(proj.scissorX, proj.scissorY, proj.scissorW, proj.scissorH);
        }
        for (const DrawItem& r : proj.receivers) {
            const Mesh& mesh = *r.mesh;
            if (r.submesh < 0 || r.submesh >= mesh.subMeshCount()) continue;
            GpuMesh* gpu = MeshFor(mesh);
            glUniformMatrix4fv(p["uModel"], 1, GL_FALSE, glm::value_ptr(r.model));
            const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(r.model)));
            glUniformMatrix3fv(p["uNormalMat"], 1, GL_FALSE, glm::value_ptr(normalMat));
            const auto [first, count] = gpu->ranges[static_cast<std::size_t>(r.submesh)];
            if (count == 0) continue;
            DrawIndexed(first, count);
            ++n;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_SCISSOR_TEST);
        glDepthFunc(GL_LESS);
        return n;
    }

    void EnsureDepthTarget(DepthTarget& t, int size) {
        if (t.size == size && t.framebuffer) return;
        if (!t.texture) {
            glGenTextures(1, &t.texture);
            glBindTexture(GL_TEXTURE_2D, t.texture);
            SetDepthCompare();
        }
        glBindTexture(GL_TEXTURE_2D, t.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                     nullptr);
        if (!t.framebuffer) glGenFramebuffers(1, &t.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.texture, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log("render: the sun's shadow picture is not usable on this driver");
        t.size = size;
    }

    void FreeDepthTarget(DepthTarget& t) {
        if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
        if (t.texture) glDeleteTextures(1, &t.texture);
        t = {};
    }

    // Draws casters [from, to) into the bound depth picture; answers the draw calls made.
    int DrawCasters(const ShadowPass& shadow, std::size_t from, std::size_t to) {
        Program& p = depth;
        Use(p);
        glUniformMatrix4fv(p["uViewProj"], 1, GL_FALSE, glm::value_ptr(shadow.viewProjection));
        int n = 0;
        for (std::size_t k = from; k < to; ++k) {
            const DrawItem& item = shadow.casters[k];
            const Mesh& mesh = *item.mesh;
            const int run = std::max(item.submeshRun, 1);
            if (item.submesh < 0 || item.submesh + run > mesh.subMeshCount()) continue;
            GpuMesh* gpu = MeshFor(mesh);
            // The run's index ranges lie one after the other in the mesh's index buffer.
            const std::size_t first = gpu->ranges[static_cast<std::size_t>(item.submesh)].first;
            const auto& last = gpu->ranges[static_cast<std::size_t>(item.submesh + run - 1)];
            const std::size_t count = last.first + last.second - first;
            if (count == 0) continue;
            glUniformMatrix4fv(p["uModel"], 1, GL_FALSE, glm::value_ptr(item.model));
            DrawIndexed(first, count);
            ++n;
        }
        return n;
    }

    // The texels of the sun's picture a caster can cover: its mesh's box seen from the sun, with a texel to spare
    // on each side; none when it lies outside the picture.
    static std::optional<DepthRect> CasterRect(const ShadowPass& shadow, const DrawItem& item) {
        const MeshBounds& b = item.mesh->bounds();
        const glm::mat4 toPicture = shadow.viewProjection * item.model;
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (int i = 0; i < 8; ++i) {
            const glm::vec4 corner((i & 1) ? b.max[0] : b.min[0], (i & 2) ? b.max[1] : b.min[1],
                                   (i & 4) ? b.max[2] : b.min[2], 1.f);
            const glm::vec4 p = toPicture * corner;
            for (int a = 0; a < 2; ++a) {
                const float t = (p[a] / p.w * 0.5f + 0.5f) * static_cast<float>(shadow.size);
                lo[a] = std::min(lo[a], t);
                hi[a] = std::max(hi[a], t);
            }
        }
        const auto clampTexel = [&](float v) {
            return static_cast<int>(std::clamp(v, 0.f, static_cast<float>(shadow.size)));
        };
        DepthRect r{clampTexel(std::floor(lo[0]) - 1.f), clampTexel(std::floor(lo[1]) - 1.f),
                    clampTexel(std::ceil(hi[0]) + 1.f), clampTexel(std::ceil(hi[1]) + 1.f)};
        if (r.x1 <= r.x0 || r.y1 <= r.y0) return std::nullopt;
        return r;
    }

    // Writes the still picture's texels of each rectangle, with the moving casters that reach it drawn over them
    // on the CPU, into `into`. The casters are drawn first, each rectangle on its own over the far depth, and
    // only then is the still picture read back and the nearer of the two depths kept a texel, which is what
    // drawing them over it with the depth test "less" leaves: the read-back waits for the driver to finish the
    // frame before, and the drawing is done ahead of that wait instead of after it. With one shadowed camera nothing
    // else waits: the still picture was drawn frames before, and the copy written was last looked up two frames before.
    // (With several, each pass may wait for the one before; the picture is right either way.) `reach` holds CasterRect
    // of each moving caster, in order.
    void RasterMovingCasters(const ShadowPass& shadow, std::size_t still,
                             const std::vector<std::optional<DepthRect>>& reach, const std::vector<DepthRect>& rects,
                             const DepthTarget& into) {
        const DepthOffset offset{SHADOW_OFFSET_FACTOR, SHADOW_OFFSET_UNITS};
        std::size_t total = 0;
        for (const DepthRect& rect : rects) total += rect.texels();
        rasterTexels.assign(total, 0xffffu);
        std::size_t at = 0;
        for (const DepthRect& rect : rects) {
            DepthRasterTarget target{shadow.size, rect, rasterTexels.data() + at};
            at += rect.texels();
            for (std::size_t k = still; k < shadow.casters.size(); ++k) {
                const DrawItem& item = shadow.casters[k];
                const std::optional<DepthRect>& covers = reach[k - still];
                if (!covers || !rect.Overlaps(*covers)) continue;
                const Mesh& mesh = *item.mesh;
                const int run = std::max(item.submeshRun, 1);
                if (item.submesh < 0 || item.submesh + run > mesh.subMeshCount()) continue;
                const glm::mat4 toClip = shadow.viewProjection * item.model;
                for (int i = item.submesh; i < item.submesh + run; ++i) {
                    const auto& indices = mesh.submeshes[static_cast<std::size_t>(i)];
                    RasterDepth(toClip, mesh.vertices, indices.data(), indices.size(), offset, target);
                }
            }
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, stillTarget.framebuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glBindTexture(GL_TEXTURE_2D, into.texture);
        at = 0;
        for (const DepthRect& rect : rects) {
            const std::size_t count = rect.texels();
            stillTexels.resize(count);
            glReadPixels(rect.x0, rect.y0, rect.width(), rect.height(), GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                         stillTexels.data());
            std::uint16_t* drawn = rasterTexels.data() + at;
            for (std::size_t t = 0; t < count; ++t) drawn[t] = std::min(drawn[t], stillTexels[t]);
            glTexSubImage2D(GL_TEXTURE_2D, 0, rect.x0, rect.y0, rect.width(), rect.height(), GL_DEPTH_COMPONENT,
                            GL_UNSIGNED_SHORT, drawn);
            at += count;
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    }

    // Makes the sun's depth picture for a camera and picks the texture the surfaces look up. The still casters
    // are drawn into a kept picture only when their key changes; each frame the moving casters are drawn over
    // the next of the two copies, after only the texels its own moving casters covered when it was last used are
    // copied back from the kept picture (or, with nothing moving, the kept picture is looked up as it is). A
    // software driver's copy is kept up on the CPU instead (RasterMovingCasters), unless it was just made whole
    // or the rectangles to redo cover more than CPU_CASTERS_MOST of it.
    int DrawShadowMap(const ShadowPass& shadow) {
        if (!shadow.enabled) return 0;
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(SHADOW_OFFSET_FACTOR, SHADOW_OFFSET_UNITS);
        int n = 0;
        const std::size_t still = std::min(shadow.stillCount, shadow.casters.size());
        if (!stillKept || stillKey != shadow.stillKey || stillTarget.size != shadow.size) {
            EnsureDepthTarget(stillTarget, shadow.size);
            glBindFramebuffer(GL_FRAMEBUFFER, stillTarget.framebuffer);
            glViewport(0, 0, shadow.size, shadow.size);
            glClear(GL_DEPTH_BUFFER_BIT);
            n += DrawCasters(shadow, 0, still);
            stillKey = shadow.stillKey;
            stillKept = true;
        }
        if (still == shadow.casters.size()) {
            sunTexture = stillTarget.texture;
        } else {
            FrameCopy& copy = copies[nextCopy];
            nextCopy ^= 1;
            const bool whole = !copy.kept || copy.key != stillKey || copy.target.size != shadow.size;
            EnsureDepthTarget(copy.target, shadow.size);
            std::vector<std::optional<DepthRect>> reach;
            std::vector<DepthRect> moved;
            for (std::size_t k = still; k < shadow.casters.size(); ++k) {
                reach.push_back(CasterRect(shadow, shadow.casters[k]));
                if (reach.back()) moved.push_back(*reach.back());
            }
            std::vector<DepthRect> redo;
            bool onCpu = software && !whole;
            if (onCpu) {
                redo = copy.dirty;
                redo.insert(redo.end(), moved.begin(), moved.end());
                redo = MergeOverlapping(std::move(redo));
                long long area = 0;
                for (const DepthRect& r : redo) area += static_cast<long long>(r.texels());
                const auto picture = static_cast<double>(shadow.size) * shadow.size;
                onCpu = static_cast<double>(area) <= CPU_CASTERS_MOST * picture;
            }
            if (!onCpu) {
                // The moving casters drawn by the driver over a fresh copy of the still picture, or over the copy
                // with only the texels its moving casters covered copied back. A software driver does this after
                // the still picture changed (which took a round of its threads already), or with too much to redo.
                glBindFramebuffer(GL_READ_FRAMEBUFFER, stillTarget.framebuffer);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy.target.framebuffer);
                if (whole) {
                    glBlitFramebuffer(0, 0, shadow.size, shadow.size, 0, 0, shadow.size, shadow.size,
                                      GL_DEPTH_BUFFER_BIT, GL_NEAREST);
                } else {
                    for (const DepthRect& r : copy.dirty)
                        glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_DEPTH_BUFFER_BIT,
                                          GL_NEAREST);
                }
                glBindFramebuffer(GL_FRAMEBUFFER, copy.target.framebuffer);
                glViewport(0, 0, shadow.size, shadow.size);
                n += DrawCasters(shadow, still, shadow.casters.size());
            } else {
                // The copy holds the still picture of its key but for where its moving casters were: those texels
                // and the moving casters' new ones are worked out here and written into it, with no round of the
                // driver's threads (see DepthRaster.h).
                RasterMovingCasters(shadow, still, reach, redo, copy.target);
            }
            copy.dirty = std::move(moved);
            copy.key = stillKey;
            copy.kept = true;
            sunTexture = copy.target.texture;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        shadowSize = shadow.size;
        return n;
    }

    int DrawSky(const CameraPass& cam, const glm::mat4& viewProj) {
        if (!cam.lighting.sky || !cam.clearColor) return 0;
        Program& p = sky;
        Use(p);
        glUniformMatrix4fv(p["uInvViewProj"], 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProj)));
        glUniform3fv(p["uCameraPos"], 1, glm::value_ptr(cam.position));
        glUniform3fv(p["uSunDir"], 1, glm::value_ptr(cam.lighting.sunDirection));
        glUniform3fv(p["uSunColor"], 1, glm::value_ptr(cam.lighting.sunColor));
        glUniform3fv(p["uSkyZenith"], 1, glm::value_ptr(cam.lighting.skyZenith));
        glUniform3fv(p["uSkyHorizon"], 1, glm::value_ptr(cam.lighting.skyHorizon));
        glUniform3fv(p["uSunGlow"], 1, glm::value_ptr(cam.lighting.sunGlow));
        glUniform1f(p["uCloudCover"], cam.lighting.cloudTexture ? cam.lighting.cloudCover : 0.f);
        glUniform1f(p["uCloudDrift"], cam.lighting.cloudDrift);
        glUniform1i(p["uClouds"], 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D,
                      cam.lighting.cloudTexture ? TextureFor(cam.lighting.cloudTexture) : noCloudTexture);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_LEQUAL);
        glBindVertexArray(emptyVao);
        const int floor = static_cast<int>(std::floor(cam.skyFloor * static_cast<float>(cam.viewportH)));
        if (floor > 0) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(cam.viewportX, cam.viewportY + floor, cam.viewportW, std::max(0, cam.viewportH - floor));
        }
        glDrawArrays(GL_TRIANGLES, 0, 3);
        if (floor > 0) glDisable(GL_SCISSOR_TEST);
        ++triangles;
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        return 1;
    }

    int DrawCamera(const CameraPass& cam, int frameW, int frameH) {
        int n = &cam == sunDrawnFor ? 0 : DrawShadowMap(cam.shadow);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, cam.shadow.enabled && sunTexture ? sunTexture : litTexture);
        glActiveTexture(GL_TEXTURE0);
        const bool blurred = cam.radialBlur && !cam.target;
        if (blurred) {
            if (blurTarget.width() != frameW || blurTarget.height() != frameH)
                blurTarget = RenderTexture(frameW, frameH, 24);
            BindTarget(&blurTarget, frameW, frameH);
        } else {
            BindTarget(cam.target, frameW, frameH);
        }
        glViewport(cam.viewportX, cam.viewportY, cam.viewportW, cam.viewportH);
        glEnable(GL_SCISSOR_TEST);
        glScissor(cam.viewportX, cam.viewportY, cam.viewportW, cam.viewportH);
        GLbitfield clear = 0;
        if (cam.clearColor) {
            glClearColor(cam.background.r, cam.background.g, cam.background.b, cam.background.a);
            clear |= GL_COLOR_BUFFER_BIT;
        }
        if (cam.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
        glDepthMask(GL_TRUE);
        if (clear) glClear(clear);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        const glm::mat4 viewProj = cam.projection * cam.view;
        ++cameraStamp;
        camera = &cam;
        cameraViewProj = viewProj;
        // Opaque items, then the projected shadows onto them, then everything blended.
        std::size_t i = 0;
        // The whole pass goes to the driver at once: on the software renderer every flush starts a new round over
        // all its threads and tiles, which cost more (parts of 50 draws: about 7 % more processor time a frame in
        // the race) than the earlier start of the pixels won. The swap hands it over.
        const auto draw = [&](const DrawItem& item) { n += DrawStandard(item, cam); };
        for (; i < cam.items.size() && cam.items[i].material.blend == BlendMode::Opaque; ++i) draw(cam.items[i]);
        n += DrawSky(cam, viewProj);
        for (const auto& proj : cam.projectors) n += DrawProjector(proj, viewProj);
        for (; i < cam.items.size(); ++i) draw(cam.items[i]);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        if (blurred) {
            BindTarget(nullptr, frameW, frameH);
            glViewport(cam.viewportX, cam.viewportY, cam.viewportW, cam.viewportH);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            Use(blur);
            glUniform1i(blur["uScene"], 0);
            glUniform1f(blur["uDist"], cam.blurDistance);
            glUniform1f(blur["uStrength"], cam.blurStrength);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, TextureFor(&blurTarget));
            glBindVertexArray(emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++triangles;
            ++n;
        }
        return n;
    }

    int DrawOverlay(const RenderFrame& frame) {
        if (frame.overlay.empty()) return 0;
        // The overlay's uniforms are set as its program comes into use. The last item of the scene may have left
        // that very program in use with its own view and model: forget it, or the 2D quads would be drawn with
        // the scene's matrices, off the screen.
        current = nullptr;
        BindTarget(nullptr, frame.width, frame.height);
        glViewport(0, 0, frame.width, frame.height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        // One streamed mesh; a draw call for each run of quads with the same texture and clip.
        Mesh& m = overlayMesh;
        m.dynamic = true;
        m.vertices.clear();
        m.submeshes.assign(1, {});
        struct Run {
            const Texture* tex;
            const OverlayQuad* first;
            std::size_t start, count;
        };
        std::vector<Run> runs;
        for (const OverlayQuad& q : frame.overlay) {
            const auto base = static_cast<std::uint32_t>(m.vertices.size());
            auto colour = [&](MeshVertex& v) {
                v.r = static_cast<std::uint8_t>(std::clamp(q.color.r, 0.f, 1.f) * 255.f + 0.5f);
                v.g = static_cast<std::uint8_t>(std::clamp(q.color.g, 0.f, 1.f) * 255.f + 0.5f);
                v.b = static_cast<std::uint8_t>(std::clamp(q.color.b, 0.f, 1.f) * 255.f + 0.5f);
                v.a = static_cast<std::uint8_t>(std::clamp(q.color.a, 0.f, 1.f) * 255.f + 0.5f);
            };
            float xs[4] = {q.x0, q.x0, q.x1, q.x1}, ys[4] = {q.y0, q.y1, q.y1, q.y0};
            if (q.hasCorners)
                for (int k = 0; k < 4; ++k) {
                    xs[k] = q.cornerX[k];
                    ys[k] = q.cornerY[k];
                }
            const float us[4] = {q.u0, q.u0, q.u1, q.u1}, vs[4] = {q.v0, q.v1, q.v1, q.v0};
            for (int k = 0; k < 4; ++k) {
                MeshVertex v;
                v.px = xs[k];
                v.py = ys[k];
                v.u = us[k];
                v.v = vs[k];
                colour(v);
                m.vertices.push_back(v);
            }
            auto& idx = m.submeshes[0];
            const std::size_t start = idx.size();
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + k);
            const auto sameClip = [](const OverlayQuad& a, const OverlayQuad& b) {
                return a.clipped == b.clipped && (!a.clipped || (a.clipX == b.clipX && a.clipY == b.clipY &&
                                                                 a.clipW == b.clipW && a.clipH == b.clipH));
            };
            const bool sameRun = !runs.empty() && runs.back().tex == q.texture && sameClip(*runs.back().first, q);
            if (sameRun)
                runs.back().count += 6;
            else
                runs.push_back({q.texture, &q, start, 6});
        }
        m.MarkChanged();
        GpuMesh* gpu = MeshFor(m);
        (void)gpu;
        int n = 0;
        std::vector<Program*> overlayReady;
        const glm::mat4 ortho =
            glm::ortho(0.f, static_cast<float>(frame.width), 0.f, static_cast<float>(frame.height), -1.f, 1.f);
        const glm::mat4 identity(1.f);
        for (const Run& r : runs) {
            glActiveTexture(GL_TEXTURE0);
            const GLuint tex = TextureFor(r.tex);
            Program* program = VariantProgram(tex != whiteTexture ? V_TEXTURED : 0u);
            if (!program) continue;
            Program& p = *program;
            if (current != &p) Use(p);
            // The overlay's own uniforms, once a program: a camera pass may have left the same program current
            // with its own. The next camera pass sets its own again.
            if (std::find(overlayReady.begin(), overlayReady.end(), &p) == overlayReady.end()) {
                overlayReady.push_back(&p);
                p.cameraStamp = -1;
                glUniform1i(p["uMainTex"], 0);
                glUniformMatrix4fv(p["uModel"], 1, GL_FALSE, glm::value_ptr(identity));
                glUniformMatrix4fv(p["uViewProj"], 1, GL_FALSE, glm::value_ptr(ortho));
                glUniform2f(p["uTexScale"], 1, 1);
                glUniform2f(p["uTexOffset"], 0, 0);
                glUniform1f(p["uReverse"], 1);
                glUniform4f(p["uColor"], 1, 1, 1, 1);
                glUniform1f(p["uBrightness"], 1);
                glUniform1i(p["uOpaque"], 0);
            }
            glBindTexture(GL_TEXTURE_2D, tex);
            glBindVertexArray(static_cast<GpuMesh*>(m.backendData.get())->vao);
            if (r.first->clipped) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(r.first->clipX, r.first->clipY, r.first->clipW, r.first->clipH);
            }
            DrawIndexed(r.start, r.count);
            if (r.first->clipped) glDisable(GL_SCISSOR_TEST);
            ++n;
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        return n;
    }
};

GlRenderer::GlRenderer() : impl(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() {
    impl.reset();
    LiveContext() = 0;
}

bool GlRenderer::Init() {
    LiveContext() = ++LastContext();
    impl->context = LiveContext();
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    SetSoftwareDriver(name && IsSoftwareDriver(name));
    // The fullest variants of the standard shader, so a driver that cannot run it is known at start-up.
    if (!impl->VariantProgram(V_TEXTURED | V_LIT | V_SHADOW | V_GLOSS | V_EMISSION | V_RIM | V_FOG_LINEAR))
        return false;
    if (!impl->VariantProgram(V_TEXTURED | V_TEXT | V_CUTOUT | V_FOG_EXP2)) return false;
    if (!impl->projector.Build(PROJECTOR_VS, PROJECTOR_FS, "projector")) return false;
    if (!impl->blur.Build(BLUR_VS, BLUR_FS, "radial blur")) return false;
    if (!impl->depth.Build(DEPTH_VS, DEPTH_FS, "sun depth")) return false;
    if (!impl->sky.Build(SKY_VS, SKY_FS, "sky")) return false;
    glGenTextures(1, &impl->litTexture);
    glBindTexture(GL_TEXTURE_2D, impl->litTexture);
    // A lit 1x1 picture until the first shadow pass, so the lookup always has a depth texture to compare with.
    const unsigned int farDepth = 0xffffffffu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &farDepth);
    SetDepthCompare();
    glGenTextures(1, &impl->noCloudTexture);
    glBindTexture(GL_TEXTURE_2D, impl->noCloudTexture);
    const unsigned char clear[4] = {0, 0, 0, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenTextures(1, &impl->whiteTexture);
    glBindTexture(GL_TEXTURE_2D, impl->whiteTexture);
    const unsigned char white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenVertexArrays(1, &impl->emptyVao);
    // Our world is left-handed and the view matrix flips z, so front faces wind clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    return true;
}

void GlRenderer::DrawSunPicture(const RenderFrame& frame) {
    impl->sunDrawnFor = nullptr;
    sunCalls = 0;
    sunTris = 0;
    const CameraPass* lit = nullptr;
    for (const CameraPass& cam : frame.cameras) {
        if (!cam.shadow.enabled) continue;
        // With several shadowed cameras each picture is drawn by Execute just before that camera's pass: they
        // share the one kept picture and its two copies.
        if (lit) return;
        lit = &cam;
    }
    if (!lit) return;
    impl->current = nullptr;
    impl->triangles = 0;
    sunCalls = impl->DrawShadowMap(lit->shadow);
    sunTris = impl->triangles;
    impl->sunDrawnFor = lit;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (sunCalls > 0) glFlush();
}

void GlRenderer::Execute(const RenderFrame& frame) {
    // The sun's picture drawn ahead counts only for the frame it was drawn for: a pass of another frame draws
    // its own.
    bool ahead = false;
    for (const CameraPass& cam : frame.cameras) ahead = ahead || &cam == impl->sunDrawnFor;
    if (!ahead) {
        impl->sunDrawnFor = nullptr;
        sunCalls = 0;
        sunTris = 0;
    }
    calls = sunCalls;
    impl->triangles = sunTris;
    sunCalls = 0;
    sunTris = 0;
    // Someone else may have changed the program since the last frame (nobody does today; cheap to be sure).
    impl->current = nullptr;
    for (const CameraPass& cam : frame.cameras) {
        const int w = cam.target ? cam.target->width() : frame.width;
        const int h = cam.target ? cam.target->height() : frame.height;
        calls += impl->DrawCamera(cam, w, h);
    }
    calls += impl->DrawOverlay(frame);
    impl->sunDrawnFor = nullptr;
    tris = impl->triangles;
    glBindVertexArray(0);
    error = glGetError();
    if (error != GL_NO_ERROR) {
        for (GLenum more = glGetError(); more != GL_NO_ERROR; more = glGetError()) {
        }
        static bool told = false;
        if (!told) Log("render: OpenGL reported error " + std::to_string(error));
        told = true;
    }
}

void GlRenderer::SetSoftwareDriver(bool on) {
    impl->software = on;
}

bool GlRenderer::IsSoftwareDriver(std::string_view rendererName) {
    for (std::string_view cpu : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
        if (rendererName.find(cpu) != std::string_view::npos) return true;
    return false;
}

void GlRenderer::Flush() {
    if (impl) glFlush();
}

Image GlRenderer::ReadPixels(int width, int height) const {
    Image out(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

}  // namespace engine
