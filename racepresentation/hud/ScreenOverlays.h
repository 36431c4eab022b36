// Small overlays and hint widgets of the race HUD: the hurt flash over the screen, the rocking phone of the tilt
// hint, the box that points the tutorial at a HUD control, the finish-status text, the message box with a driver's
// portrait, and the dark outline that keeps a HUD text readable over a bright scene.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {
class GameObject;
class Transform;
class UILabel;
class UISprite;
class UITexture;
class UIWidget;
}  // namespace engine

// A red flash over the screen that fades out in a third of a second of game time and then stays on at alpha 0.
// Each enabling turns it a random way up (0 or 180 degrees), so two hurts in a row do not look the same.
class ScreenHurtWidget : public engine::Component {
public:
    static constexpr float START_ALPHA = 0.8f;
    engine::UIWidget* texScreen = nullptr;
    // Where the random turn comes from (0 or 1); the default draws it from the engine's random source.
    std::function<int()> flip;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    float CurrentTime() const { return currentTime; }

private:
    float currentTime = 0.f;
};

// The phone of the tilt hint: rocks between -30 and +30 degrees about its z axis, one 60-degree swing every half
// second of real time, for as long as it is shown.
class GravityInputTip : public engine::Component {
public:
    static constexpr float ROTATION_INTERVAL = 0.5f;
    engine::Transform* sensor = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // One frame at this real time (Update feeds it the real time since start-up).
    void Tick(float now);

private:
    float shakeTime = 0.f;
    int direction = 1;
    float startTime = 0.f;
};

// The tutorial's pointer at a HUD control: a box with the lesson's message placed around the control, a pointing
// hand that can take the press, and sparkles.
class HilightWidget : public engine::Component {
public:
    enum MsgPosition { NONE = 0, TOPLEFT = 1, TOPRIGHT = 2, LEFT = 3, DOWNSMALL = 4, TOP = 5, DOWN = 6, DOWNRIGHT = 7 };

    engine::GameObject* particles = nullptr;
    engine::GameObject* msgBox = nullptr;
    engine::UILabel* lableMsg = nullptr;
    engine::GameObject* background = nullptr;
    engine::GameObject* hand = nullptr;

    // The message, and where the box goes; an unknown position only sets the text.
    void SetMessage(const std::string& msg, int position);
    // The hand takes the touch: pressed with true, released with false.
    void SetPressedHandler(std::function<void(engine::GameObject*, bool)> handler);
    void SetClickedHandler(std::function<void(engine::GameObject*)> handler);

    void Start() override;
    float ParticleTime() const { return particleTime; }

private:
    float particleTime = 0.f;
};

// The finish-status text: reached the finish, time ran out or car wrecked, by finish code.
class FinishedUI : public engine::Component {
public:
    engine::UILabel* labelStatus = nullptr;
    // The text of a finish code (0, 1, 2); empty for any other.
    static std::string GetStatusString(int status);
    void Show(int status);
};

// A message box with a driver's portrait.
class ShitWidget : public engine::Component {
public:
    static const std::array<const char*, 8> roles;
    static constexpr const char* HIDE_CALL = "HideMsg";
    engine::UITexture* spriteRole = nullptr;
    engine::UILabel* labelMsg = nullptr;

    void Start() override;
    void ShowMsg(int textId);
    void HideMsg();
    void Reset();
    void OnEvent(int) {}
    int Current() const { return current; }

private:
    int current = 0;
};

// A dark outline under a HUD text: copies of the text in a dark colour, a couple of units off to each side, that
// follow the text, its size and its alpha every frame. The copies show the text without its colour mark-up.
class HudTextOutline : public engine::Component {
public:
    static constexpr float OFFSET = 2.5f;
    engine::Color color = engine::Color(0.02f, 0.03f, 0.06f, 0.85f);

    // Outlines the label (once; a second call answers the outline already made).
    static HudTextOutline* Add(engine::UILabel* label);

    void LateUpdate() override;
    const std::vector<engine::UILabel*>& Copies() const { return copies; }

private:
    void Follow();
    engine::UILabel* label = nullptr;
    std::vector<engine::UILabel*> copies;
};
