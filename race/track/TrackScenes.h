// Registers the seven track scenes with SceneManager under their scene names ("S10" ... "S17"). Loading one builds
// the track (TrackBuilder) and then runs the extras the race scene set-up registered (its scene resource, camera
// and controller), which see the built track through its TrackArt. The builder reports its steps
// (SceneManager::ReportBuildProgress), so a loading screen's bar moves while the track is made.
#pragma once

#include <functional>

class TrackArt;

class TrackScenes {
public:
    using Extras = std::function<void(TrackArt&)>;

    // Safe to call again: the builders are replaced.
    static void Register();
    // What else a track scene holds; called inside the scene's builder after the track exists. Empty: nothing.
    static void SetExtras(Extras extras);
};
