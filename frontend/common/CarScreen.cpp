#include "frontend/common/CarScreen.h"

#include <memory>
#include <string>

#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/ClassInfo.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/LimitInfoData.h"
#include "catalogue/ModeInfo.h"
#include "catalogue/ShopInfo.h"
#include "catalogue/TrackInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "frontend/common/CommonScene.h"
#include "frontend/common/LevelMap.h"
#include "profile/Constant.h"
#include "profile/Format.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "profile/services/RaceServices.h"
#include "profile/text/i18n.h"
#include "race/common/RaceConfig.h"
#include "race/common/VehicleInfo.h"
#include "race/replay/RaceGhostManager.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/widgets/ImageButtonWidget.h"
#include "ui/widgets/LabelButtonWidget.h"
#include "ui/widgets/NewTitleBarInfoWidget.h"
#include "ui/widgets/ToastWidget.h"

using namespace ui::style;

namespace frontend {

namespace {

LabelButtonWidget* AddLabelButton(engine::GameObject* object) {
    auto* b = object->AddComponent<LabelButtonWidget>();
    if (auto* l = object->transform().Find("Label")) b->label = l->gameObject()->GetComponent<engine::UILabel>();
    return b;
}

std::string ClassName(const CarInfo& car) {
    const ClassInfo* c = car.ClassType();
    return c ? Format(i18n::GetString(95), c->ClassTypeName()) : std::string();
}

}  // namespace

// ---- view ---------------------------------------------------------------------------------------------------------

void CarView::UpdateCar() {
    const CarInfo* car = CarInfoManager::GetCurrentCarInfo();
    if (!car) return;
    if (auto* l = labelName.Get()) l->text = car->CarName();
    if (auto* l = labelClass.Get()) l->text = ClassName(*car);
    if (auto* l = labelSpeed.Get())
        l->text = i18n::GetString(97) + "  " + std::to_string(car->CurrentMaxSpeed()) + "   Lv " +
                  std::to_string(car->CurrentMaxSpeedLevel() + 1) + "/" + std::to_string(CarInfo::LEVEL_COUNT);
    if (auto* l = labelAccele.Get())
        l->text = i18n::GetString(96) + "  " + std::to_string(car->CurrentAccele()) + "   Lv " +
                  std::to_string(car->CurrentAcceleLevel() + 1) + "/" + std::to_string(CarInfo::LEVEL_COUNT);
    const LevelInfo* level = entry == garage ? nullptr : LevelInfoManager::GetSelectedLevelInfo();
    if (auto* l = labelLevel.Get()) {
        l->gameObject()->SetActive(level != nullptr);
        if (level)
            l->text =
                Format(i18n::GetString(79), level->ChapterId() + 1, level->Id() % 6 + 1, level->RaceType().ModeName()) +
                "\n" + Format(i18n::GetString(81), level->TrackInfo().TrackName(), level->RoundAmount());
    }
    if (auto* l = labelLimit.Get()) {
        const bool limited =
            level && (level->LimitTypeId() == LimitInfoData::LMT_CAR || level->LimitTypeId() == LimitInfoData::LMT_LVL);
        l->gameObject()->SetActive(limited);
        if (limited) {
            const bool fits = CarController::CheckLimit(*level, *car);
            if (level->LimitTypeId() == LimitInfoData::LMT_CAR) {
                const CarInfo* need = CarInfoManager::GetCarInfoById(level->LimitId());
                l->text = Format(i18n::GetString(fits ? 103 : 106), need ? need->CarName() : std::string());
            } else {
                static const char* classes[] = {"S", "A", "B", "C"};
                const int id = level->LimitId();
                l->text = Format(i18n::GetString(fits ? 102 : 105), id >= 0 && id < 4 ? classes[id] : "?");
            }
        }
    }
    if (auto* b = btnMain.Get()) {
        if (car->IsLocked()) {
            const ShopInfo* shop = const_cast<CarInfo*>(car)->BuyShopInfo();
            b->SetLabel(shop ? Format(i18n::GetString(84), std::to_string(shop->PharseCurrency()))
                             : std::string("Buy"));
        } else {
            b->SetLabel(entry == garage ? i18n::GetString(82) : std::string("START"));
        }
    }
    if (auto* b = btnUpgrade.Get()) {
        const bool top = car->CurrentMaxSpeedLevel() >= CarInfo::LEVEL_COUNT - 1 &&
                         car->CurrentAcceleLevel() >= CarInfo::LEVEL_COUNT - 1;
        b->SetLabel(top ? std::string("MAX") : i18n::GetString(98) + "  " + std::to_string(car->UpgradeCarCurrency()));
        if (car->IsLocked() || top)
            b->Disabled(true);
        else
            b->Enabled(true);
    }
}

// ---- controller -----------------------------------------------------------------------------------------------

CarController* CarController::Create(CommonController* common) {
    if (auto* live = instance.Get(); ui::IsAlive(live)) {
        live->Init(common);
        if (auto* v = live->carView.Get()) v->Resume();
        live->gameObject()->SetActive(true);
        return live;
    }
    const engine::Template* t = engine::Resources::Load(RES_VIEW_CAR);
    if (!t) return nullptr;
    engine::GameObject* uiRoot = engine::GameObject::FindWithTag(Constant::TAG_PANEL_ROOT);
    engine::GameObject* o = engine::Instantiate(t, uiRoot ? &uiRoot->transform() : nullptr);
    auto* c = o->GetComponent<CarController>();
    instance = c;
    if (c) c->Init(common);
    return c;
}

void CarController::Init(CommonController* common) {
    commonController = common;
    starting = leaving = false;
    // The garage narrows nothing: its cars are browsed without a level's limits.
    if (CarView::entry == CarView::garage) LevelInfoManager::SetSelectedLevelInfo(0);
    if (common) common->ShowOperateView();
    if (auto* v = carView.Get()) v->UpdateCar();
}

void CarController::Awake() {
    carView = GetComponent<CarView>();
}

void CarController::Start() {
    PushView(this);
    CarView* v = carView.Get();
    if (v) {
        if (auto* b = v->btnPrev.Get()) b->SetDelegate(ui::Weak(this, &CarController::SelectPrev));
        if (auto* b = v->btnNext.Get()) b->SetDelegate(ui::Weak(this, &CarController::SelectNext));
        if (auto* b = v->btnMain.Get()) b->SetDelegate(ui::Weak(this, &CarController::MainButton));
        if (auto* b = v->btnUpgrade.Get()) b->SetDelegate(ui::Weak(this, &CarController::Upgrade));
        if (auto* bar = v->titleBar.Get()) {
            bar->SetNeededController(this, commonController.Get());
            bar->SetStateSingleLine(CarView::entry == CarView::garage ? "Garage" : "Choose Your Car", nullptr);
        }
        v->UpdateCar();
    }
    if (auto* c = commonController.Get()) c->EnableView();
}

void CarController::ShowCurrentCar() {
    if (auto* c = commonController.Get()) c->ShowOperateView();
    if (auto* v = carView.Get()) v->UpdateCar();
}

void CarController::SelectPrev(engine::GameObject*) {
    if (starting) return;
    CarInfoManager::ChangeCar(-1);
    ShowCurrentCar();
}

void CarController::SelectNext(engine::GameObject*) {
    if (starting) return;
    CarInfoManager::ChangeCar(1);
    ShowCurrentCar();
}

void CarController::MainButton(engine::GameObject* button) {
    const CarInfo* car = CarInfoManager::GetCurrentCarInfo();
    if (!car || starting || leaving) return;
    if (car->IsLocked())
        BuyCar(button);
    else if (CarView::entry == CarView::garage)
        GotoLevelView(button);
    else
        StartGame(button);
}

void CarController::BuyCar(engine::GameObject*) {
    if (CarInfo* car = CarInfoManager::GetCurrentCarInfo())
        car->UnlockCar(this, ui::Weak(this, &CarController::BuyCarSuccess));
}

void CarController::BuyCarSuccess(engine::GameObject*) {
    NewTitleBarInfoWidget::UpdateDataAfterGetReward();
    if (auto* v = carView.Get()) v->UpdateCar();
    if (auto* c = commonController.Get()) c->EnableView();
}

void CarController::Upgrade(engine::GameObject*) {
    CarInfo* car = CarInfoManager::GetCurrentCarInfo();
    if (!car || starting) return;
    if (car->IsLocked()) {
        ToastWidget::Toast(engine::GameObject::FindWithTag(Constant::TAG_PANEL_ROOT), i18n::GetString(104));
        return;
    }
    car->UpgradeCar(this, ui::Weak(this, &CarController::UpgradeSuccess));
}

void CarController::UpgradeSuccess(engine::GameObject*) {
    NewTitleBarInfoWidget::UpdateDataAfterGetReward();
    if (auto* v = carView.Get()) v->UpdateCar();
    if (auto* c = commonController.Get()) c->EnableView();
}

void CarController::GotoLevelView(engine::GameObject*) {
    if (leaving) return;
    leaving = true;
    SceneConstant::ReplaceScene(this, SceneConstant::Car, SceneConstant::Level);
}

bool CarController::CheckLimit(const LevelInfo& level, const CarInfo& car) {
    switch (level.LimitTypeId()) {
        case LimitInfoData::LMT_CAR:
            return car.Id() == level.LimitId();
        case LimitInfoData::LMT_LVL:
            // Class ids count down with strength (S 0 ... C 3): a smaller id is a stronger class than allowed.
            return car.ClassTypeId() >= level.LimitId();
        default:
            return true;
    }
}

void CarController::ChangeToLimitCar(const LevelInfo& level) {
    switch (level.LimitTypeId()) {
        case LimitInfoData::LMT_RMD_CAR:
        case LimitInfoData::LMT_CAR:
            CarInfoManager::ChangeCarById(level.LimitId());
            break;
        case LimitInfoData::LMT_RMD_LVL:
        case LimitInfoData::LMT_LVL:
            CarInfoManager::ChangeCarByClassId(3 - level.LimitId());
            break;
        default:
            break;
    }
}

void CarController::StartGame(engine::GameObject*) {
    if (starting || leaving) return;
    const LevelInfo* level = LevelInfoManager::GetSelectedLevelInfo();
    const CarInfo* car = CarInfoManager::GetCurrentCarInfo();
    if (!level || !car || car->IsLocked()) return;
    if (!CheckLimit(*level, *car)) {
        // The race does not start with a car the level forbids: a fitting one is shown and the next press starts.
        ChangeToLimitCar(*level);
        ShowCurrentCar();
        return;
    }
    starting = true;
    Invoke("StartGameInvoke", 0.3f, &CarController::StartGameInvoke);
}

void CarController::StartGameInvoke() {
    if (!StartCareerRace()) starting = false;
}

bool CarController::StartCareerRace() {
    LevelInfo* level = LevelInfoManager::GetSelectedLevelInfo();
    CarInfo* car = CarInfoManager::GetCurrentCarInfo();
    if (!level || !car) return false;
    services::RaceGhostManager::currentLevelInfo = std::shared_ptr<LevelInfo>(std::shared_ptr<LevelInfo>(), level);
    auto racer = std::make_shared<VehicleInfo>(true, GameSettings::HeroName(), GameSettings::HeroHead(), car);
    std::shared_ptr<RaceConfig> config = RaceConfig::GetLevelConfig(*level, *racer);
    if (!config) {
        engine::Log("CarController: level " + std::to_string(level->Id()) + " has no race to start");
        return false;
    }
    const int slot = config->GetAICount() + 1;
    RaceGhostManager::StartNornalLevel(config, racer, slot, true);
    return true;
}

void CarController::Back(engine::GameObject*) {
    if (leaving || starting || IsInvoking("BackInvoke")) return;
    Invoke("BackInvoke", 0.1f, &CarController::BackInvoke);
}

void CarController::BackInvoke() {
    if (leaving) return;
    leaving = true;
    if (SceneConstant::SceneLast() == -1) {
        if (entry == result) {
            const LevelInfo* level = LevelInfoManager::GetSelectedLevelInfo();
            // The exam list is not built here yet; an exam's result comes back to the map too.
            (void)level;
            SceneConstant::ReplaceScene(this, SceneConstant::Car, SceneConstant::Level);
        } else if (engine::SceneManager::IsRegistered(Constant::SCENE_NAME_MAIN)) {
            engine::SceneManager::LoadScene(Constant::SCENE_NAME_MAIN);
        } else {
            SceneConstant::ReplaceScene(this, SceneConstant::Car, SceneConstant::Level);
        }
        return;
    }
    SceneConstant::ReplaceScene(this, SceneConstant::Car, SceneConstant::SceneLast());
}

void CarController::BuildTemplate(engine::GameObject& root) {
    ui::build::Panel(&root, 1);
    auto* view = root.AddComponent<CarView>();
    // The car stands in the middle of the screen; the panels keep to the sides and the bottom.
    engine::GameObject* info = ui::build::PanelChild(&root, "PanInfo", 2, {-610, 150, 0});
    ui::build::Frame(info, "Frame", {500, 420}, 0);
    view->labelName = ui::build::Label(info, "LabelName", "", FONT_HEADLINE, {0, 140, 0}, 2);
    view->labelClass = ui::build::Label(info, "LabelClass", "", FONT_BODY, {0, 70, 0}, 2, GOLD);
    view->labelSpeed = ui::build::Label(info, "LabelSpeed", "", FONT_BODY, {0, -20, 0}, 2, TEXT_SECONDARY);
    view->labelAccele = ui::build::Label(info, "LabelAccele", "", FONT_BODY, {0, -90, 0}, 2, TEXT_SECONDARY);
    engine::GameObject* level = ui::build::PanelChild(&root, "PanLevel", 2, {610, 210, 0});
    ui::build::Frame(level, "Frame", {500, 300}, 0);
    view->labelLevel = ui::build::Label(level, "LabelLevel", "", FONT_BODY, {0, 40, 0}, 2, TEXT, 460);
    view->labelLimit = ui::build::Label(level, "LabelLimit", "", FONT_SMALL, {0, -90, 0}, 2, TEXT_SECONDARY, 460);
    engine::GameObject* prev = ui::build::Button(&root, "BtnPrev", SPRITE_BUTTON_SECONDARY, "<", {-890, -180, 0}, 3,
                                                 {110, 200}, FONT_HEADLINE);
    view->btnPrev = prev->AddComponent<ImageButtonWidget>();
    engine::GameObject* next =
        ui::build::Button(&root, "BtnNext", SPRITE_BUTTON_SECONDARY, ">", {890, -180, 0}, 3, {110, 200}, FONT_HEADLINE);
    view->btnNext = next->AddComponent<ImageButtonWidget>();
    view->btnUpgrade = AddLabelButton(ui::build::Button(&root, "BtnUpgrade", SPRITE_BUTTON_SECONDARY, "Upgrade",
                                                        {-420, -420, 0}, 3, {440, BUTTON_HEIGHT}));
    view->btnMain = AddLabelButton(
        ui::build::Button(&root, "BtnMain", SPRITE_BUTTON_PRIMARY, "START", {420, -420, 0}, 3, {440, BUTTON_HEIGHT}));
    root.AddComponent<CarController>();
    view->titleBar = NewTitleBarInfoWidget::Create(&root, nullptr, nullptr);
}

}  // namespace frontend
