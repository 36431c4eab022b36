// UISpriteAnimationDelay: plays the atlas sprites whose names start with a prefix, in sorted order, with a number
// of blank frames opening each cycle, so a highlight flashes and then rests before it flashes again. Game time;
// at most one frame a rendered frame.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class UISprite;
}

class UISpriteAnimationDelay : public engine::Component {
public:
    int mFPS = 30;
    std::string mPrefix;
    bool mLoop = true;
    // Blank frames per cycle.
    int mDelay = 0;
    // The sprite that shows the frames; unset: the sprite on this object.
    engine::Ref<engine::UISprite> mSprite;

    int frames() const { return static_cast<int>(mSpriteNames.size()); }
    int framesPerSecond() const { return mFPS; }
    void SetFramesPerSecond(int fps) { mFPS = fps; }
    bool loop() const { return mLoop; }
    void SetLoop(bool value) { mLoop = value; }
    bool isPlaying() const { return mActive; }
    const std::string& namePrefix() const { return mPrefix; }
    // A different prefix rebuilds the frame list at once.
    void SetNamePrefix(const std::string& prefix);
    const std::vector<std::string>& SpriteNames() const { return mSpriteNames; }
    int FrameIndex() const { return mIndex; }

    void RebuildSpriteList();
    // Plays again from the first entry, showing it at once.
    void Reset();
    // Adds blank frames to the cycle.
    void Delay(int delay);

    void Start() override;
    void Update() override;

private:
    void Show();
    float mDelta = 0.f;
    int mIndex = 0;
    bool mActive = true;
    std::vector<std::string> mSpriteNames;
};
