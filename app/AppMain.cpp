#include "app/AppMain.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "app/GameLog.h"
#include "app/GameServices.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixingAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Time.h"
#include "engine/store/DataFolder.h"
#include "engine/store/DataFolderLock.h"
#include "engine/store/Prefs.h"

namespace ringroad::app {

namespace {

constexpr int HEADLESS_DEFAULT_FRAMES = 250;

std::vector<Flow>& FlowList() {
    static std::vector<Flow> flows;
    return flows;
}
WindowSetup& Window() {
    static WindowSetup setup;
    return setup;
}

const Flow* DefaultFlow() {
    const Flow* flow = nullptr;
    for (const auto& f : FlowList())
        if (!f.onlyByName) flow = &f;
    return flow;
}

void PrintHelp() {
    const Flow* def = DefaultFlow();
    std::printf(
        "Usage: ringroad [--headless] [--frames N] [--flow NAME | --race ID] [--size WxH] [--fullscreen]\n"
        "                [--screenshot FILE] [--verbose]\n"
        "With no options the game opens a window on the %s flow.\n"
        "  --headless   run without a window (fixed 50 frames a second on a virtual clock); without\n"
        "               --sound-out nothing is seen or heard, so no art or sound is made (the race is the same)\n"
        "  --frames N   quit after N frames (headless default: %d, except for flows that end by themselves)\n"
        "  --size WxH   window size in pixels (default 1280x720)\n"
        "  --fullscreen fill the screen\n"
        "  --screenshot FILE  render N frames (--frames, default 3) and write the last one to FILE as PNG\n"
        "               (works without a display)\n"
        "  --race ID    race level ID (0 to 62) straight from the content tables; the player drives with the\n"
        "               HUD's keys; with --headless: prints the result table and quits when the race stops\n"
        "  --autopilot  in a race, the auto-pilot drives the player's car (always so with --headless)\n"
        "  --quality N  graphics quality level 0 (fastest) .. 5 (default: 5, the detailed look from 2 up)\n"
        "  --sound-out FILE  mix every sound into FILE (16-bit PCM WAV) instead of playing it\n"
        "  --verbose    show every log line on the console, not only warnings and errors (all of them are\n"
        "               written to %s in the data folder)\n"
        "  --flow NAME  what to start with; one of:\n",
        def ? def->name.c_str() : "default", HEADLESS_DEFAULT_FRAMES, GameLog::FILE_NAME);
    // The default is marked here, from the list itself, so no description has to know which flow starts first.
    for (const auto& f : FlowList())
        std::printf("                 %-10s %s%s\n", f.name.c_str(), f.description.c_str(),
                    &f == def ? " (the default)" : "");
}

// The flow the options choose: the one named, else the default (null when there is none). False, after saying so,
// when no flow has the name asked for.
bool ChooseFlow(const AppOptions& options, const Flow*& flow) {
    flow = DefaultFlow();
    if (options.flow.empty()) return true;
    flow = nullptr;
    for (const auto& f : FlowList())
        if (f.name == options.flow) flow = &f;
    if (!flow) std::fprintf(stderr, "ringroad: no flow named %s (try --help)\n", options.flow.c_str());
    return flow != nullptr;
}

// A whole number in [0, max] with nothing else around it.
bool ParseCount(const char* text, long max, long& out) {
    if (!text || !*text) return false;
    for (const char* p = text; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtol(text, &end, 10);
    return errno == 0 && *end == '\0' && out <= max;
}

// "WIDTHxHEIGHT" in pixels, each 1 to 16384, digits only.
bool ParseSize(const char* text) {
    if (!text) return false;
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    long w = 0, h = 0;
    const std::string width(text, x);
    return ParseCount(width.c_str(), 16384, w) && ParseCount(x + 1, 16384, h) && w > 0 && h > 0;
}

}  // namespace

void RegisterFlow(Flow flow) {
    for (auto& f : FlowList()) {
        if (f.name == flow.name) {
            f = std::move(flow);
            return;
        }
    }
    FlowList().push_back(std::move(flow));
}
const std::vector<Flow>& Flows() {
    return FlowList();
}
void SetWindowSetup(WindowSetup setup) {
    Window() = std::move(setup);
}

bool ParseOptions(int argc, char** argv, AppOptions& options, int& exitCode) {
    auto refuse = [&](const std::string& why) {
        std::fprintf(stderr, "ringroad: %s (try --help)\n", why.c_str());
        exitCode = 2;
        return false;
    };
    const char* windowOption = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--headless") {
            options.headless = true;
        } else if (a == "--verbose") {
            options.verbose = true;
        } else if (a == "--frames") {
            long n = 0;
            if (!ParseCount(value, 100000000, n)) return refuse("--frames needs a whole number of frames");
            options.frames = static_cast<int>(n);
            ++i;
        } else if (a == "--sound-out") {
            if (!value || !*value) return refuse("--sound-out needs a file name");
            options.soundOut = value;
            ++i;
        } else if (a == "--race") {
            long n = 0;
            if (!ParseCount(value, 100000, n)) return refuse("--race needs a level id, a whole number like 0");
            options.raceLevel = static_cast<int>(n);
            options.flow = "race";
            ++i;
        } else if (a == "--quality") {
            long n = 0;
            if (!ParseCount(value, 5, n)) return refuse("--quality needs a level from 0 to 5");
            options.quality = static_cast<int>(n);
            ++i;
        } else if (a == "--autopilot") {
            options.autopilot = true;
        } else if (a == "--flow") {
            if (!value || !*value) return refuse("--flow needs a flow name");
            options.flow = value;
            ++i;
        } else if (a == "--size" || a == "--screenshot") {
            if (!value) return refuse(std::string(a) + " needs a value");
            if (a == "--size" && !ParseSize(value))
                return refuse("--size wants WIDTHxHEIGHT in pixels, for example 1280x720");
            windowOption = argv[i];
            options.windowArgs.emplace_back(a);
            options.windowArgs.emplace_back(value);
            ++i;
        } else if (a == "--fullscreen") {
            windowOption = argv[i];
            options.windowArgs.emplace_back(a);
        } else if (a == "--help" || a == "-h") {
            PrintHelp();
            exitCode = 0;
            return false;
        } else {
            return refuse("unknown option " + std::string(a));
        }
    }
    if (options.headless && windowOption)
        return refuse(std::string(windowOption) + " needs a window, so it cannot go with --headless");
    return true;
}

bool StartGame(engine::Engine& engine, const AppOptions& options) {
    const Flow* flow = nullptr;
    if (!ChooseFlow(options, flow)) return false;
    // The quality is set before anything is built: the track, the cars and the race effects read it as they are
    // made.
    if (options.quality >= 0) engine::QualitySettings::SetQualityLevel(options.quality);
    ConnectGameServices(engine);
    return !flow || flow->start(options);
}

int Main(int argc, char** argv) {
    RegisterBuiltInFlows();
    AppOptions options;
    int exitCode = 0;
    if (!ParseOptions(argc, argv, options, exitCode)) return exitCode;

    // An unknown flow is refused before the data folder is taken.
    const Flow* flow = nullptr;
    if (!ChooseFlow(options, flow)) return 2;

    // One game at a time on the data folder: two would write the same recording and profile over each other.
    const std::filesystem::path folder = engine::DataFolder::Path();
    long holder = 0;
    std::string lockError;
    engine::DataFolderLock::Refusal refusal = engine::DataFolderLock::Refusal::None;
    auto lock = engine::DataFolderLock::Acquire(folder, holder, lockError, &refusal);
    // Something else where the lock file belongs (a folder, a symbolic link) would leave the game with no lock at
    // all, or have it write a file outside the data folder.
    if (refusal == engine::DataFolderLock::Refusal::NotALockFile) {
        std::fprintf(stderr, "ringroad: %s; remove it\n", lockError.c_str());
        return 1;
    }
    if (refusal == engine::DataFolderLock::Refusal::Held) {
        const std::string who = holder != 0 ? " (process " + std::to_string(holder) + ")" : "";
        std::fprintf(stderr, "ringroad: another game%s is running on the data folder %s; close it first\n", who.c_str(),
                     folder.c_str());
        return 1;
    }
    GameLog log(folder, options.verbose);
    // A folder where not even the lock file can be made still plays; the profile then says it cannot save.
    if (!lock) engine::LogWarning("ringroad: " + lockError);
    // The sound library's own chatter (no device, no backend) stays out of the console unless asked for.
    if (!options.verbose) ::setenv("ALSOFT_LOGLEVEL", "0", 0);

    if (!options.headless && !Window()) {
        std::fprintf(stderr,
                     "ringroad: this build cannot open a window yet; running headless instead "
                     "(pass --headless to say so)\n");
        options.headless = true;
    }
    engine::Engine::Options engineOptions;
    engineOptions.headless = options.headless;
    // Headless with no sound file, nothing is drawn or heard: the art and the sound are left unmade.
    engineOptions.unseen = options.headless && options.soundOut.empty();
    engine::Engine engine(engineOptions);
    if (!options.headless && !Window()(engine, options)) return 1;
    if (options.headless && options.frames < 0 && !(flow && flow->endsItself)) options.frames = HEADLESS_DEFAULT_FRAMES;
    if (!options.soundOut.empty()) {
        auto mixer = engine::MixingAudioDevice::ToWavFile(options.soundOut);
        if (!mixer) {
            std::fprintf(stderr, "ringroad: cannot write the sound file %s\n", options.soundOut.c_str());
            return 1;
        }
        engine::AudioSystem::SetDevice(std::move(mixer));
        if (options.headless) engine.SetAudio(std::make_unique<engine::AudioStage>());
    }

    if (!StartGame(engine, options)) return 1;
    engine.Run(options.frames);
    // What was set after the store's last try at a disk that refused it gets one more chance before the game goes.
    if (!engine::Prefs::RetrySave())
        engine::LogWarning("ringroad: the progress of this run could not be saved: " + engine::Prefs::SaveProblem());
    // Closing the mixer completes the sound file.
    if (!options.soundOut.empty()) engine::AudioSystem::SetDevice(nullptr);
    if (options.headless) {
        std::printf("ringroad: ran the %s flow headless for %.1f s of game time\n", flow ? flow->name.c_str() : "empty",
                    static_cast<double>(engine::Time::time()));
    }
    return 0;
}

}  // namespace ringroad::app
