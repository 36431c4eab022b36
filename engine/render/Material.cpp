#include "engine/render/Material.h"

namespace engine {

Material::Material(const Shader* s) : shaderRef(s ? s : Shader::Find("Diffuse")) {}

Material::Material(std::string_view shaderName) {
    shaderRef = Shader::Find(shaderName);
    if (!shaderRef) shaderRef = Shader::Find("Diffuse");
}

void Material::SetShader(const Shader* s) {
    if (s) shaderRef = s;
}

void Material::SetColor(std::string_view property, const Color& c) {
    auto it = colors.find(property);
    if (it != colors.end())
        it->second = c;
    else
        colors.emplace(std::string(property), c);
}

Color Material::GetColor(std::string_view property) const {
    auto it = colors.find(property);
    if (it != colors.end()) return it->second;
    // Particle tints start at the neutral grey their shaders double to white.
    if (property == "_TintColor") return {0.5f, 0.5f, 0.5f, 0.5f};
    return Color::white();
}

void Material::SetFloat(std::string_view property, float value) {
    auto it = floats.find(property);
    if (it != floats.end())
        it->second = value;
    else
        floats.emplace(std::string(property), value);
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats.find(property);
    if (it != floats.end()) return it->second;
    return property == "_Reverse" ? 1.f : 0.f;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    auto it = textures.find(property);
    if (it != textures.end())
        it->second = std::move(texture);
    else
        textures.emplace(std::string(property), std::move(texture));
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    auto it = textures.find(property);
    return it == textures.end() ? nullptr : it->second;
}

bool Material::HasProperty(std::string_view property) const {
    return colors.count(property) || floats.count(property) || textures.count(property);
}

Color Material::color() const {
    return GetColor(shaderRef->colorProperty);
}

void Material::SetColor(const Color& c) {
    SetColor(shaderRef->colorProperty, c);
}

int Material::renderQueue() const {
    return queue_ >= 0 ? queue_ : shaderRef->renderQueue;
}

DrawMaterial Material::Resolve() const {
    DrawMaterial m;
    const Shader& s = *shaderRef;
    m.kind = s.kind;
    m.blend = s.blend;
    m.depthWrite = s.depthWrite;
    m.cullBack = s.cullBack;
    m.brightness = s.brightness;
    m.alphaCutoff = s.alphaCutoff;
    const Color c = color();
    m.color = {c.r, c.g, c.b, c.a};
    if (auto it = colors.find("_Color2"); it != colors.end())
        m.color2 = {it->second.r, it->second.g, it->second.b, it->second.a};
    m.reverse = GetFloat("_Reverse");
    m.mainTexture = GetTexture("_MainTex").get();
    m.textureScale = {mainTextureScale.x, mainTextureScale.y};
    m.textureOffset = {mainTextureOffset.x, mainTextureOffset.y};
    m.shadowTexture = GetTexture("_ShadowTex").get();
    m.gloss = HasProperty("_Gloss") ? GetFloat("_Gloss") : s.gloss;
    m.emission = GetFloat("_Emission");
    if (s.kind == ShaderKind::ShadowCaster) {
        // A silhouette: plain white whatever the surface's colour or picture.
        m.color = glm::vec4(1.f);
        m.color2 = glm::vec4(0.f);
        m.mainTexture = nullptr;
        m.gloss = 0.f;
        m.emission = 0.f;
    }
    return m;
}

}  // namespace engine
