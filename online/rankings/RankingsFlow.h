// The development flow `ringroad --flow rankings`: the rankings screen over a plain backdrop, talking to the server
// of the settings (server.host, server.port; `ringroad-server --seed 400` gives one with players to page through).
//
// Environment, read when the flow starts: RINGROAD_LANG=zh shows the Chinese texts; RINGROAD_RANKINGS_TAB=0..3
// opens that tab (skill, wealth, level, exam); RINGROAD_RANKINGS_LEVEL and RINGROAD_RANKINGS_EXAM choose the level
// and the exam the record tabs show.
#pragma once

namespace online {

inline constexpr const char* FLOW_RANKINGS = "rankings";
inline constexpr const char* FLOW_RANKINGS_DESCRIPTION = "the rankings screen against the server of the settings";
inline constexpr const char* SCENE_RANKINGS = "Rankings";

// Registers what the screen needs and loads its scene.
void StartRankings();
// The scene's builder: the backdrop, the online client and the screen.
void BuildRankingsScene();

}  // namespace online
