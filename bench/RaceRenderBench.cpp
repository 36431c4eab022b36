// Frame rate of the race a player sees, drawn in a hidden window, unpaced: the game's own race (its services, so
// the whole race presentation with the HUD and the race effects, and its race flow, bench/RenderedRace.h) on a
// level raced by the auto-pilot against the level's opponents, after the start-up and the count-down.
// Prints one table: frames a second, the time of a frame on the whole and our main thread's share of it (main: the
// wall time of the game update, the scene walk and handing the commands to the driver, each also in a column of its
// own), the wait for the driver to finish the picture (present), the processor time the main thread really used
// (busy: the rest it waited for the driver's threads), the processor time of all threads together (work: what the
// frame costs whatever else runs on the machine), draw calls, triangles and the peak memory. All times are
// milliseconds a frame.
//
// Run under Xvfb for the software renderer:
//   xvfb-run -a -s "-screen 0 2400x1200x24" bench/bench_render_race
// With no choice of scene or quality it measures the standard table: quality 5, 1 and 0, each in a process of its
// own so every row has its own peak memory. Otherwise one row:
//   --quality N      the quality level the track is built for (0..5; the detailed look from 2 up)
//   --frames N       racing frames measured (default 300)
//   --size WxH       the window's size (default 1280x720)
//   --level N        the level raced (default 3, the city track)
//   --noshadows      the detailed look without the sun's shadow picture, to see what the shadows cost
//   --shadow-size N  the sun's shadow picture N texels square instead of the game's size
//   --demo [--cars N] the demo scene (cars on the ring road, particles, trail, shadows) instead of a race
//   --items          after the row, what the last frame drew: each pass's meshes by triangles, the largest first
//   --shot FILE      after the row, the next frame written to FILE as PNG
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "assets/DemoScene.h"
#include "bench/RenderedRace.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/QualitySettings.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/desktop/Desktop.h"

namespace {

struct Config {
    int quality = 5;
    int frames = 300;
    int width = 1280, height = 720;
    int level = 3;
    bool shadows = true;
    int shadowSize = 0;  // 0: the game's own
    bool demo = false;
    int cars = 8;
    bool items = false;
    std::string shot;    // after the row, the next frame written here as PNG
    bool header = true;  // the table's head before the row (the standard table prints it once)
};

struct Figures {
    double seconds = 0;
    double update = 0, build = 0, submit = 0, present = 0;
    double mainThreadCpu = 0;  // processor time the main thread used (the rest of the wall time it waited)
    double allThreadsCpu = 0;  // processor time of every thread, the driver's drawing threads with them
    long long calls = 0, triangles = 0;
    double peakMiB = 0;
};

bool ParseSize(const std::string& v, int& w, int& h) {
    const auto x = v.find('x');
    if (x == std::string::npos) return false;
    w = std::atoi(v.substr(0, x).c_str());
    h = std::atoi(v.substr(x + 1).c_str());
    return w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Steps `frames` frames one at a time, adding up where each went.
Figures Measure(engine::Engine& engine, int frames) {
    Figures f;
    const double cpuStart = CpuSeconds(RUSAGE_THREAD), allStart = CpuSeconds(RUSAGE_SELF);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        const auto before = std::chrono::steady_clock::now();
        engine.Step();
        const double step = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
        const engine::RenderStats& s = engine::RenderSystem::lastStats();
        f.build += s.buildSeconds;
        f.submit += s.submitSeconds;
        f.present += s.presentSeconds;
        f.update += step - s.buildSeconds - s.submitSeconds - s.presentSeconds;
        f.calls += s.drawCalls;
        f.triangles += s.triangles;
    }
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    f.mainThreadCpu = CpuSeconds(RUSAGE_THREAD) - cpuStart;
    f.allThreadsCpu = CpuSeconds(RUSAGE_SELF) - allStart;
    return f;
}

std::string SceneName(const Config& c) {
    if (c.demo) return "demo, " + std::to_string(c.cars) + " cars";
    std::string name = "game's race frame";
    if (!c.shadows) name += ", no shadows";
    if (c.shadows && c.shadowSize > 0) name += ", shadow " + std::to_string(c.shadowSize);
    return name;
}

void PrintHeader(const Config& c) {
    std::printf("renderer: %s; level %d; %d frames a row\n", engine::DesktopRendererName().c_str(), c.level, c.frames);
    std::printf("%-22s %3s %10s %6s %8s | %6s %6s %6s %6s %7s | %6s %7s %6s %9s %8s\n", "scene", "q", "size", "fps",
                "ms/frame", "main", "update", "build", "submit", "present", "busy", "work", "calls", "triangles",
                "peak MiB");
}

// The screen area (pixels) an item's triangles cover, clipped to the viewport: what a blended item costs the
// software renderer, which shades and blends every one of those pixels.
double CoveredPixels(const engine::CameraPass& cam, const engine::DrawItem& item) {
    const glm::mat4 m = cam.projection * cam.view * item.model;
    const auto& indices = item.mesh->submeshes[static_cast<std::size_t>(item.submesh)];
    double area = 0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        glm::vec2 p[3];
        bool behind = false;
        for (int k = 0; k < 3; ++k) {
            const engine::MeshVertex& v = item.mesh->vertices[indices[i + static_cast<std::size_t>(k)]];
            const glm::vec4 c = m * glm::vec4(v.px, v.py, v.pz, 1.f);
            if (c.w <= 1e-3f) behind = true;
            const glm::vec2 ndc = glm::clamp(glm::vec2(c) / std::max(c.w, 1e-3f), glm::vec2(-1.f), glm::vec2(1.f));
            p[k] =
                (ndc * 0.5f + 0.5f) * glm::vec2(static_cast<float>(cam.viewportW), static_cast<float>(cam.viewportH));
        }
        if (behind) continue;
        area += std::abs((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y)) * 0.5;
    }
    return area;
}

// Each pass's meshes by the triangles drawn from them, the largest first, with the screens their blended
// (translucent) items cover.
void PrintItems() {
    const auto list = [](const char* pass, const engine::CameraPass& cam, const std::vector<engine::DrawItem>& items) {
        struct Entry {
            int draws = 0;
            long long triangles = 0;
            double blendedPixels = 0;
        };
        std::map<std::string, Entry> byMesh;
        long long total = 0;
        double blended = 0;
        for (const engine::DrawItem& item : items) {
            if (item.submesh < 0 || item.submesh >= item.mesh->subMeshCount()) continue;
            const auto tris =
                static_cast<long long>(item.mesh->submeshes[static_cast<std::size_t>(item.submesh)].size() / 3);
            Entry& entry = byMesh[item.mesh->name.empty() ? "(unnamed)" : item.mesh->name];
            ++entry.draws;
            entry.triangles += tris;
            total += tris;
            if (item.material.blend != engine::BlendMode::Opaque) {
                const double px = CoveredPixels(cam, item);
                entry.blendedPixels += px;
                blended += px;
            }
        }
        std::vector<std::pair<std::string, Entry>> sorted(byMesh.begin(), byMesh.end());
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            return a.second.triangles + static_cast<long long>(a.second.blendedPixels / 100) >
                   b.second.triangles + static_cast<long long>(b.second.blendedPixels / 100);
        });
        const double screen = std::max(1.0, static_cast<double>(cam.viewportW) * static_cast<double>(cam.viewportH));
        std::printf("  %s: %zu draws, %lld triangles, blended ones covering %.2f screens\n", pass, items.size(), total,
                    blended / screen);
        for (std::size_t i = 0; i < sorted.size() && i < 16; ++i) {
            const Entry& e = sorted[i].second;
            std::printf("    %-28s %4d draws %8lld triangles", sorted[i].first.c_str(), e.draws, e.triangles);
            if (e.blendedPixels > 0) std::printf(", blended over %.2f screens", e.blendedPixels / screen);
            std::printf("\n");
        }
    };
    int n = 0;
    for (const engine::CameraPass& cam : engine::RenderSystem::lastFrame().cameras) {
        std::printf("camera pass %d: %dx%d%s, %zu projectors\n", n++, cam.viewportW, cam.viewportH,
                    cam.target ? " (render texture)" : "", cam.projectors.size());
        list("items", cam, cam.items);
        if (cam.shadow.enabled) {
            const auto still = static_cast<std::ptrdiff_t>(cam.shadow.stillCount);
            list("sun shadow casters, still (kept)", cam,
                 {cam.shadow.casters.begin(), cam.shadow.casters.begin() + still});
            list("sun shadow casters, moving", cam, {cam.shadow.casters.begin() + still, cam.shadow.casters.end()});
        }
    }
    double area = 0, clear = 0;
    for (const engine::OverlayQuad& q : engine::RenderSystem::lastFrame().overlay) {
        const double a = std::abs(static_cast<double>(q.x1 - q.x0) * static_cast<double>(q.y1 - q.y0));
        area += a;
        if (q.color.a <= 0.f) clear += a;
    }
    const engine::RenderFrame& frame = engine::RenderSystem::lastFrame();
    const double screen = static_cast<double>(frame.width) * static_cast<double>(frame.height);
    std::printf("overlay: %zu quads covering %.2f screens (%.2f of them fully transparent)\n", frame.overlay.size(),
                area / screen, clear / screen);
}

int RunOne(const Config& c) {
    engine::QualitySettings::SetQualityLevel(c.quality);
    engine::Engine::Options eo;
    eo.headless = true;  // virtual clock: no pacing, the loop runs flat out
    eo.screenWidth = c.width;
    eo.screenHeight = c.height;
    engine::Engine engine(eo);
    engine::DesktopOptions d;
    d.width = c.width;
    d.height = c.height;
    d.hiddenWindow = true;
    if (!engine::InstallDesktop(engine, d)) {
        std::fprintf(stderr, "bench_render_race: no window (run it under xvfb-run)\n");
        return 1;
    }
    if (c.demo) {
        assets::DemoOptions demo;
        demo.cars = c.cars;
        assets::BuildDemoScene(demo);
    } else if (!bench::StartGameRace(engine, c.level) || !bench::StepIntoRace(engine)) {
        std::fprintf(stderr, "bench_render_race: level %d cannot be raced\n", c.level);
        return 1;
    }
    if (!c.shadows) engine::RenderSettings::shadowMaps = false;
    if (c.shadowSize > 0) engine::RenderSettings::shadowMapSize = c.shadowSize;
    engine.Step(20);  // uploads and caches warm up
    Figures f = Measure(engine, c.frames);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    f.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (c.header) PrintHeader(c);
    const double n = c.frames;
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    const double mainThread = f.update + f.build + f.submit;
    std::printf("%-22s %3d %10s %6.1f %8.2f | %6.2f %6.2f %6.2f %6.2f %7.2f | %6.2f %7.2f %6lld %9lld %8.1f\n",
                SceneName(c).c_str(), c.quality, size.c_str(), n / f.seconds, f.seconds * 1000.0 / n,
                mainThread * 1000.0 / n, f.update * 1000.0 / n, f.build * 1000.0 / n, f.submit * 1000.0 / n,
                f.present * 1000.0 / n, f.mainThreadCpu * 1000.0 / n, f.allThreadsCpu * 1000.0 / n, f.calls / c.frames,
                f.triangles / c.frames, f.peakMiB);
    if (c.items) PrintItems();
    if (!c.shot.empty()) {
        engine::SaveNextDesktopFrame(c.shot);
        engine.Step();
    }
    std::fflush(stdout);
    return 0;
}

// One row in a data folder of its own (the race flow keeps its recording there), removed afterwards.
int RunRow(const Config& c) {
    const auto folder = std::filesystem::temp_directory_path() / ("ringroad-render-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    ::setenv("RINGROAD_DATA_DIR", folder.c_str(), 1);
    // The game's own log lines would only slow the figures down.
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    const int code = RunOne(c);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return code;
}

// Runs this program again for one row; answers its exit status.
int RunChild(const std::vector<std::string>& args) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0) return 1;
    if (pid == 0) {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Config c;
    bool chosen = false;  // a scene or quality asked for: one row
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--hud") {
            // Older command lines: the game's frame always has its HUD.
        } else if (a == "--quality" && hasValue) {
            c.quality = std::atoi(argv[++i]);
            chosen = true;
        } else if (a == "--frames" && hasValue) {
            c.frames = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--size" && hasValue) {
            if (!ParseSize(argv[++i], c.width, c.height)) {
                std::fprintf(stderr, "bench_render_race: --size wants WIDTHxHEIGHT, for example 1280x720\n");
                return 2;
            }
        } else if (a == "--level" && hasValue) {
            c.level = std::max(0, std::atoi(argv[++i]));
        } else if (a == "--shadow-size" && hasValue) {
            c.shadowSize = std::atoi(argv[++i]);
        } else if (a == "--noshadows") {
            c.shadows = false;
        } else if (a == "--demo") {
            c.demo = chosen = true;
        } else if (a == "--cars" && hasValue) {
            c.cars = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--shot" && hasValue) {
            c.shot = argv[++i];
        } else if (a == "--items") {
            c.items = true;
        } else if (a == "--no-header") {
            c.header = false;
        } else {
            std::fprintf(stderr,
                         "usage: bench_render_race [--quality N] [--frames N] [--size WxH] [--level N] "
                         "[--noshadows] [--shadow-size N] [--demo [--cars N]] [--items] [--shot FILE]\n");
            return 2;
        }
    }
    if (chosen) return RunRow(c);

    // The standard table, one process a row.
    int failed = 0;
    bool first = true;
    for (const int quality : {5, 1, 0}) {
        std::vector<std::string> args = {argv[0],
                                         "--quality",
                                         std::to_string(quality),
                                         "--frames",
                                         std::to_string(c.frames),
                                         "--size",
                                         std::to_string(c.width) + "x" + std::to_string(c.height),
                                         "--level",
                                         std::to_string(c.level)};
        if (!c.shadows) args.emplace_back("--noshadows");
        if (c.shadowSize > 0) {
            args.emplace_back("--shadow-size");
            args.emplace_back(std::to_string(c.shadowSize));
        }
        if (!first) args.emplace_back("--no-header");
        first = false;
        if (RunChild(args) != 0) ++failed;
    }
    return failed == 0 ? 0 : 1;
}
