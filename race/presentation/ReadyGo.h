// The 3-2-1 light of the resume count-down, as the race's resume status drives it. The HUD owns one
// (`RaceUI::resumeCountdown`); the default only remembers the number shown, the HUD's own kind draws it.
#pragma once

class ReadyGo {
public:
    virtual ~ReadyGo() = default;
    // 3 to 1 shows that number, 0 hides the light; the number already shown changes nothing.
    virtual void ShowNum(int num) {
        if (num == shown) return;
        shown = num;
    }
    virtual void Hide() { shown = 0; }
    int Shown() const { return shown; }

private:
    int shown = 0;
};
