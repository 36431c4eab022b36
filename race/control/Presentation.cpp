/*
 * Default behaviour of the lap banner, the HUD and the chase camera, which lets a race run without
 * anything drawn. The HUD ticks the rule object while the race is Ready or Racing, then advances
 * the flash overlay that holds callbacks until it is full. The camera times the count-down in
 * unscaled seconds and then asks the current status to move on, so the start of driving depends on
 * its Update.
 */
#include "race/control/Presentation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "race/common/RaceConfig.h"
#include "race/control/RaceCar.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceMode.h"
#include "race/track/ZorRaceWay.h"

LapFont::~LapFont() = default;

std::string LapFont::BannerName(int lap, int circles) {
    // Tested before the switch so that a race of 2 circles shows Finish for lap 2 instead of LAP3.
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
    // A lap without a name leaves the current banner standing: with 5 circles, lap 3 keeps LAP3 on
    // show.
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

RaceUI::~RaceUI() = default;

void RaceUI::Setup(RaceManager& mgr) {
    raceMgr = &mgr;
    watchCar = mgr.GetWatchCar();
    raceMode = RaceMode::Create(*this);
}

void RaceUI::Reset() {
    label10sCountDown->Hide();
    if (raceMode) raceMode->Reset();
}

void RaceUI::NewLap(int lap) {
    if (raceMode) raceMode->OnNewLap(lap);
}

void RaceUI::Update() {
    if (raceMgr && raceMode && (raceMgr->Status() == RaceStatus::Ready || raceMgr->Status() == RaceStatus::Racing)) {
        raceMode->Update(engine::Time::deltaTime());
        // The rule object hears of a standing when it changes; the initial -1 makes the first one
        // count as a change.
        if (watchCar && watchCar->Standing() != shownStanding) {
            shownStanding = watchCar->Standing();
            raceMode->OnNewStanding(shownStanding);
        }
    }
    if (flashAlpha < 0.f) return;
    // Unscaled time keeps the flash moving while the time scale is 0. From 0.1 to 1 the rise takes
    // about 0.225 seconds.
    const float step = 4.f * engine::Time::unscaledDeltaTime();
    if (flashPeaked) {
        // The frame after the overlay was full: every waiting callback runs once.
        std::vector<std::function<void()>> due;
        // The list is emptied and the flags are set before the calls, so a callback may queue
        // another flash: it joins the next round and turns the alpha upward again.
        due.swap(flashWaiting);
        flashPeaked = false;
        flashFalling = true;
        for (auto& call : due)
            if (call) call();
    } else if (!flashFalling) {
        flashAlpha += step;
        if (flashAlpha >= 1.f) {
            flashAlpha = 1.f;
            flashPeaked = true;
        }
    } else {
        flashAlpha -= step;
        if (flashAlpha < 0.f) {
            flashAlpha = -1.f;
            flashFalling = false;
        }
    }
}

void RaceUI::FlashScreen(std::function<void()> callback) {
    flashWaiting.push_back(std::move(callback));
    // A request during the fall turns the overlay back up from its present alpha. During the rise
    // or at the peak the callback simply joins those waiting.
    if (flashAlpha < 0.f || flashFalling) {
        if (flashAlpha < 0.f) flashAlpha = 0.1f;
        flashFalling = false;
    }
}

void RaceUI::OnKickout(int lap, int standing, const std::string& name1, const std::string& name2) {
    // The standing passed in is the number of racers left, so with 6 left the two lines read 7 and
    // 8.
    kickoutLines.push_back(std::to_string(standing + 1) + " " + name1);
    kickoutLines.push_back(std::to_string(standing + 2) + " " + name2);
    if (auto* out = dynamic_cast<RaceMode_Out*>(raceMode.get())) out->UpdateWatchInfo(lap);
    if (raceMode) raceMode->OnNewStanding(0);
}

void RaceUI::UpdatePositionInfo() {
    if (!raceMgr || !watchCar) return;
    labelPosition = std::to_string(watchCar->Standing() + 1) + "/" + std::to_string(raceMgr->PlayerCount());
}

void CarCamera::Setup(RaceResource&, IRaceCar* car) {
    watchCar = car;
}

void CarCamera::StartCountDownCarObserver() {
    observing = Observer::CountDown;
    observerTime = 0.f;
}

void CarCamera::Update() {
    if (observing != Observer::CountDown) return;
    observerTime += engine::Time::unscaledDeltaTime();
    if (observerTime < countDownSeconds) return;
    // The end of the count-down path moves the race on.
    observing = Observer::None;
    // A race that left Ready while the path was running, for example by a pause, is not moved on.
    if (RaceManager* mgr = RaceManager::instance)
        if (mgr->Status() == RaceStatus::Ready) mgr->CurrentStatus()->MoveStatusNext();
}
