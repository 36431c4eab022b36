/*
 * Turns input events into state that stays the same for a whole frame. The Feed calls only queue
 * events, under a lock; BeginFrame ends last frame's edges, takes the queue and applies it event
 * by event, and the getters read the result. An event that would hide an edge of the same finger,
 * key or button within one frame is put back for the next frame, so a quick tap still shows both
 * its start and its end. Apart from the queue the state has no lock, so BeginFrame and the getters
 * belong on one thread.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <array>
#include <deque>
#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr std::size_t KEY_COUNT = static_cast<std::size_t>(KeyCode::Count);
constexpr int MOUSE_BUTTONS = 3;

struct Event {
    // Order matters: BeginFrame takes every kind up to TouchCancel as a touch event, so the touch
    // kinds must stay together at the front.
    enum class Kind {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        Key,
        MouseButton,
        MousePosition,
        Acceleration,
        MouseWheel
    };
    Kind kind;
    int id = 0;  // finger, key or button
    bool down = false;
    // Touches and the mouse use x and y as a position, the wheel puts its notches in y, and
    // acceleration uses all three axes.
    Vector3 value;
};

struct State {
    std::mutex mutex;  // guards the queue only: backends may feed from their own thread
    std::deque<Event> queue;

    // In the order the fingers came down. An ended or cancelled touch stays listed until the next
    // BeginFrame.
    std::vector<Touch> touches;
    bool multiTouch = true;
    // held lasts from press to release; pressed and released are set only in the frame of the
    // change.
    std::array<bool, KEY_COUNT> held{}, pressed{}, released{};
    std::array<bool, MOUSE_BUTTONS> mouseHeld{}, mousePressed{}, mouseReleased{};
    Vector3 mouse;
    Vector3 accel;
    float wheel = 0.f;  // notches turned this frame
};

State& S() {
    static State state;
    return state;
}

void Push(Event e) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.queue.push_back(e);
}

// The pointer goes into the touches vector, so it must not be kept once a touch is added or
// erased.
Touch* FindTouch(int finger) {
    for (auto& t : S().touches)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

// Applies one event; false when it must wait for the next frame (an end right after a start).
bool Apply(const Event& e) {
    auto& s = S();
    switch (e.kind) {
        case Event::Kind::TouchDown: {
            if (Touch* t = FindTouch(e.id)) {
                // The finger is down again in the frame it ended. Waiting lets the ended touch be
                // seen, and the next BeginFrame removes it before the new one begins.
                if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
                return true;  // already down: ignore the repeat
            }
            // With multi-touch off, a further finger is dropped while any touch is listed, even
            // one that ended this frame. Its later moves and its end find no touch and are
            // ignored.
            if (!s.multiTouch && !s.touches.empty()) return true;
            Touch t;
            t.fingerId = e.id;
            t.position = Vector2(e.value);
            t.phase = TouchPhase::Began;
            s.touches.push_back(t);
            return true;
        }
        case Event::Kind::TouchMove: {
            Touch* t = FindTouch(e.id);
            if (!t) return true;
            if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
            Vector2 p(e.value);
            // Moves within one frame add up: from x 10 to 12 and then to 15 gives a delta of 5.
            t->deltaPosition += p - t->position;
            t->position = p;
            // A touch that moves in its first frame stays Began, or the start would never be seen.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            return true;
        }
        case Event::Kind::TouchUp:
        case Event::Kind::TouchCancel: {
            Touch* t = FindTouch(e.id);
            if (!t) return true;
            // The end waits one frame, so the start is seen first; by then BeginFrame has made the
            // touch Stationary.
            if (t->phase == TouchPhase::Began) return false;
            if (e.kind == Event::Kind::TouchUp) {
                Vector2 p(e.value);
                t->deltaPosition += p - t->position;
                t->position = p;
                t->phase = TouchPhase::Ended;
            } else {
                t->phase = TouchPhase::Canceled;
            }
            return true;
        }
        case Event::Kind::Key: {
            // A negative id becomes a huge unsigned value, so the one comparison below rejects ids
            // off either end.
            auto k = static_cast<std::size_t>(e.id);
            if (k >= KEY_COUNT) return true;
            if (e.down) {
                if (s.released[k]) return false;
                // A repeated down for a key already held is no new press.
                if (!s.held[k]) s.pressed[k] = true;
                s.held[k] = true;
            } else {
                // Down and up in one frame: this frame shows pressed and held, the next one
                // released.
                if (s.pressed[k]) return false;
                if (s.held[k]) s.released[k] = true;
                s.held[k] = false;
            }
            return true;
        }
        case Event::Kind::MouseButton: {
            if (e.id < 0 || e.id >= MOUSE_BUTTONS) return true;
            auto b = static_cast<std::size_t>(e.id);
            if (e.down) {
                if (s.mouseReleased[b]) return false;
                if (!s.mouseHeld[b]) s.mousePressed[b] = true;
                s.mouseHeld[b] = true;
            } else {
                if (s.mousePressed[b]) return false;
                if (s.mouseHeld[b]) s.mouseReleased[b] = true;
                s.mouseHeld[b] = false;
            }
            return true;
        }
        case Event::Kind::MousePosition:
            s.mouse = Vector3(e.value.x, e.value.y, 0.f);
            return true;
        case Event::Kind::Acceleration:
            s.accel = e.value;
            return true;
        case Event::Kind::MouseWheel:
            // Adds up over the frame, while mouse position and acceleration keep just the latest
            // value.
            s.wheel += e.value.y;
            return true;
    }
    return true;
}

}  // namespace

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Log("Input: GetTouch(" + std::to_string(index) + ") with " + std::to_string(t.size()) + " touches");
        return {};
    }
    return t[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    // This is the live list, which the next BeginFrame changes; copy what must last longer.
    return S().touches;
}
bool Input::multiTouchEnabled() {
    return S().multiTouch;
}
void Input::SetMultiTouchEnabled(bool enabled) {
    // Touches already down stay; the setting is checked when a new touch down is applied.
    S().multiTouch = enabled;
}

static bool KeyIn(const std::array<bool, KEY_COUNT>& a, KeyCode key) {
    auto k = static_cast<std::size_t>(key);
    return k < KEY_COUNT && a[k];
}
bool Input::GetKey(KeyCode key) {
    return KeyIn(S().held, key);
}
bool Input::GetKeyDown(KeyCode key) {
    return KeyIn(S().pressed, key);
}
bool Input::GetKeyUp(KeyCode key) {
    return KeyIn(S().released, key);
}
bool Input::anyKeyDown() {
    // Counts keys and mouse buttons, not touches.
    const auto& s = S();
    return std::any_of(s.pressed.begin(), s.pressed.end(), [](bool b) { return b; }) ||
           std::any_of(s.mousePressed.begin(), s.mousePressed.end(), [](bool b) { return b; });
}

static bool ButtonIn(const std::array<bool, MOUSE_BUTTONS>& a, int button) {
    return button >= 0 && button < MOUSE_BUTTONS && a[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButton(int button) {
    return ButtonIn(S().mouseHeld, button);
}
bool Input::GetMouseButtonDown(int button) {
    return ButtonIn(S().mousePressed, button);
}
bool Input::GetMouseButtonUp(int button) {
    return ButtonIn(S().mouseReleased, button);
}
Vector3 Input::mousePosition() {
    return S().mouse;
}
Vector3 Input::acceleration() {
    return S().accel;
}
float Input::mouseScrollDelta() {
    return S().wheel;
}

void Input::FeedTouchDown(int fingerId, Vector2 position) {
    Push({Event::Kind::TouchDown, fingerId, true, Vector3(position)});
}
void Input::FeedTouchMove(int fingerId, Vector2 position) {
    Push({Event::Kind::TouchMove, fingerId, false, Vector3(position)});
}
void Input::FeedTouchUp(int fingerId, Vector2 position) {
    Push({Event::Kind::TouchUp, fingerId, false, Vector3(position)});
}
void Input::FeedTouchCancel(int fingerId) {
    // No position is sent, so the cancelled touch keeps its last one.
    Push({Event::Kind::TouchCancel, fingerId, false, {}});
}
void Input::FeedKey(KeyCode key, bool down) {
    Push({Event::Kind::Key, static_cast<int>(key), down, {}});
}
void Input::FeedMouseButton(int button, bool down) {
    Push({Event::Kind::MouseButton, button, down, {}});
}
void Input::FeedMousePosition(Vector2 position) {
    Push({Event::Kind::MousePosition, 0, false, Vector3(position)});
}
void Input::FeedAcceleration(Vector3 g) {
    Push({Event::Kind::Acceleration, 0, false, g});
}
void Input::FeedMouseWheel(float notches) {
    Push({Event::Kind::MouseWheel, 0, false, Vector3(0.f, notches, 0.f)});
}

void Input::BeginFrame(float frameDelta) {
    auto& s = S();
    // Last frame's edges end; finished touches leave; the rest stand still unless an event moves them.
    s.pressed.fill(false);
    // The edges must be cleared before any event is applied: Apply holds events back by these
    // flags, and a stale one would delay them for no reason.
    s.released.fill(false);
    s.mousePressed.fill(false);
    s.mouseReleased.fill(false);
    s.wheel = 0.f;
    std::erase_if(s.touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2();
        // A touch that begins this frame is added after this loop, so it does not get frameDelta
        // yet.
        t.deltaTime = frameDelta;
    }
    std::unique_lock lock(s.mutex);
    // Most frames bring no event: no queue is made for them (an empty one still allocates).
    if (s.queue.empty()) return;
    std::deque<Event> events;
    // The lock covers only this swap, so a feeding thread does not wait while the events are
    // applied.
    events.swap(s.queue);
    lock.unlock();
    std::deque<Event> later;
    while (!events.empty()) {
        Event e = events.front();
        events.pop_front();
        // Once one event of a finger/key waits, the rest of that finger/key waits behind it, in order.
        bool blocked =
            std::any_of(later.begin(), later.end(), [&](const Event& l) { return l.kind == e.kind && l.id == e.id; }) ||
            std::any_of(later.begin(), later.end(), [&](const Event& l) {
                // Down, move, up and cancel of one finger block each other although their kinds
                // differ. Keys and buttons are matched by kind and id above, so key 1 does not
                // hold back finger 1.
                bool lt = l.kind <= Event::Kind::TouchCancel, et = e.kind <= Event::Kind::TouchCancel;
                return lt && et && l.id == e.id;
            });
        // Take one key's down, up, down in one frame. The first is applied and the up waits.
        // Without the block the second down would be applied now and lost as a repeat; instead the
        // three take effect in three successive frames.
        if (blocked || !Apply(e)) later.push_back(e);
    }
    if (!later.empty()) {
        lock.lock();
        // Goes in at the front, since newer events may have been fed after the swap and must stay
        // behind these.
        s.queue.insert(s.queue.begin(), later.begin(), later.end());
    }
}

void Input::ResetForTests() {
    auto& s = S();
    {
        std::lock_guard lock(s.mutex);
        s.queue.clear();
    }
    s.touches.clear();
    s.multiTouch = true;
    s.held.fill(false);
    s.pressed.fill(false);
    s.released.fill(false);
    s.mouseHeld.fill(false);
    s.mousePressed.fill(false);
    s.mouseReleased.fill(false);
    s.mouse = {};
    s.accel = {};
    s.wheel = 0.f;
}

}  // namespace engine
