// The screens' one-shot sounds over the race (the result screen's sting, fanfare and stars): a 2D source on the
// screen's object that plays each clip once at the UI's sound volume, so the sound switch of the settings and the
// pause screen mutes them as it mutes the clicks. Keeps the names it played, in order, for the log and the tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}

namespace ringroad::racepresentation {

class UiOneShots : public engine::Component {
public:
    void Awake() override;
    // Plays the clip once over whatever plays; nothing for a null clip or while the UI volume is 0.
    void Play(const std::shared_ptr<engine::AudioClip>& clip);
    const std::vector<std::string>& Played() const { return played; }

private:
    engine::AudioSource* source = nullptr;
    std::vector<std::string> played;
};

}  // namespace ringroad::racepresentation
