// The race HUD with the screens that follow it: after the finish flash (and the replay, when there is one) the
// result screen opens, once per run; while paused the pause screen shows; a retry from it starts the run again and the
// next finish opens a new one.
#pragma once

#include "racepresentation/hud/RaceHud.h"

class RacePresentation;

namespace ringroad::results {

class NewResultView;
class NewPauseController;
}  // namespace ringroad::results
namespace ringroad::tutorial {
class RaceTutorial;
}
namespace ringroad::results {

class ResultHud : public RaceUI_Screen {
public:
    void ShowFinishedWindow() override;
    void Reset() override;
    // The pause screen: made when the race pauses (one at a time), removed as it continues or restarts.
    void ShowPauseWindow() override;
    void HidePauseWindow() override;
    NewPauseController* Pause() const { return pause; }
    // The open result screen of this run, or null.
    NewResultView* Result() const { return result; }

    // The tutorial of the first races: made as a normal race enters its preview on a level whose tutorial is
    // unfinished (one at a time), removed when it is done or the race is paused before it starts.
    TutorialController* ShowHelp() override;
    void StopHelp() override;
    void SuspendHelp() override;
    void ContinueHelp() override;
    tutorial::RaceTutorial* Tutorial() const { return tutorial; }
    // The drift lesson watches the player's drifts and crashes.
    void ShowShitMessage(int heroEvent) override;

private:
    // The result screen over the race, once per run however often the finish is reported.
    void ShowSettlementWindow();
    bool resultOpen = false;
    NewResultView* result = nullptr;
    NewPauseController* pause = nullptr;
    tutorial::RaceTutorial* tutorial = nullptr;
};

// Makes the race's HUD a ResultHud and registers the result screen's template.
void FillParts(RacePresentation& parts);

}  // namespace ringroad::results
