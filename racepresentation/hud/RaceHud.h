// The race HUD the player sees and drives with: speed, position, lap and lap times, the stock-nitro button with its
// burn and cool-down gauges, the drift-nitro gauge, the minimap with a marker per car, the pause and camera buttons,
// the touch keys (or the tilt's brake areas), the input hints, the resume light, the nitro tint and the screen
// flash. It reads the player's input every frame while the race counts down or races and hands it to the player's
// drivers; the keyboard of the desktop reaches the same keys as fingers do.
//
// Lifecycle: the race controller makes it through the registered presentation (hud::FillParts) and calls Setup
// (again for every replay); its widgets are built in code under a UI root of their own and go with the HUD's object.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "racepresentation/hud/RaceKeys.h"
#include "racepresentation/hud/RaceUIBase.h"

namespace engine {
class GameObject;
class UILabel;
class UISprite;
class UITexture;
class UIWidget;
}  // namespace engine

class AwardHintWidget;
class FrameRateSampler;
class GravityInputTip;
class IRaceCar;
class RacePresentation;
class RandomProp;
class ScreenChange;
class ScreenNitro;
class ZorCar;

// The time text of hundredths of a second: "mm:ss.hh", "-" in front of negative times, minutes unpadded from 10 on.
std::string FormatSeconds(int sec100);

// A HUD button (pause, exit, camera, input switch): the sprite's rectangle takes the touch and runs its click.
class RaceUI_Button : public engine::Component {
public:
    // Makes the object a HUD button with this click.
    static RaceUI_Button* Bind(engine::GameObject* object, std::function<void()> click);
    void Click();
    // Shows or hides the button's object, only when its state differs.
    void SetActive(bool show);

private:
    std::function<void()> onClick;
};

// The stock-nitro button: burn gauge, cool-down overlay and the count ("x3").
class RaceUI_Nitro {
public:
    static constexpr float COOL_TIME_SHOWN = 5.f;
    void Setup(RandomProp* prop, bool normalRace);
    void UpdateNitroCount();
    void SetNitroValue(float v);
    float NitroValue() const { return nitroValue; }
    // The stock nitro could fire now: some left, not cooling down, not burning (the HUD tests it itself).
    bool CouldFire() const;
    // After a fire: the count again. Back to an empty gauge. (Neither is called by the race.)
    void OnNitroFire(bool fired);
    void Reset() { SetNitroValue(0.f); }
    // One frame of the gauges.
    void Refresh();

    engine::UISprite* spriteValue = nullptr;
    engine::UISprite* spriteCool = nullptr;
    engine::UILabel* labelCount = nullptr;
    engine::GameObject* countObject = nullptr;  // the count's backing, shown and hidden with it
    engine::GameObject* buttonNitro = nullptr;
    RandomProp* prop = nullptr;
    bool normal = true;
    float coolFill = 0.f;

private:
    float nitroValue = 0.f;
};

// The minimap: the track's picture with one marker per car, placed from the cars' world x and z.
class MiniMap {
public:
    static constexpr float BORDER_PIXELS = 10.f;
    // Scale and origin for a map picture of w x h pixels and the track's offsets (metres).
    void Setup(float w, float h, float leftOffset, float rightOffset, float topOffset);
    // Local position on the map (pixels from its bottom-left corner) of a world point.
    engine::Vector2 MapPosition(float worldX, float worldZ) const;
    float texScale = 1.f;
    engine::Vector2 centerPosition;
};

class RaceUI_Screen : public RaceUIBase {
public:
    // The player's car takes the HUD's input. Off, the auto-pilot keeps driving it (the app's --autopilot and
    // headless runs).
    static inline bool playerDrives = true;
    static constexpr float INPUT_HINT_SECONDS = 3.f;
    static constexpr engine::Color color_screen_nitro_red = engine::Color::FromBytes(255, 0, 0, 147);
    static constexpr engine::Color color_screen_nitro_yellow = engine::Color::FromBytes(247, 183, 47, 147);

    RaceUI_Screen();
    ~RaceUI_Screen() override;

    // The race's HUD interface.
    void Awake() override;
    void Setup(RaceManager& mgr) override;
    void Reset() override;
    void NewLap(int lap) override;
    void Update() override;
    void ShowRacingWindow(bool showGo) override;
    void HideRacingWindow() override;
    void ShowAwardWindow(bool show) override;
    void ShowFinishedWindow() override;
    void FlashScreen(std::function<void()> callback) override;
    void ShowShitMessage(int heroEvent) override;
    void OnKickout(int lap, int standing, const std::string& name1, const std::string& name2) override;
    void UpdateLapInfo(int lap) override;
    void UpdatePositionInfo() override;
    void SetLabelPosition(const std::string& text) override;
    void SetOutNoticeShown(bool shown) override;
    void OnApplicationPause(bool isPause) override;

    // The player's input.
    bool BrakeKey() override { return keys.brakeKey; }
    void SoftBrake() override { keys.brakeKey = true; }
    float CarSteer() override { return keys.carSteer; }
    int CarSteerPressed() override { return keys.carSteerPressed; }

    // The buttons (pause, continue, restart and exit are the base's).
    void NitroFire();
    void SwitchCameraView();
    // The chase camera to the stored view (no smooth switch), then the camera button's sprite; the sprite alone.
    void UpdateCameraView();
    void UpdateCameraViewSprite();
    void SwitchInputImp();
    void SwitchInputScreen();
    void SwitchInputSensor();
    void UpdateControlWay(bool force);
    void SwitchInputMode(RaceKeys::InputMode mode, bool force);
    // The layouts of the two inputs: the keys' places, the switch button's sprite and the player's driver.
    void ShowInputScreen();
    void ShowInputSensor();
    // Shows or hides the input switch button (not called by the race).
    void EnableSwitchInputButton(bool enable);
    // The count-down number of the old HUD; at 3 the racing window and the HUD show (not called by the race).
    void ShowCountDown(int num);
    // The in-race settings window: none in this game (not called by the race).
    void ShowSettingWindow() {}
    void HideSettingWindow() {}
    // Forwards to the race mode (the race manager calls the mode itself).
    void NextCheckPoint();
    RaceKeys::InputMode GetInputMode() const { return keys.inputMode; }
    void ShowInputHili();
    void StopInputHili();
    // What the HUD shows in a race, a replay and the replay that follows a race (afterGame), and in a prize match.
    void ResetRaceGui(bool isNormal, bool afterGame, bool isMatch);
    // Refreshes every label and gauge from the race (also done every frame while the race runs).
    void UpdateControls();
    // Brake and steering cleared, the turn keys let go.
    void ResetValue();
    // The car the HUD serves, when it is a driven car (null for a stand-in racer).
    ZorCar* WatchedZorCar() const;

    RaceKeys keys;
    // Widgets the tests and the race read.
    engine::GameObject* uiRoot = nullptr;
    engine::GameObject* racingWindow = nullptr;
    engine::UILabel* labelSpeed = nullptr;
    engine::UILabel* labelSpeedUnit = nullptr;
    engine::UILabel* labelPositionText = nullptr;
    engine::UILabel* labelLapText = nullptr;
    std::array<engine::UILabel*, 3> labelTimes{};
    engine::UILabel* labelTipText = nullptr;
    // The elimination notice: a panel that slides in with the two places that went out, and hides itself.
    AwardHintWidget* panelOut = nullptr;
    // The level hint panel: the race's mode and what it pays, over the bird's-eye view of the start.
    AwardHintWidget* panelAward = nullptr;
    GravityInputTip* gravityTip = nullptr;
    FrameRateSampler* frameRateSampler = nullptr;
    engine::GameObject* outNoticeObject = nullptr;
    engine::UISprite* spriteRaceModeIcon = nullptr;
    engine::UISprite* spriteCamera = nullptr;
    engine::UISprite* spriteSwitchInput = nullptr;
    engine::GameObject* btnPause = nullptr;
    engine::GameObject* btnCamera = nullptr;
    engine::GameObject* btnSwitchInput = nullptr;
    engine::GameObject* btnExit = nullptr;
    engine::GameObject* showTitlePanel = nullptr;
    engine::GameObject* controlNitro = nullptr;
    engine::UILabel* replayLabel = nullptr;
    engine::UILabel* touchTipLabel = nullptr;
    float touchTipStep = 0.f;
    int touchTipTimes = 0;
    engine::GameObject* noticeTurnLeft = nullptr;
    engine::GameObject* noticeTurnRight = nullptr;
    engine::GameObject* noticeGravityInput = nullptr;
    engine::UISprite* resumeLight = nullptr;
    RaceUI_Nitro itemNitro;
    // The drift-nitro gauge: back, fill (its fill amount is the charge), the highlight when full, the riding light.
    engine::UISprite* driftGaugeFill = nullptr;
    engine::UISprite* driftGaugeHighlight = nullptr;
    engine::UISprite* driftGaugeLight = nullptr;
    // The ready background: lit while the drift nitro waits, full, to be fired.
    engine::UISprite* driftGaugeReady = nullptr;
    float driftGaugeWidth = 360.f;
    float drift_nitro_hight_light_alpha = 0.f;
    engine::UITexture* mapTexture = nullptr;
    engine::GameObject* mapObject = nullptr;
    MiniMap map;
    // One marker per starting car, in the race's grid order.
    std::vector<std::pair<IRaceCar*, engine::UISprite*>> mapMarkers;
    ScreenChange* scrFlash = nullptr;
    ScreenNitro* scrNitro = nullptr;
    int showTopSpeed = 0;
    std::array<std::string, 3> formatedRecords;
    // A pause request that the next frame turns into the race's pause (the back key, the app in the background).
    bool applicationPaused = false;
    int savedTargetRate = 0;
    int countDownNum = 0;  // the last number given to ShowCountDown
    bool resultShown = false;

    // The widget tree, built once (Setup calls it; a HUD shown without a race calls it itself).
    void BuildWidgets();

private:
    void LayoutKeys();
    void ShowSpeedNum(ZorCar* car);
    void ShowDriftNitro(ZorCar* car);
    void UpdateMinimap();
    void BuildMinimap();
    void BuildHintPanels(float hw, float hh);
    void ReadActionKeys();
    void OnShowFinishedRunning();

    void ShowInputLayout();

    float inputHintLeft = -1.f;
    float resumeLightPop = -1.f;
    int resumeLightShown = 0;
};

namespace hud {
// Sets the presentation's HUD maker to this HUD.
void FillParts(RacePresentation& parts);
}  // namespace hud
