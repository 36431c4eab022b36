// The race's process-wide state in one place. The race keeps a few things in statics because they must outlive
// a scene (the race request the menus made, the replay's recorder and flags, the track scenes' set-up) or because
// the design has one of them (the controller, the track, the sleep keeper); the makers of its parts and the
// frame-rate figures live beside them. `ResetForTests` puts every one back as a fresh process has it, so a test
// starts from the same state whatever ran before it.
#pragma once

class RaceStatics {
public:
    // Only between races: no track scene may be loaded and no controller alive (the engine that ran them is gone
    // or has loaded an empty scene). Safe to call again.
    static void ResetForTests();
};
