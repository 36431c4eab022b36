// The controller of the result screen: made once per race end over the race, it finds the player's result, has
// the rules decide and pay it (ResultRules), sends the race's analytics, plays the result sounds and hands the
// figures to its view (NewResultView, on the same object), then shows the advert page between races.
//
// Sounds, in the order they play: `resultAudio` as the screen opens after a normal race, then `winAudio` or
// `loseAudio`; after a prize race only the win or loss sound. The view plays its star sound at each star.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "racepresentation/results/ResultTexts.h"

class RaceManager;
class RaceRegister;

namespace ringroad::racepresentation {
class UiOneShots;
}

namespace ringroad::results {

class NewResultView;

// One racer's row of the results table, from the racer's register (its car's class included).
RacerData RacerOf(const RaceRegister& reg);

class NewResultController : public engine::Component {
public:
    // Applies the race's result (once) and opens the screen over the race; null when the template is missing.
    static NewResultController* Create(RaceManager& mgr);

    void Awake() override;

    NewResultView* resultView = nullptr;
    // Every racer's register in final standing order, and the player's among them (null when none is).
    std::vector<const RaceRegister*> registers;
    const RaceRegister* hero = nullptr;
    bool isWinner = false;
    std::shared_ptr<engine::AudioClip> resultAudio, winAudio, loseAudio, starAudio;

    // The star sound for the template's own use.
    void PlayStarSound();
    // The clips played so far, in order (the view's stars included).
    const std::vector<std::string>& PlayedClips() const;

    // Takes the race's registers and the player's, then decides the outcome: the rules pay it, the analytics
    // and the sounds follow, and the view shows it. Without a level or a player's register nothing is decided,
    // and the screen offers only its way out.
    void Init(RaceManager& mgr);
    void AnalyzeResult(RaceManager& mgr);

private:
    void Play(const std::shared_ptr<engine::AudioClip>& clip);
    racepresentation::UiOneShots* sounds = nullptr;
};

}  // namespace ringroad::results
