// The demo scene that shows the engine working until the game's own start-up scenes exist: cars made of boxes
// lapping a ring road under a chase camera, with exhaust particles, a tail-light trail, skid marks, blob
// shadows, engine sound and music, a banner of world text and a small 2D overlay.
#pragma once

namespace assets {

inline constexpr const char* SCENE_NAME_DEMO = "Demo";

struct DemoOptions {
    int cars = 8;
    // No engine sound or music (the benchmark and the smoke tests).
    bool silent = false;
    // No overlay (the smoke tests read plain 3D pixels).
    bool overlay = true;
};

// Builds the scene's objects in the current world.
void BuildDemoScene(const DemoOptions& options = {});
// Registers the scene under SCENE_NAME_DEMO.
void RegisterDemoScene(const DemoOptions& options = {});

// Radius of the ring road's centre line and its width, metres.
inline constexpr float DEMO_RING_RADIUS = 40.f;
inline constexpr float DEMO_ROAD_WIDTH = 12.f;

}  // namespace assets
