/*
 * Ticks the rule object of the race mode and passes it laps, standings and kick-outs, then
 * advances the screen flash by one frame. The flash is a small state machine over flashAlpha,
 * flashPeaked and flashFalling: hidden, rising, full for a frame, falling. FlashScreen only queues
 * and starts it; the callbacks run from Update.
 */
#include "race/presentation/RaceUI.h"

#include "engine/core/Time.h"
#include "race/control/IRaceCar.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceMode.h"

RaceUI::RaceUI() = default;
RaceUI::~RaceUI() = default;

void RaceUI::Setup(RaceManager& mgr) {
    raceMgr = &mgr;
    watchCar = mgr.GetWatchCar();
    // The rule object is handed this HUD, so the race and the watched car are bound first.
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
        // shownStanding starts at -1, so even a first standing of 0 counts as a change and is
        // announced.
        if (watchCar && watchCar->Standing() != shownStanding) {
            shownStanding = watchCar->Standing();
            raceMode->OnNewStanding(shownStanding);
        }
    }
    if (flashAlpha < 0.f) return;
    // Unscaled time keeps the flash moving when the game's time scale is 0. With frames of 0.05 s
    // the step is 0.2: 0.1 rises to 0.3, 0.5, 0.7, 0.9, then is held at 1, and the callbacks run
    // in the sixth frame.
    const float step = 4.f * engine::Time::unscaledDeltaTime();
    if (flashPeaked) {
        // The frame after the overlay was full: every waiting callback runs once.
        std::vector<std::function<void()>> due;
        // Swapping the queue out first lets a callback call FlashScreen again: its entry lands in
        // the emptied list and waits for the next peak, and the loop's iterators stay valid.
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
    // A flash that is falling turns back up from its present alpha; one that is rising or full
    // just takes the callback along.
    if (flashAlpha < 0.f || flashFalling) {
        if (flashAlpha < 0.f) flashAlpha = 0.1f;
        flashFalling = false;
    }
}

void RaceUI::OnKickout(int lap, int standing, const std::string& name1, const std::string& name2) {
    // Standings count from 0. With 6 racers left in play the two lines read "7 name1" and "8
    // name2".
    kickoutLines.push_back(std::to_string(standing + 1) + " " + name1);
    kickoutLines.push_back(std::to_string(standing + 2) + " " + name2);
    if (auto* out = dynamic_cast<RaceMode_Out*>(raceMode.get())) out->UpdateWatchInfo(lap);
    if (raceMode) raceMode->OnNewStanding(0);
}

void RaceUI::UpdatePositionInfo() {
    if (!raceMgr || !watchCar) return;
    SetLabelPosition(std::to_string(watchCar->Standing() + 1) + "/" + std::to_string(raceMgr->PlayerCount()));
}
