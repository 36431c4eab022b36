// Packs the race recording for the trip to the game server and unpacks a downloaded one: LZMA in the classic
// 13-byte-header layout (5 coder property bytes, the unpacked length as a little-endian i64, then the stream), which
// the standard tools read and write too (`xz --format=lzma`).
//
// A downloaded file is outside input: unpacking refuses a declared length above UNPACKED_SIZE_LIMIT, decodes within
// DECODER_MEMORY_LIMIT, accepts the "unknown length" form (all ones) only while the output stays under the same cap,
// and on any failure leaves no output file behind.
#pragma once

#include <cstdint>
#include <filesystem>

class CompressAndDecompress {
public:
    // The recorder stops writing at 5 MiB but may finish the write buffer (1 MiB) it had started; a little room on top.
    static constexpr std::uint64_t UNPACKED_SIZE_LIMIT = 7ull * 1024 * 1024;
    // A packed file larger than this is not one of our recordings.
    static constexpr std::uint64_t PACKED_SIZE_LIMIT = 8ull * 1024 * 1024;
    static constexpr std::uint64_t DECODER_MEMORY_LIMIT = 64ull * 1024 * 1024;
    static constexpr int HEADER_LENGTH = 13;

    // Packs inFile into outFile (replaced whole, never left half-written). Paths relative to the data folder or
    // absolute. False when the input cannot be read or the output cannot be written.
    static bool CompressFileLZMA(const std::filesystem::path& inFile, const std::filesystem::path& outFile);
    // Unpacks inFile into outFile. False for a missing, over-large, cut or corrupt input; outFile is then deleted, so
    // a failed download never leaves a stale or partial recording to be replayed.
    static bool DecompressFileLZMA(const std::filesystem::path& inFile, const std::filesystem::path& outFile);
};
