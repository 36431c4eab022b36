#include "app/desktop/DesktopWindow.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/AppMain.h"
#include "engine/gui/UITextFeed.h"
#include "engine/render/desktop/Desktop.h"

namespace ringroad::app {

namespace {
bool Unset(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr || *value == '\0';
}
}  // namespace

void RegisterDesktop() {
    SetWindowSetup([](engine::Engine& engine, const AppOptions& options) {
        engine::DesktopOptions desktop;
        std::string error;
        if (!engine::ParseDesktopArgs(options.windowArgs, desktop, error)) {
            std::fprintf(stderr, "ringroad: %s\n", error.c_str());
            return false;
        }
        // A screenshot draws into a hidden window, which SDL can give without a display; a game to play cannot
        // run unseen. With no display named at all SDL is not even asked (its probes print lines of their own).
        const bool noDisplayNamed = Unset("DISPLAY") && Unset("WAYLAND_DISPLAY") && Unset("SDL_VIDEODRIVER");
        if (!desktop.screenshotPath.empty() && noDisplayNamed) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (desktop.screenshotPath.empty() && (noDisplayNamed || !engine::DesktopHasDisplay())) {
            std::fprintf(stderr,
                         "ringroad: there is no display to open the game's window on (run it on a desktop, under "
                         "xvfb-run, or with --headless)\n");
            return false;
        }
        if (!desktop.screenshotPath.empty() && options.frames > 0) desktop.frames = options.frames;
        if (!engine::InstallDesktop(engine, desktop)) {
            std::fprintf(stderr, "ringroad: no window could be opened (no display? try xvfb-run, or --headless)\n");
            return false;
        }
        // Typed text reaches the UI's text inputs once there is a window to type into.
        engine::InstallSdlTextInput();
        return true;
    });
}

int DesktopExitCode() {
    return engine::DesktopExitCode();
}

}  // namespace ringroad::app
