#include "app/AppMain.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "app/DemoScene.h"
#include "app/GameServices.h"
#include "engine/core/Log.h"

namespace ringroad::app {

namespace {
std::vector<Flow>& FlowList() {
    static std::vector<Flow> flows;
    return flows;
}
AppOptions& Running() {
    static AppOptions options;
    return options;
}
WindowSetup& Window() {
    static WindowSetup setup;
    return setup;
}

void PrintHelp() {
    std::printf(
        "Usage: ringroad [--headless] [--frames N] [--flow NAME] [--size WxH] [--fullscreen] [--screenshot FILE]\n"
        "  --headless   run without a window (fixed 50 frames a second on a virtual clock)\n"
        "  --frames N   quit after N frames (headless default: 250)\n"
        "  --size WxH   window size in pixels (default 1280x720)\n"
        "  --fullscreen fill the screen\n"
        "  --screenshot FILE  render N frames (--frames, default 3) and write the last one to FILE as PNG\n"
        "  --race ID    race level ID straight from the content tables; the player drives with the HUD's keys\n"
        "               (with --headless: prints the result table and quits when the race stops)\n"
        "  --autopilot  in a race, the auto-pilot drives the player's car (always so with --headless)\n"
        "  --flow NAME  what to start with; one of:\n");
    for (const auto& f : FlowList()) std::printf("                 %-10s %s\n", f.name.c_str(), f.description.c_str());
}
}  // namespace

void RegisterFlow(Flow flow) {
    FlowList().push_back(std::move(flow));
}
const std::vector<Flow>& Flows() {
    return FlowList();
}
const AppOptions& RunningOptions() {
    return Running();
}
void SetWindowSetup(WindowSetup setup) {
    Window() = std::move(setup);
}

bool ParseOptions(int argc, char** argv, AppOptions& options, int& exitCode) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--headless") {
            options.headless = true;
        } else if (a == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            long n = std::strtol(argv[++i], &end, 10);
            if (!end || *end || n < 0 || n > 100000000) {
                std::fprintf(stderr, "ringroad: --frames needs a whole number of frames\n");
                exitCode = 2;
                return false;
            }
            options.frames = static_cast<int>(n);
        } else if (a == "--race" && i + 1 < argc) {
            char* end = nullptr;
            long n = std::strtol(argv[++i], &end, 10);
            if (!end || *end || n < 0 || n > 1000) {
                std::fprintf(stderr, "ringroad: --race needs a level id\n");
                exitCode = 2;
                return false;
            }
            options.raceLevel = static_cast<int>(n);
            options.flow = "race";
        } else if (a == "--autopilot") {
            options.autopilot = true;
        } else if (a == "--flow" && i + 1 < argc) {
            options.flow = argv[++i];
        } else if ((a == "--size" || a == "--screenshot") && i + 1 < argc) {
            options.windowArgs.emplace_back(a);
            options.windowArgs.emplace_back(argv[++i]);
        } else if (a == "--fullscreen") {
            options.windowArgs.emplace_back(a);
        } else if (a == "--help" || a == "-h") {
            PrintHelp();
            exitCode = 0;
            return false;
        } else {
            std::fprintf(stderr, "ringroad: unknown option %s (try --help)\n", argv[i]);
            exitCode = 2;
            return false;
        }
    }
    return true;
}

int Main(int argc, char** argv) {
    // main() may have registered flows of its own around the demo; otherwise the demo is the one flow.
    if (FlowList().empty()) RegisterDemoFlow();
    AppOptions options;
    int exitCode = 0;
    if (!ParseOptions(argc, argv, options, exitCode)) return exitCode;

    RegisterRaceFlow();
    const Flow* flow = nullptr;
    for (const auto& f : FlowList())
        if (!f.onlyByName) flow = &f;
    if (!options.flow.empty()) {
        flow = nullptr;
        for (const auto& f : FlowList())
            if (f.name == options.flow) flow = &f;
        if (!flow) {
            std::fprintf(stderr, "ringroad: no flow named %s (try --help)\n", options.flow.c_str());
            return 2;
        }
    }

    if (!options.headless && !Window()) {
        std::fprintf(stderr,
                     "ringroad: this build cannot open a window yet; running headless instead "
                     "(pass --headless to say so)\n");
        options.headless = true;
    }
    engine::Engine::Options engineOptions;
    engineOptions.headless = options.headless;
    engine::Engine engine(engineOptions);
    if (!options.headless && !Window()(engine, options)) return 1;
    if (options.headless && options.frames < 0 && !(flow && flow->endsItself)) options.frames = 250;
    Running() = options;

    ConnectGameServices(engine);
    if (flow) flow->start();
    engine.Run(options.frames);
    return 0;
}

}  // namespace ringroad::app
