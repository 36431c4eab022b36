// Feeds arbitrary bytes to the race recording's reader as "recode.bin": the head read, then frame reads with a
// growing clock until the reader stops. Any crash, sanitizer report or a reader that never stops is a finding.
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "engine/store/DataFolder.h"
#include "race/replay/Playback.h"

namespace {
void UseOwnDataFolder() {
    static bool done = false;
    if (!done) {
        const std::string dir =
            (std::filesystem::temp_directory_path() / ("ringroad-fuzz-" + std::to_string(getpid()))).string();
        setenv("RINGROAD_DATA_DIR", dir.c_str(), 1);
        done = true;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    UseOwnDataFolder();
    // A plain write: the game's atomic write syncs to disk, which would slow every run down a hundredfold.
    std::filesystem::create_directories(Playback::Filepath().parent_path());
    std::ofstream(Playback::Filepath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    static Playback playback;  // one object for the whole process, as in the game
    playback.PlayReset();
    int carNum = 0, dir = 0, road = 0, circles = 0;
    std::vector<float> times, speeds;
    std::vector<int> gids, paints;
    std::vector<std::string> names;
    const int head = playback.ReadRecodeHead(carNum, dir, road, circles, &times, &gids, &paints, &names, &speeds);
    // The first byte picks the car count to read with when the head was refused, so the frame reader sees every count.
    const int n = head == Playback::READ_ERROR_NONE ? carNum : (size > 0 ? 1 + data[0] % 8 : 1);
    const bool skip = size > 1 && (data[1] & 1) != 0;
    std::vector<PBData> frame;
    std::vector<int> bottles;
    playback.PlayReset();
    // A frame is at least 10 bytes, and the reader holds a frame only until the clock (0.25 s a call here) reaches
    // it, at most FRAME_CLOCK_MAX_STEP ahead: more reads than that means the reader did not move on.
    const std::size_t bound = (size / 10 + 8) * static_cast<std::size_t>(Playback::FRAME_CLOCK_MAX_STEP / 0.25f + 3);
    std::size_t reads = 0;
    float t = 0.f;
    while (playback.ReadRecodeBody(n, t, &frame, &bottles, skip) == Playback::READ_ERROR_NONE) {
        if (++reads > bound) {
            std::abort();
        }
        t += 0.25f;
    }
    return 0;
}
