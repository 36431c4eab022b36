/*
 * Builds the fixed table of shader descriptions once and answers lookups by name from it. It also
 * hands out small integer ids for property names, growing a second table as new names come in.
 * Both tables are function statics made on first use, and both keep their entries in deques, so
 * references to entries stay good as more are appended at the end.
 */
#include "engine/render/Shader.h"

#include <deque>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::deque<Shader> BuildShaders() {
    std::deque<Shader> s;
    // Depth writing and render type follow from the blend mode, so an entry only sets what differs
    // from that. The returned reference survives later additions because a deque does not move its
    // elements when it grows at the end.
    auto add = [&s](std::string name, ShaderKind kind, BlendMode blend, int queue) -> Shader& {
        Shader& sh = s.emplace_back();
        sh.name = std::move(name);
        sh.kind = kind;
        sh.blend = blend;
        sh.renderQueue = queue;
        sh.depthWrite = blend == BlendMode::Opaque;
        sh.renderType = blend == BlendMode::Opaque ? "Opaque" : "Transparent";
        return sh;
    };
    for (const char* n : {"Diffuse", "Mobile/Diffuse", "Legacy Shaders/Diffuse", "VertexLit", "Mobile/VertexLit",
                          "Standard", "Car/Paint", "Bumped Diffuse", "Mobile/Bumped Diffuse"})
        add(n, ShaderKind::Lit, BlendMode::Opaque, 2000);
    Shader* paint = nullptr;
    for (Shader& sh : s)
        if (sh.name == "Car/Paint") paint = &sh;
    if (paint) paint->gloss = 1.f;
    for (const char* n : {"Unlit/Texture", "Unlit/Color", "Mobile/Unlit (Supports Lightmap)", "Skybox/Unlit"})
        add(n, ShaderKind::Unlit, BlendMode::Opaque, 2000);
    // Cutouts blend as opaque, so they keep writing depth and carry the "Opaque" render type, but
    // their queue of 2450 puts them after the 2000 group.
    add("Transparent/Cutout/Diffuse", ShaderKind::Lit, BlendMode::Opaque, 2450).alphaCutoff = 0.5f;
    add("Unlit/Transparent Cutout", ShaderKind::Unlit, BlendMode::Opaque, 2450).alphaCutoff = 0.5f;
    add("Transparent/Diffuse", ShaderKind::Lit, BlendMode::Alpha, 3000);
    add("Unlit/Transparent", ShaderKind::Unlit, BlendMode::Alpha, 3000);
    for (const char* n : {"Particles/Alpha Blended", "Mobile/Particles/Alpha Blended"}) {
        Shader& sh = add(n, ShaderKind::Unlit, BlendMode::Alpha, 3000);
        // Tint is read from "_TintColor" here, so a value set under "_Color" is not the one this
        // shader names.
        sh.colorProperty = "_TintColor";
        sh.cullBack = false;
        sh.brightness = 2.f;
    }
    for (const char* n : {"Particles/Additive", "Mobile/Particles/Additive", "Legacy Shaders/Particles/Additive"}) {
        Shader& sh = add(n, ShaderKind::Unlit, BlendMode::Additive, 3000);
        sh.colorProperty = "_TintColor";
        sh.cullBack = false;
        sh.brightness = 2.f;
    }
    for (const char* n : {"GUI/Text Shader", "Text"}) {
        Shader& sh = add(n, ShaderKind::Text, BlendMode::Alpha, 3000);
        sh.cullBack = false;
    }
    // Multiply is not opaque, so both projector entries leave depth unwritten and are tagged
    // "Transparent". The caster below is opaque and gets the reverse.
    add("Projector/Multiply", ShaderKind::ProjectorMultiply, BlendMode::Multiply, 2500);
    add("ProjectorShadow/ShadowReceiver", ShaderKind::ProjectorShadowReceiver, BlendMode::Multiply, 2500);
    add("ProjectorShadow/ShadowCaster", ShaderKind::ShadowCaster, BlendMode::Opaque, 2000);
    return s;
}

const std::deque<Shader>& Shaders() {
    // Never changed after it is built, so a pointer from Find() stays valid until the program's
    // statics are destroyed.
    static const std::deque<Shader> shaders = BuildShaders();
    return shaders;
}

struct PropertyTable {
    std::unordered_map<std::string, int> ids;
    std::deque<std::string> names;
};

PropertyTable& Properties() {
    static PropertyTable table;
    return table;
}

}  // namespace

const Shader* Shader::Find(std::string_view name) {
    // Names must match exactly, including case and any path prefix.
    for (const Shader& s : Shaders())
        if (s.name == name) return &s;
    Log("render: no shader named " + std::string(name));
    return nullptr;
}

std::vector<std::string> Shader::Names() {
    std::vector<std::string> names;
    for (const Shader& s : Shaders()) names.push_back(s.name);
    return names;
}

int Shader::PropertyToID(std::string_view propertyName) {
    PropertyTable& t = Properties();
    auto found = t.ids.find(std::string(propertyName));
    if (found != t.ids.end()) return found->second;
    // The id is the count of names so far: the first name gets 0, the second 1. Both containers
    // must grow together, or ids would stop matching positions in names.
    const int id = static_cast<int>(t.names.size());
    t.names.emplace_back(propertyName);
    t.ids.emplace(std::string(propertyName), id);
    return id;
}

const std::string& Shader::PropertyName(int id) {
    // Gives an id that was never handed out an empty string to refer to, since the result is a
    // reference.
    static const std::string none;
    PropertyTable& t = Properties();
    return id >= 0 && id < static_cast<int>(t.names.size()) ? t.names[static_cast<std::size_t>(id)] : none;
}

}  // namespace engine
