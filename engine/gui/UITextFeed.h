// Typed text for the UI's text inputs. The desktop backend (InstallSdlTextInput) or a test feeds UTF-8 text as the
// keyboard produces it; each frame's text is what was fed before the frame, read by the selected UIInput.
// Backspace and Return come through engine Input's keys.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class UITextFeed {
public:
    // Queues text for the next frame.
    static void Feed(std::string_view utf8);
    // The text typed before this frame (the same all frame long; unread text is dropped with the frame).
    static const std::string& frameText();
    static void ResetForTests();
};

// Sends the SDL window's text-input events to UITextFeed (desktop runs; call once after the window opens).
void InstallSdlTextInput();

}  // namespace engine
