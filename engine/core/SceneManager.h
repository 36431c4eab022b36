// Scenes: named builder functions that make a scene's objects. Registered once at start-up; loading replaces every
// object except those kept by DontDestroyOnLoad.
//
// A load asked for during a frame happens at the end of that frame: the caller's remaining code runs first, then the
// old scene's objects are destroyed (OnDisable, OnDestroy), then the builder runs (objects kept by
// KeepWhileBuilding go once it has returned). Components the builder adds get
// Awake (and OnEnable) once the builder returns, all of them before any Start; their Starts run at the start of the
// next frame. Of several loads asked for in one frame, the last one wins.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A background scene load. progress() climbs to 0.9 and stops there while allowSceneActivation is false; once
// allowed, the scene is activated at the end of a later frame, progress() becomes 1 and isDone() true.
// A routine can co_await it.
//
// The scene's builder runs whole within that one frame; a builder that reports its steps
// (SceneManager::ReportBuildProgress) moves buildProgress() from 0 to 1 meanwhile, and the screen still up is
// drawn again at each step, so a loading screen kept through the build (SceneManager::KeepWhileBuilding) shows it.
class AsyncOperation {
public:
    float progress() const { return progressValue; }
    bool isDone() const { return done; }
    bool IsDone() const { return done; }
    // True by default; a loading screen sets it false to hold the old scene until it is ready.
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return scene; }
    // The share of the scene's build done, 0..1, as its builder reported it; 1 once the scene is built.
    float buildProgress() const { return buildProgressValue; }
    // Called inside the build at each reported step, just before the screen is drawn again (a loading screen
    // shows the figure here). A call that throws is logged and the build goes on.
    std::function<void(float)> onBuildProgress;

private:
    friend class World;
    friend class SceneManager;
    std::string scene;
    float progressValue = 0.f;
    float buildProgressValue = 0.f;
    bool done = false;
};

class GameObject;

class SceneManager {
public:
    using Builder = std::function<void()>;
    // Registers (or replaces) the builder of a scene.
    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);
    // Loads at the end of this frame. An unknown name logs a line and loads nothing.
    static void LoadScene(std::string_view name);
    // Starts a background load; null (and a log line) for an unknown name.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // The root and its tree stay through the next scene load until the new scene's builder has returned, so a
    // loading screen is still there, and still drawn, while the scene it asked for is built; they go then, before
    // anything of the new scene wakes. Meaningful on roots.
    static void KeepWhileBuilding(GameObject& root);
    // From inside a scene's builder: the share of the build done so far, 0..1 (a figure below an earlier one is
    // ignored). During a background load it sets the load's buildProgress(), calls its onBuildProgress and draws
    // the screen that is still up (nothing of the new scene draws before it wakes). Otherwise it does nothing.
    static void ReportBuildProgress(float done);
    // The scene loaded last ("" before the first load).
    static std::string GetActiveSceneName();
    // Forgets every registration.
    static void ResetForTests();

    // For the engine.
    static const Builder* FindBuilder(std::string_view name);
};

}  // namespace engine
