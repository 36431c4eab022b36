/*
 * Checks how materials find their shader, hold properties by name or id, and flatten into the
 * plain DrawMaterial that drawing works from. A Material keeps its properties apart from its
 * shader, answers unset ones with neutral values, and Resolve combines the two into one result.
 * The last test adds mesh renderers, which need the engine fixture, because there one material is
 * shared by two of them until one asks for its own; the other tests work on shaders and materials
 * alone.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Color;
using engine::Material;
using engine::Shader;

TEST(Shader, TheNamesTheGameAsksForAreBuiltIn) {
    for (const char* name :
         {"Mobile/Diffuse", "Diffuse", "ProjectorShadow/ShadowCaster", "ProjectorShadow/ShadowReceiver",
          "Projector/Multiply", "Particles/Additive", "Mobile/Particles/Additive", "Particles/Alpha Blended",
          "Transparent/Diffuse", "Unlit/Texture", "GUI/Text Shader"})
        EXPECT_NE(Shader::Find(name), nullptr) << name;
}

TEST(Shader, UnknownNamesAreLoggedAndMaterialsFallBackToDiffuse) {
    engine::LogCapture log;
    EXPECT_EQ(Shader::Find("Nope/Shader"), nullptr);
    Material m("Nope/Shader");
    EXPECT_EQ(m.shader()->name, "Diffuse");
    EXPECT_TRUE(log.Contains("no shader named Nope/Shader"));
}

TEST(Shader, PropertyIdsAreStableAndReachTheSameProperty) {
    const int id = Shader::PropertyToID("_TintColor");
    EXPECT_EQ(Shader::PropertyToID("_TintColor"), id);
    EXPECT_NE(Shader::PropertyToID("_Color"), id);
    Material m("Particles/Additive");
    m.SetColor(id, Color(1, 0, 0, 1));
    EXPECT_EQ(m.GetColor("_TintColor"), Color(1, 0, 0, 1));
    EXPECT_EQ(m.color(), Color(1, 0, 0, 1)) << "particle shaders tint by _TintColor";
}

TEST(Material, UnsetPropertiesReadTheirNeutralValues) {
    Material m("Mobile/Diffuse");
    EXPECT_EQ(m.GetColor("_Color"), Color::white());
    EXPECT_EQ(m.GetColor("_TintColor"), Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(m.GetFloat("_Reverse"), 1.f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Anything"), 0.f);
    EXPECT_EQ(m.GetTexture("_ShadowTex"), nullptr);
    // The reads above must leave nothing behind: handing out white for _Color does not make it a
    // set property.
    EXPECT_FALSE(m.HasProperty("_Color"));
}

TEST(Material, ResolveCarriesTheRoadAndPaintProperties) {
    Material m("Mobile/Diffuse");
    m.SetColor("_Color", Color(0.2f, 0.4f, 0.6f));
    m.SetColor("_Color2", Color(1, 1, 0, 0.5f));
    m.SetFloat("_Reverse", -1.f);
    m.mainTextureScale = {-1.f, 1.f};
    auto tex = engine::Texture::Create(engine::Image(2, 2), "t");
    m.SetTexture("_ShadowTex", tex);
    const engine::DrawMaterial d = m.Resolve();
    EXPECT_FLOAT_EQ(d.color.g, 0.4f);
    EXPECT_FLOAT_EQ(d.color2.a, 0.5f);
    EXPECT_FLOAT_EQ(d.reverse, -1.f);
    EXPECT_FLOAT_EQ(d.textureScale.x, -1.f);
    EXPECT_EQ(d.shadowTexture, tex.get());
    EXPECT_EQ(d.kind, engine::ShaderKind::Lit);
}

TEST(Material, TheShadowCasterDrawsPlainWhiteSilhouettes) {
    Material m("Mobile/Diffuse");
    // Colour and texture are both made dark before the swap, so the white and the null texture
    // below can only come from the shadow caster shader.
    m.SetColor("_Color", Color(0.1f, 0.1f, 0.1f));
    m.SetMainTexture(engine::Texture::Create(engine::Image(1, 1, {0, 0, 0, 255}), "dark"));
    m.SetShader(Shader::Find("ProjectorShadow/ShadowCaster"));
    const engine::DrawMaterial d = m.Resolve();
    EXPECT_EQ(d.color, glm::vec4(1.f));
    EXPECT_EQ(d.mainTexture, nullptr);
}

TEST(Material, SwappingTheShaderKeepsTheProperties) {
    Material m("Mobile/Diffuse");
    m.SetColor("_Color", Color::red());
    m.SetShader(Shader::Find("Unlit/Texture"));
    // Null is ignored rather than clearing the shader, so the material stays on Unlit/Texture.
    m.SetShader(nullptr);
    EXPECT_EQ(m.shader()->name, "Unlit/Texture");
    EXPECT_EQ(m.GetColor("_Color"), Color::red());
}

class RendererMaterials : public EngineFixture {};

TEST_F(RendererMaterials, MaterialGivesTheRendererItsOwnCopy) {
    auto shared = Material::Create("Mobile/Diffuse");
    auto* a = engine::GameObject::Create("A")->AddComponent<engine::MeshRenderer>();
    auto* b = engine::GameObject::Create("B")->AddComponent<engine::MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // The first material() call copies the shared material and puts the copy in a's slot, so red
    // lands on the copy while shared still reads white.
    a->material()->SetColor("_Color", Color::red());
    EXPECT_EQ(shared->GetColor("_Color"), Color::white());
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(a->material(), a->sharedMaterial().get()) << "the copy is made once";
    // Written after the copy was made, to show the split holds both ways: b follows the shared
    // material to blue, a keeps its red.
    shared->SetColor("_Color", Color::blue());
    EXPECT_EQ(b->sharedMaterial()->GetColor("_Color"), Color::blue());
    EXPECT_EQ(a->material()->GetColor("_Color"), Color::red());
}

}  // namespace
