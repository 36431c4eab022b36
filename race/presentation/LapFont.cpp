#include "race/presentation/LapFont.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "race/common/RaceConfig.h"
#include "race/control/RaceManager.h"
#include "race/track/ZorRaceWay.h"

LapFont::~LapFont() = default;

std::string LapFont::BannerName(int lap, int circles) {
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
    Reset();
    shownLap = lap;
    banner = engine::GameObject::Create(name);
    if (raceWay && raceWay->startPoint)
        banner->transform().SetPosition(raceWay->startPoint->position() + engine::Vector3(0.f, 2.5f, 0.f));
}

void LapFont::HideLap() {
    if (banner) banner->SetActive(false);
}

void LapFont::Reset() {
    if (banner) engine::Destroy(banner);
    banner = nullptr;
    shownLap = -1;
}
