// DrawerAnimationWidget: slides a panel anchored to a screen side between two pixel offsets of its UIAnchor: the
// out offset (hidden or pushed aside) and the in offset (shown). The title bar, the main panels of the level map,
// exam list and prize-race list, the profile drawer and the garage's paint panel slide this way.
//
// A move takes `time` (0.3 s) of fixed steps on Penner's ease-out cubic, so it stands still while the game is
// paused. In and Out do not reset the time already counted: one called in the middle of a move starts from its
// own start offset and finishes early, where the first move would have ended.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine {
class AudioClip;
class UIAnchor;
}  // namespace engine

class DrawerAnimationWidget : public engine::Component {
public:
    // Length of a move, seconds.
    float time = 0.3f;
    // Open by itself `delay` seconds after the first activation.
    bool playOnStart = true;
    float delay = 0.f;
    // Offsets (design units) of the open and the closed place; the screen adaptation scales both.
    engine::Vector2 positionOffSetIn;
    engine::Vector2 positionOffSetOut;
    // While false a started move stands still.
    bool moveable = true;
    // Played at the start of each move when set.
    std::shared_ptr<engine::AudioClip> soundIn;
    std::shared_ptr<engine::AudioClip> soundOut;

    // Opens: nothing when the anchor already stands at the in offset; else jumps to the out offset and moves in.
    void In();
    // Closes: the mirror of In.
    void Out();
    bool IsMoving() const { return positionOffSetStart.has_value(); }
    float Elapsed() const { return elapsed; }

    void Start() override;
    void FixedUpdate() override;

private:
    void Begin(const engine::Vector2& from, const engine::Vector2& to, const std::shared_ptr<engine::AudioClip>& sound);
    engine::UIAnchor* Anchor() const;
    float elapsed = 0.f;
    std::optional<engine::Vector2> positionOffSetStart;
    std::optional<engine::Vector2> positionOffSetEnd;
};
