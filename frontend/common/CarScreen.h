// The car screen: the current car on the showroom's turntable, browsed with the arrows, bought and upgraded with
// coins, and the start of every career race chosen in the menus. Opened as the garage from the main menu, or
// before a race from the level map.
#pragma once

#include "engine/core/Ref.h"
#include "ui/base/AbstractController.h"
#include "ui/base/AbstractView.h"

class CarInfo;
class LabelButtonWidget;
class ImageButtonWidget;
class LevelInfo;
class NewTitleBarInfoWidget;

namespace engine {
class GameObject;
class UILabel;
}  // namespace engine

namespace frontend {

class CommonController;

class CarView : public AbstractView {
public:
    enum EntryEnum { normal = 0, garage = 1 };
    // How the screen shows: before a race, or as the garage (no level, the main button leads to the map).
    static inline int entry = normal;

    engine::Ref<NewTitleBarInfoWidget> titleBar;
    engine::Ref<engine::UILabel> labelName, labelClass, labelSpeed, labelAccele, labelLevel, labelLimit;
    engine::Ref<ImageButtonWidget> btnPrev, btnNext;
    engine::Ref<LabelButtonWidget> btnMain, btnUpgrade;

    // Shows the current car: name, class, performance, the main button's and the upgrade button's texts.
    void UpdateCar();
    void Resume() { UpdateCar(); }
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
    // The main button: buys a car not owned, leads the garage to the level map, or starts the race.
    void MainButton(engine::GameObject* = nullptr);
    void BuyCar(engine::GameObject* = nullptr);
    void Upgrade(engine::GameObject* = nullptr);
    void GotoLevelView(engine::GameObject* = nullptr);
    void StartGame(engine::GameObject* = nullptr);

    // The selected level's hard limit (an exact car or a lowest class) holds for the current car.
    static bool CheckLimit(const LevelInfo& level, const CarInfo& car);
    // Selects a car that fits the level's limit (advised or required).
    static void ChangeToLimitCar(const LevelInfo& level);
    // The race request for the selected level with the current car, handed to the race controller, which loads
    // the loading scene. False when there is no level or track.
    static bool StartCareerRace();

    bool IsStarting() const { return starting; }
    static void BuildTemplate(engine::GameObject& root);

private:
    void StartGameInvoke();
    void BackInvoke();
    void BuyCarSuccess(engine::GameObject*);
    void UpgradeSuccess(engine::GameObject*);
    void ShowCurrentCar();

    engine::Ref<CommonController> commonController;
    // Set by the first start press: a second tap before the scene changes starts nothing more.
    bool starting = false;
    bool leaving = false;
};

}  // namespace frontend
