// Executes a RenderFrame with OpenGL 3.3 core on the current context. Inside the engine only: game code sees
// components and RenderFrame, never GL.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Image.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders; false and a log line when the driver refuses them.
    bool Init();
    // Draws the sun's depth picture of the frame's shadowed camera, when it has just one, and hands it to the
    // driver. Call it before presenting the previous picture: the driver's threads then draw it straight after
    // that picture, where drawn later the camera's first draw would wait for them to finish it. Follow it with
    // Execute of the same frame, which then leaves that picture out.
    void DrawSunPicture(const RenderFrame& frame);
    void Execute(const RenderFrame& frame);
    // Whether the driver draws on the CPU, as Init finds from its name. A software driver's threads take each
    // change of render target as a round of their own that later draws wait for, so there the moving casters of
    // the sun's picture are drawn on the CPU into the frame's copy (DepthRaster.h), and a frame is one round.
    // A GPU draws them itself. Tests set either way.
    void SetSoftwareDriver(bool on);
    static bool IsSoftwareDriver(std::string_view rendererName);
    // Hands what Execute asked for to the driver now, without waiting for it to be drawn.
    void Flush();
    // The window's back buffer as drawn by the last Execute (call before presenting).
    Image ReadPixels(int width, int height) const;

    // Draw calls issued by the last Execute, with the DrawSunPicture before it (for the benchmark's figures).
    int drawCalls() const { return calls; }
    // Triangles those draw calls asked for, every pass counted, the sun's picture drawn ahead included.
    long long triangles() const { return tris; }
    // The first GL error the last Execute left (0: none), for tests and logs.
    unsigned lastError() const { return error; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    int calls = 0;
    long long tris = 0;
    int sunCalls = 0;  // DrawSunPicture's, counted with the next Execute's
    long long sunTris = 0;
    unsigned error = 0;
};

}  // namespace engine
