// The part of the race HUD that every HUD shares, whatever it draws: the pause, continue and restart of the race,
// the exit button and the two ways out of a prize match (the exit question while the match runs, and the alert a
// suspended match shows, which can only leave), and the time text of the lap and prize tables.
//
// A prize match cannot be paused: its pause request (the pause button is hidden, but P, the back key and the app
// going to the background still ask) suspends it for good, and the alert's only button, like the back key on it,
// goes to the prize-race list. The alert sits on the HUD's own back stack (`hudControl`) so that the back key
// reaches it; the exit question is on no back stack and leaves the race running under it.
//
// Lifecycle: one per race scene, as the race's HUD (RaceUI_Screen derives from it); the dialogs it opens live in
// the race scene and go with it.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "race/presentation/RaceUI.h"

class AbstractController;
class DialogCommonController;

namespace engine {
class GameObject;
}

class RaceUIBase : public RaceUI {
public:
    // The text ids of the two prize-match dialogs.
    static constexpr int TEXT_MATCH_TITLE = 42;
    static constexpr int TEXT_EXIT_MATCH = 213;
    static constexpr int TEXT_MATCH_SUSPENDED = 214;
    // The draw depth of the exit question's panel.
    static constexpr int EXIT_MATCH_DEPTH = 3;

    // The pause button: the race decides what a pause means now (the pause screen, a prize match's suspension,
    // nothing in a replay's end).
    void PauseRace();
    // The pause screen's resume and restart, and the result screen's retry.
    void ContinueRace();
    void RestartRace();
    // The exit button (and a touch or the back key in the replay after a race): the exit question in a prize
    // match the player races, else the end of the replay (nothing during a race).
    void ExitRace();
    // The exit question over the control panel: confirm leaves for the prize-race list, cancel closes it.
    void ShowExitMatch();
    // Leaves the race for the prize-race list.
    static void ExitMatchConfirm();
    // The suspended match's alert; both its button and the back key leave for the prize-race list. Where the
    // alert cannot be shown the race leaves at once rather than stand frozen.
    void ShowMatchSuspendView() override;

    // The time text of hundredths of a second ("mm:ss.hh"); `i` is not used.
    static std::string FormatSeconds(int i, int sec100);

    // The open dialogs, none when closed (the tests read them).
    DialogCommonController* ExitMatchDialog() const;
    AbstractController* MatchSuspendAlert() const;

    // The panel the exit question sits by, and the HUD's own back stack: set by the drawn HUD.
    engine::GameObject* panelControl = nullptr;
    engine::Ref<AbstractController> hudControl;

private:
    engine::Ref<DialogCommonController> exitMatchDialog;
    engine::Ref<AbstractController> suspendAlert;
};
