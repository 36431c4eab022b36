// The in-race tutorial of the first races: level 0 teaches the controls, level 2 the drift. It holds the level's
// ordered list of steps, shows the current one once the player's car has driven that step's distance, offers the
// steps a shared message box (three lines of tips and a GET button), a full-screen tap mask and switches for the
// HUD's controls, and moves on until the list is done; then it asks the HUD to remove it.
//
// The message box runs on real time, since a step usually stops the race's clock: GET is ignored for the first
// second after the box opens (a tap meant for the race does not dismiss it unread), and after five seconds the
// button is highlighted.
//
// Lifecycle: the HUD makes it from "Prefab/Race/_RaceTutorial" as the race enters its preview, calls ShowHelp, and
// destroys it when it asks (Hide) or when the race is paused during the preview.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "race/presentation/TutorialController.h"
#include "racepresentation/tutorial/TutorialSteps.h"

class LabelButtonWidget;
class RaceManager;
class RaceUI_Screen;
class ZorRaceWay;
namespace engine {
class GameObject;
class Template;
class UILabel;
}  // namespace engine

namespace ringroad::tutorial {

class RaceTutorial : public engine::Component, public TutorialController {
public:
    static constexpr const char* RES_RACE_TUTORIAL = "Prefab/Race/_RaceTutorial";
    static constexpr const char* RES_EFFECT_BUTTON_SELECTED = "Prefab/Race/EffectButtonSelected";
    static constexpr float GET_IGNORED_SECONDS = 1.f;
    static constexpr float GET_HILI_SECONDS = 5.f;
    // A step holds the race under its message box; it waits, for at most this many metres past its distance,
    // until the race camera has no wall between it and the player's car, so that the held picture is never
    // the inside of a wall.
    static constexpr float VIEW_WAIT_METRES = 60.f;
    // No roadside wall on the line from the car (a metre over its origin) to the camera's eye.
    static bool ViewClear(const engine::Vector3& eye, const engine::Vector3& car);
    static void RegisterTemplate();
    // Makes the tutorial for the HUD's race; null when the template is missing.
    static RaceTutorial* Create(RaceUI_Screen& hud);

    // Binds the HUD and the race and picks the level's list (none for levels without a tutorial).
    void ShowHelp(RaceUI_Screen& hud);
    void Start() override;
    void Update() override;

    bool SuspendBeforePreview() override;
    void Suspend() override;
    void Continue() override;
    bool Suspended() const { return suspended; }

    void Switch2NextStep();
    // Asks the HUD to remove the tutorial.
    virtual void Hide();
    void OnScreenClicked(engine::GameObject* sender);
    void EnableScreenCollider(bool enable);
    bool ScreenColliderShown() const;
    // True when the HUD steers with the on-screen keys.
    bool isScreenInputMode() const;
    // 1 steers with the on-screen keys, anything else by tilt (keys where no accelerometer was seen).
    void UpdateSelectedViews(int screenMode);
    void ShowControl_SwitchInput(bool show);
    void ShowControl_Camera(bool show);
    void ShowControl_Pause(bool show);
    void ShowControl_Nitro(bool show);

    // The message box at the upper (0) or lower position: text ids, the third line two texts joined by two blanks.
    void ShowMsgBox(int position, int tip1, int tip2, int tip31, int tip32, int button);
    void ShowMsgBox(int position, const std::string& line1, const std::string& line2, const std::string& line3,
                    const std::string& button);
    // The first line is text tip11 with its "{0}" filled by text tip12 (its colour tags taken off).
    void ShowMsgBox(int position, int tip11, int tip12, int tip2, int tip31, int tip32, int button);
    bool MsgBoxShown() const;
    void ShowGetButtonHili();
    bool GetButtonHiliShown() const;
    // The GET button.
    void OnGet();

    AbstractTutorialView* GetCurrentView() const { return currentView; }
    int ViewIndex() const { return viewIndex; }
    const std::vector<AbstractTutorialView*>& SelectedViews() const { return selectedViews; }
    // The list a level would get: level 0 the touch guide, level 2 the drift lesson, others none.
    const std::vector<AbstractTutorialView*>& GetCurrentTurtorial(int levelId) const;

    RaceManager* raceMgr = nullptr;
    RaceUI_Screen* raceUI = nullptr;
    // The tutorial's own layer, in which the steps draw their hints and buttons: shown while a step shows.
    engine::GameObject* cameraObject = nullptr;
    // The highlight a step puts on the control it teaches: a gold ring pulsing on real time.
    const engine::Template* effectButtonSelected = nullptr;
    // The step lists the tutorial holds besides the two a level selects: the nitro steps, the advanced turns and
    // the hard bottle. No level selects them.
    const std::vector<AbstractTutorialView*>& ViewNitros() const { return viewNitros; }
    const std::vector<AbstractTutorialView*>& ViewTurnAdvance() const { return viewTurnAdvance; }
    const std::vector<AbstractTutorialView*>& ViewPickAdvance() const { return viewPickAdvance; }
    // The texts the box shows (for tests and the log).
    std::string boxLine1, boxLine2, boxLine3, boxButton;
    float msgBoxShowTime = -1.f;

    void Build();

private:
    // Places the drift lesson's targets before the first turns of the track, each with the side it bends to.
    void PlanDriftLesson(const ZorRaceWay& way);

    std::vector<std::unique_ptr<AbstractTutorialView>> steps;
    std::vector<AbstractTutorialView*> viewTouchGuide;
    std::vector<AbstractTutorialView*> viewTouchDrift;
    std::vector<AbstractTutorialView*> viewNitros;
    std::vector<AbstractTutorialView*> viewTurnAdvance;
    std::vector<AbstractTutorialView*> viewPickAdvance;
    std::vector<AbstractTutorialView*> selectedViews;
    ViewTouchDrift* drift = nullptr;
    AbstractTutorialView* currentView = nullptr;
    int viewIndex = -1;
    bool suspended = false;
    bool hidden = false;

    engine::GameObject* screenMask = nullptr;
    engine::GameObject* objMsgBox = nullptr;
    engine::GameObject* objGetButtonHili = nullptr;
    engine::UILabel* labelTip1 = nullptr;
    engine::UILabel* labelTip2 = nullptr;
    engine::UILabel* labelTip3 = nullptr;
    LabelButtonWidget* labelButton = nullptr;
};

// The tutorial's text id with its colour tags taken off ("[RRGGBB]...[-]" only; any other text as it is).
std::string PlainText(int textId);

}  // namespace ringroad::tutorial
