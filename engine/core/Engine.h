// Engine: the world of objects and the main loop that walks one frame at a time through named stages.
// The app makes one Engine, registers the backends (physics, renderer, audio, input) and calls Run(); tests make
// a headless one through EngineFixture and call Step(). Game code never talks to the Engine directly: it uses the
// static calls of GameObject, Time, Input, SceneManager and friends, which reach the one live Engine.
//
// The frame, in order (change this comment in the same commit as the order):
//   1. PollInput    the clock advances; the input backend polls and Input applies what was fed; frame hooks run
//                   (the HTTP pump); messages posted from other threads are delivered.
//   2. Starts       Start of every component created and enabled since, in creation order.
//   3. FixedSteps   for each fixed step due on game time (none at time scale 0): Starts of components created in
//                   the previous step, FixedUpdate of all, one physics step, then its contact/trigger callbacks.
//   4. Update       (Starts of components created during the fixed steps run first.)
//   5. Timers       due Invoke / InvokeRepeating calls, in due-time order.
//   6. Routines     each routine whose wait is over is resumed, at most once per frame.
//   7. LateUpdate
//   8. EndOfFrame   routines waiting for the end of the frame; delayed destroys that are due; queued destroys
//                   (OnDisable, OnDestroy); the pending scene load; background loads advance; memory of destroyed
//                   objects is released.
//   9. Render       the renderer draws the world as it stands (not in a frame whose end built a scene: that scene
//                   has not started, its screens are not filled yet, and the last picture stays up one frame more).
//  10. Audio        the audio device updates its voices.
// Calling Step from inside a frame is a programming error and stops the program.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

// Backends register one of each with the Engine, which owns it and destroys it after all objects are gone.
// Each is called on the main thread only.

// engine/physics: a world stepped once per fixed step, right after FixedUpdate of all components.
class PhysicsBackend {
public:
    virtual ~PhysicsBackend() = default;
    // Advances the simulation by one fixed step (seconds).
    virtual void Step(float fixedDeltaTime) = 0;
    // Sends the contact and trigger callbacks found by the last Step (use engine::SafeCall for each).
    virtual void DispatchCallbacks() = 0;
};

// engine/render: draws the world after the end of the frame. A backend may leave the picture it drew waiting
// until its next Render or Show, so the driver finishes drawing it while the game works out the next frame; the
// engine calls Show before it waits for a frame's turn, so a paced game shows each picture before that pause.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Render() = 0;
    // Puts the last picture drawn on the screen if it is still waiting.
    virtual void Show() {}
};

// engine/audio: updates voices (3D positions, fades, finished one-shots) once per frame, last.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Update() = 0;
};

// engine/input (SDL): polls the platform's events at the start of each frame and feeds Input with them.
// Answers false when the platform asked the game to close (the window's close button).
class InputBackend {
public:
    virtual ~InputBackend() = default;
    virtual bool Poll() = 0;
};

class Engine {
public:
    struct Options {
        // Headless: virtual real-time clock advanced by frameDelta each frame; no pacing.
        bool headless = true;
        // Nothing is drawn or heard (Application::isUnseen): only with headless.
        bool unseen = false;
        // Seconds per frame on the virtual clock.
        float frameDelta = 0.02f;
        int screenWidth = 1920;
        int screenHeight = 1080;
        // Seeds engine::Random.
        std::uint32_t randomSeed = 1;
    };

    // Makes the one live engine; a second one while the first lives is a programming error.
    explicit Engine(Options options);
    Engine() : Engine(Options{}) {}
    // Destroys every object (OnDisable, OnDestroy), then the backends.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The live engine, or null.
    static Engine* Current();

    void SetPhysics(std::unique_ptr<PhysicsBackend> backend);
    void SetRenderer(std::unique_ptr<RenderBackend> backend);
    void SetAudio(std::unique_ptr<AudioBackend> backend);
    void SetInput(std::unique_ptr<InputBackend> backend);
    PhysicsBackend* physics() const { return physicsBackend.get(); }
    RenderBackend* renderer() const { return renderBackend.get(); }
    AudioBackend* audio() const { return audioBackend.get(); }

    // Per-frame hooks run in the PollInput stage, in the order added (the HTTP client's pump). The id removes it.
    int AddFrameHook(std::function<void()> hook);
    void RemoveFrameHook(int id);

    // Runs one frame (or n) through the stages above.
    void Step();
    void Step(int frames);
    // Runs frames until Application::Quit, the input backend reports a close, or maxFrames frames (< 0: no
    // limit; with a renderer, frames drawn). Paces to PacedFrameRate() unless headless. Sends OnApplicationQuit at
    // the end. Answers the number of frames counted.
    int Run(int maxFrames = -1);

    // The rate Run paces a frame to when a target of 0 or less leaves it to the engine (the race sets 0 while
    // the game is in the background): low, so that a game nobody looks at costs little.
    static constexpr int DEFAULT_FRAME_RATE = 30;
    // Frames a second Run paces to: Application::targetFrameRate when above 0, else DEFAULT_FRAME_RATE.
    static int PacedFrameRate();
    // Tests: the clock (seconds) and the sleep (seconds) Run paces with; empty functions restore the real ones.
    void SetPacingForTests(std::function<double()> now, std::function<void(double)> sleep);

    // The virtual clock's frame length (headless only; seconds, > 0).
    void SetFrameDelta(float seconds);
    float frameDelta() const { return options.frameDelta; }
    bool headless() const { return options.headless; }

    // The app went to the background / came back: OnApplicationPause(paused) to every awake component.
    void SetApplicationPaused(bool paused);
    // Focus gained / lost: OnApplicationFocus(focused) to every awake component.
    void SetApplicationFocus(bool focused);

    World& world() const { return *worldPtr; }

private:
    struct Hook {
        int id;
        std::function<void()> fn;
    };
    void PollInput();
    void Render();
    void UpdateAudio();
    double PacingNow() const;

    Options options;
    std::unique_ptr<PhysicsBackend> physicsBackend;
    std::unique_ptr<RenderBackend> renderBackend;
    std::unique_ptr<AudioBackend> audioBackend;
    std::unique_ptr<InputBackend> inputBackend;
    std::unique_ptr<World> worldPtr;
    std::vector<Hook> hooks;
    // The hooks of the frame being run, copied from `hooks` into the same storage each frame.
    std::vector<Hook> runningHooks;
    int nextHookId = 1;
    double startSeconds = 0.0;
    std::function<double()> pacingNow;
    std::function<void(double)> pacingSleep;
    bool stepping = false;
    // The last frame was drawn (false for a frame whose end built a scene).
    bool drewLastStep = false;
    bool closeRequested = false;
};

// Calls one callback of a component the way the engine does: skipped when the component is gone or being
// destroyed; an exception is caught and logged with the callback's name and the object's name.
class Component;
void SafeCall(Component* component, const char* what, const std::function<void()>& call);

}  // namespace engine
