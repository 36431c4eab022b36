// LZMA packing in memory, in the classic .lzma layout that `xz --format=lzma` reads and writes: a 13-byte header (the
// coder's property byte, the dictionary size as a little-endian u32, the unpacked length as a little-endian u64, all
// ones for "unknown"), then the raw stream. The race's recording packer uses it; only Lzma.cpp sees liblzma.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Lzma {
public:
    static constexpr std::size_t HEADER_LENGTH = 13;

    enum class Result {
        Ok,
        PresetMissing,  // the encoder has no such preset
        CannotStart,    // the coder would not start (memory, options)
        OverLimit,      // the unpacked data grew past the caller's limit
        Failed,         // a cut or corrupt stream, or an encoder fault; `code` says which
    };

    // How Pack codes: a preset (0-9) and the coder's context bits (the preset's are 3, 0 and 2). The header
    // carries the bits, so any setting unpacks.
    struct PackOptions {
        std::uint32_t preset = 6;
        std::uint32_t literalContextBits = 3;   // lc: bits of the previous byte that pick a literal's coder
        std::uint32_t literalPositionBits = 0;  // lp: bits of the position that do
        std::uint32_t positionBits = 2;         // pb: bits of the position that pick the match coder
    };

    // Packs `input`, the dictionary no larger than the input needs, the length in the header and no end marker.
    // On Ok `out` holds the whole file.
    static Result Pack(const std::vector<std::uint8_t>& input, const PackOptions& options,
                       std::vector<std::uint8_t>& out, int* code = nullptr);
    // Packs as the standard encoder does: "unknown length" in the header and an end marker after the stream.
    static Result PackWithEndMarker(const std::vector<std::uint8_t>& input, std::uint32_t preset,
                                    std::uint32_t dictionarySize, std::vector<std::uint8_t>& out, int* code = nullptr);
    // Unpacks a whole file (either length form). `sizeHint` is the first output buffer's size; the output never
    // grows past `limit` bytes (OverLimit when it would), and the decoder keeps within `memoryLimit` bytes.
    static Result Unpack(const std::vector<std::uint8_t>& input, std::size_t sizeHint, std::uint64_t limit,
                         std::uint64_t memoryLimit, std::vector<std::uint8_t>& out, int* code = nullptr);
};

}  // namespace engine
