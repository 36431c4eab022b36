// Kills a game writing preferences, again and again, and counts what was lost. Each trial forks a child that opens
// the store and sets keys as fast as it can (ints, floats and texts, overwriting some), reporting every set that
// returned through a pipe; the parent kills it with SIGKILL at a random moment (during the open, too), then reads
// the store and checks each reported set. Prints the trials, the sets that returned, the keys lost among them
// (the target is 0), and any file set aside as damaged.
//
//   bench_prefs_kill_soak [trials (1000)] [folder]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"

namespace {

struct Report {
    int n;  // the child's set number; the key and value follow from it
};

std::string KeyOf(int trial, int n) {
    // Every tenth set overwrites a key an earlier set of the trial wrote, so updates are tried too.
    const int k = n % 10 == 9 ? n / 2 : n;
    return "t" + std::to_string(trial) + "_" + std::to_string(k);
}

[[noreturn]] void Child(const std::filesystem::path& file, int trial, int out) {
    auto store = engine::PreferenceStore::Open(file);
    for (int n = 0;; ++n) {
        const std::string key = KeyOf(trial, n);
        bool ok = false;
        switch (n % 3) {
            case 0:
                ok = store->SetInt(key, n);
                break;
            case 1:
                ok = store->SetFloat(key, static_cast<float>(n) + 0.5f);
                break;
            default:
                ok = store->SetString(key, "value " + std::to_string(n));
        }
        if (!ok) continue;
        const Report r{n};
        if (::write(out, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) ::_exit(1);
    }
}

bool Holds(const engine::PreferenceStore& store, int trial, int n) {
    const std::string key = KeyOf(trial, n);
    switch (n % 3) {
        case 0:
            return store.GetInt(key, -1) == n;
        case 1:
            return store.GetFloat(key, -1.f) == static_cast<float>(n) + 0.5f;
        default:
            return store.GetString(key) == "value " + std::to_string(n);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int trials = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    std::filesystem::path folder;
    if (argc > 2) {
        folder = argv[2];
    } else {
        std::string pattern = (std::filesystem::temp_directory_path() / "ringroad-soak-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return 1;
        folder = pattern;
    }
    const auto file = folder / "prefs.db";
    engine::SetLogSink([](engine::LogLevel, std::string_view line) {
        std::fprintf(stderr, "  log: %.*s\n", static_cast<int>(line.size()), line.data());
    });
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> killAfterMicros(0, 15000);

    long returned = 0, lost = 0;
    int lostTrials = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int trial = 0; trial < trials; ++trial) {
        int fds[2];
        if (::pipe(fds) != 0) return 1;
        const pid_t child = ::fork();
        if (child < 0) return 1;
        if (child == 0) {
            ::close(fds[0]);
            Child(file, trial, fds[1]);
        }
        ::close(fds[1]);
        std::vector<int> reported;
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::microseconds(killAfterMicros(random));
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(killAt - std::chrono::steady_clock::now());
            if (left.count() < 0) break;
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            Report r{};
            if (::read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r)) reported.push_back(r.n);
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // Sets that returned just before the kill may still sit in the pipe.
        Report r{};
        while (::read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r)) reported.push_back(r.n);
        ::close(fds[0]);

        auto store = engine::PreferenceStore::Open(file);
        long lostHere = 0;
        // The set after the last reported one may have gone in before the kill (its report did not).
        const int unreported = reported.empty() ? 0 : reported.back() + 1;
        for (int n : reported) {
            // A key written again later holds the later value; only the last report of each key is checked.
            const std::string key = KeyOf(trial, n);
            bool later = false;
            for (int m : reported) later = later || (m > n && KeyOf(trial, m) == key);
            if (KeyOf(trial, unreported) == key && Holds(*store, trial, unreported)) later = true;
            if (!later && !Holds(*store, trial, n)) {
                ++lostHere;
                std::fprintf(stderr, "  lost: trial %d set %d of %zu (key %s)\n", trial, n, reported.size(),
                             key.c_str());
            }
        }
        returned += static_cast<long>(reported.size());
        lost += lostHere;
        lostTrials += lostHere > 0 ? 1 : 0;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        aside += entry.path().filename().string().find(".corrupt-") != std::string::npos ? 1 : 0;
    std::printf(
        "prefs kill soak: %d SIGKILLs in %.1f s, %ld sets returned before their kill, %ld keys lost "
        "(%d trials lost any), %d files set aside\n",
        trials, seconds, returned, lost, lostTrials, aside);
    if (argc <= 2) std::filesystem::remove_all(folder);
    return lost == 0 && aside == 0 ? 0 : 1;
}
