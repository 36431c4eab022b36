/*
 * Keeps at most one lap banner alive: ShowLap picks a name, destroys the previous banner and hangs
 * the new one under the start point.
 */
#include "race/presentation/LapFont.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "race/common/RaceConfig.h"
#include "race/control/RaceManager.h"
#include "race/track/ZorRaceWay.h"

LapFont::~LapFont() = default;

std::string LapFont::BannerName(int lap, int circles) {
    // Tested before the switch so the last lap wins: with 2 circles, lap 2 gives Finish, not LAP3.
    if (lap == circles) return "Prefab/Font/Finish";
    switch (lap) {
        case 0:
            return "Prefab/Font/GO";
        case 1:
            return "Prefab/Font/LAP2";
        case 2:
            return "Prefab/Font/LAP3";
        default:
            return {};
    }
}

void LapFont::ShowLap(int lap) {
    if (lap > 3 || lap == shownLap) return;
    const int circles = RaceManager::levelConfig ? RaceManager::levelConfig->circles : 3;
    const std::string name = BannerName(lap, circles);
    if (name.empty()) return;
    // Must come before shownLap is set, because Reset puts it back to -1.
    Reset();
    shownLap = lap;
    engine::GameObject* made = nullptr;
    if (const engine::Template* art = bannersRegistered ? engine::Resources::Load(name) : nullptr)
        made = engine::Instantiate(art);
    else
        made = engine::GameObject::Create(name);
    banner = engine::Ref<engine::GameObject>(made);
    if (raceWay && raceWay->startPoint) {
        made->transform().SetParent(raceWay->startPoint, false);
        made->transform().SetLocalPosition(BANNER_POSITION);
        made->transform().SetLocalEulerAngles(VECTORE_INVERSE);
    }
}

void LapFont::HideLap() {
    // shownLap is kept, so asking for the same lap again shows nothing until Reset or another
    // lap's banner.
    if (engine::GameObject* b = banner.Get()) b->SetActive(false);
}

void LapFont::Reset() {
    if (engine::GameObject* b = banner.Get()) engine::DestroyImmediate(b);
    banner = engine::Ref<engine::GameObject>();
    shownLap = -1;
}
