// The 3D lap banner above the start line, shown by the controller when the player's car starts a lap: "GO" at the
// start, "LAP2" and "LAP3" ahead of laps 2 and 3, "Finish" ahead of the last lap. Each is an object template
// ("Prefab/Font/GO" ...) instantiated under the track's start point, 2.5 m above it and turned half round
// (VECTORE_INVERSE), so its face reads to the cars coming up to the line. RegisterBanners registers the game's
// art for the four templates; without it (race tests) the banner is an empty object of the template's name.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

class ZorRaceWay;

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

class LapFont {
public:
    // The banner's local rotation under the start point, degrees.
    static inline const engine::Vector3 VECTORE_INVERSE{0.f, 180.f, 0.f};
    // Where the banner stands in the start point's frame, metres.
    static inline const engine::Vector3 BANNER_POSITION{0.f, 2.5f, 0.f};

    explicit LapFont(ZorRaceWay* way) : raceWay(way) {}
    virtual ~LapFont();
    // Laps 0 to 2 show "GO", "LAP2", "LAP3"; the race's lap count shows "Finish" instead; nothing above 3 or for
    // the banner already shown.
    virtual void ShowLap(int lap);
    // Hides the banner shown, if any (the next ShowLap of another lap replaces it).
    virtual void HideLap();
    // Destroys the banner at once and forgets its lap.
    virtual void Reset();
    int ShownLap() const { return shownLap; }
    // The banner object shown now, or null.
    engine::GameObject* Banner() const { return banner.Get(); }
    // The banner's template path for a lap ("Prefab/Font/GO" ...), empty for none.
    static std::string BannerName(int lap, int circles);
    // Registers the four banner templates with their art (safe to call again).
    static void RegisterBanners();

    // The HUD's top corners a banner's words must keep clear of, in design units of a screen 1080 high measured
    // from the corner: the position box on the left; the buttons and the minimap on the right. Where the words
    // would reach one of them or the screen's edge, the art's words fade out at FADE_PER_SECOND.
    static constexpr float HUD_LEFT_WIDTH = 370.f;
    static constexpr float HUD_LEFT_HEIGHT = 204.f;
    // The left corner with the race time under the position box, which the small name cards must keep clear of.
    static constexpr float HUD_LEFT_HEIGHT_WITH_TIME = 270.f;
    static constexpr float HUD_RIGHT_WIDTH = 348.f;
    static constexpr float HUD_RIGHT_HEIGHT = 312.f;
    static constexpr float FADE_PER_SECOND = 5.f;
    // The next alpha of a fade toward 1 while `clear`, else toward 0, FADE_PER_SECOND on real time; an alpha below
    // 0 (the first frame) takes the target at once, so what is drawn first stands as it is, without a fade.
    static float FadeStep(float alpha, bool clear);
    // Whether the camera is on the banner's reading side and every word is in front of it, inside its picture and
    // clear of those corners.
    static bool BannerInClearView(const engine::Camera& camera, engine::GameObject& banner);
    // Whether what `shown` draws (its words and meshes) keeps clear of those corners in the camera's picture; what
    // lies behind the camera or off the picture has nothing to hide. The rivals' name cards fade by it.
    static bool ClearOfHudCorners(const engine::Camera& camera, engine::GameObject& shown);
    // The camera the race's picture is drawn with: a replay's trackside camera while one is shown, else the
    // race camera.
    static const engine::Camera* DrawingCamera();

protected:
    // Set once the art is registered; before, no template is looked for (and none missed in the log).
    static inline bool bannersRegistered = false;
    ZorRaceWay* raceWay = nullptr;
    int shownLap = -1;
    engine::Ref<engine::GameObject> banner;
};
