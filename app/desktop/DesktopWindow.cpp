#include "app/desktop/DesktopWindow.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/AppMain.h"
#include "engine/core/Log.h"
#include "engine/gui/UITextFeed.h"
#include "engine/render/desktop/Desktop.h"
#include "platform/PlatformEditor.h"

namespace ringroad::app {

namespace {

bool Unset(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr || *value == '\0';
}

// The ALSA library prints its own lines to the console when it finds no sound card (eight of them before the sound
// library gives up); they go to the game's log instead, where --verbose shows them.
extern "C" void AlsaMessageToLog(const char*, int, const char*, int, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    engine::Log(std::string("sound library: ") + text);
}

void RouteAlsaMessagesToLog() {
    // Loaded here for its message hook only; the sound library later loads the same copy.
    void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) set(AlsaMessageToLog);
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
        RouteAlsaMessagesToLog();
        // InstallDesktop says why it failed, in one line.
        if (!engine::InstallDesktop(engine, desktop)) return false;
        // Typed text reaches the UI's text inputs once there is a window to type into.
        engine::InstallSdlTextInput();
        // Copied texts (the profile's user id, the service contacts) go to the desktop's own clipboard.
        PlatformEditor::SetClipboardSink([](const std::string& text) { engine::SetDesktopClipboardText(text); });
        return true;
    });
}

int DesktopExitCode() {
    return engine::DesktopExitCode();
}

}  // namespace ringroad::app
