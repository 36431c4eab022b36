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

namespace services {
class EntityAwardRank;
}

namespace engine {
class AudioClip;
class GameObject;
class UILabel;
class UISprite;
}  // namespace engine

namespace frontend {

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
    static constexpr int SEGMENTS = 5;
    static constexpr int CLASS_COUNT = 4;
    // Degrees a second the two rings of the level panel turn, the inner one and the middle one.
    static constexpr float CIRCLE_INSIDE_SPEED = 40.f;
    static constexpr float CIRCLE_MIDDLE_SPEED = -36.f;

    // The entry this view was made with; the static goes back to normal as soon as a view exists.
    int entryCurrent = normal;
    bool IsGarageEntry() const { return entryCurrent == garage; }
    bool IsResultFailEntry() const { return entryCurrent == resultFailBetterCar; }

    engine::Ref<NewTitleBarInfoWidget> titleBar;
    engine::Ref<engine::GameObject> panContent;
    engine::Ref<engine::UILabel> labelName, labelClass, labelSpeed, labelAccele, labelLevel, labelLimit;
    engine::Ref<ImageButtonWidget> btnPrev, btnNext;
    engine::Ref<LabelButtonWidget> btnMain, btnUpgrade;
    // The marks the results' suggestion lights: on the upgrade, or on the suggested car's buy button.
    engine::Ref<engine::GameObject> upgradeHighLight, imgBuyCar;
    PerformanceRow rowSpeed, rowAccele;
    engine::Ref<engine::GameObject> containerItemPaint;
    engine::Ref<engine::UILabel> labelPaintName;
    std::vector<ItemPaintWidget> swatches;
    // The free-video offers: coins while a video is ready; the N2O offer stays hidden.
    engine::Ref<LabelButtonWidget> btnFreeCoins, btnFreeN2O;
    // The rings behind the race's emblem.
    engine::Ref<engine::GameObject> circleInside, circleMiddle;
    std::shared_ptr<engine::AudioClip> soundUpgrade, soundContinue;
    // The prize match's entry-fee toast has been shown for this opening.
    bool hasDeductFee = false;
    ClickDelegate delFreeCoins, delFreeN2O;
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

    // Shows the current car: name, class, performance, paints, the main button's and the upgrade button's texts.
    void UpdateCar();
    void UpdatePerformance(const CarInfo& car);
    void UpdatePaintPanel(const CarInfo& car);
    // Places the swatches around the selected one and shows its name.
    void ResetBuyBtn(int selected);
    void ResetClassMarks(const CarInfo& car);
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
