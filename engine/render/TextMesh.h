// Text standing in the world (lap banners, the racer card's name label): one line or more of UTF-8, with colour
// mark-up "[rrggbb]" to switch colour and "[-]" to go back to the previous one.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class TextMesh : public Renderer {
public:
    TextMesh();

    std::string text;
    // Height of one line in metres (at the object's scale 1).
    float characterSize = 1.f;
    Color color = Color::white();
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool richText = true;
    // Null: the default font.
    Font* font = nullptr;

    // The font text meshes use when they name none (the game sets its own at start-up).
    static void SetDefaultFont(Font* f);
    static Font* defaultFont();

    // One run of text in one colour, after mark-up is read.
    struct Run {
        std::string text;
        Color color;
    };
    // Splits mark-up into coloured runs; malformed tags stay as text.
    static std::vector<Run> ParseMarkup(const std::string& text, const Color& base);

    void LateUpdate() override;
    const Mesh* meshForDrawing() const override;
    // The font's atlas as material 0's main texture, made on first use when the renderer has no material.
    void EnsureMaterial();

private:
    void Rebuild(Font& f);
    std::shared_ptr<Mesh> mesh;
    std::string builtText;
    Color builtColor;
    float builtSize = -1;
    TextAnchor builtAnchor = TextAnchor::MiddleCenter;
    int builtAtlasVersion = -1;
};

}  // namespace engine
