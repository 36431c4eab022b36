/*
 * Drives small HUD effects from their own Update calls, each keeping its own counter or clock, and
 * measures the frame rate. The screen flash and the alpha fade run on real time, the sprite
 * cycling and blinking on game time, and the nitro tint and fire texture on frame counts. Several
 * effects look up their widget or material on their own game object when none was assigned or when
 * they wake. The sampler publishes its figures both in its own statics and in FPSCounter2.
 */
#include "racepresentation/hud/ScreenEffects.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gui/UISprite.h"
#include "engine/gui/UIWidget.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "race/presentation/FPSCounter2.h"

void ScreenChange::Awake() {
    if (!screenBackground) screenBackground = gameObject()->GetComponent<engine::UIWidget>();
}

void ScreenChange::ShowScreenFlash(std::function<void()> callback) {
    // Activating starts a new fade through OnEnable. A flash already running is not restarted: a
    // callback that joins while it fades out runs at the next Update.
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    flashBlackList.push_back(std::move(callback));
}

void ScreenChange::OnFlashBlack() {
    // A callback may ask for another flash; it must neither be lost nor disturb the run of this list.
    std::vector<std::function<void()>> due;
    due.swap(flashBlackList);
    for (auto& call : due)
        if (call) call();
}

void ScreenChange::OnEnable() {
    if (screenBackground) screenBackground->SetAlpha(START_ALPHA);
    step = SPEED;
}

void ScreenChange::OnDisable() {
    // Callbacks still waiting are dropped, so they cannot run in a later flash.
    flashBlackList.clear();
}

void ScreenChange::Update() {
    if (!screenBackground) return;
    const float dt = engine::Time::unscaledDeltaTime();
    float a = screenBackground->alpha();
    // The step turns negative in the frame that sets full alpha, so callbacks run one Update
    // later, before the cover starts to thin. From 0.1 at 4 a second, full cover takes about 0.225
    // s.
    if (step < 0.f) OnFlashBlack();
    a += dt * step;
    if (a >= 1.f && step > 0.f) {
        screenBackground->SetAlpha(1.f);
        step = -step;
    } else if (a < 0.f && step < 0.f) {
        gameObject()->SetActive(false);
    } else {
        screenBackground->SetAlpha(a);
    }
}

void ScreenNitro::Awake() {
    if (!texScreen) texScreen = gameObject()->GetComponent<engine::UIWidget>();
}

void ScreenNitro::OnEnable() {
    mCounter = 0;
}

void ScreenNitro::setTextureColor(const engine::Color& color) {
    if (texScreen) texScreen->color = color;
}

void ScreenNitro::Update() {
    if (engine::Time::timeScale() < 0.5f || !texScreen) return;
    // Counts 0 to 3 and wraps: 1 sets full alpha, 3 sets the lower one, and 0 and 2 leave the last
    // value standing.
    const int was = mCounter++;
    if (was == 1) {
        texScreen->SetAlpha(ALPHA1);
    } else if (was == 3) {
        texScreen->SetAlpha(ALPHA2);
        mCounter = 0;
    }
}

void Flash::Start() {
    if (!target) target = gameObject()->GetComponent<engine::UISprite>();
}

void Flash::Update() {
    interval += engine::Time::deltaTime();
    if (interval <= updateTime || spriteNames.empty()) return;
    // The surplus is dropped, so a change falls on the first frame past updateTime: with 0.1 s and
    // frames of 0.04 s, every third frame.
    interval = 0.f;
    currentIndex = (currentIndex + 1) % static_cast<int>(spriteNames.size());
    if (target) target->spriteName = spriteNames[static_cast<std::size_t>(currentIndex)];
}

void FlashAlpha::Awake() {
    if (!target) target = gameObject()->GetComponent<engine::UIWidget>();
}

void FlashAlpha::OnEnable() {
    if (target) target->SetAlpha(1.f);
    // A rising step at full alpha overshoots at the first Update, which clamps to 1 and turns the
    // fade downwards.
    alphaStep = 2.f;
    startTime = engine::Time::realtimeSinceStartup();
}

void FlashAlpha::Update() {
    const float now = engine::Time::realtimeSinceStartup();
    if (target) {
        const float a = target->alpha() + (now - startTime) * alphaStep;
        if (a < 0.f || a > 1.f) {
            target->SetAlpha(a < 0.f ? 0.f : 1.f);
            alphaStep = -alphaStep;
        } else {
            target->SetAlpha(a);
        }
    }
    // Moved on even without a target, so one assigned later does not jump by the time that has
    // passed.
    startTime = now;
}

void FlashFire::SetColor(const engine::Color& c) {
    if (material) material->SetColor(COLOR_NAME, c);
}

void FlashFire::Awake() {
    if (auto* r = gameObject()->GetComponent<engine::Renderer>()) material = r->material();
}

void FlashFire::Update() {
    if (!material) return;
    // The offset alternates between 0 and 0.5: 0.5 + 0.5 reaches 1 and goes back to 0.
    const float x = material->mainTextureOffset.x + 0.5f;
    material->mainTextureOffset = {x >= 1.f ? 0.f : x, 0.f};
}

void Bling::OnEnable() {
    interval = 0.f;
    for (auto* t : targets)
        if (t) t->SetAlpha(1.f);
}

void Bling::Update() {
    interval += engine::Time::deltaTime();
    if (interval <= updateTime || targets.empty() || !targets[0]) return;
    interval = 0.f;
    // The first widget decides for the whole list, so the others cannot drift out of step; without
    // it nothing blinks.
    const float next = 1.f - targets[0]->alpha();
    for (auto* t : targets)
        if (t) t->SetAlpha(next);
}

void FrameRateSampler::ResetFigures() {
    averageFPS = 0.f;
    // The starting extremes bound the results: the minimum never reads above 200, nor the maximum
    // below 1.
    minimumFPS = 200.f;
    maximumFPS = 1.f;
    totalSamples = 0;
    FPSCounter2::averageFPS = 0.f;
    FPSCounter2::minimumFPS = 200.f;
    FPSCounter2::totalSamples = 0;
}

void FrameRateSampler::Awake() {
    ResetFigures();
}

void FrameRateSampler::Update() {
    Sample(engine::Time::realtimeSinceStartup());
}

void FrameRateSampler::Sample(float now) {
    if (lastSample < 0.f) {
        lastSample = now;
        return;
    }
    const float d = now - lastSample;
    // Returns without moving lastSample, so a tiny step is added to the next frame's time instead
    // of being lost.
    if (d <= 1e-6f) return;
    lastSample = now;
    ++frames;
    timeleft -= d;
    // Sums rates, not times: frames of 0.01 s and 0.1 s average (100 + 10) / 2 = 55, though two
    // frames in 0.11 s is about 18 a second.
    accum += 1.f / d;
    if (timeleft > 0.f) return;
    ++totalSamples;
    const float f = accum / static_cast<float>(frames);
    // Running mean without a stored history: an average of 60 after one sample, then a sample of
    // 30, gives 60 + (30 - 60) / 2 = 45. The count is raised first, so the divisor is at least 1.
    averageFPS += (f - averageFPS) / static_cast<float>(totalSamples);
    fps = f;
    minimumFPS = std::min(minimumFPS, f);
    maximumFPS = std::max(maximumFPS, f);
    timeleft = UPDATE_INTERVAL;
    accum = 0.f;
    frames = 0;
    // Counted per sampler, unlike the shared totalSamples; HasFPS turns true with the third
    // interval.
    ++gotIntervals;
    FPSCounter2::averageFPS = averageFPS;
    FPSCounter2::minimumFPS = minimumFPS;
    FPSCounter2::totalSamples = totalSamples;
}
