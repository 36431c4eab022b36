// EngineFixture: a GoogleTest fixture with a headless engine, a fresh temporary data folder (RINGROAD_DATA_DIR and
// the preference store point at it) and helpers to step frames and feed input. Everything is torn down after each
// test: objects get OnDestroy, the folder is removed, the previous RINGROAD_DATA_DIR comes back.
//
//   class LapCounterTest : public EngineFixture {};
//   TEST_F(LapCounterTest, CountsALap) {
//       auto* go = engine::GameObject::Create("Car");
//       auto* counter = go->AddComponent<LapCounter>();
//       Step(10);                        // ten frames of FrameDelta() seconds
//       TouchDown(0, {100, 50}); Step(); // a finger went down: Began in this frame
//   }
//
// Defaults: frames of 0.02 s, fixed steps of 0.02 s, screen 1920 x 1080, Random seeded with 1.
// The engine exists from SetUp to TearDown: a derived fixture that overrides them calls EngineFixture::SetUp() first
// and EngineFixture::TearDown() last, and makes objects in SetUp or the test body, not in its constructor.
// Scene and template registrations are process-wide and outlive a test; register what a test needs in the test or
// call SceneManager::ResetForTests() / Resources::ResetForTests() in TearDown.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Vector2.h"

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture();
    ~EngineFixture() override;
    void SetUp() override;
    void TearDown() override;

    engine::Engine& Engine() { return *engine; }
    // Runs frames.
    void Step(int frames = 1) { engine->Step(frames); }
    // Runs frames until the predicate holds (checked after each frame) or maxFrames ran; answers whether it held.
    bool StepUntil(const std::function<bool()>& predicate, int maxFrames = 1000);
    // Runs frames worth at least the given seconds of real (virtual) time.
    void StepSeconds(float seconds);
    // Runs frames until the predicate holds (checked before each frame) or `seconds` of wall-clock time went by,
    // with a millisecond's pause between frames so that other threads (a server, the HTTP client) get to answer;
    // whether it held. For waits on the network: a test never waits for ever, however busy the machine.
    bool WaitFor(const std::function<bool()>& done, double seconds = 5.0);
    void SetFrameDelta(float seconds) { engine->SetFrameDelta(seconds); }
    float FrameDelta() const { return engine->frameDelta(); }

    // Input, seen from the next frame on.
    void TouchDown(int finger, engine::Vector2 position) { engine::Input::FeedTouchDown(finger, position); }
    void TouchMove(int finger, engine::Vector2 position) { engine::Input::FeedTouchMove(finger, position); }
    void TouchUp(int finger, engine::Vector2 position) { engine::Input::FeedTouchUp(finger, position); }
    void KeyDown(engine::KeyCode key) { engine::Input::FeedKey(key, true); }
    void KeyUp(engine::KeyCode key) { engine::Input::FeedKey(key, false); }
    // Down in the next frame, up in the one after.
    void PressKey(engine::KeyCode key) {
        KeyDown(key);
        KeyUp(key);
    }
    void SetAcceleration(engine::Vector3 g) { engine::Input::FeedAcceleration(g); }

    // The temporary data folder of this test.
    const std::filesystem::path& DataFolder() const { return dataFolder; }

    // Override to change the engine's options before it is made.
    virtual engine::Engine::Options MakeOptions() { return {}; }

private:
    std::unique_ptr<engine::Engine> engine;
    std::filesystem::path dataFolder;
    std::optional<std::string> previousDataDir;
};
