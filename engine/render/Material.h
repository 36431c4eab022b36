// A material: a shader plus named colour, float and texture properties ("_Color", "_Color2", "_TintColor",
// "_Reverse", "_MainTex", "_ShadowTex"), the main texture's scale and offset, and a render queue.
// Renderers share materials through shared_ptr; Renderer::material() gives a renderer its own copy.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

class Material {
public:
    // A material on the given shader; null falls back to "Diffuse".
    explicit Material(const Shader* shader = nullptr);
    // Looks the shader up by name (logging and using "Diffuse" when unknown).
    explicit Material(std::string_view shaderName);
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    static std::shared_ptr<Material> Create(std::string_view shaderName) {
        return std::make_shared<Material>(shaderName);
    }

    std::string name;

    const Shader* shader() const { return shaderRef; }
    // Swapping the shader keeps every property; null is ignored.
    void SetShader(const Shader* s);

    // Unset colours read white, unset floats 0 (and "_Reverse" 1), unset textures null.
    void SetColor(std::string_view property, const Color& c);
    Color GetColor(std::string_view property) const;
    void SetColor(int propertyId, const Color& c) { SetColor(Shader::PropertyName(propertyId), c); }
    Color GetColor(int propertyId) const { return GetColor(Shader::PropertyName(propertyId)); }
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetFloat(int propertyId, float value) { SetFloat(Shader::PropertyName(propertyId), value); }
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    // Shorthands: the shader's own colour property ("_Color", or "_TintColor" for particles) and "_MainTex".
    Color color() const;
    void SetColor(const Color& c);
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    Vector2 mainTextureScale = {1.f, 1.f};
    Vector2 mainTextureOffset = {0.f, 0.f};

    // -1 means the shader's queue.
    int renderQueue() const;
    void SetRenderQueue(int queue) { queue_ = queue; }

    // What the backend needs to draw with this material.
    DrawMaterial Resolve() const;

private:
    const Shader* shaderRef = nullptr;
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
    int queue_ = -1;
};

}  // namespace engine
