/*
 * Feeds the engine's Input from SDL's event queue and lets a desktop stand in for a phone. Poll
 * drains the queue through Handle, which sends keys, mouse and fingers on; the left mouse button
 * acts as finger 0 while no real finger is down, and bound keys press fixed screen points. After
 * the events Poll publishes the summed mouse movement for InputAxes and eases the keyboard tilt.
 * The state is one static shared by all the functions here, so bindings and held fingers don't
 * belong to a particular DesktopInput.
 */
#include "engine/input/DesktopInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct State {
    bool tilt = false;
    // The present lean in g, eased toward the held keys' target by UpdateTilt.
    float tiltX = 0.f;
    std::map<KeyCode, Vector2> keyTouches;
    std::map<KeyCode, int> heldKeyFingers;  // key -> finger id while held
    std::map<SDL_FingerID, int> fingers;    // SDL finger -> our small id
    bool mouseDown = false;
    Vector2 mouseDelta;
    // False until the first mouse position arrives, so that one sets lastMouse without counting as
    // a jump.
    bool hasMouse = false;
    Vector2 lastMouse;
    // One flag per key: letting go of the arrow while A is still held keeps the lean.
    bool tiltLeft = false, tiltRight = false, tiltA = false, tiltD = false;
    bool zeroCancelledThisPoll = false;  // the mouse's finger 0 was cancelled in this batch of events
};

State& S() {
    static State s;
    return s;
}

// Key touches count up from 10, clear of the mouse's 0 and of the low ids given to real fingers.
constexpr int KEY_FINGER_BASE = 10;
constexpr float TILT_FULL = 0.45f;  // g; steering reaches full lock before this
// At this rate a full lean from the middle takes 0.45 / 3 = 0.15 s, and a swing from one side to
// the other 0.3 s.
constexpr float TILT_RATE = 3.f;    // g per second while a key is held or released

KeyCode MapKey(SDL_Keycode k) {
    // Maps by offset, so KeyCode's letters, digits and function keys must each stay consecutive
    // and in SDL's order: d becomes A + 3.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_MENU:
        case SDLK_APPLICATION:
            return KeyCode::Menu;
        default:
            return KeyCode::None;
    }
}

// Window coordinates (top-left origin, window points) to screen pixels with y from the bottom.
Vector2 FromWindow(int x, int y) {
    // On a high-density display the drawable has more pixels than the window has points: 800
    // points over 1600 pixels gives a scale of 2, so x = 100 becomes 200. Without a window under
    // the mouse the scale stays 1.
    float sx = 1.f, sy = 1.f;
    if (SDL_Window* w = SDL_GetMouseFocus()) {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        SDL_GL_GetDrawableSize(w, &dw, &dh);
        if (ww > 0 && wh > 0 && dw > 0 && dh > 0) {
            sx = static_cast<float>(dw) / static_cast<float>(ww);
            sy = static_cast<float>(dh) / static_cast<float>(wh);
        }
    }
    return {static_cast<float>(x) * sx, static_cast<float>(Screen::height()) - static_cast<float>(y) * sy};
}

// SDL gives finger positions as 0..1 with y down, so y = 0.25 lands at three quarters of the
// screen height.
Vector2 FromNormalised(float x, float y) {
    return {x * static_cast<float>(Screen::width()), (1.f - y) * static_cast<float>(Screen::height())};
}

bool AnyRealFinger() {
    return !S().fingers.empty();
}

int FreeFingerId(bool mouseHoldsZero) {
    // The lowest id no real finger holds. The mouse's finger 0 counts as held in the frame a real finger takes
    // over from it, so the cancelled mouse touch and the new finger never share an id.
    for (int id = mouseHoldsZero ? 1 : 0;; ++id) {
        bool used = false;
        for (const auto& [sdl, ours] : S().fingers) used = used || ours == id;
        if (!used) return id;
    }
}

void HandleKey(const SDL_KeyboardEvent& e, bool down) {
    // Auto-repeat sends further key-downs for a key that is already held; only the real press
    // counts.
    if (e.repeat) return;
    const KeyCode key = MapKey(e.keysym.sym);
    if (key == KeyCode::None) return;
    // The key is fed before its binding is looked up, so a key bound to a touch still works as a
    // key.
    Input::FeedKey(key, down);
    State& s = S();
    if (key == KeyCode::LeftArrow) s.tiltLeft = down;
    if (key == KeyCode::RightArrow) s.tiltRight = down;
    if (key == KeyCode::A) s.tiltA = down;
    if (key == KeyCode::D) s.tiltD = down;
    auto bound = s.keyTouches.find(key);
    if (bound == s.keyTouches.end()) return;
    // Each held key has its own finger, so several can press at once: the first gets 10, a second
    // 11, and 10 is free again once the first is let go.
    if (down && !s.heldKeyFingers.count(key)) {
        int id = KEY_FINGER_BASE;
        for (bool taken = true; taken; ++id) {
            taken = false;
            for (const auto& [k, f] : s.heldKeyFingers) taken = taken || f == id;
            if (!taken) break;
        }
        s.heldKeyFingers[key] = id;
        Input::FeedTouchDown(id, bound->second);
    } else if (!down) {
        auto held = s.heldKeyFingers.find(key);
        // A key that went down before it was bound has no finger, so its release feeds no touch.
        if (held != s.heldKeyFingers.end()) {
            Input::FeedTouchUp(held->second, bound->second);
            s.heldKeyFingers.erase(held);
        }
    }
}

void HandleWindow(const SDL_WindowEvent& e) {
    Engine* engine = Engine::Current();
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (engine) {
                engine->SetApplicationFocus(true);
                engine->SetApplicationPaused(false);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (engine) {
                engine->SetApplicationFocus(false);
                engine->SetApplicationPaused(true);
            }
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (SDL_Window* w = SDL_GetWindowFromID(e.windowID)) {
                int dw = 0, dh = 0;
                // Asks for the drawable size because the event carries window points, while Screen
                // works in pixels. An empty size is ignored and the last one stays.
                SDL_GL_GetDrawableSize(w, &dw, &dh);
                if (dw > 0 && dh > 0) Screen::SetSize(dw, dh);
            }
            break;
        default:
            break;
    }
}

// Returns false only for the quit event; other events, handled or not, return true.
bool Handle(const SDL_Event& e) {
    State& s = S();
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            HandleWindow(e.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(e.key, e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION: {
            // Skips mouse events SDL makes out of touches, which already arrive as finger events.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            const Vector2 p = FromWindow(e.motion.x, e.motion.y);
            Input::FeedMousePosition(p);
            // Several motions can come in one poll, so they add up: 3 and then 5 pixels give 8.
            if (s.hasMouse) s.mouseDelta = s.mouseDelta + (p - s.lastMouse);
            s.lastMouse = p;
            s.hasMouse = true;
            if (s.mouseDown && !AnyRealFinger()) Input::FeedTouchMove(0, p);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                               : e.button.button == SDL_BUTTON_RIGHT  ? 1
                               : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                      : -1;
            // Side buttons have no number here and are dropped before they touch any state.
            if (button < 0) break;
            const Vector2 p = FromWindow(e.button.x, e.button.y);
            Input::FeedMousePosition(p);
            s.lastMouse = p;
            s.hasMouse = true;
            Input::FeedMouseButton(button, down);
            if (button == 0) {
                if (down && !s.mouseDown && !AnyRealFinger()) Input::FeedTouchDown(0, p);
                if (!down && s.mouseDown) Input::FeedTouchUp(0, p);
                s.mouseDown = down;
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            const float turned = static_cast<float>(e.wheel.y);
            // With flipped scrolling SDL reports the opposite sign; turning it back gives the game
            // one direction on every setup.
            Input::FeedMouseWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -turned : turned);
            break;
        }
        case SDL_FINGERDOWN: {
            if (s.mouseDown && !AnyRealFinger()) {
                // Real fingers win: the mouse's touch is cancelled (its button stays down as a button).
                Input::FeedTouchCancel(0);
                // Cleared so that releasing the button later doesn't lift a finger 0 that was
                // already cancelled.
                s.mouseDown = false;
                s.zeroCancelledThisPoll = true;
            }
            // A finger that takes over from the mouse gets id 1, not 0, and 0 stays reserved until
            // the next Poll clears the flag.
            const int id = FreeFingerId(s.zeroCancelledThisPoll);
            s.fingers[e.tfinger.fingerId] = id;
            Input::FeedTouchDown(id, FromNormalised(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERMOTION: {
            auto it = s.fingers.find(e.tfinger.fingerId);
            // Motion from a finger with no recorded press is ignored, as is its release below.
            if (it != s.fingers.end()) Input::FeedTouchMove(it->second, FromNormalised(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERUP: {
            auto it = s.fingers.find(e.tfinger.fingerId);
            if (it != s.fingers.end()) {
                Input::FeedTouchUp(it->second, FromNormalised(e.tfinger.x, e.tfinger.y));
                s.fingers.erase(it);
            }
            break;
        }
        default:
            break;
    }
    return true;
}

// Runs on every poll, with or without events, because the lean moves with time. Both sides held
// cancel out to a target of 0.
void UpdateTilt() {
    State& s = S();
    if (!s.tilt) return;
    const bool left = s.tiltLeft || s.tiltA;
    const bool right = s.tiltRight || s.tiltD;
    const float target = left == right ? 0.f : (left ? -TILT_FULL : TILT_FULL);
    // Unscaled time keeps the tilt moving while the game's time scale is 0. At 60 frames a second
    // a step is 0.05 g, so a full lean takes nine frames; min and max below stop it exactly on the
    // target.
    const float step = TILT_RATE * std::max(Time::unscaledDeltaTime(), 0.f);
    if (s.tiltX < target)
        s.tiltX = std::min(target, s.tiltX + step);
    else
        s.tiltX = std::max(target, s.tiltX - step);
    // Gravity pulls down the phone's -z when it lies flat; x carries the lean. Never exactly zero while tilting,
    // so the game sees a sensor.
    Input::FeedAcceleration({s.tiltX == 0.f ? 1e-4f : s.tiltX, 0.f, -1.f});
}

}  // namespace

DesktopInput::DesktopInput() {
    // Our own mouse-as-finger stands in for touches; SDL's synthetic events would double them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Starts SDL's events only when nothing else has done so.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) SDL_InitSubSystem(SDL_INIT_EVENTS);
}

DesktopInput::~DesktopInput() = default;

bool DesktopInput::Poll() {
    bool open = true;
    // Both values belong to a single batch of events, so they are cleared before the queue is
    // read.
    S().mouseDelta = {};
    S().zeroCancelledThisPoll = false;
    SDL_Event e;
    // A quit event doesn't end the loop: the rest of the queue is still handled, so releases
    // behind it aren't lost.
    while (SDL_PollEvent(&e))
        if (!Handle(e)) open = false;
    // Published even when zero; otherwise the last movement would go on after the mouse stops.
    InputAxes::SetMouseDelta(S().mouseDelta);
    UpdateTilt();
    return open;
}

// Either way the lean starts again from the middle. Switching off feeds a zero vector, since
// UpdateTilt no longer feeds anything.
void DesktopInput::SetKeyboardTilt(bool enabled) {
    S().tilt = enabled;
    S().tiltX = 0.f;
    if (!enabled) Input::FeedAcceleration({0.f, 0.f, 0.f});
}

bool DesktopInput::keyboardTilt() {
    return S().tilt;
}

// The position is in screen pixels with y from the bottom, passed on unscaled. Binding a key again
// replaces its point, and a key already held is released at the new one.
void DesktopInput::BindKeyToTouch(KeyCode key, Vector2 position) {
    S().keyTouches[key] = position;
}

void DesktopInput::ClearKeyTouches() {
    // Held touches are cancelled before the maps are cleared, because the finger ids are lost with
    // them and a later key-up would find no binding.
    for (const auto& [key, finger] : S().heldKeyFingers) Input::FeedTouchCancel(finger);
    S().heldKeyFingers.clear();
    S().keyTouches.clear();
}

void DesktopInput::ResetForTests() {
    State& s = S();
    s = State{};
}

namespace {
Vector2& MouseDelta() {
    static Vector2 d;
    return d;
}
}  // namespace

void InputAxes::SetMouseDelta(Vector2 pixels) {
    MouseDelta() = pixels;
}

float InputAxes::Get(std::string_view name) {
    const bool x = name == "Mouse X";
    if (!x && name != "Mouse Y") return 0.f;
    Vector2 d = MouseDelta();
    // While any touch is down the first one drives the axes in place of the mouse, key touches
    // included.
    if (Input::touchCount() > 0) d = Input::GetTouch(0).deltaPosition;
    // Pixels times 0.1: a move of 20 pixels in a frame reads as 2.
    return (x ? d.x : d.y) * 0.1f;
}

}  // namespace engine
