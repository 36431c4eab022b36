// The car screen: the current car on the showroom's turntable, browsed with the arrows, bought and upgraded with
// coins, and the start of every career race chosen in the menus. Opened as the garage from the main menu, or
// before a race from the level map.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "ui/base/AbstractController.h"
#include "ui/base/AbstractView.h"

class CarInfo;
class LabelButtonWidget;
class ImageButtonWidget;
class LevelInfo;
class NewTitleBarInfoWidget;
class PaintInfo;
class SwitchButtonWidget;
class SwitcherAnimationWidget;
class SwitchWidget;

namespace services {
class CommonController;
class EntityAwardRank;
}  // namespace services

namespace engine {
class AudioClip;
class GameObject;
class UILabel;
class UISprite;
}  // namespace engine

namespace frontend {

class CarShowWidget;
class CommonController;

// One step of a performance row: filled (bought), the next step to buy (shows its gain) or still empty.
enum class SegmentState { Filled, Next, Empty };

// One row of five steps and the gain the next step brings.
struct PerformanceRow {
    engine::Ref<engine::UILabel> caption, gain;
    std::array<engine::Ref<engine::UISprite>, 5> segments;
};

// One paint swatch of the current car: its colour and frame, its button and the click it plays.
struct ItemPaintWidget {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::UISprite> colour;
    engine::Ref<engine::UISprite> frame;
    engine::Ref<LabelButtonWidget> button;
    std::shared_ptr<engine::AudioClip> soundChangePaint;
    // Where swatch `index` of the paint panel stands before any is chosen.
    static float Position(int index) { return 110.f * static_cast<float>(index) - 430.f; }
    // The swatch shows the paint's colour.
    void UpdateInfo(const PaintInfo& paint);
};

// The two lines of the title bar before a race: the race (a career level, an exam, a prize match) and the car
// limit's hint.
struct TitleLines {
    std::string top, bottom;
};

class CarView : public AbstractView {
public:
    enum EntryEnum { normal = 0, garage = 1, test = 2, resultFailUpgrade = 3, resultFailBetterCar = 4 };
    // How the screen shows: before a race, or as the garage (no level, the main button leads to the map).
    static inline int entry = normal;
    // With entry resultFailBetterCar: the car the results suggest, or -1 to point at the upgrade instead.
    static inline int rmdCarId = -1;
    // The next view opens on its paints (for screenshots).
    static inline bool showPaintsForScreenshots = false;
    static constexpr int SEGMENTS = 5;
    static constexpr int CLASS_COUNT = 4;
    // Degrees a second the two rings of the level panel turn, the inner one and the middle one.
    static constexpr float CIRCLE_INSIDE_SPEED = 40.f;
    static constexpr float CIRCLE_MIDDLE_SPEED = -36.f;
    // Prefix of the class icon's sprite ("Icon" + the class letter).
    static constexpr const char* STR_ICON_RANK = "Icon";
    // Where the paint close-up pushes the main panel and the switch panel, design units.
    static constexpr float PAINT_VIEW_SHIFT = 1000.f;

    // The entry this view was made with; the static goes back to normal as soon as a view exists.
    int entryCurrent = normal;
    bool IsGarageEntry() const { return entryCurrent == garage; }
    bool IsResultFailEntry() const { return entryCurrent == resultFailBetterCar; }

    engine::Ref<NewTitleBarInfoWidget> titleBar;
    // The common scene's turntable, handed over by the controller.
    engine::Ref<CarShowWidget> carShowWidget;
    engine::Ref<engine::GameObject> panContent;
    engine::Ref<engine::UILabel> labelCarName, labelSpeed, labelAccele, labelLevel, labelLimit;
    // The class icon ("Icon" + letter), and a car not owned: the lock mark with "Unlock" and the price button.
    engine::Ref<engine::UISprite> imgClass, frameInfo;
    engine::Ref<engine::GameObject> imgLock;
    engine::Ref<engine::UILabel> labelUnlock;
    engine::Ref<LabelButtonWidget> btnUnlockCarCoin;
    engine::Ref<ImageButtonWidget> btnPrev, btnNext;
    // The main button's picture says start, unlock or to the levels (sprites named by texts 642, 643, 644).
    engine::Ref<LabelButtonWidget> btnMain, btnUpgrade;
    // The upgrade button's price; at the last level the button hides and the glowing "MAX" mark shows.
    engine::Ref<engine::GameObject> textMax;
    // The marks the results' suggestion lights: on the upgrade, or on the suggested car's buy button.
    engine::Ref<engine::GameObject> upgradeHighLight, imgBuyCar;
    PerformanceRow rowSpeed, rowAccele;
    // The paint/upgrade switch: one side shows the performance panel (rows and upgrade), the other the paint
    // panels (the swatches and the chosen paint). The knob slides and the side icons change as it lands.
    engine::Ref<SwitchButtonWidget> btnFunction;
    engine::Ref<SwitcherAnimationWidget> switchPaintAndUpgrade;
    bool isUpgradeMode = true;
    engine::Ref<engine::GameObject> panPerformance, panChangePaint, panChangePaintController;
    // The switch's side icons, sprites named by texts 633, 632, 635, 634.
    std::string spritePaint, spritePaintDisable, spriteUpgrade, spriteUpgradeDisable;
    engine::Ref<engine::UISprite> imgPaint, imgPaintDisable, imgUpgrade, imgUpgradeDisable;
    engine::Ref<engine::GameObject> containerItemPaint;
    engine::Ref<engine::UILabel> labelPaintName;
    // The paint panel's big chip and name of the chosen paint.
    engine::Ref<engine::UISprite> imgPaintChosen;
    engine::Ref<engine::UILabel> labelPaintChosen;
    // The paint close-up: the main panel and the switch panel slide aside (nothing in the screen opens it).
    engine::Ref<SwitchWidget> panMain, panSwitch;
    bool isPaintView = false;
    std::vector<ItemPaintWidget> swatches;
    // The free-video offers: coins while a video is ready; the N2O offer stays hidden.
    engine::Ref<LabelButtonWidget> btnFreeCoins, btnFreeN2O;
    // The rings behind the race's emblem.
    engine::Ref<engine::GameObject> circleInside, circleMiddle;
    std::shared_ptr<engine::AudioClip> soundUpgrade, soundContinue, soundSwitch;
    // The prize match's entry-fee toast has been shown for this opening.
    bool hasDeductFee = false;
    // The controller's operations the view's buttons call, filled by the controller when it is made.
    ClickDelegate delSelectPrev, delSelectNext, delBuyCar, delChangePaint, delUpgrade, delStartGame, delGotoLevelView,
        delBack, delFreeCoins, delFreeN2O;
    // The garage's class selector, C B A S from left to right, and the mark of the current car's class.
    engine::Ref<engine::GameObject> panClasses, panLevel;
    std::array<engine::Ref<LabelButtonWidget>, CLASS_COUNT> btnClasses;
    std::array<engine::Ref<engine::UISprite>, CLASS_COUNT> classMarks;

    // The state of step i of a row at upgrade level `level` (0..5): the steps below the level are filled, the
    // step at it is the next one to buy, the rest are empty; at the last level all five are filled.
    static SegmentState Segment(int i, int level);
    // Where swatch `index` stands with swatch `selected` chosen: the ones after the chosen one make room for its
    // name under it.
    static float SwatchX(int index, int selected);
    // The title bar's two lines for a career level (or an exam) and the current car.
    static TitleLines CareerTitle(const LevelInfo& level);
    // The title bar's two lines for a prize match.
    static TitleLines PrizeTitle(const services::EntityAwardRank& match);
    // Fills the title bar: the garage's title, or the race and its limit with the limit click.
    void SetTitleBar(AbstractController* controller);
    // The free-coins button follows video readiness; the free-N2O button is always hidden.
    void UpdateBtnVideo();
    void Update() override;

    // Shows the current car: the video button, the class marks, the car's info and the showroom's car.
    void UpdateCar();
    // The car's name, class icon, the race panel, performance, paints and lock state.
    void UpdateCarInfo();
    void UpdateCarPerformance(const CarInfo& car);
    // Rebuilds the swatches for the car; a paint only tried on (not owned) goes back to paint 0.
    void UpdateCarPaintPaenl(CarInfo& car);
    // The main button by ownership: start (or to the levels in the garage), or unlock with the lock mark.
    void ShowCarLocked(const CarInfo& car);
    // The race panel: the career level or exam with its track and laps, or the prize match.
    void UpdateRacePanel(const CarInfo& car);
    // The panel's first line for a career level or an exam ("10-1 Rank Race", "L-1 Skill Level Exam").
    static std::string RaceLine(const LevelInfo& level);
    // Places the swatches around the selected one and shows its name.
    void ResetBuyBtn(int selected);
    // The mark of the current car's class on the garage's class buttons.
    void ResetState(const CarInfo& car);
    // Repaints the showroom car.
    void UpdateCarPaint(const PaintInfo* info);
    // The garage's class buttons: the first car of the class becomes current (C 0, B 1, A 2, S 3).
    void ChangeCarClassType(int type);
    void ChangeCarClassTypeC(engine::GameObject*) { ChangeCarClassType(0); }
    void ChangeCarClassTypeB(engine::GameObject*) { ChangeCarClassType(1); }
    void ChangeCarClassTypeA(engine::GameObject*) { ChangeCarClassType(2); }
    void ChangeCarClassTypeS(engine::GameObject*) { ChangeCarClassType(3); }
    // The screen's controller and the common scene's root, handed to the title bar too.
    void SetNeededController(AbstractController* owner, services::CommonController* common);
    engine::Ref<AbstractController> controller;

    // The paint/upgrade switch: the first use is reported once; plays its sound and shows the other side.
    void SwitchFunction(engine::GameObject* btn);
    // Performance panel out, paint panels in; and back (a paint only tried on falls back to paint 0).
    void ShowPaintPanel();
    void HidePaintPanel();
    // The arrows: both suggestion marks off, then the controller's browse.
    void SelectPrev(engine::GameObject* btn);
    void SelectNext(engine::GameObject* btn);
    // The showroom off and on.
    void DisableView();
    void EnableView();
    // The way in and out have no animation of their own.
    void MoveIn() {}
    void MoveOut() {}
    // The paint close-up layout and back.
    void Show4Paint();
    void Hide4Paint();
    bool IsPaintView() const { return isPaintView; }
    // Both suggestion marks off (browsing to another car).
    void HideHighlights();
    void Resume();
    // After a video reward: the counters and the video button.
    void Refresh(engine::GameObject*) { Resume(); }
    // Every swatch redraws itself (all paints were unlocked).
    void UnlockAllPaintSuccess(engine::GameObject*);
    void Awake() override;
    void Start() override;
};

class CarController : public AbstractController {
public:
    enum EntryEnum { main = 0, level = 1, exam = 2, result = 3, awardrank = 4 };
    // Where the screen was opened from; written by the opener, never reset by the screen.
    static inline int entry = main;
    static inline engine::Ref<CarController> instance;
    static CarController* Create(CommonController* common);

    engine::Ref<CarView> carView;

    void Init(CommonController* common);
    void Awake() override;
    void Start() override;
    void Back(engine::GameObject* button) override;

    void SelectPrev(engine::GameObject* = nullptr);
    void SelectNext(engine::GameObject* = nullptr);
    // The garage's class buttons: the first car of the class (C 0, B 1, A 2, S 3) becomes current.
    void ChangeCarClassType(int type);
    // A swatch: the paint at that place of the current car's list becomes its paint, stored at once.
    void ChangePaint(int index);
    // The paint close-up; no button of the screen fires it.
    void ChangePaint(engine::GameObject* button);
    // Removes an open confirm dialog (the screen's video offers); no button of the screen fires it.
    void CloseDialog(engine::GameObject* obj = nullptr);
    // The main button: buys a car not owned, leads the garage to the level map, or starts the race.
    void MainButton(engine::GameObject* = nullptr);
    void BuyCar(engine::GameObject* = nullptr);
    void Upgrade(engine::GameObject* = nullptr);
    // The next top-speed level or the next acceleration level alone; no button of the screen offers them.
    void UpgradeMaxSpeed(engine::GameObject* = nullptr);
    void UpgradeAccele(engine::GameObject* = nullptr);
    void GotoLevelView(engine::GameObject* = nullptr);
    void StartGame(engine::GameObject* = nullptr);

    // Where the way back leads, from where the screen was opened: the main menu, or a screen of the common scene.
    enum class BackTarget { MainScene, Level, Exam, Last };
    static BackTarget BackDestination(int entry, int sceneLast, const LevelInfo* selected, bool awardRank);

    // The selected level's hard limit (an exact car or a lowest class) holds for the current car.
    static bool CheckLimit(const LevelInfo& level, const CarInfo& car);
    // Selects a car that fits the level's limit (advised or required); in a prize race the car that fits the
    // match.
    static void ChangeToLimitCar(const LevelInfo& level);
    // The title bar's limit click: a fitting car, shown.
    void ChangeToLimitCarClicked(engine::GameObject* = nullptr);
    // The free-video offers of the screen.
    void OnVideoButtonClicked(engine::GameObject* = nullptr);
    void OnFreeN2OClicked(engine::GameObject* = nullptr);
    // After a purchase: the counters, the upgrade mark, the car again, the showroom on.
    void BuyCarSuccess(engine::GameObject*);
    // The race request for the selected level with the current car, handed to the race controller, which loads
    // the loading scene. False when there is no level or track.
    static bool StartCareerRace();

    bool IsStarting() const { return starting; }
    static void BuildTemplate(engine::GameObject& root);

private:
    // After the limit check and the exam ticket: the short pause, then the race.
    void StartSuccess();
    void StartGameInvoke();
    void BackInvoke();
    void UpgradeSuccess(engine::GameObject*);
    void ShowCurrentCar();

    engine::Ref<CommonController> commonController;
    // Set by the first start press: a second tap before the scene changes starts nothing more.
    bool starting = false;
    // The results' suggestion has been shown on this screen.
    bool suggestionTaken = false;
    bool leaving = false;
};

// Refreshes the car screen every 3 s: an owned car as after its purchase, and the swatches while every paint of
// every car is owned.
class RefreshCarAndPaint : public engine::Component {
public:
    static constexpr float PERIOD = 3.f;
    engine::Ref<CarView> carView;
    engine::Ref<CarController> carController;
    void Start() override;
    void Refresh();
    // No paint of any car is still locked.
    static bool AllPaintsOwned();
};

}  // namespace frontend
