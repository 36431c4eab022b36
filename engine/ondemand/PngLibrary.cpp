// The libpng functions the engine's images call (screenshots written, PNG files read), forwarded to libpng opened
// on the first call. A headless race writes no picture, so it maps neither libpng nor zlib for it.
#include <png.h>

#include "engine/ondemand/Forwarder.h"

namespace {

engine::SharedLibrary& Png() {
    static auto* library =
        new engine::SharedLibrary({RINGROAD_PNG_SONAME, "libpng16.so.16"}, "reading and writing PNG images");
    return *library;
}

}  // namespace

// Writing, one row at a time. png_jmpbuf is a macro over png_set_longjmp_fn.
RINGROAD_FORWARD(Png(), png_structp, png_create_write_struct,
                 (png_const_charp version, png_voidp errorPtr, png_error_ptr errorFn, png_error_ptr warnFn),
                 (version, errorPtr, errorFn, warnFn))
RINGROAD_FORWARD(Png(), png_infop, png_create_info_struct, (png_const_structrp png), (png))
RINGROAD_FORWARD(Png(), void, png_destroy_write_struct, (png_structpp png, png_infopp info), (png, info))
RINGROAD_FORWARD(Png(), jmp_buf*, png_set_longjmp_fn, (png_structrp png, png_longjmp_ptr longjmpFn, size_t size),
                 (png, longjmpFn, size))
RINGROAD_FORWARD(Png(), void, png_init_io, (png_structrp png, png_FILE_p file), (png, file))
RINGROAD_FORWARD(Png(), void, png_set_IHDR,
                 (png_const_structrp png, png_inforp info, png_uint_32 width, png_uint_32 height, int bitDepth,
                  int colorType, int interlace, int compression, int filter),
                 (png, info, width, height, bitDepth, colorType, interlace, compression, filter))
RINGROAD_FORWARD(Png(), void, png_write_info, (png_structrp png, png_const_inforp info), (png, info))
RINGROAD_FORWARD(Png(), void, png_write_row, (png_structrp png, png_const_bytep row), (png, row))
RINGROAD_FORWARD(Png(), void, png_write_end, (png_structrp png, png_inforp info), (png, info))

// Reading through the simplified API.
RINGROAD_FORWARD(Png(), int, png_image_begin_read_from_file, (png_imagep image, const char* path), (image, path))
RINGROAD_FORWARD(Png(), int, png_image_begin_read_from_memory, (png_imagep image, png_const_voidp bytes, size_t size),
                 (image, bytes, size))
RINGROAD_FORWARD(Png(), int, png_image_finish_read,
                 (png_imagep image, png_const_colorp background, void* buffer, png_int_32 rowStride, void* colormap),
                 (image, background, buffer, rowStride, colormap))
RINGROAD_FORWARD(Png(), void, png_image_free, (png_imagep image), (image))
