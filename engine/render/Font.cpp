/*
 * Opens a font through FreeType, draws its glyphs into one atlas texture as they are first needed,
 * and lays text out as quads over that atlas. Text is decoded to code points, each goes through
 * GlyphFor, and a new glyph gets its place from Pack before its bitmap is copied in. Measuring
 * fills the same glyph cache as layout, so either may change the atlas. Atlas positions are
 * counted from the top while the picture is stored bottom row first, so copying and texture
 * coordinates both flip y. Growing the atlas keeps those positions but changes the coordinates
 * computed from them.
 */
#include "engine/render/Font.h"

#include <fcntl.h>
#include <ft2build.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A font file mapped read-only once for every face opened from it: the game opens its font at many sizes, and a
// mapping a face would count the pages they all read once for each of them.
struct FontFile {
    const FT_Byte* bytes = nullptr;
    std::size_t size = 0;
    ~FontFile() {
        // `bytes` is set once the mapping has succeeded, so a non-null pointer comes with its true
        // size.
        if (bytes) munmap(const_cast<FT_Byte*>(bytes), size);
    }

    // The mapping of `path`, shared while any face holds it; null when the file cannot be read.
    static std::shared_ptr<FontFile> Open(const std::string& path) {
        // Weak pointers let the last face unmap the file; the table itself does not keep it open.
        // A path not seen before gets an empty entry, whose lock() gives null.
        static std::map<std::string, std::weak_ptr<FontFile>> open;
        if (auto held = open[path].lock()) return held;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return nullptr;
        struct stat st {};
        void* base = MAP_FAILED;
        // An empty file is passed over because mmap refuses a length of 0. The mapping stays valid
        // after the descriptor is closed.
        if (fstat(fd, &st) == 0 && st.st_size > 0)
            base = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
        if (base == MAP_FAILED) return nullptr;
        auto file = std::make_shared<FontFile>();
        file->bytes = static_cast<const FT_Byte*>(base);
        file->size = static_cast<std::size_t>(st.st_size);
        open[path] = file;
        return file;
    }
};

// A size starts with a small atlas (most show a few dozen glyphs: the HUD's digits, a label's letters) and doubles
// it as glyphs are added, up to ATLAS_MAX.
constexpr int ATLAS_START = 128;
constexpr int ATLAS_MAX = 4096;
}  // namespace

struct Font::Face {
    std::shared_ptr<FontFile> file;  // outlives the face, which reads its bytes
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // This body runs before the members are destroyed, so FreeType is finished with the bytes
    // before `file` can unmap them. The face goes before the library it belongs to.
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// Defined here, where Face is complete, because the unique_ptr holding it must be able to delete
// it.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, int pixelHeight) {
    if (pixelHeight <= 0) {
        Log("font: pixel height must be positive");
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    if (FT_Init_FreeType(&face->library) != 0) {
        Log("font: FreeType did not start");
        return nullptr;
    }
    face->file = FontFile::Open(path);
    // FreeType reads from the given memory without copying it, which is why the face keeps `file`.
    // On failure, returning destroys `face`, which frees whatever was started.
    if (!face->file || FT_New_Memory_Face(face->library, face->file->bytes, static_cast<FT_Long>(face->file->size), 0,
                                          &face->face) != 0) {
        Log("font: cannot open " + path);
        return nullptr;
    }
    // A width of 0 tells FreeType to use the height for both.
    FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(pixelHeight));
    std::unique_ptr<Font> font(new Font());
    font->pixels = pixelHeight;
    // FreeType gives these in 64ths of a pixel: 1216 is 19 pixels.
    const auto& metrics = face->face->size->metrics;
    font->lineGap = static_cast<float>(metrics.height) / 64.f;
    font->ascender = static_cast<float>(metrics.ascender) / 64.f;
    font->face = std::move(face);
    font->atlasTexture = Texture::Create(Image::Coverage(ATLAS_START, ATLAS_START), "font atlas");
    font->atlasTexture->wrapMode = TextureWrapMode::Clamp;
    return font;
}

// The lead byte tells how many bytes follow, and each of those adds six bits. E4 B8 AD gives 4, 38
// and 2D in hex, which join to U+4E2D.
std::vector<char32_t> Font::DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        if ((c >> 5) == 0x6) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c >> 4) == 0xE) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c >> 3) == 0x1E) {
            extra = 3;
            cp = c & 0x07;
        } else {
            // A continuation byte without a lead, or a byte from 0xF8 up, is replaced on its own.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text fails here, before bytes past it are read.
        bool ok = i + static_cast<std::size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!ok) {
            // Just the lead byte is skipped, so what follows is read afresh: C3 41 gives U+FFFD
            // and then 'A'.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Glyphs stand side by side in rows as tall as their tallest glyph, one texel apart so neighbours
// do not touch. Answers the top-left corner, with y counted from the top.
bool Font::Pack(int w, int h, int& x, int& y) {
    Image& img = atlasTexture->mutableImage();
    // In an atlas 128 wide, a glyph of 10 at pen 120 would need 131, so it opens a new row below
    // the tallest glyph of this one.
    if (penX + w + 1 > img.width()) {
        penX = 1;
        penY += rowHeight + 1;
        rowHeight = 0;
    }
    while (penY + h + 1 > img.height()) {
        // Both sides double together, and the atlas is left as it is when that would pass the
        // limit.
        if (img.width() * 2 > ATLAS_MAX) return false;
        // Grow downwards in our bottom-up storage: the old rows keep their distance from the top, so existing
        // glyph positions (counted from the top) stay valid after a grow.
        Image bigger = Image::Coverage(img.width() * 2, img.height() * 2);
        // Growing from 128 to 256 rows moves row 127, the old top, to row 255, the new top.
        for (int yy = 0; yy < img.height(); ++yy)
            std::copy_n(img.data() + static_cast<std::size_t>(yy) * img.width(), img.width(),
                        bigger.data() + static_cast<std::size_t>(yy + bigger.height() - img.height()) * bigger.width());
        atlasTexture->SetImage(std::move(bigger));
    }
    x = penX;
    y = penY;
    penX += w + 1;
    rowHeight = std::max(rowHeight, h);
    return true;
}

// Characters the font lacks are cached too, so they are looked up once. The reference stays valid
// as more glyphs are added, since an unordered_map does not move its elements.
const Font::Glyph& Font::GlyphFor(char32_t c) {
    auto found = glyphs.find(c);
    if (found != glyphs.end()) return found->second;
    Glyph g;
    FT_Face f = face->face;
    const FT_UInt index = FT_Get_Char_Index(f, c);
    // Index 0 is FreeType's answer for a character the font does not have.
    if (index != 0 && FT_Load_Glyph(f, index, FT_LOAD_RENDER) == 0) {
        const FT_GlyphSlot slot = f->glyph;
        // Set before the bitmap is looked at: a space has no bitmap but must still move the pen.
        g.present = true;
        g.advance = static_cast<float>(slot->advance.x) / 64.f;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.w = static_cast<int>(slot->bitmap.width);
        g.h = static_cast<int>(slot->bitmap.rows);
        if (g.w > 0 && g.h > 0) {
            if (!Pack(g.w, g.h, g.ax, g.ay)) {
                Log("font: glyph atlas is full");
                // The glyph keeps its advance, so the text holds its spacing with a gap where the
                // glyph would be.
                g.w = g.h = 0;
            } else {
                // Fetched after Pack, which may have put a larger picture in the texture.
                Image& img = atlasTexture->mutableImage();
                for (int row = 0; row < g.h; ++row) {
                    // Rows are `pitch` bytes apart, which can be more than the glyph's width.
                    const unsigned char* src = slot->bitmap.buffer + row * slot->bitmap.pitch;
                    // In a 128 row atlas, a glyph at `ay` 1 has its top row stored in row 126.
                    const int y = img.height() - 1 - (g.ay + row);  // atlas rows are counted from the top here
                    std::copy_n(src, g.w, img.data() + static_cast<std::size_t>(y) * img.width() + g.ax);
                }
                atlasTexture->MarkChanged();
            }
        }
    }
    return glyphs.emplace(c, g).first->second;
}

float Font::MeasureWidth(std::string_view utf8) {
    float widest = 0, line = 0;
    for (char32_t c : DecodeUtf8(utf8)) {
        if (c == U'\n') {
            widest = std::max(widest, line);
            line = 0;
            continue;
        }
        line += GlyphFor(c).advance;
    }
    // The last line has no newline after it to compare it, so it is compared here.
    return std::max(widest, line);
}

std::vector<GlyphQuad> Font::Layout(std::string_view utf8) {
    float penX = 0, baseline = 0;
    return LayoutFrom(utf8, penX, baseline);
}

std::vector<GlyphQuad> Font::LayoutFrom(std::string_view utf8, float& penXf, float& baseline) {
    std::vector<GlyphQuad> quads;
    const auto codes = DecodeUtf8(utf8);
    // Render every glyph first: rendering may grow the atlas, which changes every texture coordinate.
    for (char32_t c : codes) GlyphFor(c);
    const Image& img = atlasTexture->image();
    const float iw = static_cast<float>(img.width()), ih = static_cast<float>(img.height());
    for (char32_t c : codes) {
        if (c == U'\n') {
            // A new line starts at 0, not at the x the caller passed in.
            penXf = 0;
            baseline -= lineGap;
            continue;
        }
        const Glyph& g = glyphs[c];
        if (!g.present) continue;
        if (g.w > 0 && g.h > 0) {
            GlyphQuad q;
            q.x0 = penXf + static_cast<float>(g.left);
            q.x1 = q.x0 + static_cast<float>(g.w);
            // `top` is how far the bitmap rises above the baseline: with 12 and a height of 15,
            // the quad runs from 12 down to -3.
            q.y1 = baseline + static_cast<float>(g.top);
            q.y0 = q.y1 - static_cast<float>(g.h);
            q.u0 = static_cast<float>(g.ax) / iw;
            q.u1 = static_cast<float>(g.ax + g.w) / iw;
            // Turns rows from the top into v from the bottom: `ay` 1 and height 10 in 128 rows
            // give v from 117/128 to 127/128.
            q.v1 = 1.f - static_cast<float>(g.ay) / ih;
            q.v0 = 1.f - static_cast<float>(g.ay + g.h) / ih;
            quads.push_back(q);
        }
        penXf += g.advance;
    }
    return quads;
}

}  // namespace engine
