#include "frontend/common/CarScreen.h"

#include <memory>
#include <string>

#include "catalogue/BuyInfoModel.h"
#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/ChapterInfo.h"
#include "catalogue/ClassInfo.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/LimitInfoData.h"
#include "catalogue/ModeInfo.h"
#include "catalogue/PaintInfo.h"
#include "catalogue/ShopInfo.h"
#include "catalogue/TrackInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "frontend/common/CommonScene.h"
#include "frontend/common/CommonSceneAdsHandler.h"
#include "frontend/common/LevelMap.h"
#include "platform/UMengConstant.h"
#include "profile/AudioUtil.h"
#include "profile/Constant.h"
#include "profile/Format.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "profile/services/OnlineServices.h"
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

// The letter of a class id (S 0, A 1, B 2, C 3).
std::string ClassLetter(int classId) {
    static const char* letters[] = {"S", "A", "B", "C"};
    return classId >= 0 && classId < 4 ? letters[classId] : "?";
}

std::string CarNameOf(int carId) {
    const CarInfo* car = CarInfoManager::GetCarInfoById(carId);
    return car ? car->CarName() : std::string();
}

}  // namespace

// ---- view ---------------------------------------------------------------------------------------------------------

void CarView::UpdateCar() {
    const CarInfo* car = CarInfoManager::GetCurrentCarInfo();
    if (!car) return;
    if (auto* l = labelName.Get()) l->text = car->CarName();
    if (auto* l = labelClass.Get()) l->text = ClassName(*car);
    if (auto* l = labelSpeed.Get())
        l->text = i18n::GetString(97) + "  " + std::to_string(car->CurrentMaxSpeed()) + " / " +
                  std::to_string(car->MaxMaxSpeed());
    if (auto* l = labelAccele.Get())
        l->text = i18n::GetString(96) + "  " + std::to_string(car->CurrentAccele()) + " / " +
                  std::to_string(static_cast<int>(car->MaxAccele()));
    const bool prize = SceneConstant::isAwardRank;
    const LevelInfo* level = IsGarageEntry() || prize ? nullptr : LevelInfoManager::GetSelectedLevelInfo();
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
        l->gameObject()->SetActive(level != nullptr);
        // The advice or the free choice as the title bar says it; a hard limit turns red while the car breaks it.
        if (level && !limited) l->text = CareerTitle(*level).bottom;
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
    const bool isGarage = IsGarageEntry();
    if (auto* o = panLevel.Get()) o->SetActive(!isGarage);
    if (auto* o = panClasses.Get()) o->SetActive(isGarage);
    ResetClassMarks(*car);
    UpdatePerformance(*car);
    UpdatePaintPanel(*car);
    if (auto* b = btnMain.Get()) {
        if (car->IsLocked()) {
            const ShopInfo* shop = const_cast<CarInfo*>(car)->BuyShopInfo();
            b->SetLabel(shop ? Format(i18n::GetString(84), std::to_string(shop->PharseCurrency()))
                             : std::string("Buy"));
        } else {
            b->SetLabel(isGarage ? PlainText(i18n::GetString(82)) : std::string("START"));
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
    UpdateBtnVideo();
}

TitleLines CarView::CareerTitle(const LevelInfo& level) {
    TitleLines t;
    if (level.IsExam()) {
        const auto& exams = LevelInfoManager::GetExamChapter().LevelInfos();
        const int first = exams.empty() || !exams.front() ? LevelInfo::FIRST_EXAM_ID : exams.front()->Id();
        t.top = "L-" + std::to_string(level.Id() - first + 1) + " " + i18n::GetString(383);
    } else {
        t.top = Format(i18n::GetString(79), level.ChapterId() + 1, level.Id() % 6 + 1,
                       level.TrackInfo().TrackName() + " " + level.RaceType().ModeName());
    }
    const int id = level.LimitId();
    switch (level.LimitTypeId()) {
        case LimitInfoData::LMT_FREE:
            t.bottom = i18n::GetString(380);
            break;
        case LimitInfoData::LMT_RMD_CAR:
            t.bottom = Format(i18n::GetString(101), CarNameOf(id));
            break;
        case LimitInfoData::LMT_RMD_LVL:
            t.bottom = Format(i18n::GetString(100), ClassLetter(id));
            break;
        case LimitInfoData::LMT_CAR:
            t.bottom = Format(i18n::GetString(103), CarNameOf(id));
            break;
        case LimitInfoData::LMT_LVL:
            t.bottom = Format(i18n::GetString(102), ClassLetter(id));
            break;
        default:
            // Career levels carry no "only" kinds; should one appear, it is shown as the hard limit it is.
            t.bottom = level.LimitTypeId() == LimitInfoData::LMT_CAR_ONLY
                           ? Format(i18n::GetString(106), CarNameOf(id))
                           : Format(i18n::GetString(105), ClassLetter(id));
            break;
    }
    return t;
}

TitleLines CarView::PrizeTitle(const services::EntityAwardRank& match) {
    TitleLines t;
    t.top = match.MatchName();
    const std::string car = CarNameOf(CarInfoManager::AwardRankFitCarIndex());
    const std::string cls = ClassLetter(match.GetLimitClassId());
    switch (match.GetLimitTypeId()) {
        case LimitInfoData::LMT_FREE:
            t.bottom = i18n::GetString(381);
            break;
        case LimitInfoData::LMT_RMD_CAR:
            t.bottom = Format(i18n::GetString(101), car);
            break;
        case LimitInfoData::LMT_RMD_LVL:
            t.bottom = Format(i18n::GetString(100), cls);
            break;
        case LimitInfoData::LMT_CAR:
            t.bottom = Format(i18n::GetString(103), car);
            break;
        case LimitInfoData::LMT_LVL:
            t.bottom = Format(i18n::GetString(102), cls);
            break;
        case LimitInfoData::LMT_CAR_ONLY:
            t.bottom = Format(i18n::GetString(106), car);
            break;
        default:
            t.bottom = Format(i18n::GetString(105), cls);
            break;
    }
    return t;
}

void CarView::SetTitleBar(AbstractController* owner) {
    NewTitleBarInfoWidget* bar = titleBar.Get();
    if (!bar) return;
    if (IsGarageEntry()) {
        bar->SetStateSingleLine(PlainText(i18n::GetString(66)), nullptr);
        return;
    }
    auto* controller = dynamic_cast<CarController*>(owner);
    ClickDelegate limitClick = controller ? ui::Weak(controller, &CarController::ChangeToLimitCarClicked) : nullptr;
    if (SceneConstant::isAwardRank) {
        hasDeductFee = false;
        const auto& match = services::AwardRankManager::CurrentEntity;
        const TitleLines t = match ? PrizeTitle(*match) : TitleLines{};
        bar->SetStateDoubleLine(t.top, t.bottom, limitClick);
        // A match for one car only: there is nothing to browse.
        if (match && match->GetLimitTypeId() == LimitInfoData::LMT_CAR_ONLY)
            for (auto* arrow : {btnPrev.Get(), btnNext.Get()})
                if (arrow) arrow->gameObject()->SetActive(false);
        return;
    }
    const LevelInfo* level = LevelInfoManager::GetSelectedLevelInfo();
    if (!level) return;
    const TitleLines t = CareerTitle(*level);
    bar->SetStateDoubleLine(t.top, t.bottom, limitClick);
    // A hard limit is met before the player even looks: the limit car, or the first car of the lowest class when
    // the current one is stronger.
    if (level->LimitTypeId() == LimitInfoData::LMT_CAR) {
        CarInfoManager::ChangeCarById(level->LimitId());
    } else if (level->LimitTypeId() == LimitInfoData::LMT_LVL) {
        const CarInfo* car = CarInfoManager::GetCurrentCarInfo();
        if (car && car->ClassTypeId() < level->LimitId()) CarInfoManager::ChangeCarByClassId(3 - level->LimitId());
    }
}

void CarView::UpdateBtnVideo() {
    CommonSceneAdsHandler::UpdateFreeCoinsButton(btnFreeCoins.Get(), delFreeCoins);
    if (auto* b = btnFreeN2O.Get()) b->gameObject()->SetActive(false);
}

void CarView::Resume() {
    if (auto* bar = titleBar.Get()) bar->UpdateData(nullptr);
    UpdateBtnVideo();
}

void CarView::UnlockAllPaintSuccess(engine::GameObject*) {
    if (const CarInfo* car = CarInfoManager::GetCurrentCarInfo()) UpdatePaintPanel(*car);
}

void CarView::Awake() {
    entryCurrent = entry;
    entry = normal;
}

void CarView::Start() {
    InvokeRepeating("Resume", 1.f, 1.f, &CarView::Resume);
}

void CarView::Update() {
    const float dt = engine::Time::deltaTime();
    if (auto* o = circleInside.Get()) o->transform().Rotate(0.f, 0.f, CIRCLE_INSIDE_SPEED * dt);
    if (auto* o = circleMiddle.Get()) o->transform().Rotate(0.f, 0.f, CIRCLE_MIDDLE_SPEED * dt);
    if (SceneConstant::isAwardRank && !hasDeductFee) {
        hasDeductFee = true;
        const auto& match = services::AwardRankManager::CurrentEntity;
        // The fee was taken by the prize-race list as the server accepted the start; this only tells the player.
        if (match && !match->MatchIsFree()) ToastWidget::Toast(Format(i18n::GetString(195), match->MatchFee()));
    }
}

SegmentState CarView::Segment(int i, int level) {
    if (level >= SEGMENTS || i < level) return SegmentState::Filled;
    return i == level ? SegmentState::Next : SegmentState::Empty;
}

float CarView::SwatchX(int index, int selected) {
    return ItemPaintWidget::Position(index) + (index > selected ? 200.f : 0.f);
}

void CarView::UpdatePerformance(const CarInfo& car) {
    // Both rows follow the top-speed level: an upgrade raises both together.
    const int level = car.CurrentMaxSpeedLevel();
    const bool top = level >= CarInfo::LEVEL_COUNT - 1;
    const int gainSpeed = top ? 0 : CarInfoManager::GetCarMaxSpeed(car.Id(), level + 1) - car.CurrentMaxSpeed();
    const int gainAccele = top ? 0 : CarInfoManager::GetCarAccele(car.Id(), level + 1) - car.CurrentAccele();
    struct Row {
        PerformanceRow& row;
        int gain;
    };
    for (Row r : {Row{rowSpeed, gainSpeed}, Row{rowAccele, gainAccele}}) {
        for (int i = 0; i < SEGMENTS; ++i) {
            engine::UISprite* seg = r.row.segments[static_cast<std::size_t>(i)].Get();
            if (!seg) continue;
            const SegmentState state = Segment(i, level);
            // The next step to buy shows as a faint fill in the accent colour, next to its gain.
            seg->spriteName =
                state == SegmentState::Empty ? ui::style::SPRITE_SEGMENT_BG : ui::style::SPRITE_SEGMENT_FG;
            seg->color = state == SegmentState::Next
                             ? engine::Color(ui::style::ACCENT.r, ui::style::ACCENT.g, ui::style::ACCENT.b, 0.6f)
                             : engine::Color::white();
        }
        if (auto* l = r.row.gain.Get()) {
            l->gameObject()->SetActive(!top);
            l->text = "+" + std::to_string(r.gain);
        }
    }
}

void CarView::UpdatePaintPanel(const CarInfo& car) {
    auto paints = car.PaintArray();
    int selected = car.GetCurrentSelectedPaintIndex();
    if (selected < 0 || static_cast<std::size_t>(selected) >= paints.size()) selected = 0;
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        ItemPaintWidget& w = swatches[i];
        engine::GameObject* root = w.root.Get();
        if (!root) continue;
        root->SetActive(i < paints.size());
        if (i >= paints.size()) continue;
        if (auto* c = w.colour.Get()) c->color = paints[i].ColorBlock();
    }
    ResetBuyBtn(selected);
}

void CarView::ResetBuyBtn(int selected) {
    const CarInfo* car = CarInfoManager::GetCurrentCarInfo();
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        const int index = static_cast<int>(i);
        if (auto* root = swatches[i].root.Get()) {
            engine::Vector3 p = root->transform().localPosition();
            p.x = SwatchX(index, selected);
            root->transform().SetLocalPosition(p);
        }
        if (auto* f = swatches[i].frame.Get())
            f->color = index == selected ? ui::style::GOLD : engine::Color(1.f, 1.f, 1.f, 0.35f);
    }
    if (auto* l = labelPaintName.Get()) {
        auto paints = car ? car->PaintArray() : std::span<PaintInfo>();
        const bool shown = selected >= 0 && static_cast<std::size_t>(selected) < paints.size();
        l->gameObject()->SetActive(shown);
        if (shown) {
            l->text = paints[static_cast<std::size_t>(selected)].PaintName();
            engine::Vector3 p = l->transform().localPosition();
            p.x = SwatchX(selected, selected) + 155.f;
            l->transform().SetLocalPosition(p);
        }
    }
}

void CarView::HideHighlights() {
    if (auto* o = upgradeHighLight.Get()) o->SetActive(false);
    if (auto* o = imgBuyCar.Get()) o->SetActive(false);
}

void CarView::ResetClassMarks(const CarInfo& car) {
    // The selector runs C B A S; class ids run S 0 ... C 3.
    const int place = 3 - car.ClassTypeId();
    for (int i = 0; i < CLASS_COUNT; ++i)
        if (auto* m = classMarks[static_cast<std::size_t>(i)].Get()) m->gameObject()->SetActive(i == place);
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
    // Opened from the menus (the garage, or a level record of the rankings) the screen races the selected career
    // level, never the prize race of an earlier visit.
    if (entry == main) SceneConstant::isAwardRank = false;
    CarView* v = carView.Get();
    if (v) v->HideHighlights();
    if (v && v->IsResultFailEntry() && !suggestionTaken) {
        // The results' suggestion is taken once: the suggested car shown with its buy button lit, or the upgrade lit.
        suggestionTaken = true;
        const int suggested = CarView::rmdCarId;
        CarView::rmdCarId = -1;
        if (suggested >= 0) CarInfoManager::ChangeCarById(suggested);
        if (auto* o = (suggested >= 0 ? v->imgBuyCar : v->upgradeHighLight).Get()) o->SetActive(true);
        if (suggested < 0) engine::Log("resultFailUpgrade");
    }
    // The garage narrows nothing: its cars are browsed without a level's limits.
    if (v && v->IsGarageEntry()) LevelInfoManager::SetSelectedLevelInfo(0);
    if (common) common->ShowOperateView();
    if (v) v->UpdateCar();
}

void CarController::Awake() {
    carView = GetComponent<CarView>();
    if (auto* v = carView.Get()) {
        v->delFreeCoins = ui::Weak(this, &CarController::OnVideoButtonClicked);
        v->delFreeN2O = ui::Weak(this, &CarController::OnFreeN2OClicked);
    }
}

void CarController::Start() {
    PushView(this);
    CarView* v = carView.Get();
    if (v) {
        FitToScreenWidth(v->panContent.Get());
        if (auto* b = v->btnPrev.Get()) b->SetDelegate(ui::Weak(this, &CarController::SelectPrev));
        if (auto* b = v->btnNext.Get()) b->SetDelegate(ui::Weak(this, &CarController::SelectNext));
        if (auto* b = v->btnMain.Get()) b->SetDelegate(ui::Weak(this, &CarController::MainButton));
        if (auto* b = v->btnUpgrade.Get()) b->SetDelegate(ui::Weak(this, &CarController::Upgrade));
        engine::Ref<CarController> ref(this);
        for (int i = 0; i < CarView::CLASS_COUNT; ++i)
            if (auto* b = v->btnClasses[static_cast<std::size_t>(i)].Get())
                b->SetDelegate([ref, i](engine::GameObject*) {
                    if (auto* c = ref.Get(); ui::IsAlive(c)) c->ChangeCarClassType(i);
                });
        for (std::size_t i = 0; i < v->swatches.size(); ++i)
            if (auto* b = v->swatches[i].button.Get())
                b->SetDelegate([ref, i](engine::GameObject*) {
                    if (auto* c = ref.Get(); ui::IsAlive(c)) c->ChangePaint(static_cast<int>(i));
                });
        if (auto* bar = v->titleBar.Get()) bar->SetNeededController(this, commonController.Get());
        if (auto* c = commonController.Get())
            if (auto* show = c->carShowWidget.Get()) show->ResetFieldOfView4OperateView();
        v->SetTitleBar(this);
        if (entry == level || entry == exam || v->entryCurrent == CarView::normal) UMengConstant::CheckFirstIntoCar();
        ShowCurrentCar();
    }
    if (auto* c = commonController.Get()) c->EnableView();
}

void CarController::ChangeToLimitCarClicked(engine::GameObject*) {
    if (starting || leaving) return;
    if (auto* v = carView.Get()) v->HideHighlights();
    if (SceneConstant::isAwardRank) {
        CarInfoManager::ChangeCarById(CarInfoManager::AwardRankFitCarIndex());
    } else if (const LevelInfo* level = LevelInfoManager::GetSelectedLevelInfo()) {
        ChangeToLimitCar(*level);
    }
    ShowCurrentCar();
}

void CarController::OnVideoButtonClicked(engine::GameObject*) {
    CarView* v = carView.Get();
    CommonSceneAdsHandler::OfferCoins(this, v ? ui::Weak(v, &CarView::Refresh) : nullptr);
}

void CarController::OnFreeN2OClicked(engine::GameObject*) {
    CarView* v = carView.Get();
    CommonSceneAdsHandler::OfferN2O(this, v ? ui::Weak(v, &CarView::Refresh) : nullptr);
}

void CarController::ShowCurrentCar() {
    if (auto* c = commonController.Get()) c->ShowOperateView();
    if (auto* v = carView.Get()) v->UpdateCar();
}

void CarController::SelectPrev(engine::GameObject*) {
    if (starting) return;
    if (auto* v = carView.Get()) v->HideHighlights();
    CarInfoManager::ChangeCar(-1);
    ShowCurrentCar();
}

void CarController::SelectNext(engine::GameObject*) {
    if (starting) return;
    if (auto* v = carView.Get()) v->HideHighlights();
    CarInfoManager::ChangeCar(1);
    ShowCurrentCar();
}

void CarController::ChangeCarClassType(int type) {
    if (starting || type < 0 || type >= CarView::CLASS_COUNT) return;
    CarInfoManager::ChangeCarByClassId(type);
    ShowCurrentCar();
}

void CarController::ChangePaint(int index) {
    CarInfo* car = CarInfoManager::GetCurrentCarInfo();
    if (!car || starting || index < 0 || static_cast<std::size_t>(index) >= car->PaintArray().size()) return;
    if (auto* v = carView.Get())
        if (static_cast<std::size_t>(index) < v->swatches.size())
            AudioUtil::PlaySoundEffect(v->swatches[static_cast<std::size_t>(index)].soundChangePaint);
    car->ChangePaint(index);
    if (auto* c = commonController.Get())
        if (auto* show = c->carShowWidget.Get()) show->Paint(car->GetCurrentSelectedPaint());
    if (auto* v = carView.Get()) v->ResetBuyBtn(index);
}

void CarController::MainButton(engine::GameObject* button) {
    const CarInfo* car = CarInfoManager::GetCurrentCarInfo();
    if (!car || starting || leaving) return;
    if (car->IsLocked())
        BuyCar(button);
    else if (carView.Get() && carView.Get()->IsGarageEntry())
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
    if (auto* v = carView.Get()) {
        // A car just bought is pointed at its upgrade.
        if (auto* o = v->upgradeHighLight.Get()) o->SetActive(true);
        v->UpdateCar();
    }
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

void CarController::UpgradeMaxSpeed(engine::GameObject*) {
    if (CarInfo* car = CarInfoManager::GetCurrentCarInfo())
        car->UpgradeCarMaxSpeed(this, ui::Weak(this, &CarController::BuyCarSuccess));
}

void CarController::UpgradeAccele(engine::GameObject*) {
    if (CarInfo* car = CarInfoManager::GetCurrentCarInfo())
        car->UpgradeCarAccele(this, ui::Weak(this, &CarController::BuyCarSuccess));
}

void CarController::UpgradeSuccess(engine::GameObject*) {
    if (auto* v = carView.Get()) AudioUtil::PlaySoundEffect(v->soundUpgrade);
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
    if (SceneConstant::isAwardRank) {
        // A prize match narrows the cars itself: its fitting car, whatever the kind.
        CarInfoManager::ChangeCarById(CarInfoManager::AwardRankFitCarIndex());
        return;
    }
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
    LevelInfo* level = LevelInfoManager::GetSelectedLevelInfo();
    const CarInfo* car = CarInfoManager::GetCurrentCarInfo();
    if (!level || !car || car->IsLocked()) return;
    // A prize race's level is the match, whose chapter field is the server's match id: it is never taken for an
    // exam or checked against a career limit.
    const bool career = !SceneConstant::isAwardRank;
    if (career && !CheckLimit(*level, *car)) {
        // The race does not start with a car the level forbids: a fitting one is shown and the next press starts.
        // This runs before the exam ticket is bought, so a refused start never costs a ticket.
        ChangeToLimitCar(*level);
        ShowCurrentCar();
        return;
    }
    // From here on the start is latched: a second tap neither buys a second ticket nor starts a second race.
    starting = true;
    if (career && level->IsExam() && !LevelInfoManager::IsExamBuyed(level->Id())) {
        const int id = level->Id();
        engine::Ref<CarController> ref(this);
        BuyInfoModel::Buy(
            level->TicketInfo().BuyInfo(), this,
            [ref, id](const std::optional<std::string>&) {
                // The ticket is held from the moment it is paid; the race's result uses it up.
                LevelInfoManager::BuyExam(id);
                NewTitleBarInfoWidget::UpdateDataAfterGetReward();
                if (auto* c = ref.Get(); ui::IsAlive(c)) c->StartSuccess();
            },
            [ref](engine::GameObject*) {
                if (auto* c = ref.Get(); ui::IsAlive(c)) c->starting = false;
            },
            false);
        return;
    }
    StartSuccess();
}

void CarController::StartSuccess() {
    starting = true;
    if (!IsInvoking("StartGameInvoke")) Invoke("StartGameInvoke", 0.3f, &CarController::StartGameInvoke);
}

void CarController::StartGameInvoke() {
    // The race is run in an owned paint: a paint only tried on goes back to the car's first.
    if (CarInfo* car = CarInfoManager::GetCurrentCarInfo()) {
        PaintInfo* paint = car->GetCurrentSelectedPaint();
        if (paint && paint->IsLocked()) {
            car->ChangePaint(0);
            if (auto* c = commonController.Get())
                if (auto* show = c->carShowWidget.Get()) show->Paint(car->GetCurrentSelectedPaint());
        }
    }
    if (auto* v = carView.Get()) AudioUtil::PlaySoundEffect(v->soundContinue);
    UMengConstant::CheckFirstClickLoading();
    if (!StartCareerRace()) starting = false;
}

bool CarController::StartCareerRace() {
    LevelInfo* level = LevelInfoManager::GetSelectedLevelInfo();
    CarInfo* car = CarInfoManager::GetCurrentCarInfo();
    if (!level || !car) return false;
    services::RaceGhostManager::currentLevelInfo = std::shared_ptr<LevelInfo>(std::shared_ptr<LevelInfo>(), level);
    auto racer = std::make_shared<VehicleInfo>(true, GameSettings::HeroName(), GameSettings::HeroHead(), car);
    std::shared_ptr<RaceConfig> config;
    if (SceneConstant::isAwardRank) {
        // A prize race runs against the opponents the server chose for this start.
        std::vector<RaceConfig::OnlineOpponent> opponents;
        for (auto& o : services::Registered<services::OnlineServices>::Get().PrizeRaceOpponents())
            opponents.push_back({o.info, o.name});
        if (!opponents.empty()) config = RaceConfig::GetLevelConfig(*level, *racer, opponents);
    } else {
        config = RaceConfig::GetLevelConfig(*level, *racer);
    }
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

CarController::BackTarget CarController::BackDestination(int entry, int sceneLast, const LevelInfo* selected,
                                                         bool awardRank) {
    if (sceneLast != -1) return BackTarget::Last;
    if (entry != result) return BackTarget::MainScene;
    return !awardRank && selected && selected->IsExam() ? BackTarget::Exam : BackTarget::Level;
}

void CarController::BackInvoke() {
    if (leaving) return;
    leaving = true;
    switch (BackDestination(entry, SceneConstant::SceneLast(), LevelInfoManager::GetSelectedLevelInfo(),
                            SceneConstant::isAwardRank)) {
        case BackTarget::Last:
            SceneConstant::ReplaceScene(this, SceneConstant::Car, SceneConstant::SceneLast());
            break;
        case BackTarget::Exam:
            SceneConstant::ReplaceScene(this, SceneConstant::Car, SceneConstant::Exam);
            break;
        case BackTarget::Level:
            SceneConstant::ReplaceScene(this, SceneConstant::Car, SceneConstant::Level);
            break;
        case BackTarget::MainScene:
            if (engine::SceneManager::IsRegistered(Constant::SCENE_NAME_MAIN))
                engine::SceneManager::LoadScene(Constant::SCENE_NAME_MAIN);
            else
                SceneConstant::ReplaceScene(this, SceneConstant::Car, SceneConstant::Level);
            break;
    }
}

namespace {

PerformanceRow BuildRow(engine::GameObject* parent, const std::string& name, float y) {
    PerformanceRow row;
    for (int i = 0; i < CarView::SEGMENTS; ++i)
        row.segments[static_cast<std::size_t>(i)] =
            ui::build::Sprite(parent, name + "Segment" + std::to_string(i), SPRITE_SEGMENT_BG, {64, 20},
                              {-170.f + 74.f * static_cast<float>(i), y, 0}, 3, 4);
    row.gain = ui::build::Label(parent, name + "Gain", "", FONT_SMALL, {190, y, 0}, 3, ACCENT);
    return row;
}

}  // namespace

void CarController::BuildTemplate(engine::GameObject& root) {
    ui::build::Panel(&root, 1);
    auto* view = root.AddComponent<CarView>();
    // Everything but the title bar; narrower screens than 16:9 show it scaled down to their width.
    engine::GameObject* content = ui::build::Child(&root, "PanContent");
    view->panContent = content;
    // The car stands in the middle of the screen; the panels keep to the sides and the bottom.
    engine::GameObject* info = ui::build::PanelChild(content, "PanInfo", 2, {-610, 140, 0});
    ui::build::Frame(info, "Frame", {500, 480}, 0);
    view->labelName = ui::build::Label(info, "LabelName", "", FONT_HEADLINE, {0, 175, 0}, 2);
    view->labelClass = ui::build::Label(info, "LabelClass", "", FONT_BODY, {0, 112, 0}, 2, GOLD);
    view->labelSpeed = ui::build::Label(info, "LabelSpeed", "", FONT_BODY, {0, 45, 0}, 2, TEXT_SECONDARY);
    view->rowSpeed = BuildRow(info, "Speed", -5);
    view->labelAccele = ui::build::Label(info, "LabelAccele", "", FONT_BODY, {0, -80, 0}, 2, TEXT_SECONDARY);
    view->rowAccele = BuildRow(info, "Accele", -130);

    engine::GameObject* level = ui::build::PanelChild(content, "PanLevel", 2, {610, 210, 0});
    view->panLevel = level;
    ui::build::Frame(level, "Frame", {500, 250}, 0, {0, 20, 0});
    // The race's emblem: two rings turning against each other round a flag.
    view->circleMiddle = ui::build::Sprite(level, "CircleMiddle", SPRITE_SPINNER, {150, 150}, {-160, 20, 0}, 2, 0.f,
                                           engine::Color(ACCENT.r, ACCENT.g, ACCENT.b, 0.55f))
                             ->gameObject();
    view->circleInside = ui::build::Sprite(level, "CircleInside", SPRITE_SPINNER, {110, 110}, {-160, 20, 0}, 3, 0.f,
                                           engine::Color(GOLD.r, GOLD.g, GOLD.b, 0.85f))
                             ->gameObject();
    ui::build::Sprite(level, "Emblem", SPRITE_STAR, {56, 56}, {-160, 20, 0}, 4, 0.f, GOLD);
    view->labelLevel = ui::build::Label(level, "LabelLevel", "", FONT_BODY, {70, 60, 0}, 2, TEXT, 300);
    view->labelLimit = ui::build::Label(level, "LabelLimit", "", FONT_SMALL, {70, -40, 0}, 2, TEXT_SECONDARY, 300);

    // The free-video offers under the level panel, shown only while a video is ready.
    engine::GameObject* freeCoins =
        ui::build::Button(content, "BtnFreeCoins", SPRITE_BUTTON_PRIMARY, "+300", {680, 20, 0}, 3, {240, 80});
    ui::build::Sprite(freeCoins, "Icon", SPRITE_ICON_COIN, {52, 52}, {-80, 0, 0}, 5);
    view->btnFreeCoins = AddLabelButton(freeCoins);
    freeCoins->SetActive(false);
    engine::GameObject* freeN2O =
        ui::build::Button(content, "BtnFreeN2O", SPRITE_BUTTON_SECONDARY, "+3", {420, 20, 0}, 3, {240, 80});
    ui::build::Sprite(freeN2O, "Icon", SPRITE_ICON_N2O, {52, 52}, {-80, 0, 0}, 5);
    view->btnFreeN2O = AddLabelButton(freeN2O);
    freeN2O->SetActive(false);
    view->soundUpgrade = MenuClip(CLIP_UPGRADE);
    view->soundContinue = MenuClip(CLIP_CONTINUE);

    // The garage's class selector stands where a race's level is shown.
    engine::GameObject* classes = ui::build::PanelChild(content, "PanClasses", 2, {610, 210, 0});
    view->panClasses = classes;
    ui::build::Frame(classes, "Frame", {500, 240}, 0);
    ui::build::Label(classes, "LabelClasses", "Class", FONT_BODY, {0, 70, 0}, 2, TEXT_SECONDARY);
    static const char* letters[CarView::CLASS_COUNT] = {"C", "B", "A", "S"};
    for (int i = 0; i < CarView::CLASS_COUNT; ++i) {
        const float x = -165.f + 110.f * static_cast<float>(i);
        view->classMarks[static_cast<std::size_t>(i)] =
            ui::build::Sprite(classes, std::string("Mark") + letters[i], SPRITE_GLOW, {130, 130}, {x, -30, 0}, 1, 0.f,
                              engine::Color(GOLD.r, GOLD.g, GOLD.b, 0.7f));
        engine::GameObject* b = ui::build::Button(classes, std::string("Btn") + letters[i], SPRITE_BUTTON_SECONDARY,
                                                  letters[i], {x, -30, 0}, 3, {92, 92}, FONT_HEADLINE);
        view->btnClasses[static_cast<std::size_t>(i)] = AddLabelButton(b);
    }

    // The paints of the current car, under the turntable.
    engine::GameObject* paints = ui::build::PanelChild(content, "ContainerItemPaint", 3, {-40, -285, 0});
    view->containerItemPaint = paints;
    for (int i = 0; i < 7; ++i) {
        ItemPaintWidget w;
        engine::GameObject* swatch = ui::build::Button(paints, "ItemPaint" + std::to_string(i), SPRITE_PANEL_INNER, "",
                                                       {CarView::SwatchX(i, 0), 0, 0}, 1, {92, 92});
        w.root = swatch;
        w.frame = ui::build::Sprite(swatch, "Frame", SPRITE_RANK_FRAME, {100, 100}, {}, 2, 10);
        w.colour = ui::build::Sprite(swatch, "MaskBack", SPRITE_WHITE, {70, 70}, {}, 3);
        w.button = swatch->AddComponent<LabelButtonWidget>();
        w.soundChangePaint = MenuClip(CLIP_CHANGE_PAINT);
        view->swatches.push_back(w);
    }
    view->labelPaintName = ui::build::Label(paints, "LabelPaintName", "", FONT_SMALL, {0, 0, 0}, 4, TEXT, 210);

    engine::GameObject* prev = ui::build::Button(content, "BtnPrev", SPRITE_BUTTON_SECONDARY, "<", {-890, -180, 0}, 3,
                                                 {110, 200}, FONT_HEADLINE);
    view->btnPrev = prev->AddComponent<ImageButtonWidget>();
    engine::GameObject* next = ui::build::Button(content, "BtnNext", SPRITE_BUTTON_SECONDARY, ">", {890, -180, 0}, 3,
                                                 {110, 200}, FONT_HEADLINE);
    view->btnNext = next->AddComponent<ImageButtonWidget>();
    view->upgradeHighLight = ui::build::Sprite(content, "UpgradeHighLight", SPRITE_GLOW, {560, 200}, {-420, -435, 0}, 2,
                                               0.f, engine::Color(GOLD.r, GOLD.g, GOLD.b, 0.8f))
                                 ->gameObject();
    view->imgBuyCar = ui::build::Sprite(content, "ImgBuyCar", SPRITE_GLOW, {560, 200}, {420, -435, 0}, 2, 0.f,
                                        engine::Color(GOLD.r, GOLD.g, GOLD.b, 0.8f))
                          ->gameObject();
    view->btnUpgrade = AddLabelButton(ui::build::Button(content, "BtnUpgrade", SPRITE_BUTTON_SECONDARY, "Upgrade",
                                                        {-420, -435, 0}, 3, {440, BUTTON_HEIGHT}));
    view->btnMain = AddLabelButton(
        ui::build::Button(content, "BtnMain", SPRITE_BUTTON_PRIMARY, "START", {420, -435, 0}, 3, {440, BUTTON_HEIGHT}));
    // The content is fitted to the screen as a whole; buttons moving themselves by the ratios as well would
    // slide under the swatches on wide screens.
    for (LabelButtonWidget* b :
         {view->btnUpgrade.Get(), view->btnMain.Get(), view->btnFreeCoins.Get(), view->btnFreeN2O.Get()})
        if (b) b->needAdapt = false;
    view->btnPrev.Get()->needAdapt = false;
    view->btnNext.Get()->needAdapt = false;
    root.AddComponent<CarController>();
    view->titleBar = NewTitleBarInfoWidget::Create(&root, nullptr, nullptr);
}

// ---- refresh ------------------------------------------------------------------------------------------------------

void RefreshCarAndPaint::Start() {
    InvokeRepeating("Refresh", 0.f, PERIOD, &RefreshCarAndPaint::Refresh);
}

bool RefreshCarAndPaint::AllPaintsOwned() {
    for (const auto& list : CarInfoManager::GetCarList())
        for (const CarInfo* car : list)
            if (car)
                for (PaintInfo& paint : car->PaintArray())
                    if (paint.IsLocked()) return false;
    return true;
}

void RefreshCarAndPaint::Refresh() {
    const CarInfo* car = CarInfoManager::GetCurrentCarInfo();
    CarController* controller = carController.Get();
    if (car && !car->IsLocked() && ui::IsAlive(controller)) controller->BuyCarSuccess(nullptr);
    if (CarView* view = carView.Get(); view && AllPaintsOwned()) view->UnlockAllPaintSuccess(nullptr);
}

}  // namespace frontend
