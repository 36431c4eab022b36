// The online folder's one start-up call: it registers the client behind the profile's online seam and the
// prize-race screens' templates.
#pragma once

namespace online {

void RegisterAll();
// The templates of the prize-race list and its detailed ranking (safe to call again).
void RegisterPrizeRaceScreens();

// The development flow of the prize races: no menu leads to their list with the English texts, so this flow opens
// the common scene on it. The server is the one of the settings (server.host, server.port, ...). For
// screenshots, RINGROAD_PRIZE_OPEN=<match id> shows that match first and "rank" or "<match id>:rank" also opens
// its detailed ranking, "claim" ("<match id>:claim") claims that match's prize (the user-info form opens for a
// player who has not given the delivery details), and "slide" holds the carousel part of the way to the next page
// as a dragging finger would. The list's back leads to the main menu.
inline constexpr const char* FLOW_PRIZE_RACES = "prize-races";
inline constexpr const char* FLOW_PRIZE_RACES_DESCRIPTION =
    "the prize-race list against the server of the settings (ringroad-server --seed N runs one)";
void StartPrizeRaces();

}  // namespace online
