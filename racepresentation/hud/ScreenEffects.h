// Self-running effects of the race HUD: the flash that covers the screen while the scene changes under it (its
// callbacks run at full cover), the flickering nitro tint, blinking and cycling sprites, the flipping fire texture,
// and the frame-rate sampler whose figures the race loading and the analytics read.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {
class Material;
class UISprite;
class UIWidget;
}  // namespace engine

// The full-screen flash. Runs on real time, so it also plays while the race is paused.
class ScreenChange : public engine::Component {
public:
    static constexpr float START_ALPHA = 0.1f;
    static constexpr float SPEED = 4.f;  // alpha a second

    // Starts a flash (or joins the running one) and queues the callback for the moment of full cover.
    void ShowScreenFlash(std::function<void()> callback);
    // Runs the queued callbacks once, in order. Callbacks queued while they run wait for the next frame.
    void OnFlashBlack();
    bool Covering() const { return step > 0.f; }
    std::size_t Waiting() const { return flashBlackList.size(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    engine::UIWidget* screenBackground = nullptr;

private:
    float step = SPEED;
    std::vector<std::function<void()>> flashBlackList;
};

// The nitro tint: two frames at full alpha, two at 0.6; it stands still while the game runs slower than half speed.
class ScreenNitro : public engine::Component {
public:
    static constexpr float ALPHA1 = 1.f;
    static constexpr float ALPHA2 = 0.6f;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // The tint's colour (the HUD sets the texture's colour itself; nothing calls this).
    void setTextureColor(const engine::Color& color);
    engine::UIWidget* texScreen = nullptr;

private:
    int mCounter = 0;
};

// Cycles a sprite through names, one every updateTime seconds of game time.
class Flash : public engine::Component {
public:
    std::vector<std::string> spriteNames;
    float updateTime = 0.1f;
    engine::UISprite* target = nullptr;
    int currentIndex = 0;
    void Start() override;
    void Update() override;

private:
    float interval = 0.f;
};

// Fades a widget 1 -> 0 -> 1 at 2 a second of real time.
class FlashAlpha : public engine::Component {
public:
    engine::UIWidget* target = nullptr;
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    float alphaStep = 2.f;
    float startTime = 0.f;
};

// Flips a two-frame fire texture every frame and takes the flames' colour. It works on its renderer's own
// material, taken when it is made.
class FlashFire : public engine::Component {
public:
    static constexpr const char* COLOR_NAME = "_TintColor";
    engine::Material* material = nullptr;
    void SetColor(const engine::Color& c);
    void Awake() override;
    void Update() override;
};

// Blinks one widget on and off, or two widgets together, every updateTime seconds of game time.
class Bling : public engine::Component {
public:
    float updateTime = 0.5f;
    std::vector<engine::UIWidget*> targets;
    void OnEnable() override;
    void Update() override;

private:
    float interval = 0.f;
};

// The frame-rate sampler: once a second of real time, the mean of the frames' rates joins the running average,
// minimum and maximum that every sampler restarts. A frame whose clock did not move is not counted, nor is the frame
// the sampler began in, so no sample is infinite or a huge spike.
class FrameRateSampler : public engine::Component {
public:
    static constexpr float UPDATE_INTERVAL = 1.f;
    static inline float averageFPS = 0.f;
    static inline float minimumFPS = 200.f;
    static inline float maximumFPS = 1.f;
    static inline int totalSamples = 0;

    // Restarts the process-wide figures (a new sampler's scene is the one they describe).
    static void ResetFigures();
    // One frame at this real time (seconds). The component feeds it the real time since start-up.
    void Sample(float now);

    float GetFPS() const { return fps; }
    bool HasFPS() const { return gotIntervals > 2; }

    void Awake() override;
    void Update() override;

private:
    float accum = 0.f;
    int frames = 0;
    float timeleft = UPDATE_INTERVAL;
    float fps = 15.f;
    float lastSample = -1.f;
    int gotIntervals = 0;
};
