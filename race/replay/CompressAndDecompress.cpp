/*
 * Packs and unpacks whole files in memory through engine::Lzma. Unpacking goes from the cheapest
 * check to the dearest: size on disk, header, declared length, decoding, then the decoded length
 * against the header, and only then the write. Its failures go through Fail, which also deletes
 * the output, while a failed pack only logs and answers false.
 */
#include "race/replay/CompressAndDecompress.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Lzma.h"

namespace {

constexpr std::uint64_t UNKNOWN_SIZE = ~0ull;
constexpr std::uint32_t PRESET = 6;
// A recording is mostly 4-byte fields (floats and counters) in fixed records, so a byte's place within its field says
// more about it than the byte before it: position bits of 2 (a field's four places), literals coded by that place
// alone, matches by it too. The header carries these, so files packed with other settings unpack as before.
constexpr std::uint32_t LITERAL_CONTEXT_BITS = 0;
// Two bits tell four places apart: the bytes at offsets 6 and 10 both count as place 2 of their
// field.
constexpr std::uint32_t LITERAL_POSITION_BITS = 2;
constexpr std::uint32_t POSITION_BITS = 2;

// Logs the reason and removes whatever stands at outFile, including a file from an earlier
// download. The caller still has to return false itself.
void Fail(const std::filesystem::path& outFile, const std::string& why) {
    engine::Log("CompressAndDecompress: " + why);
    engine::Files::Delete(outFile);
}

}  // namespace

bool CompressAndDecompress::CompressFileLZMA(const std::filesystem::path& inFile,
                                             const std::filesystem::path& outFile) {
    const auto input = engine::Files::ReadFile(inFile);
    if (!input) {
        engine::Log("CompressAndDecompress: nothing to pack at " + inFile.string());
        return false;
    }
    std::vector<std::uint8_t> out;
    int code = 0;
    engine::Lzma::PackOptions options;
    options.preset = PRESET;
    options.literalContextBits = LITERAL_CONTEXT_BITS;
    options.literalPositionBits = LITERAL_POSITION_BITS;
    options.positionBits = POSITION_BITS;
    switch (engine::Lzma::Pack(*input, options, out, &code)) {
        case engine::Lzma::Result::Ok:
            break;
        case engine::Lzma::Result::PresetMissing:
            engine::Log("CompressAndDecompress: the encoder preset is missing");
            return false;
        case engine::Lzma::Result::CannotStart:
            engine::Log("CompressAndDecompress: the encoder cannot start");
            return false;
        default:
            engine::Log("CompressAndDecompress: packing failed (" + std::to_string(code) + ")");
            return false;
    }
    // The output path is first touched here, so an encoder failure above leaves an earlier packed
    // file as it was.
    if (!engine::Files::WriteFileAtomic(outFile, out)) {
        engine::Log("CompressAndDecompress: cannot write " + outFile.string());
        return false;
    }
    return true;
}

bool CompressAndDecompress::DecompressFileLZMA(const std::filesystem::path& inFile,
                                               const std::filesystem::path& outFile) {
    const std::int64_t packedLength = engine::Files::Length(inFile);
    // A negative length must be caught before the unsigned cast below, which would turn -1 into a
    // huge size and report the wrong reason.
    if (packedLength < 0) {
        Fail(outFile, "nothing to unpack at " + inFile.string());
        return false;
    }
    // Tested on the file's length, before ReadFile, so an oversized file is never loaded into
    // memory.
    if (static_cast<std::uint64_t>(packedLength) > PACKED_SIZE_LIMIT) {
        Fail(outFile, "packed file of " + std::to_string(packedLength) + " bytes refused");
        return false;
    }
    const auto input = engine::Files::ReadFile(inFile);
    // At least 13 bytes are needed for the loop below, which reads indexes 5 to 12.
    if (!input || input->size() < HEADER_LENGTH) {
        Fail(outFile, "packed file cut before the end of its header");
        return false;
    }
    std::uint64_t declared = 0;
    for (int b = 0; b < 8; ++b) {
        // The lowest byte comes first: bytes 0, 0, 16 and then zeros give 16 << 16 = 1048576, or 1
        // MiB. The cast comes before the shift because a byte would otherwise be promoted to int,
        // too narrow for shifts up to 56.
        declared |= static_cast<std::uint64_t>((*input)[static_cast<std::size_t>(5 + b)]) << (8 * b);
    }
    const bool unknownSize = declared == UNKNOWN_SIZE;
    // All ones is far above the cap as a number, so the unknown form has to be exempted here; its
    // output is held to the cap by the limit passed to Unpack.
    if (!unknownSize && declared > UNPACKED_SIZE_LIMIT) {
        Fail(outFile, "declared length " + std::to_string(declared) + " over the recording cap");
        return false;
    }

    std::vector<std::uint8_t> out;
    int code = 0;
    // The cap was checked above, so a declared length asks for at most 7 MiB plus one byte, and a
    // declared 0 still gives a buffer of one byte. Without a length the start is 65536 bytes.
    const std::size_t firstBuffer = unknownSize ? 64 * 1024 : static_cast<std::size_t>(declared) + 1;
    switch (engine::Lzma::Unpack(*input, firstBuffer, UNPACKED_SIZE_LIMIT, DECODER_MEMORY_LIMIT, out, &code)) {
        case engine::Lzma::Result::Ok:
            break;
        case engine::Lzma::Result::CannotStart:
            Fail(outFile, "the decoder cannot start");
            return false;
        case engine::Lzma::Result::OverLimit:
            Fail(outFile, "unpacked data over the recording cap");
            return false;
        default:
            Fail(outFile, "unpacking failed (" + std::to_string(code) + ")");
            return false;
    }
    // A stream can decode without error and still not match its header. In the unknown form there
    // is no length to compare with.
    if (!unknownSize && out.size() != declared) {
        Fail(outFile, "unpacked " + std::to_string(out.size()) + " bytes, the header says " + std::to_string(declared));
        return false;
    }
    if (!engine::Files::WriteFileAtomic(outFile, out)) {
        Fail(outFile, "cannot write " + outFile.string());
        return false;
    }
    return true;
}
