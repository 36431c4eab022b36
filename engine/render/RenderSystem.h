// Turns the scene's cameras, renderers, lights and projectors into a RenderFrame once a frame and hands it to the
// backend: GL on the desktop, none when headless (the components keep all their state either way).
// The engine calls Render() after the end of each frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class Camera;
class Light;
class Projector;
class Renderer;

// Everything that draws, registered while enabled and active. Main thread only.
class RenderRegistry {
public:
    static void Add(Renderer* r);
    static void Remove(Renderer* r);
    static void Add(Camera* c);
    static void Remove(Camera* c);
    static void Add(Light* l);
    static void Remove(Light* l);
    static void Add(Projector* p);
    static void Remove(Projector* p);
    static const std::vector<Renderer*>& renderers();
    static const std::vector<Camera*>& cameras();
    static const std::vector<Light*>& lights();
    static const std::vector<Projector*>& projectors();
};

// What drawing one frame cost, for the benchmarks: the scene walk is timed by the render system, the rest by the
// device (zero when nothing draws).
struct RenderStats {
    int drawCalls = 0;
    long long triangles = 0;
    double buildSeconds = 0;    // culling and sorting the scene into a RenderFrame, the overlay hooks included
    double submitSeconds = 0;   // handing the frame's commands to the driver
    double presentSeconds = 0;  // waiting for the driver to finish the picture and show it
};

// Where built frames go: the GL renderer on the desktop; nothing when headless.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual void Draw(const RenderFrame& frame) = 0;
    // Fills the draw calls, triangles and device times of the last Draw.
    virtual void FillStats(RenderStats& stats) const { (void)stats; }
};

// The engine's render stage: builds each frame and hands it to the device. With no device (headless runs) it
// still builds, so visibility and camera-facing strips are kept as on the desktop.
class SceneRenderer final : public engine::RenderBackend {
public:
    void Render() override;
};

class RenderSystem {
public:
    // The device frames go to; null (the default) draws nothing.
    static void SetDevice(std::shared_ptr<RenderDevice> device);
    static RenderDevice* device();

    // Builds the frame for a window (or headless screen) of this size: cameras in depth order, each with its
    // culled and sorted items, projectors and effect; then the 2D overlay.
    static RenderFrame BuildFrame(int width, int height);
    // Builds the frame for Screen's size, lets the overlay hooks queue their 2D quads, and draws it.
    static void Render();
    // The frame the last Render() built (tests read what would have been drawn).
    static const RenderFrame& lastFrame();
    static int framesRendered();
    // What the last Render() cost.
    static const RenderStats& lastStats();

    // Called by Render() just before the overlay is collected, in the order added: the GUI queues its quads here.
    static int AddOverlayHook(std::function<void()> hook);
    static void RemoveOverlayHook(int id);

    static void ResetForTests();
};

}  // namespace engine
