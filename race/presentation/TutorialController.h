// The in-race tutorial, as far as the race status machine asks it. The HUD hands it out (`RaceUI::ShowHelp`) on the
// levels that show one; the default never holds the race back.
#pragma once

class TutorialController {
public:
    virtual ~TutorialController() = default;
    // True while a step must be shown before the count-down may start.
    virtual bool SuspendBeforePreview() { return false; }
    virtual void Suspend() {}
    virtual void Continue() {}
};
