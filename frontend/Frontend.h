// The front end's one start-up call and the game's own flow: `ringroad` with no flow opens the splash, the preload
// scene and the main menu.
//
// Environment, read when the flow starts: RINGROAD_LANG=zh shows the Chinese texts; RINGROAD_FRONTEND_OPEN=<key>
// stops on one start-up scene or opens one menu dialog at once, for screenshots (keys: splash, preload, menu,
// drawer, settings, signin, archive for the skill-rank dialog, ranks for its rank panel).
#pragma once

namespace frontend {

inline constexpr const char* FLOW_NAME = "game";
inline constexpr const char* FLOW_DESCRIPTION = "the game: splash, preload and the main menu";

// Registers the scenes and templates of the start-up and the menus (safe to call again).
void RegisterFrontend();
// Registers everything and loads the splash (the flow's start).
void StartGame();

}  // namespace frontend
