// The HUD's last-ten-seconds count-down of a time race, as the time race's rules drive it. The HUD owns one
// (`RaceUI::label10sCountDown`); the default remembers what it was asked to show, the HUD's own kind draws it.
#pragma once

class TenSecondsCountDown {
public:
    virtual ~TenSecondsCountDown() = default;
    virtual bool IsShown() const { return shown; }
    // Starts the count-down at the given whole seconds.
    virtual void TenCountDown(int seconds) {
        shown = true;
        lastStart = seconds;
    }
    // The bonus of a checkpoint flies in.
    virtual void AddTime(float seconds) { lastBonus = seconds; }
    virtual void Hide() { shown = false; }
    int lastStart = 0;
    float lastBonus = 0.f;

private:
    bool shown = false;
};
