// The race HUD with the screens that follow it: after the finish flash (and the replay, when there is one) the
// result screen opens, once per run; while paused the pause screen shows; a retry from it starts the run again and the
// next finish opens a new one.
#pragma once

#include "racepresentation/hud/RaceHud.h"

class RacePresentation;

namespace ringroad::results {

class ResultScreen;
class PauseScreen;

class ResultHud : public RaceUI_Screen {
public:
    void ShowFinishedWindow() override;
    void Reset() override;
    // The pause screen: made when the race pauses (one at a time), removed as it continues or restarts.
    void ShowPauseWindow() override;
    void HidePauseWindow() override;
    PauseScreen* Pause() const { return pause; }
    // The open result screen of this run, or null.
    ResultScreen* Result() const { return result; }

private:
    void OpenResult();
    bool resultOpen = false;
    ResultScreen* result = nullptr;
    PauseScreen* pause = nullptr;
};

// Makes the race's HUD a ResultHud and registers the result screen's template.
void FillParts(RacePresentation& parts);

}  // namespace ringroad::results
