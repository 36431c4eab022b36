/*
 * Packs and unpacks recordings through CompressAndDecompress and checks the LZMA header bytes,
 * exchange with other encoders and the refusal of bad input. The tests share fixed paths in the
 * data folder: bytes go into In(), are packed to Packed(), unpacked to Out() and compared with the
 * original. Tests of foreign files write Packed() themselves and skip the first step. The refusal
 * test checks the return value, the absence of an output file and the log together.
 */
#include "race/replay/CompressAndDecompress.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Lzma.h"
#include "tests/support/EngineFixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Recording-like bytes: runs of slowly changing values with some noise.
Bytes SampleBytes(std::size_t size, std::uint32_t seed = 7) {
    // The fixed seed makes the bytes repeat on each run. The base i / 64 rises by one every 64
    // bytes and wraps in the cast after 16384; high bits of x add 0 to 3, so byte 640 lies between
    // 10 and 13.
    Bytes b(size);
    std::uint32_t x = seed;
    for (std::size_t i = 0; i < size; ++i) {
        x = x * 1664525u + 1013904223u;
        b[i] = static_cast<std::uint8_t>((i / 64) + ((x >> 28) & 3));
    }
    return b;
}

// The classic encoder of the same layout, which writes "unknown length" (all ones) in the header.
Bytes PackWithUnknownLength(const Bytes& in, std::uint32_t dictSize = 1u << 20) {
    Bytes out;
    EXPECT_EQ(engine::Lzma::PackWithEndMarker(in, 1, dictSize, out), engine::Lzma::Result::Ok);
    return out;
}

bool HaveXz() {
    // The shell returns a nonzero status when it cannot find xz, so a machine without the tool
    // gives false here.
    return std::system("xz --version >/dev/null 2>&1") == 0;
}

class Packing : public EngineFixture {
protected:
    std::filesystem::path In() const { return engine::DataFolder::Path() / "recode.bin"; }
    std::filesystem::path Packed() const { return engine::DataFolder::Path() / "recode.z7"; }
    std::filesystem::path Out() const { return engine::DataFolder::Path() / "unpacked.bin"; }
    // ASSERT_TRUE returns only from Put, not from the calling test, so a failed write is reported
    // but the test goes on.
    void Put(const std::filesystem::path& p, const Bytes& b) { ASSERT_TRUE(engine::Files::WriteFileAtomic(p, b)); }
    // An unreadable file gives the same empty result as an empty one, so use Files::Exists where
    // absence matters.
    Bytes Get(const std::filesystem::path& p) { return engine::Files::ReadFile(p).value_or(Bytes{}); }
};

}  // namespace

TEST_F(Packing, HeaderCarriesTheRealLengthAndTheRoundTripIsExact) {
    for (std::size_t size : {std::size_t{2000}, std::size_t{0}, std::size_t{1}, std::size_t{300000}}) {
        SCOPED_TRACE(size);
        const Bytes data = SampleBytes(size);
        Put(In(), data);
        ASSERT_TRUE(CompressAndDecompress::CompressFileLZMA(In(), Packed()));
        const Bytes packed = Get(Packed());
        ASSERT_GE(packed.size(), 13u);
        // The header takes 13 bytes: one for the coder properties, four for the dictionary size,
        // then the unpacked length in bytes 5 to 12, lowest byte first.
        Bytes length(packed.begin() + 5, packed.begin() + 13);
        Bytes expected(8, 0);
        for (int b = 0; b < 8; ++b) {
            expected[static_cast<std::size_t>(b)] =
                static_cast<std::uint8_t>(static_cast<std::uint64_t>(size) >> (8 * b));
        }
        EXPECT_EQ(length, expected);
        // A check with literal bytes, independent of the shift loop: 7 * 256 + 208 = 2000.
        if (size == 2000) {
            EXPECT_EQ(length, (Bytes{208, 7, 0, 0, 0, 0, 0, 0}));
        }
        ASSERT_TRUE(CompressAndDecompress::DecompressFileLZMA(Packed(), Out()));
        EXPECT_EQ(Get(Out()), data);
    }
}

TEST_F(Packing, UnpacksFilesOfOtherEncodersWhateverTheirSettings) {
    const Bytes data = SampleBytes(50000, 3);
    // The sizes lie below and above the 50000 bytes of data, and 3 << 20 is no power of two. The
    // header gives no length, so the end marker has to stop the decoder.
    for (std::uint32_t dict : {4096u, 1u << 16, 3u << 20}) {
        SCOPED_TRACE(dict);
        Put(Packed(), PackWithUnknownLength(data, dict));
        ASSERT_TRUE(CompressAndDecompress::DecompressFileLZMA(Packed(), Out()));
        EXPECT_EQ(Get(Out()), data);
    }
}

TEST_F(Packing, StandardToolReadsOurFilesAndWritesFilesWeRead) {
    if (!HaveXz()) {
        GTEST_SKIP() << "xz is not installed; interoperability not checked";
    }
    const Bytes data = SampleBytes(100000, 11);
    Put(In(), data);
    ASSERT_TRUE(CompressAndDecompress::CompressFileLZMA(In(), Packed()));
    // Packed for 4-byte fields: no literal context, position bits 2 for literals and matches.
    const int lc = 0, lp = 2, pb = 2;
    // The properties byte is (2 * 5 + 2) * 9 + 0 = 108; the tool's usual settings would give (2 *
    // 5 + 0) * 9 + 3 = 93.
    EXPECT_EQ(Get(Packed()).at(0), (pb * 5 + lp) * 9 + lc);
    const std::string dir = engine::DataFolder::Path().string();
    // The command repeats the file names of In() and Packed() as text, so change them together.
    // The quotes keep a folder name with spaces in one piece.
    ASSERT_EQ(std::system(("xz --format=lzma -dc '" + dir + "/recode.z7' > '" + dir + "/by_tool.bin'").c_str()), 0);
    EXPECT_EQ(Get(engine::DataFolder::Path() / "by_tool.bin"), data);

    // Files packed before, with the tool's usual settings (lc 3, lp 0, pb 2), still unpack.

    ASSERT_EQ(std::system(("xz --format=lzma -c '" + dir + "/recode.bin' > '" + dir + "/tool.z7'").c_str()), 0);
    ASSERT_TRUE(CompressAndDecompress::DecompressFileLZMA(engine::DataFolder::Path() / "tool.z7", Out()));
    EXPECT_EQ(Get(Out()), data);
}

TEST_F(Packing, BadPackedFilesFailAndLeaveNoRecordingBehind) {
    const Bytes data = SampleBytes(20000, 5);
    Put(In(), data);
    ASSERT_TRUE(CompressAndDecompress::CompressFileLZMA(In(), Packed()));
    const Bytes good = Get(Packed());

    // Works on a copy, so each case starts from the good file with only header bytes 5 to 12
    // replaced.
    auto withLength = [&](std::uint64_t len) {
        Bytes b = good;
        for (int i = 0; i < 8; ++i) {
            b[static_cast<std::size_t>(5 + i)] = static_cast<std::uint8_t>(len >> (8 * i));
        }
        return b;
    };
    // Starting at 20 leaves the 13 header bytes intact, so the failure has to come from the stream
    // itself.
    Bytes flipped = good;
    for (std::size_t i = 20; i < flipped.size(); i += 7) {
        flipped[i] ^= 0x5A;
    }
    // Byte 4 is the highest byte of the dictionary size, so 0x40 there means at least 0x40000000
    // bytes.
    Bytes hugeDict = good;
    hugeDict[4] = 0x40;  // 1 GiB dictionary: over the decoder's memory limit
    // The highest valid value is (4 * 5 + 4) * 9 + 8 = 224, so 225 is the first one out of range.
    Bytes badProps = good;
    badProps[0] = 225;  // lc/lp/pb out of range
    // The last case carries no length in its header, so the cap has to be applied while unpacking
    // and not just to the declared length.
    struct Case {
        std::string name;
        Bytes packed;
    } cases[] = {
        {"empty", {}},
        {"header cut", Bytes(good.begin(), good.begin() + 9)},
        {"stream cut", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
        {"corrupt stream", flipped},
        {"declared length over the cap", withLength(CompressAndDecompress::UNPACKED_SIZE_LIMIT + 1)},
        {"declared length far over the cap", withLength(1ull << 40)},
        {"declared length longer than the stream", withLength(data.size() + 100)},
        {"declared length shorter than the stream", withLength(data.size() - 100)},
        {"dictionary over the memory limit", hugeDict},
        {"bad coder properties", badProps},
        {"unknown length that unpacks past the cap",
         PackWithUnknownLength(Bytes(CompressAndDecompress::UNPACKED_SIZE_LIMIT + 4096, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without an old file at Out(), its absence after the call would not prove that a failed
        // unpack removes it.
        Put(Out(), {1, 2, 3});  // a stale recording from before
        Put(Packed(), c.packed);
        engine::LogCapture log;
        EXPECT_FALSE(CompressAndDecompress::DecompressFileLZMA(Packed(), Out()));
        EXPECT_FALSE(engine::Files::Exists(Out()));
        EXPECT_FALSE(log.Lines().empty());
    }
    // A missing source file must give false in both directions.
    engine::Files::Delete(Packed());
    EXPECT_FALSE(CompressAndDecompress::DecompressFileLZMA(Packed(), Out()));
    engine::Files::Delete(In());
    EXPECT_FALSE(CompressAndDecompress::CompressFileLZMA(In(), Packed()));
}
