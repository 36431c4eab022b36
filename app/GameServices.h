// The game's process-wide services, started once by the executable before any flow runs: the platform answers the
// profile's device questions, the catalogue's managers start inside the profile load, and the HTTP client is pumped
// once a frame by the loop.
#pragma once

namespace engine {
class Engine;
}

namespace ringroad::app {

// Connects the services to one another and to the engine's loop. Reads no store and loads nothing yet.
void ConnectGameServices(engine::Engine& engine);

// Reads the player's profile with every default (once per process; later calls do nothing). Flows that race or
// show the game's screens call it; the engine demos do not need it.
void LoadPlayerProfile();

}  // namespace ringroad::app
