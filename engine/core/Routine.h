// Routines: C++20 coroutines that a component starts and the engine resumes once per frame at most, on the main
// thread, in the "routines" stage of the frame (see Engine.h).
//
//   engine::Routine Blink(Ref<Lamp> lamp) {
//       co_await engine::WaitForSeconds{0.5f};        // game time: stands still at time scale 0
//       co_await engine::NextFrame{};
//       co_await engine::WaitForSecondsRealtime{1.f}; // real time: runs on while the game is paused
//       co_await engine::WaitUntil{[&] { return ready; }};
//       co_await loadOperation;                       // anything with bool IsDone() const, or a shared_ptr to it
//       co_await Other();                             // runs another routine to its end, then goes on
//       co_await engine::WaitForEndOfFrame{};         // after LateUpdate, before this frame's destroys
//   }
//   component->StartCoroutine(Blink(lamp));
//
// A routine runs synchronously inside StartCoroutine up to its first wait. It stops for good when its owner is
// destroyed or its object deactivated (disabling the component alone does not stop it), and with StopCoroutine /
// StopAllCoroutines. A stopped routine's frame is destroyed, so its locals' destructors run. An exception escaping a
// routine is logged and ends that routine. Keep Refs, not raw pointers, in a routine's locals: the world can change
// between two resumes. A member function of the owning component is the natural routine (the component outlives
// it). Beware lambdas with captures: the captures live in the lambda object, not in the routine, so the lambda must
// outlive the routine; pass what it needs as parameters instead (parameters are copied into the routine).
#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

// Waits to the next frame.
struct NextFrame {};
// Waits this many seconds of game (scaled) time.
struct WaitForSeconds {
    float seconds = 0.f;
};
// Waits this many seconds of real time (unaffected by the time scale).
struct WaitForSecondsRealtime {
    float seconds = 0.f;
};
// Waits until the predicate answers true; it is asked once per frame, the first time on the next frame.
struct WaitUntil {
    std::function<bool()> predicate;
};
// Waits while the predicate answers true.
struct WaitWhile {
    std::function<bool()> predicate;
};
// Waits for the end of the current frame (after LateUpdate).
struct WaitForEndOfFrame {};

// Anything a routine can wait on by asking whether it is done: a scene load, an HTTP request.
template <class T>
concept Awaitable = requires(const T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
};

// An id for a started routine, for StopCoroutine; 0 means "not started".
using RoutineHandle = std::uint64_t;

namespace detail {

// What a suspended routine waits for; kept by the engine per started routine.
struct RoutineWait {
    enum class Kind { NextFrame, GameTime, RealTime, Predicate, EndOfFrame };
    Kind kind = Kind::NextFrame;
    double until = 0.0;
    std::function<bool()> predicate;
};

struct RoutineState {
    RoutineWait wait;
    std::coroutine_handle<> leaf;  // the innermost routine, the one to resume
    bool finished = false;
    bool failed = false;
};

double GameTimeNow();
double RealTimeNow();
void LogRoutineFailure();

}  // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        detail::RoutineState* state = nullptr;
        std::coroutine_handle<> parent;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                auto& p = h.promise();
                if (p.parent && p.state && !p.state->failed) return p.parent;
                if (p.state) p.state->finished = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {
            detail::LogRoutineFailure();
            if (state) state->failed = true;
        }

        struct WaitAwaiter {
            promise_type* promise;
            detail::RoutineWait wait;
            bool await_ready() const noexcept { return false; }
            void await_suspend(Handle h) {
                promise->state->leaf = h;
                promise->state->wait = std::move(wait);
            }
            void await_resume() const noexcept {}
        };
        using Kind = detail::RoutineWait::Kind;
        WaitAwaiter await_transform(NextFrame) { return {this, {Kind::NextFrame, 0.0, {}}}; }
        WaitAwaiter await_transform(WaitForEndOfFrame) { return {this, {Kind::EndOfFrame, 0.0, {}}}; }
        WaitAwaiter await_transform(WaitForSeconds w) {
            return {this, {Kind::GameTime, detail::GameTimeNow() + w.seconds, {}}};
        }
        WaitAwaiter await_transform(WaitForSecondsRealtime w) {
            return {this, {Kind::RealTime, detail::RealTimeNow() + w.seconds, {}}};
        }
        WaitAwaiter await_transform(WaitUntil w) { return {this, {Kind::Predicate, 0.0, std::move(w.predicate)}}; }
        WaitAwaiter await_transform(WaitWhile w) {
            return {this, {Kind::Predicate, 0.0, [p = std::move(w.predicate)] { return !p(); }}};
        }
        // An operation the caller keeps alive until the wait is over.
        template <Awaitable T>
        WaitAwaiter await_transform(T& op) {
            return {this, {Kind::Predicate, 0.0, [&op] { return static_cast<bool>(op.IsDone()); }}};
        }
        // A shared operation: the routine holds a share of it while waiting.
        template <Awaitable T>
        WaitAwaiter await_transform(std::shared_ptr<T> op) {
            return {this, {Kind::Predicate, 0.0, [op = std::move(op)] { return !op || op->IsDone(); }}};
        }
        Routine&& await_transform(Routine&& child) { return std::move(child); }
    };

    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle) handle.destroy();
    }

    // Awaiting a routine from another one runs it now, inside the caller's resume, and goes on when it ends.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) {
        auto& child = handle.promise();
        child.state = parent.promise().state;
        child.parent = parent;
        return handle;
    }
    void await_resume() const noexcept {}

    // For the engine: gives up ownership of the coroutine frame.
    Handle Release() { return std::exchange(handle, {}); }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

}  // namespace engine
