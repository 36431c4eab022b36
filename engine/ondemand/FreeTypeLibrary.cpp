// The FreeType functions the engine's fonts call, forwarded to libfreetype opened on the first call. Only a run
// that rasterises text (a window, the display tests) opens it.
#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/ondemand/Forwarder.h"

namespace {

engine::SharedLibrary& FreeType() {
    // Never destroyed: a font released by a static destructor still calls FT_Done_Face.
    static auto* library = new engine::SharedLibrary({RINGROAD_FREETYPE_SONAME, "libfreetype.so"}, "drawing text");
    return *library;
}

}  // namespace

RINGROAD_FORWARD(FreeType(), FT_Error, FT_Init_FreeType, (FT_Library * library), (library))
RINGROAD_FORWARD(FreeType(), FT_Error, FT_Done_FreeType, (FT_Library library), (library))
RINGROAD_FORWARD(FreeType(), FT_Error, FT_New_Face,
                 (FT_Library library, const char* path, FT_Long faceIndex, FT_Face* face),
                 (library, path, faceIndex, face))
RINGROAD_FORWARD(FreeType(), FT_Error, FT_New_Memory_Face,
                 (FT_Library library, const FT_Byte* bytes, FT_Long size, FT_Long faceIndex, FT_Face* face),
                 (library, bytes, size, faceIndex, face))
RINGROAD_FORWARD(FreeType(), FT_Error, FT_Done_Face, (FT_Face face), (face))
RINGROAD_FORWARD(FreeType(), FT_Error, FT_Set_Pixel_Sizes, (FT_Face face, FT_UInt width, FT_UInt height),
                 (face, width, height))
RINGROAD_FORWARD(FreeType(), FT_UInt, FT_Get_Char_Index, (FT_Face face, FT_ULong charCode), (face, charCode))
RINGROAD_FORWARD(FreeType(), FT_Error, FT_Load_Glyph, (FT_Face face, FT_UInt glyphIndex, FT_Int32 loadFlags),
                 (face, glyphIndex, loadFlags))
RINGROAD_FORWARD(FreeType(), FT_Error, FT_Load_Char, (FT_Face face, FT_ULong charCode, FT_Int32 loadFlags),
                 (face, charCode, loadFlags))
RINGROAD_FORWARD(FreeType(), FT_Error, FT_Render_Glyph, (FT_GlyphSlot slot, FT_Render_Mode mode), (slot, mode))
RINGROAD_FORWARD(FreeType(), FT_Error, FT_Get_Kerning,
                 (FT_Face face, FT_UInt left, FT_UInt right, FT_UInt mode, FT_Vector* kerning),
                 (face, left, right, mode, kerning))
