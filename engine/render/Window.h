// The desktop window with its OpenGL 3.3 core context, opened through SDL2. One at a time; the renderer draws
// into it and the desktop runner pumps its events.
#pragma once

#include <memory>
#include <string>

namespace engine {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // A hidden window still renders (screenshots, the benchmark) without popping up on a desktop.
    bool hidden = false;
    std::string title = "Ringroad";
};

class Window {
public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and makes its context current. Null and a log line when there is no display or no
    // GL 3.3 core driver.
    static std::unique_ptr<Window> Open(const WindowOptions& options);

    // Size of the drawable area in pixels (changes when the window is resized).
    int width() const;
    int height() const;
    void Present();
    // The GL_RENDERER string of the context, for logs and the benchmark.
    std::string rendererName() const;
    // The SDL window, for code inside the engine that pumps events (void* keeps SDL out of this header).
    void* nativeHandle() const { return window; }

private:
    Window() = default;
    void* window = nullptr;
    void* context = nullptr;
};

}  // namespace engine
