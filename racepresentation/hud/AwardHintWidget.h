// A hint panel of the race HUD that slides its parts in, holds them and slides them out again, then hides itself.
// The HUD has two: the level hint (the race's mode, what it asks, and the most skill points and coins the race can
// still pay), shown over the bird's-eye view of the start; and the elimination notice (the two places that just
// went out). The animation runs on real time, so it plays through the start's slow motion and frozen frames.
//
// Lifecycle: built by the HUD with its steps; every enabling restarts the animation from the first step.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
class UILabel;
class UISprite;
}  // namespace engine

class LevelInfo;

class AwardHintWidget : public engine::Component {
public:
    // One slide of one part: its local x goes from xFrom to xTo over `duration`, from `startTime` seconds after
    // the panel was enabled. The steps run one after another in their order.
    struct AnimationStep {
        engine::Transform* target = nullptr;
        float xFrom = 0.f;
        float xTo = 0.f;
        float startTime = 0.f;
        float duration = 0.f;
        // Played once as the step starts (a UI sound's name); none when empty.
        std::string sound;
        bool working = false;

        void Enter();
        void Update(float currentTime);
        void MoveTarget2(float x);
        void Leave() { MoveTarget2(xTo); }
        void Move2xFrom() { MoveTarget2(xFrom); }
        void Reset() { working = false; }
        bool isWorking() const { return working; }
    };

    std::vector<AnimationStep> animationSteps;
    engine::UISprite* spriteMode = nullptr;
    engine::UISprite* spriteSkill = nullptr;
    engine::UILabel* labelMode = nullptr;
    engine::UILabel* labelItem1 = nullptr;
    engine::UILabel* labelItem2 = nullptr;
    engine::GameObject* widgetCoins = nullptr;
    engine::GameObject* widgetSkill = nullptr;
    // The sprite name the HUD's race-mode sprite shows (set by the race's rule object).
    std::function<std::string()> raceModeSprite;

    // The level hint's rows for the level: its mode and what it asks, and the most it pays; in a prize match the
    // match's best prize instead of the skill points.
    void SetContent(const LevelInfo& level);
    void SetModeDescription(int mode, int desc);
    void SetAwardSkillPoint(int skill, int strDesc, const std::string& icon);
    // With text 115 and the player's current skill-rank badge.
    void SetAwardSkillPoint(int skill);
    void SetAwardCoin(int coins);

    float CurrentTime() const { return currentTime; }
    int CurrentStep() const { return currentStep; }

    void OnEnable() override;
    void Update() override;
    // One frame of `dt` seconds of real time (Update feeds it the real time step).
    void Advance(float dt);

private:
    float currentTime = 0.f;
    int currentStep = 0;
    float lastRealTime = -1.f;
};
