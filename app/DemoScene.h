// The engine demo scene that ringroad starts until the game's own start-up screens exist: a few cars circling a
// ring road, driven by fixed steps, with a timer, a routine and a template, printing what they do once a second.
#pragma once

namespace ringroad::app {

inline constexpr const char* DEMO_SCENE_NAME = "DemoScene";

// Registers the demo's scene and templates and the "demo" flow.
void RegisterDemoFlow();

}  // namespace ringroad::app
