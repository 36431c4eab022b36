// The SDL2 functions the engine calls (window, GL context, input events, clipboard, WAV loading), forwarded to
// libSDL2 opened on the first call. A headless run calls none of them, so it never maps SDL or its X11, Wayland and
// sound-server dependencies.
#include <SDL.h>

#include "engine/ondemand/Forwarder.h"

namespace {

engine::SharedLibrary& Sdl2() {
    // Never destroyed: a static destructor elsewhere may still call SDL_Quit.
    static auto* library = new engine::SharedLibrary({RINGROAD_SDL2_SONAME, "libSDL2.so"}, "the window and input");
    return *library;
}

}  // namespace

// Start and stop.
RINGROAD_FORWARD(Sdl2(), int, SDL_Init, (Uint32 flags), (flags))
RINGROAD_FORWARD(Sdl2(), int, SDL_InitSubSystem, (Uint32 flags), (flags))
RINGROAD_FORWARD(Sdl2(), void, SDL_QuitSubSystem, (Uint32 flags), (flags))
RINGROAD_FORWARD(Sdl2(), Uint32, SDL_WasInit, (Uint32 flags), (flags))
RINGROAD_FORWARD(Sdl2(), void, SDL_Quit, (void), ())
RINGROAD_FORWARD(Sdl2(), const char*, SDL_GetError, (void), ())
RINGROAD_FORWARD(Sdl2(), SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
RINGROAD_FORWARD(Sdl2(), Uint32, SDL_GetTicks, (void), ())
RINGROAD_FORWARD(Sdl2(), void, SDL_Delay, (Uint32 ms), (ms))

// Window and GL context.
RINGROAD_FORWARD(Sdl2(), SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
                 (title, x, y, w, h, flags))
RINGROAD_FORWARD(Sdl2(), void, SDL_DestroyWindow, (SDL_Window * window), (window))
RINGROAD_FORWARD(Sdl2(), void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
RINGROAD_FORWARD(Sdl2(), SDL_Window*, SDL_GetWindowFromID, (Uint32 id), (id))
RINGROAD_FORWARD(Sdl2(), const char*, SDL_GetCurrentVideoDriver, (void), ())
RINGROAD_FORWARD(Sdl2(), int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))
RINGROAD_FORWARD(Sdl2(), SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window))
RINGROAD_FORWARD(Sdl2(), void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
RINGROAD_FORWARD(Sdl2(), int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context))
RINGROAD_FORWARD(Sdl2(), void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h))
RINGROAD_FORWARD(Sdl2(), int, SDL_GL_SetSwapInterval, (int interval), (interval))
RINGROAD_FORWARD(Sdl2(), int, SDL_GL_GetSwapInterval, (void), ())
RINGROAD_FORWARD(Sdl2(), void, SDL_GL_SwapWindow, (SDL_Window * window), (window))

// Events, mouse focus, text input and the clipboard.
RINGROAD_FORWARD(Sdl2(), int, SDL_PollEvent, (SDL_Event * event), (event))
RINGROAD_FORWARD(Sdl2(), int, SDL_PushEvent, (SDL_Event * event), (event))
RINGROAD_FORWARD(Sdl2(), void, SDL_FlushEvents, (Uint32 minType, Uint32 maxType), (minType, maxType))
RINGROAD_FORWARD(Sdl2(), void, SDL_AddEventWatch, (SDL_EventFilter filter, void* userdata), (filter, userdata))
RINGROAD_FORWARD(Sdl2(), SDL_Window*, SDL_GetMouseFocus, (void), ())
RINGROAD_FORWARD(Sdl2(), void, SDL_StartTextInput, (void), ())
RINGROAD_FORWARD(Sdl2(), void, SDL_StopTextInput, (void), ())
RINGROAD_FORWARD(Sdl2(), int, SDL_SetClipboardText, (const char* text), (text))

// WAV files and sample conversion (SDL_LoadWAV is a macro over these).
RINGROAD_FORWARD(Sdl2(), SDL_RWops*, SDL_RWFromFile, (const char* file, const char* mode), (file, mode))
RINGROAD_FORWARD(Sdl2(), SDL_AudioSpec*, SDL_LoadWAV_RW,
                 (SDL_RWops * src, int freesrc, SDL_AudioSpec* spec, Uint8** audioBuf, Uint32* audioLen),
                 (src, freesrc, spec, audioBuf, audioLen))
RINGROAD_FORWARD(Sdl2(), void, SDL_FreeWAV, (Uint8 * audioBuf), (audioBuf))
RINGROAD_FORWARD(Sdl2(), int, SDL_BuildAudioCVT,
                 (SDL_AudioCVT * cvt, SDL_AudioFormat srcFormat, Uint8 srcChannels, int srcRate,
                  SDL_AudioFormat dstFormat, Uint8 dstChannels, int dstRate),
                 (cvt, srcFormat, srcChannels, srcRate, dstFormat, dstChannels, dstRate))
RINGROAD_FORWARD(Sdl2(), int, SDL_ConvertAudio, (SDL_AudioCVT * cvt), (cvt))
