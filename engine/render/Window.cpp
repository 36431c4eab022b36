/*
 * Starts SDL video if needed, then opens a window with an OpenGL context and hands both to one
 * Window, which frees them. A failure in Open logs SDL's reason and returns null, leaving no
 * window behind. The context is made current on the calling thread, and Present and rendererName
 * rely on that.
 */
#include "engine/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log(std::string("window: no video: ") + SDL_GetError());
        return nullptr;
    }
    // SDL reads these while creating the window and context, so they must be set first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* sdlWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             options.width, options.height, flags);
    if (!sdlWindow) {
        Log(std::string("window: cannot open: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(sdlWindow);
    if (!ctx) {
        Log(std::string("window: no OpenGL 3.3 core context: ") + SDL_GetError());
        // No Window owns it yet, so no destructor would free it.
        SDL_DestroyWindow(sdlWindow);
        return nullptr;
    }
    SDL_GL_MakeCurrent(sdlWindow, ctx);
    // The loop keeps the frame rate itself; waiting for vertical sync as well would halve it on some drivers.
    SDL_GL_SetSwapInterval(0);
    std::unique_ptr<Window> w(new Window());
    w->window = sdlWindow;
    w->context = ctx;
    return w;
}

Window::~Window() {
    // The context goes first, while the window it was made for still exists.
    if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if (window) SDL_DestroyWindow(static_cast<SDL_Window*>(window));
}

int Window::width() const {
    int w = 0, h = 0;
    // Pixels, not window units: on a display scaled by 2, a window 1280 units wide can answer
    // 2560.
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window), &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window), &w, &h);
    return h;
}

void Window::Present() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window));
}

std::string Window::rendererName() const {
    const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString gives null on failure, and a std::string must not be built from null.
    return s ? s : "unknown";
}

}  // namespace engine
