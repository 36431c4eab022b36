/*
 * Turns a string into a mesh of coloured glyph quads in the object's local space. LateUpdate()
 * compares the current settings with those of the last build and rebuilds only on a difference. A
 * rebuild splits the text into colour runs, lays them out with the font, then shifts the block to
 * its anchor and scales it.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {
// Returns the slot itself, so the setter and getter share one pointer. The font is not owned here
// and must outlive its use.
Font*& DefaultFont() {
    static Font* f = nullptr;
    return f;
}
// Clamps, then rounds to nearest: 0.5 becomes 128.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

TextMesh::TextMesh() : mesh(Mesh::Create("Text")) {
    mesh->submeshes.resize(1);
}

void TextMesh::SetDefaultFont(Font* f) {
    DefaultFont() = f;
}
Font* TextMesh::defaultFont() {
    return DefaultFont();
}

// Colours nest on a stack: "[ff0000]Hi[-]!" gives "Hi" in red, then "!" in the base colour.
std::vector<TextMesh::Run> TextMesh::ParseMarkup(const std::string& s, const Color& base) {
    std::vector<Run> runs;
    std::vector<Color> stack{base};
    std::string current;
    // Must run before the stack changes, so the text gathered so far keeps the colour it was
    // written under.
    auto flush = [&] {
        if (!current.empty()) runs.push_back({current, stack.back()});
        current.clear();
    };
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == '[' && i + 2 < s.size() && s[i + 1] == '-' && s[i + 2] == ']') {
            flush();
            // The base colour stays at the bottom, so an extra "[-]" is swallowed without effect.
            if (stack.size() > 1) stack.pop_back();
            i += 3;
            continue;
        }
        // Needs exactly six characters between the brackets. If one is not a hex digit, the
        // bracket falls through and is kept as ordinary text.
        if (s[i] == '[' && i + 7 < s.size() && s[i + 7] == ']') {
            int v[6];
            bool ok = true;
            for (int k = 0; k < 6; ++k) ok = ok && (v[k] = Hex(s[i + 1 + k])) >= 0;
            if (ok) {
                flush();
                stack.push_back(Color::FromBytes(static_cast<std::uint8_t>(v[0] * 16 + v[1]),
                                                 static_cast<std::uint8_t>(v[2] * 16 + v[3]),
                                                 static_cast<std::uint8_t>(v[4] * 16 + v[5])) *
                                Color(1, 1, 1, base.a));
                i += 8;
                continue;
            }
        }
        current += s[i++];
    }
    flush();
    return runs;
}

void TextMesh::EnsureMaterial() {
    Font* f = font ? font : DefaultFont();
    // A material that is already set is left alone.
    if (sharedMaterial() || !f) return;
    auto m = Material::Create("GUI/Text Shader");
    m->SetMainTexture(f->atlas());
    SetSharedMaterial(m);
}

void TextMesh::LateUpdate() {
    Font* f = font ? font : DefaultFont();
    // With no font at all the mesh stays as it was.
    if (!f) return;
    EnsureMaterial();
    if (text != builtText || !(color == builtColor) || characterSize != builtSize || anchor != builtAnchor ||
        f->atlas()->version() != builtAtlasVersion)
        Rebuild(*f);
}

const Mesh* TextMesh::meshForDrawing() const {
    return mesh->vertices.empty() ? nullptr : mesh.get();
}

void TextMesh::Rebuild(Font& f) {
    builtText = text;
    builtColor = color;
    builtSize = characterSize;
    builtAnchor = anchor;
    mesh->vertices.clear();
    auto& idx = mesh->submeshes[0];
    idx.clear();
    const auto runs = richText ? ParseMarkup(text, color) : std::vector<Run>{{text, color}};
    float penX = 0, baseline = 0;
    struct Placed {
        GlyphQuad q;
        Color c;
    };
    std::vector<Placed> placed;
    // The pen and baseline carry over from run to run, so a colour change does not restart the
    // line.
    for (const Run& r : runs)
        for (const GlyphQuad& q : f.LayoutFrom(r.text, penX, baseline)) placed.push_back({q, r.color});
    // Read after the layout, so a version change made by laying out this text does not trigger
    // another rebuild.
    builtAtlasVersion = f.atlas()->version();
    if (placed.empty()) {
        // The emptied mesh still has to be announced as changed.
        mesh->MarkChanged();
        return;
    }
    float x0 = placed[0].q.x0, x1 = placed[0].q.x1;
    for (const auto& p : placed) {
        x0 = std::min(x0, p.q.x0);
        x1 = std::max(x1, p.q.x1);
    }
    // With an ascent of 8, a line height of 10 and the last baseline at -10, the block runs from 8
    // down to -12.
    const float top = f.ascent(), bottom = baseline - (f.lineHeight() - f.ascent());
    // The anchor counts row by row from the top left: 5 gives column 2 and row 1, the right edge
    // at middle height.
    const int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    const float ox = col == 0 ? -x0 : col == 1 ? -(x0 + x1) / 2 : -x1;
    const float oy = row == 0 ? -top : row == 1 ? -(top + bottom) / 2 : -bottom;
    // characterSize is the height of one line in local units: a 20 unit line at size 0.5 scales by
    // 0.025. The floor of 1 avoids dividing by zero.
    const float scale = characterSize / std::max(1.f, f.lineHeight());
    for (const auto& p : placed) {
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        const float xs[4] = {p.q.x0, p.q.x0, p.q.x1, p.q.x1}, ys[4] = {p.q.y0, p.q.y1, p.q.y1, p.q.y0};
        const float us[4] = {p.q.u0, p.q.u0, p.q.u1, p.q.u1}, vs[4] = {p.q.v0, p.q.v1, p.q.v1, p.q.v0};
        for (int k = 0; k < 4; ++k) {
            MeshVertex v;
            v.px = (xs[k] + ox) * scale;
            v.py = (ys[k] + oy) * scale;
            v.pz = 0;
            v.nx = 0;
            v.ny = 0;
            v.nz = -1;
            v.u = us[k];
            v.v = vs[k];
            v.r = Byte(p.c.r);
            v.g = Byte(p.c.g);
            v.b = Byte(p.c.b);
            v.a = Byte(p.c.a);
            mesh->vertices.push_back(v);
        }
        // Corners run along the left edge from y0 to y1, then back down the right, so these two
        // triangles share the diagonal from corner 0 to 2.
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + k);
    }
    mesh->MarkChanged();
}

}  // namespace engine
