/*
 * Builds a sorted list of atlas sprite names plus blanks, then steps an index through it on game
 * time and writes the current name to the sprite. The list must be built before anything can show:
 * Start does that, and so does a change of prefix. Until then, or without an atlas, the list is
 * empty and Update does nothing.
 */
#include "ui/anim/UISpriteAnimationDelay.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gui/UISprite.h"
#include "engine/render/SpriteAtlas.h"

void UISpriteAnimationDelay::SetNamePrefix(const std::string& prefix) {
    if (prefix == mPrefix) return;
    mPrefix = prefix;
    RebuildSpriteList();
}

void UISpriteAnimationDelay::RebuildSpriteList() {
    if (!mSprite) mSprite = GetComponent<engine::UISprite>();
    mSpriteNames.clear();
    engine::UISprite* sprite = mSprite.Get();
    engine::SpriteAtlas* atlas = sprite ? sprite->activeAtlas() : nullptr;
    if (atlas == nullptr) return;
    // Keeps names that begin with the prefix; an empty prefix matches every name. The sort below
    // compares text, so "a10" plays before "a2" unless numbers are zero-padded.
    for (const auto& n : atlas->Names())
        if (n.rfind(mPrefix, 0) == 0) mSpriteNames.push_back(n);
    mSpriteNames.insert(mSpriteNames.end(), static_cast<std::size_t>(std::max(mDelay, 0)), " ");
    // A blank sorts first, so every cycle opens with its pause.
    std::sort(mSpriteNames.begin(), mSpriteNames.end());
}

void UISpriteAnimationDelay::Show() {
    engine::UISprite* sprite = mSprite.Get();
    if (sprite == nullptr || mSpriteNames.empty()) return;
    sprite->spriteName = mSpriteNames[static_cast<std::size_t>(mIndex)];
    sprite->MakePixelPerfect();
}

void UISpriteAnimationDelay::Reset() {
    mActive = true;
    mIndex = 0;
    Show();
}

void UISpriteAnimationDelay::Delay(int delay) {
    // These blanks are not added to mDelay, so the next rebuild drops them.
    mSpriteNames.insert(mSpriteNames.end(), static_cast<std::size_t>(std::max(delay, 0)), " ");
    std::sort(mSpriteNames.begin(), mSpriteNames.end());
}

void UISpriteAnimationDelay::Start() {
    RebuildSpriteList();
}

void UISpriteAnimationDelay::Update() {
    if (!mActive || mSpriteNames.size() < 2 || mFPS <= 0) return;
    mDelta += engine::Time::deltaTime();
    const float rate = 1.f / static_cast<float>(mFPS);
    if (mDelta > rate) {
        // Subtracting the interval instead of zeroing carries the surplus over, which keeps the
        // average rate close to mFPS.
        mDelta -= rate;
        if (++mIndex >= static_cast<int>(mSpriteNames.size())) {
            mIndex = 0;
            mActive = mLoop;
        }
        // A non-looping animation ends on its last entry.
        if (!mActive) mIndex = static_cast<int>(mSpriteNames.size()) - 1;
    }
    if (mActive) Show();
}
