// Prints the cost of 1,000 preference writes (each its own committed transaction) for both durability levels:
// median, p99 and max in microseconds. Run with a folder argument to measure on a particular disk; by default it
// uses a fresh folder under the system's temporary directory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/PreferenceStore.h"

namespace {

void Measure(const std::filesystem::path& folder, engine::PreferenceStore::Durability durability, const char* label) {
    const auto file = folder / (std::string("bench-") + label + ".db");
    std::filesystem::remove(file);
    auto store = engine::PreferenceStore::Open(file, durability);
    std::vector<double> micros;
    micros.reserve(1000);
    for (int i = 0; i < 1000; ++i) {
        auto start = std::chrono::steady_clock::now();
        // The mix the game writes at start-up: mostly ints under prefix+id keys, a few texts.
        if (i % 10 == 0) {
            store->SetString("count_coin", std::to_string(i * 100));
        } else {
            store->SetInt("PaintUnlocked" + std::to_string(i % 112), i);
        }
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    std::printf("prefs write (%s): 1000 writes, median %.1f us, p99 %.1f us, max %.1f us\n", label, micros[500],
                micros[989], micros.back());
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path folder;
    if (argc > 1) {
        folder = argv[1];
    } else {
        std::string pattern = (std::filesystem::temp_directory_path() / "ringroad-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return 1;
        folder = pattern;
    }
    std::filesystem::create_directories(folder);
    Measure(folder, engine::PreferenceStore::Durability::Process, "the game's: kill-safe, WAL synchronous=NORMAL");
    Measure(folder, engine::PreferenceStore::Durability::Power, "power-cut-safe, WAL synchronous=FULL");
    if (argc <= 1) std::filesystem::remove_all(folder);
    return 0;
}
