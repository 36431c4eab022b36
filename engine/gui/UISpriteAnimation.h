// UISpriteAnimation: flips the UISprite on the same object through frames: the names given, or every sprite of
// the atlas whose name starts with the prefix, in atlas order. Runs on game time unless ignoreTimeScale.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class UISpriteAnimation : public Component {
public:
    float framesPerSecond = 30.f;
    std::string namePrefix;
    // When not empty, these names instead of the prefix (" " is a blank frame).
    std::vector<std::string> frames;
    bool loop = true;
    bool ignoreTimeScale = false;

    bool isPlaying() const { return playing; }
    int frameIndex() const { return index; }
    int frameCount();
    void Play() { playing = true; }
    void Pause() { playing = false; }
    // Back to the first frame, playing.
    void ResetToBeginning();

    void Start() override;
    void Update() override;

private:
    std::vector<std::string> Names();
    void Show();
    float elapsed = 0.f;
    int index = 0;
    bool playing = true;
};

}  // namespace engine
