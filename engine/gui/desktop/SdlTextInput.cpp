// Text typed into the SDL window, handed to the UI's text feed. An event watch sees every event as SDL queues it,
// so the desktop input backend's own polling is left as it is.
#include <SDL.h>

#include "engine/gui/UITextFeed.h"

namespace engine {
namespace {

int WatchText(void*, SDL_Event* e) {
    if (e->type == SDL_TEXTINPUT) UITextFeed::Feed(e->text.text);
    return 0;
}

}  // namespace

void InstallSdlTextInput() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    SDL_AddEventWatch(WatchText, nullptr);
    SDL_StartTextInput();
}

}  // namespace engine
