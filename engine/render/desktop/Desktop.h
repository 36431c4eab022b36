// The desktop run of the game: a window with OpenGL, OpenAL sound (or silence), SDL input, and the engine loop
// paced to the target frame rate. app/ calls RunDesktop from main() with the command line.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Engine;

struct DesktopOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // When set: render `frames` frames on the virtual clock, write the last one to this PNG, and quit.
    std::string screenshotPath;
    int frames = 3;
    // Open no visible window (screenshots and benchmarks on a desktop).
    bool hiddenWindow = false;
    // Draw in the ways of a software driver (true) or of a GPU (false) whatever the driver is (see
    // GlRenderer::SetSoftwareDriver); unset, as the driver's name says.
    std::optional<bool> softwareDriver;
};

// Reads --size WxH, --fullscreen, --screenshot FILE and --frames N from the arguments (others are left alone).
// False, with a message, for a malformed value (a size that is not two positive numbers, a missing file name, a
// frame count below 1).
bool ParseDesktopArgs(const std::vector<std::string>& args, DesktopOptions& options, std::string& error);

// Opens the window on an engine that already exists and gives it the desktop backends: the GL renderer (which
// owns the window), OpenAL sound (or silence when there is no device) and SDL input. Sets Screen's size to the
// window's. False, with a log line, when there is no display or no GL 3.3.
bool InstallDesktop(Engine& engine, const DesktopOptions& options);

// True when SDL finds a display to open windows on; false without one, and for SDL's invisible "offscreen" and
// "dummy" drivers, on which a window would run unseen.
bool DesktopHasDisplay();

// Puts text on the window system's clipboard (nothing without a window).
void SetDesktopClipboardText(const std::string& text);

// Writes the next frame drawn to the window to this PNG (a log line when it cannot), for benchmarks that want a
// picture of what they measured.
void SaveNextDesktopFrame(const std::string& path);

// The GL_RENDERER string of the window InstallDesktop opened last ("" before).
std::string DesktopRendererName();

// 0 while all is well; 1 once a screenshot could not be written or GL reported errors while taking one.
int DesktopExitCode();

// Opens the window, makes the Engine with the desktop backends, calls `setup` (which registers scenes and other
// backends and loads the first scene), then runs until the window closes or Application::Quit. Answers the
// process exit code: 0, or 1 when there is no display, no GL 3.3, or the screenshot cannot be written.
int RunDesktop(const DesktopOptions& options, const std::function<void(Engine&)>& setup);

}  // namespace engine
