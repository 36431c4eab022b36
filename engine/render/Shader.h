// The built-in shaders, looked up by name as materials and game code ask for them ("Mobile/Diffuse",
// "Particles/Additive", "ProjectorShadow/ShadowCaster", ...). A shader here is a description the backend
// turns into GL state: how the surface is shaded, how it blends, which queue it draws in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace engine {

class Shader {
public:
    // Null (and a log line) for a name that is not built in.
    static const Shader* Find(std::string_view name);
    // Every built-in shader name.
    static std::vector<std::string> Names();
    // A stable small number for a property name, for the id overloads of Material.
    static int PropertyToID(std::string_view propertyName);
    static const std::string& PropertyName(int id);

    std::string name;
    ShaderKind kind = ShaderKind::Lit;
    BlendMode blend = BlendMode::Opaque;
    int renderQueue = 2000;  // 2000 opaque geometry, 2450 alpha test, 3000 transparent
    bool depthWrite = true;
    bool cullBack = true;
    float brightness = 1.f;
    // Lacquer strength for the detailed look (car paint).
    float gloss = 0.f;
    float alphaCutoff = 0.f;
    // The colour property the shader multiplies by: "_Color", or "_TintColor" for particle shaders.
    std::string colorProperty = "_Color";
    // The "RenderType" tag, which replacement shaders select on ("Opaque", "Transparent").
    std::string renderType = "Opaque";
};

}  // namespace engine
