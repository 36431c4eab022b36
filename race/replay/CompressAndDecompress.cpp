#include "race/replay/CompressAndDecompress.h"

#include <lzma.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"

namespace {

constexpr std::uint64_t UNKNOWN_SIZE = ~0ull;
// Dictionary: the preset's, but never larger than the input needs; a phone has little memory to spare.
constexpr std::uint32_t PRESET = 6;
// A recording is mostly 4-byte fields (floats and counters) in fixed records, so a byte's place within its field says
// more about it than the byte before it: position bits of 2 (a field's four places), literals coded by that place
// alone, matches by it too. The header carries these, so files packed with other settings unpack as before.
constexpr std::uint32_t LITERAL_CONTEXT_BITS = 0;
constexpr std::uint32_t LITERAL_POSITION_BITS = 2;
constexpr std::uint32_t POSITION_BITS = 2;

std::uint32_t DictionaryFor(std::size_t inputSize, std::uint32_t presetDict) {
    std::uint32_t dict = LZMA_DICT_SIZE_MIN;
    while (dict < inputSize && dict < presetDict) {
        dict <<= 1;
    }
    return std::min(dict, presetDict);
}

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
    lzma_options_lzma options{};
    if (lzma_lzma_preset(&options, PRESET)) {
        engine::Log("CompressAndDecompress: the encoder preset is missing");
        return false;
    }
    options.dict_size = DictionaryFor(input->size(), options.dict_size);
    options.lc = LITERAL_CONTEXT_BITS;
    options.lp = LITERAL_POSITION_BITS;
    options.pb = POSITION_BITS;
    // The length goes into our own header, so the stream needs no end marker (plain LZMA1 would always add one).
    options.ext_flags = 0;
    options.ext_size_low = static_cast<std::uint32_t>(input->size());
    options.ext_size_high = static_cast<std::uint32_t>(static_cast<std::uint64_t>(input->size()) >> 32);
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};

    std::vector<std::uint8_t> out(HEADER_LENGTH);
    out[0] = static_cast<std::uint8_t>((options.pb * 5 + options.lp) * 9 + options.lc);
    for (int b = 0; b < 4; ++b) {
        out[static_cast<std::size_t>(1 + b)] = static_cast<std::uint8_t>(options.dict_size >> (8 * b));
    }
    const std::uint64_t size = input->size();
    for (int b = 0; b < 8; ++b) {
        out[static_cast<std::size_t>(5 + b)] = static_cast<std::uint8_t>(size >> (8 * b));
    }

    lzma_stream strm = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&strm, filters) != LZMA_OK) {
        engine::Log("CompressAndDecompress: the encoder cannot start");
        return false;
    }
    out.resize(HEADER_LENGTH + lzma_stream_buffer_bound(input->size()));
    strm.next_in = input->data();
    strm.avail_in = input->size();
    strm.next_out = out.data() + HEADER_LENGTH;
    strm.avail_out = out.size() - HEADER_LENGTH;
    lzma_ret ret = LZMA_OK;
    while (ret == LZMA_OK) {
        if (strm.avail_out == 0) {
            const std::size_t used = out.size();
            out.resize(used * 2);
            strm.next_out = out.data() + used;
            strm.avail_out = out.size() - used;
        }
        ret = lzma_code(&strm, LZMA_FINISH);
    }
    const std::size_t packed = static_cast<std::size_t>(strm.next_out - out.data());
    lzma_end(&strm);
    if (ret != LZMA_STREAM_END) {
        engine::Log("CompressAndDecompress: packing failed (" + std::to_string(ret) + ")");
        return false;
    }
    out.resize(packed);
    if (!engine::Files::WriteFileAtomic(outFile, out)) {
        engine::Log("CompressAndDecompress: cannot write " + outFile.string());
        return false;
    }
    return true;
}

bool CompressAndDecompress::DecompressFileLZMA(const std::filesystem::path& inFile,
                                               const std::filesystem::path& outFile) {
    const std::int64_t packedLength = engine::Files::Length(inFile);
    if (packedLength < 0) {
        Fail(outFile, "nothing to unpack at " + inFile.string());
        return false;
    }
    if (static_cast<std::uint64_t>(packedLength) > PACKED_SIZE_LIMIT) {
        Fail(outFile, "packed file of " + std::to_string(packedLength) + " bytes refused");
        return false;
    }
    const auto input = engine::Files::ReadFile(inFile);
    if (!input || input->size() < HEADER_LENGTH) {
        Fail(outFile, "packed file cut before the end of its header");
        return false;
    }
    std::uint64_t declared = 0;
    for (int b = 0; b < 8; ++b) {
        declared |= static_cast<std::uint64_t>((*input)[static_cast<std::size_t>(5 + b)]) << (8 * b);
    }
    const bool unknownSize = declared == UNKNOWN_SIZE;
    if (!unknownSize && declared > UNPACKED_SIZE_LIMIT) {
        Fail(outFile, "declared length " + std::to_string(declared) + " over the recording cap");
        return false;
    }

    // liblzma's decoder for this layout reads the header itself (properties, dictionary, length, with or without an
    // end marker) and keeps its memory under the limit.
    lzma_stream strm = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&strm, DECODER_MEMORY_LIMIT) != LZMA_OK) {
        Fail(outFile, "the decoder cannot start");
        return false;
    }
    std::vector<std::uint8_t> out(unknownSize ? 64 * 1024 : static_cast<std::size_t>(declared) + 1);
    strm.next_in = input->data();
    strm.avail_in = input->size();
    strm.next_out = out.data();
    strm.avail_out = out.size();
    lzma_ret ret = LZMA_OK;
    bool overCap = false;
    while (ret == LZMA_OK) {
        if (strm.avail_out == 0) {
            const std::size_t used = out.size();
            if (used > UNPACKED_SIZE_LIMIT) {
                overCap = true;
                break;
            }
            out.resize(std::min<std::size_t>(used * 2, UNPACKED_SIZE_LIMIT + 1));
            strm.next_out = out.data() + used;
            strm.avail_out = out.size() - used;
        }
        ret = lzma_code(&strm, LZMA_FINISH);
    }
    const std::size_t unpacked = static_cast<std::size_t>(strm.next_out - out.data());
    lzma_end(&strm);
    if (overCap || unpacked > UNPACKED_SIZE_LIMIT) {
        Fail(outFile, "unpacked data over the recording cap");
        return false;
    }
    if (ret != LZMA_STREAM_END) {
        Fail(outFile, "unpacking failed (" + std::to_string(ret) + ")");
        return false;
    }
    if (!unknownSize && unpacked != declared) {
        Fail(outFile, "unpacked " + std::to_string(unpacked) + " bytes, the header says " + std::to_string(declared));
        return false;
    }
    out.resize(unpacked);
    if (!engine::Files::WriteFileAtomic(outFile, out)) {
        Fail(outFile, "cannot write " + outFile.string());
        return false;
    }
    return true;
}
