// The 3D lap banner above the start line, shown by the controller when the player's car starts a lap. The
// default puts an object named after the banner ("Prefab/Font/GO" ...) 2.5 m above the start line and draws
// nothing; the presentation's kind shows the banner's art.
#pragma once

#include <string>

class ZorRaceWay;

namespace engine {
class GameObject;
}

class LapFont {
public:
    explicit LapFont(ZorRaceWay* way) : raceWay(way) {}
    virtual ~LapFont();
    // Laps 0 to 2 show "GO", "LAP2", "LAP3"; the race's last lap + 1 shows "Finish"; nothing above 3 or for the
    // banner already shown.
    virtual void ShowLap(int lap);
    virtual void HideLap();
    // Destroys the banner and forgets its lap.
    virtual void Reset();
    int ShownLap() const { return shownLap; }
    // The banner's template path for a lap ("Prefab/Font/GO" ...), empty for none.
    static std::string BannerName(int lap, int circles);

protected:
    ZorRaceWay* raceWay = nullptr;
    int shownLap = -1;
    engine::GameObject* banner = nullptr;
};
