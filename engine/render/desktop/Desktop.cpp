#include "engine/render/desktop/Desktop.h"

#include <SDL.h>

#include <charconv>
#include <chrono>
#include <memory>
#include <string_view>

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

std::string& RendererName() {
    static std::string name;
    return name;
}

// Where the next frame drawn is to be saved ("" none), see SaveNextDesktopFrame.
std::string& NextFramePath() {
    static std::string path;
    return path;
}

int& ExitCode() {
    static int code = 0;
    return code;
}

// The engine's render stage on the desktop. Owns the window and its GL renderer, so both go when the engine
// drops its backends; draws each frame, saves the screenshot when it is due, and presents.
class WindowRenderer final : public engine::RenderBackend, public RenderDevice {
public:
    WindowRenderer(std::unique_ptr<Window> w, std::unique_ptr<GlRenderer> g, std::string screenshot, int frame)
        : window(std::move(w)), gl(std::move(g)), screenshotPath(std::move(screenshot)), screenshotFrame(frame) {}
    ~WindowRenderer() override {
        if (!screenshotPath.empty() && drawn < screenshotFrame) {
            // The run ended before the frame to be saved: say so rather than leave no file and a clean exit.
            LogError("desktop: the run ended after " + std::to_string(drawn) + " frames, before the screenshot");
            ExitCode() = 1;
        }
        if (RenderSystem::device() == this) RenderSystem::SetDevice(nullptr);
        gl.reset();
        window.reset();
    }

    void Render() override { RenderSystem::Render(); }

    void Show() override {
        if (!waiting) return;
        const auto beforePresent = std::chrono::steady_clock::now();
        window->Present();
        presentSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - beforePresent).count();
        waiting = false;
    }

    void Draw(const RenderFrame& frame) override {
        // The sun's picture goes ahead of the wait below, so the driver draws it straight after the picture before.
        presentSeconds = 0;
        const auto start = std::chrono::steady_clock::now();
        gl->DrawSunPicture(frame);
        // The picture before this one, if it still waits: by now the driver has had the frame's work to draw it.
        Show();
        gl->Execute(frame);
        const auto submitted = std::chrono::steady_clock::now();
        submitSeconds = std::chrono::duration<double>(submitted - start).count() - presentSeconds;
        if (gl->lastError() != 0) errors = gl->lastError();
        ++drawn;
        if (!screenshotPath.empty() && drawn == screenshotFrame) {
            const bool saved = gl->ReadPixels(frame.width, frame.height).WritePng(screenshotPath);
            if (saved) Log("screenshot written to " + screenshotPath);
            if (!saved) LogError("desktop: the screenshot was not written to " + screenshotPath);
            if (errors != 0) LogError("desktop: OpenGL reported errors while drawing");
            if (!saved || errors != 0) ExitCode() = 1;
            Application::Quit();
        }
        if (std::string& next = NextFramePath(); !next.empty()) {
            if (!gl->ReadPixels(frame.width, frame.height).WritePng(next))
                LogError("desktop: the frame was not written to " + next);
            next.clear();
        }
        // Drawn by the driver's threads from now on; it reaches the screen at the next Draw or Show.
        gl->Flush();
        waiting = true;
    }

    void FillStats(RenderStats& stats) const override {
        stats.drawCalls = gl->drawCalls();
        stats.triangles = gl->triangles();
        stats.submitSeconds = submitSeconds;
        stats.presentSeconds = presentSeconds;
    }

private:
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> gl;
    std::string screenshotPath;
    int screenshotFrame;
    int drawn = 0;
    unsigned errors = 0;
    double submitSeconds = 0, presentSeconds = 0;
    bool waiting = false;  // a picture drawn and not yet shown
};

// Sound for the desktop: the device is opened on install and closed with the engine's backends.
class DesktopAudio final : public AudioBackend {
public:
    ~DesktopAudio() override { AudioSystem::SetDevice(nullptr); }
    void Update() override { stage.Update(); }

private:
    AudioStage stage;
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

int DesktopExitCode() {
    return ExitCode();
}
bool DesktopHasDisplay() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::string_view(driver) != "offscreen" && std::string_view(driver) != "dummy";
}

void SetDesktopClipboardText(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (SDL_SetClipboardText(text.c_str()) != 0) Log(std::string("clipboard: ") + SDL_GetError());
}

void SaveNextDesktopFrame(const std::string& path) {
    NextFramePath() = path;
}

std::string DesktopRendererName() {
    return RendererName();
}

bool InstallDesktop(Engine& engine, const DesktopOptions& options) {
    const bool screenshot = !options.screenshotPath.empty();
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.fullscreen = options.fullscreen;
    wo.hidden = options.hiddenWindow || screenshot;
    auto window = Window::Open(wo);
    if (!window) {
        LogError("desktop: no window could be opened (is there a display? try xvfb-run, or --headless)");
        return false;
    }
    auto gl = std::make_unique<GlRenderer>();
    if (!gl->Init()) {
        LogError("desktop: the OpenGL driver cannot run our shaders");
        return false;
    }
    if (options.softwareDriver) gl->SetSoftwareDriver(*options.softwareDriver);
    RendererName() = window->rendererName();
    Log("desktop: drawing with " + RendererName());
    Application::SetHeadless(false);
    Screen::SetSize(window->width(), window->height());
    AudioSystem::SetDevice(screenshot ? AudioDevice::CreateNull() : AudioDevice::OpenDefault());
    auto renderer =
        std::make_unique<WindowRenderer>(std::move(window), std::move(gl), options.screenshotPath, options.frames);
    // The render system hands frames to the same object the engine calls; the engine owns it.
    RenderSystem::SetDevice(std::shared_ptr<RenderDevice>(renderer.get(), [](RenderDevice*) {}));
    engine.SetRenderer(std::move(renderer));
    engine.SetAudio(std::make_unique<DesktopAudio>());
    engine.SetInput(std::make_unique<DesktopInput>());
    return true;
}

int RunDesktop(const DesktopOptions& options, const std::function<void(Engine&)>& setup) {
    ExitCode() = 0;
    Engine::Options eo;
    // Screenshots run on the virtual clock, so the same command gives the same picture.
    eo.headless = !options.screenshotPath.empty();
    eo.screenWidth = options.width;
    eo.screenHeight = options.height;
    Engine engine(eo);
    if (!InstallDesktop(engine, options)) return 1;
    if (setup) setup(engine);
    engine.Run(options.screenshotPath.empty() ? -1 : options.frames + 1);
    return ExitCode();
}

}  // namespace engine
