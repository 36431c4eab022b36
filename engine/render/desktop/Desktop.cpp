#include "engine/render/desktop/Desktop.h"

#include <SDL.h>

#include <charconv>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/DesktopInput.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine {
namespace {

bool ParseInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Draws each frame with GL into the window, saves the screenshot when it is due, and presents.
class WindowRenderer final : public engine::RenderBackend, public RenderDevice {
public:
    WindowRenderer(Window& window, GlRenderer& gl, std::string screenshot, int screenshotFrame)
        : window(window), gl(gl), screenshotPath(std::move(screenshot)), screenshotFrame(screenshotFrame) {}

    void Render() override { RenderSystem::Render(); }

    void Draw(const RenderFrame& frame) override {
        gl.Execute(frame);
        if (gl.lastError() != 0) errors = gl.lastError();
        ++drawn;
        if (!screenshotPath.empty() && drawn == screenshotFrame) {
            saved = gl.ReadPixels(frame.width, frame.height).WritePng(screenshotPath);
            if (saved) Log("screenshot written to " + screenshotPath);
            Application::Quit();
        }
        window.Present();
    }

    bool screenshotSaved() const { return saved; }
    unsigned glErrors() const { return errors; }

private:
    Window& window;
    GlRenderer& gl;
    std::string screenshotPath;
    int screenshotFrame;
    int drawn = 0;
    bool saved = false;
    unsigned errors = 0;
};


}  // namespace

bool ParseDesktopArgs(const std::vector<std::string>& args, DesktopOptions& o, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--size") {
            const std::string v = hasValue ? args[++i] : "";
            const auto x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w <= 0 ||
                h <= 0 || w > 16384 || h > 16384) {
                error = "--size wants WIDTHxHEIGHT in pixels, for example 1280x720";
                return false;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--screenshot") {
            if (!hasValue || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
                error = "--screenshot wants a file name";
                return false;
            }
            o.screenshotPath = args[++i];
        } else if (a == "--frames") {
            int n = 0;
            if (!hasValue || !ParseInt(args[i + 1], n) || n < 1) {
                error = "--frames wants a whole number of frames, 1 or more";
                return false;
            }
            o.frames = n;
            ++i;
        }
    }
    return true;
}

int RunDesktop(const DesktopOptions& options, const std::function<void(Engine&)>& setup) {
    const bool screenshot = !options.screenshotPath.empty();
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.fullscreen = options.fullscreen;
    wo.hidden = options.hiddenWindow || screenshot;
    auto window = Window::Open(wo);
    if (!window) {
        Log("desktop: no window could be opened (is there a display? try xvfb-run, or --headless)");
        return 1;
    }
    int exitCode = 0;
    {
        GlRenderer gl;
        if (!gl.Init()) {
            Log("desktop: the OpenGL driver cannot run our shaders");
            return 1;
        }
        Log("desktop: drawing with " + window->rendererName());
        Engine::Options eo;
        // Screenshots run on the virtual clock, so the same command gives the same picture.
        eo.headless = screenshot;
        eo.screenWidth = window->width();
        eo.screenHeight = window->height();
        Engine engine(eo);
        Application::SetHeadless(false);
        Screen::SetSize(window->width(), window->height());
        AudioSystem::SetDevice(screenshot ? AudioDevice::CreateNull() : AudioDevice::OpenDefault());
        auto renderer = std::make_unique<WindowRenderer>(*window, gl, options.screenshotPath, options.frames);
        WindowRenderer* raw = renderer.get();
        // The render system hands frames to the same object the engine calls; the engine owns it.
        RenderSystem::SetDevice(std::shared_ptr<RenderDevice>(raw, [](RenderDevice*) {}));
        engine.SetRenderer(std::move(renderer));
        engine.SetAudio(std::make_unique<AudioStage>());
        engine.SetInput(std::make_unique<DesktopInput>());
        if (setup) setup(engine);
        engine.Run(screenshot ? options.frames + 1 : -1);
        if (raw->glErrors() != 0) {
            Log("desktop: OpenGL reported errors while drawing");
            if (screenshot) exitCode = 1;
        }
        if (screenshot && !raw->screenshotSaved()) {
            Log("desktop: the screenshot was not written to " + options.screenshotPath);
            exitCode = 1;
        }
        RenderSystem::SetDevice(nullptr);
    }
    AudioSystem::SetDevice(nullptr);
    return exitCode;
}

}  // namespace engine
