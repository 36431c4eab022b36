/*
 * Packs and unpacks whole buffers in the .lzma layout through liblzma's streaming coder. Pack
 * writes the 13-byte header itself and starts a raw encoder behind it, while PackWithEndMarker
 * lets liblzma write header and stream; both then hand the started stream to Encode, which runs
 * and ends it. Unpack takes either form and grows its output step by step up to the caller's
 * limit. The output is meaningful only when the result is Ok, since the other paths can leave a
 * partly filled buffer.
 */
#include "engine/store/Lzma.h"

#include <lzma.h>

#include <algorithm>

namespace engine {

namespace {

// The preset's dictionary, but never larger than the input needs; a phone has little memory to spare.
std::uint32_t DictionaryFor(std::size_t inputSize, std::uint32_t presetDict) {
    // Doubles from liblzma's 4096-byte minimum until the input fits: 100000 bytes give 131072. The
    // final min keeps the result within the preset's size if the last doubling passes it.
    std::uint32_t dict = LZMA_DICT_SIZE_MIN;
    while (dict < inputSize && dict < presetDict) dict <<= 1;
    return std::min(dict, presetDict);
}

void SetCode(int* code, lzma_ret ret) {
    if (code) *code = static_cast<int>(ret);
}

// Runs a started encoder over the whole input into `out` after its first `offset` bytes, growing `out` from
// `capacity` as needed, and ends the stream. `out` holds exactly the packed file on success.
Lzma::Result Encode(lzma_stream& strm, const std::vector<std::uint8_t>& input, std::size_t capacity, std::size_t offset,
                    std::vector<std::uint8_t>& out, int* code) {
    // Resizing keeps the bytes already there, so a header the caller placed before `offset`
    // survives.
    out.resize(capacity);
    strm.next_in = input.data();
    strm.avail_in = input.size();
    strm.next_out = out.data() + offset;
    strm.avail_out = out.size() - offset;
    lzma_ret ret = LZMA_OK;
    while (ret == LZMA_OK) {
        if (strm.avail_out == 0) {
            const std::size_t used = out.size();
            out.resize(used * 2);
            // Growing may move the buffer, so the write position is rebuilt from the new data
            // pointer; the old next_out would point into freed memory.
            strm.next_out = out.data() + used;
            strm.avail_out = out.size() - used;
        }
        // LZMA_FINISH is right from the first call because the whole input is already in place.
        // LZMA_OK means there is more to do; a finished stream ends the loop with LZMA_STREAM_END.
        ret = lzma_code(&strm, LZMA_FINISH);
    }
    // Counted from the start of `out`, so the header's bytes are included.
    const std::size_t packed = static_cast<std::size_t>(strm.next_out - out.data());
    lzma_end(&strm);
    SetCode(code, ret);
    if (ret != LZMA_STREAM_END) return Lzma::Result::Failed;
    out.resize(packed);
    return Lzma::Result::Ok;
}

}  // namespace

Lzma::Result Lzma::Pack(const std::vector<std::uint8_t>& input, const PackOptions& pack, std::vector<std::uint8_t>& out,
                        int* code) {
    lzma_options_lzma options{};
    // lzma_lzma_preset returns true when it does not know the preset.
    if (lzma_lzma_preset(&options, pack.preset)) return Result::PresetMissing;
    options.dict_size = DictionaryFor(input.size(), options.dict_size);
    options.lc = pack.literalContextBits;
    options.lp = pack.literalPositionBits;
    options.pb = pack.positionBits;
    // The length goes into the header, so the stream needs no end marker (plain LZMA1 would always add one).
    options.ext_flags = 0;
    // The encoder takes the 64-bit length as two 32-bit halves.
    options.ext_size_low = static_cast<std::uint32_t>(input.size());
    options.ext_size_high = static_cast<std::uint32_t>(static_cast<std::uint64_t>(input.size()) >> 32);
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};

    out.assign(HEADER_LENGTH, 0);
    // Packs three settings into one byte: with lc 3, lp 0 and pb 2 this is (2 * 5 + 0) * 9 + 3 =
    // 93.
    out[0] = static_cast<std::uint8_t>((options.pb * 5 + options.lp) * 9 + options.lc);
    // Lowest byte first, whatever the machine's byte order: a dictionary of 131072 (0x00020000)
    // becomes 00 00 02 00 in bytes 1 to 4.
    for (int b = 0; b < 4; ++b)
        out[static_cast<std::size_t>(1 + b)] = static_cast<std::uint8_t>(options.dict_size >> (8 * b));
    const std::uint64_t size = input.size();
    for (int b = 0; b < 8; ++b) out[static_cast<std::size_t>(5 + b)] = static_cast<std::uint8_t>(size >> (8 * b));

    lzma_stream strm = LZMA_STREAM_INIT;
    if (const lzma_ret start = lzma_raw_encoder(&strm, filters); start != LZMA_OK) {
        SetCode(code, start);
        return Result::CannotStart;
    }
    return Encode(strm, input, HEADER_LENGTH + lzma_stream_buffer_bound(input.size()), HEADER_LENGTH, out, code);
}

Lzma::Result Lzma::PackWithEndMarker(const std::vector<std::uint8_t>& input, std::uint32_t preset,
                                     std::uint32_t dictionarySize, std::vector<std::uint8_t>& out, int* code) {
    lzma_options_lzma options{};
    if (lzma_lzma_preset(&options, preset)) return Result::PresetMissing;
    options.dict_size = dictionarySize;
    lzma_stream strm = LZMA_STREAM_INIT;
    if (const lzma_ret start = lzma_alone_encoder(&strm, &options); start != LZMA_OK) {
        SetCode(code, start);
        return Result::CannotStart;
    }
    // The offset is 0 because this encoder writes the header itself. The capacity is only a first
    // guess, 2524 bytes for an input of 1000, and Encode grows it when it runs out.
    return Encode(strm, input, input.size() + input.size() / 2 + 1024, 0, out, code);
}

Lzma::Result Lzma::Unpack(const std::vector<std::uint8_t>& input, std::size_t sizeHint, std::uint64_t limit,
                          std::uint64_t memoryLimit, std::vector<std::uint8_t>& out, int* code) {
    // liblzma's decoder for this layout reads the header itself (properties, dictionary, length, with or without an
    // end marker) and keeps its memory under the limit.
    lzma_stream strm = LZMA_STREAM_INIT;
    if (const lzma_ret start = lzma_alone_decoder(&strm, memoryLimit); start != LZMA_OK) {
        SetCode(code, start);
        return Result::CannotStart;
    }
    // At least one byte, because doubling an empty buffer would leave it empty.
    out.resize(std::max<std::size_t>(sizeHint, 1));
    strm.next_in = input.data();
    strm.avail_in = input.size();
    strm.next_out = out.data();
    strm.avail_out = out.size();
    lzma_ret ret = LZMA_OK;
    bool overLimit = false;
    while (ret == LZMA_OK) {
        if (strm.avail_out == 0) {
            const std::size_t used = out.size();
            // The buffer may reach limit + 1 bytes, and a full one of that size proves the data is
            // too long. With limit 100 and hint 64 it grows from 64 to 101; exactly 100 bytes of
            // output still leave one free and pass.
            if (used > limit) {
                overLimit = true;
                break;
            }
            out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(used * 2, limit + 1)));
            strm.next_out = out.data() + used;
            strm.avail_out = out.size() - used;
        }
        // A cut input ends the loop too: with no input left and no progress, liblzma returns
        // LZMA_BUF_ERROR, reported as Failed.
        ret = lzma_code(&strm, LZMA_FINISH);
    }
    const std::size_t unpacked = static_cast<std::size_t>(strm.next_out - out.data());
    lzma_end(&strm);
    SetCode(code, ret);
    // The second test catches a stream that ends before the buffer is full yet past the limit,
    // such as 150 bytes with hint 200 and limit 100. `code` may hold LZMA_OK or LZMA_STREAM_END
    // here, so the result must be checked, not the code alone.
    if (overLimit || unpacked > limit) return Result::OverLimit;
    if (ret != LZMA_STREAM_END) return Result::Failed;
    out.resize(unpacked);
    return Result::Ok;
}

}  // namespace engine
