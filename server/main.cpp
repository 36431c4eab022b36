// ringroad-server: the game server for trying the online screens by hand. Listens on 127.0.0.1 only.
//
//   ringroad-server --port 9814 --db server.db [--upload-port 8666] [--download-port 8664]
//                   [--seed N] [--seed-replay FILE]
//
// --seed N adds N players with rankings and level records, and prize races with prizes and standings; with
// --seed-replay every seeded standing carries that packed recording ("recode.z7" of a race). Stops on Ctrl+C.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "server/GameServer.h"

namespace {

// Written by the signal handler and read by the loop in main(). A handler may portably write a
// volatile sig_atomic_t, and volatile makes the loop read it afresh on each round.
volatile std::sig_atomic_t stopRequested = 0;

void OnSignal(int) {
    stopRequested = 1;
}

const char* USAGE =
    "usage: ringroad-server [--port P] [--db FILE] [--upload-port P] [--download-port P] [--seed N]"
    " [--seed-replay FILE]\n"
    "  --port P            interface port (default 9814; 0 picks a free one)\n"
    "  --upload-port P     recording uploads (default 8666)\n"
    "  --download-port P   recording downloads (default 8664)\n"
    "  --db FILE           the SQLite store (default ringroad-server.db)\n"
    "  --seed N            adds N players with rankings, and prize races with standings\n"
    "  --seed-replay FILE  every seeded standing carries this packed recording\n"
    "Listens on 127.0.0.1 only; stops on Ctrl+C.\n";

// Hands back 2, so that main() can refuse a bad command line with "return Usage()". A server or
// replay file that fails gives 1 instead.
int Usage() {
    std::fputs(USAGE, stderr);
    return 2;
}

// Takes the whole text or nothing: "9814x" leaves end on the x and is refused. A number too large
// for long comes back clamped from strtol and fails the range check. On false, port keeps its old
// value.
bool ParsePort(const char* text, int& port) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end || v < 0 || v > 65535) return false;
    port = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ringroad::server::GameServer::Options options;
    options.port = 9814;
    options.uploadPort = 8666;
    options.downloadPort = 8664;
    options.dbPath = "ringroad-server.db";
    int seedPlayers = 0;
    std::string seedReplay;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(USAGE, stdout);
            return 0;
        }
        // Past --help each option takes a value, so a last word standing alone, such as "--seed",
        // is refused before its name is looked at.
        if (i + 1 >= argc) return Usage();
        const char* value = argv[++i];
        if (arg == "--port") {
            if (!ParsePort(value, options.port)) return Usage();
        } else if (arg == "--upload-port") {
            if (!ParsePort(value, options.uploadPort)) return Usage();
        } else if (arg == "--download-port") {
            if (!ParsePort(value, options.downloadPort)) return Usage();
        } else if (arg == "--db") {
            options.dbPath = value;
        } else if (arg == "--seed") {
            seedPlayers = std::atoi(value);
            if (seedPlayers <= 0 || seedPlayers > 100000) return Usage();
        } else if (arg == "--seed-replay") {
            seedReplay = value;
        } else {
            return Usage();
        }
    }
    ringroad::server::GameServer server(options);
    if (!server.Start()) return 1;
    if (seedPlayers > 0) {
        ringroad::server::SeedOptions seed;
        seed.players = seedPlayers;
        if (!seedReplay.empty()) {
            // Binary mode, since the packed recording has to arrive byte for byte.
            std::ifstream in(seedReplay, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "ringroad-server: cannot read %s\n", seedReplay.c_str());
                return 1;
            }
            seed.replay.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        server.Seed(seed);
    }
    // The ports are asked of the server, not taken from options: with --port 0 the real number is
    // known only after Start().
    std::printf("ringroad-server on 127.0.0.1: requests %d, uploads %d, downloads %d\n", server.Port(),
                server.UploadPort(), server.DownloadPort());
    // Into a pipe or file, stdout is held in a buffer, and the program now waits in the loop;
    // without the flush a script would not see the ports.
    std::fflush(stdout);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Done here and not in OnSignal, where little may be called. The loop looks at the flag every
    // 200 ms, so stopping begins up to that long after the signal.
    server.Stop();
    return 0;
}
