// The race presentation's one entry: plugs the real HUD, cameras, sound, result, pause and tutorial into the race's
// seams. The executable calls it once at start-up, before any race is built; tests call it on a fresh engine.
#pragma once

namespace ringroad::racepresentation {

// Registers every presentation implementation with the race. Safe to call more than once.
void RegisterAll();

}  // namespace ringroad::racepresentation
