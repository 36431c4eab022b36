#include "engine/core/Engine.h"

#include <chrono>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Check.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"

namespace engine {

namespace {
Engine* currentEngine = nullptr;

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Engine::Engine(Options o) : options(o) {
    ENGINE_CHECK(currentEngine == nullptr, "a second engine was made while one is live");
    ENGINE_CHECK(options.frameDelta > 0.f, "the frame delta must be positive");
    currentEngine = this;
    Application::SetHeadless(options.headless);
    Application::ResetForTests();
    Application::SetUnseen(options.headless && options.unseen);
    Screen::SetSize(options.screenWidth, options.screenHeight);
    Input::ResetForTests();
    ClearPostedMessages();
    Random::InitState(options.randomSeed);
    worldPtr = std::make_unique<World>(*this);
    startSeconds = SteadySeconds();
}

Engine::~Engine() {
    // Objects first: their OnDestroy may still talk to the backends.
    worldPtr.reset();
    inputBackend.reset();
    audioBackend.reset();
    renderBackend.reset();
    physicsBackend.reset();
    Input::ResetForTests();
    ClearPostedMessages();
    currentEngine = nullptr;
}

Engine* Engine::Current() {
    return currentEngine;
}

void Engine::SetPhysics(std::unique_ptr<PhysicsBackend> backend) {
    physicsBackend = std::move(backend);
}
void Engine::SetRenderer(std::unique_ptr<RenderBackend> backend) {
    renderBackend = std::move(backend);
}
void Engine::SetAudio(std::unique_ptr<AudioBackend> backend) {
    audioBackend = std::move(backend);
}
void Engine::SetInput(std::unique_ptr<InputBackend> backend) {
    inputBackend = std::move(backend);
}

int Engine::AddFrameHook(std::function<void()> hook) {
    hooks.push_back({nextHookId, std::move(hook)});
    return nextHookId++;
}

void Engine::RemoveFrameHook(int id) {
    std::erase_if(hooks, [id](const Hook& h) { return h.id == id; });
}

void Engine::SetFrameDelta(float seconds) {
    ENGINE_CHECK(seconds > 0.f, "the frame delta must be positive");
    options.frameDelta = seconds;
}

void Engine::PollInput() {
    if (inputBackend && !inputBackend->Poll()) closeRequested = true;
    Input::BeginFrame(worldPtr->clock.unscaledDelta);
    // Copy: a hook may add or remove hooks. A frame is never run inside another, so one buffer serves them all.
    runningHooks = hooks;
    for (auto& h : runningHooks) {
        try {
            h.fn();
        } catch (const std::exception& e) {
            Log(std::string("A frame hook failed: ") + e.what());
        } catch (...) {
            Log("A frame hook failed");
        }
    }
    // What the hooks hold goes now, as a copy of its own would; the storage stays for the next frame.
    runningHooks.clear();
    DeliverPostedMessages();
}

void Engine::Render() {
    if (renderBackend) renderBackend->Render();
}

void Engine::UpdateAudio() {
    if (audioBackend) audioBackend->Update();
}

// The stages in the order written above Engine in Engine.h.
void Engine::Step() {
    ENGINE_CHECK(!stepping, "Engine::Step was called from inside a frame");
    stepping = true;
    World& w = *worldPtr;
    w.AdvanceClock(options.headless, options.frameDelta, SteadySeconds() - startSeconds);
    PollInput();
    w.RunStarts();
    w.RunFixedSteps([this](float dt) {
        if (!physicsBackend) return;
        physicsBackend->Step(dt);
        physicsBackend->DispatchCallbacks();
    });
    w.RunUpdate();
    w.RunTimers();
    w.RunRoutines();
    w.RunLateUpdate();
    w.RunEndOfFrame();
    // A scene built at this frame's end has not started: the picture waits for the next frame, when it is filled.
    drewLastStep = !w.TakeSceneBuilt();
    if (drewLastStep) Render();
    UpdateAudio();
    stepping = false;
}

void Engine::Step(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

int Engine::PacedFrameRate() {
    const int fps = Application::targetFrameRate();
    return fps > 0 ? fps : DEFAULT_FRAME_RATE;
}

void Engine::SetPacingForTests(std::function<double()> now, std::function<void(double)> sleep) {
    pacingNow = std::move(now);
    pacingSleep = std::move(sleep);
}

double Engine::PacingNow() const {
    return pacingNow ? pacingNow() : SteadySeconds();
}

int Engine::Run(int maxFrames) {
    int frames = 0;
    closeRequested = false;
    double next = PacingNow();
    while ((maxFrames < 0 || frames < maxFrames) && !Application::isQuitting() && !closeRequested) {
        Step();
        // With a renderer the count is of pictures (a screenshot of frame N is the Nth one drawn).
        if (drewLastStep || !renderBackend) ++frames;
        if (!options.headless) {
            next += 1.0 / PacedFrameRate();
            const double now = PacingNow();
            if (next > now) {
                // Ahead of time: the picture goes to the screen before the pause. Behind, it waits for the next
                // frame's drawing, and the work of that frame overlaps the driver finishing this one.
                if (renderBackend) renderBackend->Show();
                if (pacingSleep)
                    pacingSleep(next - now);
                else
                    std::this_thread::sleep_for(std::chrono::duration<double>(next - now));
            } else {
                next = now;  // behind: do not try to catch up with a burst of frames
            }
        }
    }
    if (renderBackend) renderBackend->Show();
    worldPtr->Broadcast("OnApplicationQuit", [](Component& c) { c.OnApplicationQuit(); });
    return frames;
}

void Engine::SetApplicationPaused(bool paused) {
    worldPtr->Broadcast("OnApplicationPause", [paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::SetApplicationFocus(bool focused) {
    Application::SetFocused(focused);
    worldPtr->Broadcast("OnApplicationFocus", [focused](Component& c) { c.OnApplicationFocus(focused); });
}

void SafeCall(Component* component, const char* what, const std::function<void()>& call) {
    if (!component || !component->gameObject() || component->gameObject()->IsDestroying() ||
        !component->gameObject()->activeInHierarchy())
        return;
    World::Call(*component, what, call);
}

}  // namespace engine
