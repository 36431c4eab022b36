// Frames per second of the demo scene (eight cars on the ring road, particles, trail, shadows, overlay) drawn
// in a hidden 1280x720 window, unpaced, over 500 frames; with the GL renderer's name and the peak memory.
// Run under Xvfb for the software renderer: xvfb-run -a bench/bench_render
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "assets/DemoScene.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/desktop/Desktop.h"

int main(int argc, char** argv) {
    int frames = 500;
    int cars = 8;
    if (argc > 1) frames = std::max(1, std::atoi(argv[1]));
    if (argc > 2) cars = std::max(1, std::atoi(argv[2]));
    engine::Engine::Options eo;
    eo.headless = true;  // virtual clock: no pacing, the loop runs flat out
    eo.screenWidth = 1280;
    eo.screenHeight = 720;
    engine::Engine engine(eo);
    engine::DesktopOptions d;
    d.width = 1280;
    d.height = 720;
    d.hiddenWindow = true;
    if (!engine::InstallDesktop(engine, d)) {
        std::fprintf(stderr, "bench_render: no window (run it under xvfb-run)\n");
        return 1;
    }
    assets::DemoOptions demo;
    demo.cars = cars;
    assets::BuildDemoScene(demo);
    engine.Step(20);  // uploads and caches warm up

    const auto start = std::chrono::steady_clock::now();
    engine.Step(frames);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    int items = 0;
    for (const auto& cam : engine::RenderSystem::lastFrame().cameras) items += static_cast<int>(cam.items.size());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("renderer: %s\n", engine::DesktopRendererName().c_str());
    std::printf("scene: %d cars, %d draw items, 1280x720\n", cars, items);
    std::printf("frames: %d in %.2f s = %.1f frames per second (%.2f ms a frame)\n", frames, seconds, frames / seconds,
                seconds * 1000.0 / frames);
    std::printf("peak memory: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
