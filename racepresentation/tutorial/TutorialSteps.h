// The steps of the in-race tutorial, each a view derived from AbstractTutorialView. Each step teaches one thing: it
// shows the tutorial's message box (or, for the control choice, its own two buttons), may suspend the race while it
// shows, and counts how often it was shown in a preference under its name, so a step the player has seen is skipped in
// later races. One step object listed several times in a tutorial shares its count (and its show distance, which some
// steps move on).
#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}
class ZorSection;

namespace ringroad::tutorial {

class RaceTutorial;

class AbstractTutorialView {
public:
    explicit AbstractTutorialView(std::string name);
    virtual ~AbstractTutorialView() = default;
    AbstractTutorialView(const AbstractTutorialView&) = delete;
    AbstractTutorialView& operator=(const AbstractTutorialView&) = delete;

    // Shows or hides the step. A step that no longer needs showing moves the tutorial straight on, uncounted.
    virtual void Show(RaceTutorial& controller, bool show);
    virtual void Suspend() {}
    virtual void Continue() {}
    virtual void OnScreenClicked(engine::GameObject* /*sender*/) {}
    // Base rule: never shown before.
    virtual bool NeedShow();
    // True when the count-down must wait for this step (asked of the first step as the race starts).
    virtual bool SuspendBeforePreview() { return false; }

    // The tutorial moves on to its next step.
    void StepDone();
    int ShowCount() const;
    void SetShowCount(int count);
    // More than `seconds` of real time since the step was last shown.
    bool CheckPasstime(float seconds) const;

    const std::string& Name() const { return name; }

    float showDistance = 0.f;  // the player's pass distance (metres) at which the step shows
    bool needSuspend = true;   // the race stands still while the step shows
    bool isVisible = false;
    float startTime = -1.f;
    RaceTutorial* tc = nullptr;
    // The step's own object (its hints and buttons), active exactly while the step shows; may be null.
    engine::GameObject* object = nullptr;

protected:
    // What showing and hiding the step's object does.
    virtual void OnShown() {}
    virtual void OnHidden() {}

private:
    std::string name;
};

// The texts of a message-box step: box position (0 upper, 1 lower), three lines (the third of two texts joined by
// two blanks) and the GET button, all text ids.
struct BoxTexts {
    int position = 0;
    int tip1 = 0, tip2 = 0, tip31 = 0, tip32 = 0, button = 0;
};

// A step that shows the message box with fixed texts and, when it is hidden, may store a guide flag.
class MessageStep : public AbstractTutorialView {
public:
    MessageStep(std::string name, BoxTexts texts);
    BoxTexts texts;
    // Stores this guide flag (through RaceConst) when the step is hidden; none when empty.
    std::string flagOnHide;

protected:
    void OnShown() override;
    void OnHidden() override;
};

// The switch buttons for steering mode and view.
class ViewButtons : public MessageStep {
public:
    explicit ViewButtons(std::string name);
    // The steering switch's hint, shown where the HUD shows the switch (only with a sensor).
    engine::GameObject* inputHint = nullptr;

protected:
    void OnShown() override;
};

// The choice between tilt and keys, before the count-down. Tilt is offered only where an accelerometer was seen.
class ViewControlSelect : public AbstractTutorialView {
public:
    explicit ViewControlSelect(std::string name);
    bool SuspendBeforePreview() override { return NeedShow(); }
    void OnGravitySelected();
    void OnTouchSelected();
    // At the black moment of the flash: the step is done and the count-down starts.
    void OnControlSelected();
    // The tilt button is shown (and takes taps) only with a sensor.
    bool GravityOffered() const;
    engine::GameObject* buttonGravity = nullptr;
    engine::GameObject* buttonTouch = nullptr;
    float touchX = 0.f, touchY = 0.f;  // the keys' card beside the tilt card

protected:
    void OnShown() override;
    void OnHidden() override;

private:
    void Choose(int screenMode, const char* label);
    bool chosen = false;
};

// Steering and braking, for keys or tilt.
class ViewTouchTurn : public AbstractTutorialView {
public:
    explicit ViewTouchTurn(std::string name);
    engine::GameObject* touchTurn = nullptr;
    engine::GameObject* gravityTurn = nullptr;

protected:
    void OnShown() override;
    void OnHidden() override;
};

// Picking up nitro bottles: shown at most twice, and not once a bottle was picked up in the first lap.
class ViewPickNitro : public MessageStep {
public:
    explicit ViewPickNitro(std::string name);
    bool NeedShow() override;
    std::vector<float> stepDistances;

protected:
    void OnShown() override;
};

// Firing the stored nitro.
class ViewUseNitro : public MessageStep {
public:
    explicit ViewUseNitro(std::string name);

protected:
    void OnShown() override;
};

class ViewTurnAdvance1 : public MessageStep {
public:
    explicit ViewTurnAdvance1(std::string name);
};

class ViewTurnAdvance2 : public MessageStep {
public:
    explicit ViewTurnAdvance2(std::string name);
};

// Picking up a hard bottle: only where bottle 3 stands on the track.
class ViewPickNitroAdvance : public MessageStep {
public:
    explicit ViewPickNitroAdvance(std::string name);
    bool NeedShow() override;
};

// Whether a drift from pass distance `begin` to `end` went through a turn that starts `turnStart` metres into the
// lap and is `turnLength` long, on a ring of `roadLength`: the turn's start or end lies within the drift. Pass
// distances count on over the laps, so the turn is taken in the lap of the drift (and its neighbours, for a drift
// across the line).
bool DriftCoversTurn(float begin, float end, float turnStart, float turnLength, float roadLength);

// The drift lesson: points at the turn ahead and stores "PassDrift1" once the player drifts through it.
class ViewTouchDrift : public AbstractTutorialView {
public:
    static constexpr const char* KEY_PASSDRIFT = "PassDrift1";
    explicit ViewTouchDrift(std::string name);
    bool NeedShow() override;

    // Stored "PassDrift1"; setting it also sets the guide flag "LEVEL_13".
    static int PassDrift();
    static void SetPassDrift(int value);

    // The player's car's events (the HUD hands them on while the drift tutorial runs).
    void OnHeroEvent(int heroEvent);
    void OnDriftStart();
    void OnDriftStop();
    void OnCrash();

    std::vector<float> stepDistances;  // one per list position
    std::vector<int> leftOrRight;      // one per list position: 0 left, other right
    ZorSection* currentSection = nullptr;
    float beginDistance = 0.f;
    float endDistance = 0.f;
    bool crashRoadSide = false;
    bool drifting = false;
    engine::GameObject* touchLeft = nullptr;
    engine::GameObject* touchRight = nullptr;
    engine::GameObject* gravityLeft = nullptr;
    engine::GameObject* gravityRight = nullptr;

protected:
    void OnShown() override;
    void OnHidden() override;

private:
    float PlayerPassDistance() const;
};

}  // namespace ringroad::tutorial
