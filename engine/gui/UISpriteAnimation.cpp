/*
 * Advances a frame index by elapsed time and writes the matching name into the sprite. The names
 * are gathered afresh on each call, so changes to the frame list, prefix or atlas take effect
 * without a restart.
 */
#include "engine/gui/UISpriteAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gui/UISprite.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

std::vector<std::string> UISpriteAnimation::Names() {
    if (!frames.empty()) return frames;
    std::vector<std::string> out;
    auto* sprite = GetComponent<UISprite>();
    if (!sprite || !sprite->activeAtlas() || namePrefix.empty()) return out;
    for (const std::string& n : sprite->activeAtlas()->Names())
        if (n.rfind(namePrefix, 0) == 0) out.push_back(n);
    return out;
}

int UISpriteAnimation::frameCount() {
    return static_cast<int>(Names().size());
}

void UISpriteAnimation::ResetToBeginning() {
    elapsed = 0.f;
    index = 0;
    playing = true;
    Show();
}

void UISpriteAnimation::Show() {
    const auto names = Names();
    // The modulo keeps the index valid when the list has become shorter since the last step.
    if (auto* sprite = GetComponent<UISprite>(); sprite && !names.empty())
        sprite->spriteName = names[static_cast<std::size_t>(index) % names.size()];
}

void UISpriteAnimation::Start() {
    Show();
}

void UISpriteAnimation::Update() {
    const auto names = Names();
    if (!playing || names.empty() || framesPerSecond <= 0.f) return;
    elapsed += ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    const float step = 1.f / framesPerSecond;
    // One slow update can pass several steps: at 30 frames per second, 0.08 s advances 2 frames
    // and carries about 0.013 s over. Without loop, the last frame stays shown.
    while (elapsed >= step) {
        elapsed -= step;
        if (index + 1 >= static_cast<int>(names.size())) {
            if (!loop) {
                playing = false;
                break;
            }
            index = 0;
        } else {
            ++index;
        }
    }
    Show();
}

}  // namespace engine
