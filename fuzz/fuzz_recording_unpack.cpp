// Feeds arbitrary bytes to the unpacker as a downloaded "recode.z7". It must answer true or false, never crash or
// read out of bounds, keep to its size cap, and leave no output behind when it fails.
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "engine/store/DataFolder.h"
#include "race/replay/CompressAndDecompress.h"
#include "race/replay/Playback.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = false;
    if (!ready) {
        const std::string dir =
            (std::filesystem::temp_directory_path() / ("ringroad-fuzz-unpack-" + std::to_string(getpid()))).string();
        setenv("RINGROAD_DATA_DIR", dir.c_str(), 1);
        ready = true;
    }
    // A plain write: the game's atomic write syncs to disk, which would slow every run down a hundredfold.
    std::filesystem::create_directories(Playback::UploadPath().parent_path());
    std::ofstream(Playback::UploadPath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const bool ok = CompressAndDecompress::DecompressFileLZMA(Playback::UploadPath(), Playback::Filepath());
    const std::int64_t length = engine::Files::Length(Playback::Filepath());
    if (ok != (length >= 0) || length > static_cast<std::int64_t>(CompressAndDecompress::UNPACKED_SIZE_LIMIT)) {
        std::abort();
    }
    return 0;
}
