#include "frontend/common/CarScreen.h"

#include <memory>
#include <string>

#include "assets/GameAtlas.h"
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
#include "engine/gui/UIEvents.h"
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
#include "ui/dialogs/ComponentConstant.h"
#include "ui/particles/ParticleConstant.h"
#include "ui/widgets/BorderWidget.h"
#include "ui/widgets/DrawerAnimationWidget.h"
#include "ui/widgets/ImageButtonWidget.h"
#include "ui/widgets/LabelButtonWidget.h"
#include "ui/widgets/NewTitleBarInfoWidget.h"
#include "ui/widgets/SwitchButtonWidget.h"
#include "ui/widgets/SwitchWidget.h"
#include "ui/widgets/SwitcherAnimationWidget.h"
#include "ui/widgets/ToastWidget.h"

using namespace ui::style;

namespace frontend {

namespace {

LabelButtonWidget* AddLabelButton(engine::GameObject* object) {
    auto* b = object->AddComponent<LabelButtonWidget>();
    if (auto* l = object->transform().Find("Label")) b->label = l->gameObject()->GetComponent<engine::UILabel>();
    return b;
}

// The car panel's height with the lock row and without it.
constexpr float INFO_LOCKED_HEIGHT = 250.f;
constexpr float INFO_OWNED_HEIGHT = 170.f;

// A text of the table without the spaces and line breaks around it (sprite names among them).
std::string TrimmedText(int id) {
    std::string t = i18n::GetString(id);
    const auto first = t.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return t.substr(first, t.find_last_not_of(" \t\r\n") - first + 1);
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
    UpdateBtnVideo();
    if (auto* b = btnFreeN2O.Get()) b->gameObject()->SetActive(false);
    const CarInfo* car = CarInfoManager::GetCurrentCarInfo();
    if (!car) return;
    ResetState(*car);
    UpdateCarInfo();
    if (auto* show = carShowWidget.Get()) show->ShowCar(car);
}

void CarView::UpdateCarInfo() {
    CarInfo* car = CarInfoManager::GetCurrentCarInfo();
    if (!car) return;
    if (auto* l = labelCarName.Get()) l->text = car->CarName();
    if (auto* i = imgClass.Get()) {
        const ClassInfo* c = car->ClassType();
        i->gameObject()->SetActive(c != nullptr);
        if (c) i->spriteName = std::string(STR_ICON_RANK) + c->ClassTypeName();
    }
    const bool isGarage = IsGarageEntry();
    if (auto* o = panLevel.Get()) o->SetActive(!isGarage);
    if (auto* o = panClasses.Get()) o->SetActive(isGarage);
    UpdateRacePanel(*car);
    UpdateCarPerformance(*car);
    UpdateCarPaintPaenl(*car);
    ShowCarLocked(*car);
}

std::string CarView::RaceLine(const LevelInfo& level) {
    // An exam names itself as the title bar does; a career level by its place and race mode.
    if (level.IsExam()) return CareerTitle(level).top;
    return Format(i18n::GetString(79), level.ChapterId() + 1, level.Id() % 6 + 1, level.RaceType().ModeName());
}

void CarView::UpdateRacePanel(const CarInfo& car) {
    engine::UILabel* top = labelLevel.Get();
    engine::UILabel* bottom = labelLimit.Get();
    if (SceneConstant::isAwardRank) {
        // The match: its name, track and laps, and its car limit as the title bar words it.
        const auto& match = services::AwardRankManager::CurrentEntity;
        if (top) {
            top->gameObject()->SetActive(match != nullptr);
            if (match) {
                top->text = match->MatchName();
                if (!match->MatchTrackName().empty() && match->MatchLaps() > 0)
                    top->text += "\n" + Format(i18n::GetString(81), match->MatchTrackName(), match->MatchLaps());
            }
        }
        if (bottom) {
            bottom->gameObject()->SetActive(match != nullptr);
            if (match) bottom->text = PrizeTitle(*match).bottom;
        }
        return;
    }
    const LevelInfo* level = IsGarageEntry() ? nullptr : LevelInfoManager::GetSelectedLevelInfo();
    if (top) {
        top->gameObject()->SetActive(level != nullptr);
        if (level)
            top->text = RaceLine(*level) + "\n" +
                        Format(i18n::GetString(81), level->TrackInfo().TrackName(), level->RoundAmount());
    }
    if (!bottom) return;
    bottom->gameObject()->SetActive(level != nullptr);
    if (!level) return;
    const bool limited =
        level->LimitTypeId() == LimitInfoData::LMT_CAR || level->LimitTypeId() == LimitInfoData::LMT_LVL;
    // The advice or the free choice as the title bar says it; a hard limit turns red while the car breaks it.
    if (!limited) {
        bottom->text = CareerTitle(*level).bottom;
        return;
    }
    const bool fits = CarController::CheckLimit(*level, car);
    if (level->LimitTypeId() == LimitInfoData::LMT_CAR)
        bottom->text = Format(i18n::GetString(fits ? 103 : 106), CarNameOf(level->LimitId()));
    else
        bottom->text = Format(i18n::GetString(fits ? 102 : 105), ClassLetter(level->LimitId()));
}

void CarView::ShowCarLocked(const CarInfo& car) {
    const bool locked = car.IsLocked();
    // The car's panel: name and class, and under them the lock with the price while the car is not owned.
    if (auto* f = frameInfo.Get()) {
        f->height = locked ? INFO_LOCKED_HEIGHT : INFO_OWNED_HEIGHT;
        f->transform().SetLocalPosition({0, locked ? 0.f : (INFO_LOCKED_HEIGHT - INFO_OWNED_HEIGHT) / 2.f, 0});
    }
    if (auto* i = imgClass.Get()) i->transform().SetLocalPosition({locked ? -150.f : 0.f, 0, 0});
    if (auto* o = imgLock.Get()) o->SetActive(locked);
    if (auto* b = btnUnlockCarCoin.Get()) {
        b->gameObject()->SetActive(locked);
        const ShopInfo* shop = locked ? const_cast<CarInfo&>(car).BuyShopInfo() : nullptr;
        if (locked) b->SetLabel(shop ? std::to_string(shop->PharseCurrency()) : std::string());
    }
    if (auto* b = btnMain.Get()) {
        // The button's picture is a sprite whose name the text table gives per language.
        const int sprite = locked ? 643 : IsGarageEntry() ? 644 : 642;
        b->SetFGImg(TrimmedText(sprite));
        b->SetDelegate(locked ? delBuyCar : IsGarageEntry() ? delGotoLevelView : delStartGame);
    }
    if (auto* b = btnUnlockCarCoin.Get()) b->SetDelegate(delBuyCar);
}

void CarView::UpdateCarPaint(const PaintInfo* info) {
    if (!info) return;
    engine::Log("Current Paint Id is : " + std::to_string(info->Id()));
    if (auto* show = carShowWidget.Get()) show->UpdateCarPaint(info);
}

void CarView::ChangeCarClassType(int type) {
    if (auto* c = dynamic_cast<CarController*>(controller.Get()); ui::IsAlive(c)) c->ChangeCarClassType(type);
}

void CarView::SetNeededController(AbstractController* owner, services::CommonController* common) {
    controller = owner;
    if (auto* bar = titleBar.Get()) {
        bar->SetNeededController(owner, common);
        // The skill-rank dialog opens over this screen.
        bar->parentPanel = gameObject();
    }
    if (auto* show = carShowWidget.Get()) show->ResetFieldOfView4OperateView();
}

void CarView::SwitchFunction(engine::GameObject*) {
    UMengConstant::CheckFirstSwitch();
    AudioUtil::PlaySoundEffect(soundSwitch);
    if (isUpgradeMode) {
        ShowPaintPanel();
        if (auto* s = switchPaintAndUpgrade.Get()) s->On();
    } else {
        HidePaintPanel();
        if (auto* s = switchPaintAndUpgrade.Get()) s->Off();
    }
    isUpgradeMode = !isUpgradeMode;
    // A tap has lit the side already; a call from elsewhere lights it here.
    if (auto* b = btnFunction.Get(); b && b->isOn == isUpgradeMode) {
        if (isUpgradeMode)
            b->TurnOff();
        else
            b->TurnOn();
    }
}

namespace {

// Shows a panel sliding in from its out place, or hides it.
void ShowPanel(engine::GameObject* panel, bool shown) {
    if (!panel) return;
    panel->SetActive(shown);
    if (!shown) return;
    if (auto* slide = panel->GetComponent<SwitchWidget>()) slide->In();
}

}  // namespace

void CarView::ShowPaintPanel() {
    ShowPanel(panPerformance.Get(), false);
    ShowPanel(panChangePaint.Get(), true);
    ShowPanel(panChangePaintController.Get(), true);
}

void CarView::HidePaintPanel() {
    ShowPanel(panChangePaint.Get(), false);
    ShowPanel(panChangePaintController.Get(), false);
    ShowPanel(panPerformance.Get(), true);
    // Only owned paints leave the paint panel: one only tried on goes back to the car's first.
    if (CarInfo* car = CarInfoManager::GetCurrentCarInfo()) {
        PaintInfo* paint = car->GetCurrentSelectedPaint();
        if (paint && paint->IsLocked()) {
            car->ChangePaint(0);
            UpdateCarPaint(car->GetCurrentSelectedPaint());
            ResetBuyBtn(0);
        }
    }
}

void CarView::SelectPrev(engine::GameObject* btn) {
    HideHighlights();
    ui::Call(delSelectPrev, btn);
}

void CarView::SelectNext(engine::GameObject* btn) {
    HideHighlights();
    ui::Call(delSelectNext, btn);
}

void CarView::DisableView() {
    if (auto* show = carShowWidget.Get()) show->Disabled();
}

void CarView::EnableView() {
    if (auto* show = carShowWidget.Get()) show->Enabled();
}

void CarView::Show4Paint() {
    if (auto* m = panMain.Get()) m->Pos({-PAINT_VIEW_SHIFT, 0, 0});
    if (auto* m = panSwitch.Get()) m->Pos({PAINT_VIEW_SHIFT, 0, 0});
    if (auto* show = carShowWidget.Get())
        if (auto* orbit = show->carShow.Get()) orbit->ShowMaxView();
    if (auto* bar = titleBar.Get())
        if (auto* drawer = bar->GetComponent<DrawerAnimationWidget>()) drawer->Out();
    isPaintView = true;
}

void CarView::Hide4Paint() {
    if (auto* m = panMain.Get()) m->Pos({0, 0, 0});
    if (auto* m = panSwitch.Get()) m->Pos({0, 0, 0});
    if (auto* show = carShowWidget.Get())
        if (auto* orbit = show->carShow.Get()) orbit->ShowMiddleView();
    if (auto* bar = titleBar.Get())
        if (auto* drawer = bar->GetComponent<DrawerAnimationWidget>()) drawer->In();
    isPaintView = false;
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

void ItemPaintWidget::UpdateInfo(const PaintInfo& paint) {
    if (auto* c = colour.Get()) c->color = paint.ColorBlock();
}

void CarView::UnlockAllPaintSuccess(engine::GameObject*) {
    if (CarInfo* car = CarInfoManager::GetCurrentCarInfo()) UpdateCarPaintPaenl(*car);
}

void CarView::Awake() {
    entryCurrent = entry;
    entry = normal;
    // The switch's sprites by the language's names.
    spritePaint = TrimmedText(633);
    spritePaintDisable = TrimmedText(632);
    spriteUpgrade = TrimmedText(635);
    spriteUpgradeDisable = TrimmedText(634);
}

void CarView::Start() {
    InvokeRepeating("Resume", 1.f, 1.f, &CarView::Resume);
    for (auto [sprite, name] :
         {std::pair{imgPaint.Get(), &spritePaint}, std::pair{imgPaintDisable.Get(), &spritePaintDisable},
          std::pair{imgUpgrade.Get(), &spriteUpgrade}, std::pair{imgUpgradeDisable.Get(), &spriteUpgradeDisable}})
        if (sprite) sprite->spriteName = *name;
    // The MAX mark glows with the item light.
    if (auto* max = textMax.Get()) ParticleConstant::ShowEffectItemLight(max, max->GetComponent<engine::UILabel>());
    if (auto* l = labelUnlock.Get()) l->text = i18n::GetString(7);
    // The switch starts on the performance side.
    if (auto* b = btnFunction.Get()) {
        b->InitDelegate(ui::Weak(this, &CarView::SwitchFunction), ui::Weak(this, &CarView::SwitchFunction));
        b->TurnOff();
    }
    if (auto* s = switchPaintAndUpgrade.Get()) s->Init(false);
    isUpgradeMode = true;
    for (engine::GameObject* o : {panChangePaint.Get(), panChangePaintController.Get()})
        if (o) o->SetActive(false);
    if (auto* o = panPerformance.Get()) o->SetActive(true);
    if (showPaintsForScreenshots) {
        showPaintsForScreenshots = false;
        SwitchFunction(nullptr);
    }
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

void CarView::UpdateCarPerformance(const CarInfo& car) {
    // Both rows follow the top-speed level: an upgrade raises both together.
    const int level = car.CurrentMaxSpeedLevel();
    const bool top = level >= CarInfo::LEVEL_COUNT - 1;
    if (auto* l = labelSpeed.Get())
        l->text = i18n::GetString(97) + "  " + std::to_string(car.CurrentMaxSpeed()) + " / " +
                  std::to_string(car.MaxMaxSpeed());
    if (auto* l = labelAccele.Get())
        l->text = i18n::GetString(96) + "  " + std::to_string(car.CurrentAccele()) + " / " +
                  std::to_string(static_cast<int>(car.MaxAccele()));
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
    // The last level: the upgrade button gives way to the MAX mark.
    const bool max = car.UpgradeCarCurrency() < 1;
    if (auto* o = textMax.Get()) o->SetActive(max);
    if (auto* b = btnUpgrade.Get()) {
        b->gameObject()->SetActive(!max);
        b->SetLabel(std::to_string(car.UpgradeCarCurrency()));
        if (car.IsLocked())
            b->Disabled(true);
        else
            b->Enabled(true);
    }
    if (max)
        if (auto* o = upgradeHighLight.Get()) o->SetActive(false);
}

void CarView::UpdateCarPaintPaenl(CarInfo& car) {
    auto paints = car.PaintArray();
    // A paint only tried on is not kept: the rebuilt panel starts from the car's first paint.
    if (PaintInfo* chosen = car.GetCurrentSelectedPaint(); chosen && chosen->IsLocked()) {
        car.ChangePaint(0);
        UpdateCarPaint(car.GetCurrentSelectedPaint());
    }
    int selected = car.GetCurrentSelectedPaintIndex();
    if (selected < 0 || static_cast<std::size_t>(selected) >= paints.size()) selected = 0;
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        ItemPaintWidget& w = swatches[i];
        engine::GameObject* root = w.root.Get();
        if (!root) continue;
        root->SetActive(i < paints.size());
        if (i >= paints.size()) continue;
        w.UpdateInfo(paints[i]);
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
        // The paint panel's chip and name follow the choice.
        if (auto* chip = imgPaintChosen.Get(); chip && shown)
            chip->color = paints[static_cast<std::size_t>(selected)].ColorBlock();
        if (auto* name = labelPaintChosen.Get(); name && shown)
            name->text = paints[static_cast<std::size_t>(selected)].PaintName();
    }
}

void CarView::HideHighlights() {
    if (auto* o = upgradeHighLight.Get()) o->SetActive(false);
    if (auto* o = imgBuyCar.Get()) o->SetActive(false);
}

void CarView::ResetState(const CarInfo& car) {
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
    if (v) v->carShowWidget = common ? common->carShowWidget.Get() : nullptr;
    if (v) v->UpdateCar();
}

void CarController::Awake() {
    carView = GetComponent<CarView>();
    if (auto* v = carView.Get()) {
        v->delSelectPrev = ui::Weak(this, &CarController::SelectPrev);
        v->delSelectNext = ui::Weak(this, &CarController::SelectNext);
        v->delBuyCar = ui::Weak(this, &CarController::BuyCar);
        v->delChangePaint =
            ui::Weak(this, static_cast<void (CarController::*)(engine::GameObject*)>(&CarController::ChangePaint));
        v->delUpgrade = ui::Weak(this, &CarController::Upgrade);
        v->delStartGame = ui::Weak(this, &CarController::StartGame);
        v->delGotoLevelView = ui::Weak(this, &CarController::GotoLevelView);
        v->delBack = ui::Weak(this, &CarController::Back);
        v->delFreeCoins = ui::Weak(this, &CarController::OnVideoButtonClicked);
        v->delFreeN2O = ui::Weak(this, &CarController::OnFreeN2OClicked);
    }
}

void CarController::Start() {
    PushView(this);
    CarView* v = carView.Get();
    if (v) {
        FitToScreenWidth(v->panContent.Get());
        if (auto* b = v->btnPrev.Get()) b->SetDelegate(ui::Weak(v, &CarView::SelectPrev));
        if (auto* b = v->btnNext.Get()) b->SetDelegate(ui::Weak(v, &CarView::SelectNext));
        if (auto* b = v->btnUpgrade.Get()) b->SetDelegate(v->delUpgrade);
        // The class buttons run C B A S.
        const ClickDelegate classes[CarView::CLASS_COUNT] = {
            ui::Weak(v, &CarView::ChangeCarClassTypeC), ui::Weak(v, &CarView::ChangeCarClassTypeB),
            ui::Weak(v, &CarView::ChangeCarClassTypeA), ui::Weak(v, &CarView::ChangeCarClassTypeS)};
        for (int i = 0; i < CarView::CLASS_COUNT; ++i)
            if (auto* b = v->btnClasses[static_cast<std::size_t>(i)].Get())
                b->SetDelegate(classes[static_cast<std::size_t>(i)]);
        engine::Ref<CarController> ref(this);
        for (std::size_t i = 0; i < v->swatches.size(); ++i)
            if (auto* b = v->swatches[i].button.Get())
                b->SetDelegate([ref, i](engine::GameObject*) {
                    if (auto* c = ref.Get(); ui::IsAlive(c)) c->ChangePaint(static_cast<int>(i));
                });
        v->SetNeededController(this, commonController.Get());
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
    if (auto* v = carView.Get()) {
        v->UpdateCarPaint(car->GetCurrentSelectedPaint());
        v->ResetBuyBtn(index);
    }
}

void CarController::ChangePaint(engine::GameObject*) {
    if (auto* v = carView.Get()) v->Show4Paint();
}

void CarController::CloseDialog(engine::GameObject*) {
    ComponentConstant::RemoveDialog();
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
        engine::Ref<CarController> ref(this);
        BuyInfoModel::Buy(
            level->TicketInfo().BuyInfo(), this,
            [ref](const std::optional<std::string>&) {
                // The ticket pays for this one start only: the exam's own permission is not granted here, so the
                // next start of the same exam buys a ticket again.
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
                if (auto* show = c->carShowWidget.Get()) show->UpdateCarPaint(car->GetCurrentSelectedPaint());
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
    if (auto* v = carView.Get()) v->MoveOut();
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
    // A video offer opened in the moment before the way back leaves with the screen.
    CloseDialog();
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

// How far the side columns slide in from as the screen opens, and the paint panel rises, design units.
constexpr float SLIDE_IN = 700.f;
constexpr float SLIDE_UP = 300.f;
// Width of the left column's panels: clear of the arrow at the screen's edge.
constexpr float COLUMN_WIDTH = 460.f;
// The switch's sides stand this far left and right of its middle.
constexpr float SWITCH_SIDE = 115.f;

// A sprite of the game atlas (the class icons, the lock, the switch icons, the main button's words).
engine::UISprite* GameSprite(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                             engine::Vector2 size, engine::Vector3 at, int depth, float border = 0.f) {
    engine::UISprite* s = ui::build::Sprite(parent, name, sprite, size, at, depth, border);
    s->atlas = assets::SharedGameAtlas();
    return s;
}

// A panel that slides to its template place from `out`: when the screen opens (playOnStart), or each time the
// screen shows it.
SwitchWidget* SlideIn(engine::GameObject* panel, engine::Vector3 out, bool playOnStart = true) {
    auto* slide = panel->AddComponent<SwitchWidget>();
    // The content is fitted to the screen as a whole: the panel keeps its design place.
    slide->needAdapt = false;
    slide->posOut = out;
    slide->playOnStart = playOnStart;
    // The in place is the template's, whenever the panel first becomes active.
    slide->isPosFix = true;
    slide->posFix = panel->transform().localPosition();
    return slide;
}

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
    // The car stands in the middle of the screen; the panels keep to the sides and the bottom. The left column
    // (PanMain) and the right one (PanSwitch) slide in from their sides as the screen opens.
    engine::GameObject* main = ui::build::Child(content, "PanMain");
    view->panMain = SlideIn(main, {-SLIDE_IN, 0, 0});
    engine::GameObject* side = ui::build::Child(content, "PanSwitch");
    view->panSwitch = SlideIn(side, {SLIDE_IN, 0, 0});

    // The car: its name, class icon and, while not owned, the lock with its price.
    engine::GameObject* info = ui::build::PanelChild(main, "PanInfo", 2, {-600, 265, 0});
    view->frameInfo = ui::build::Frame(info, "Frame", {COLUMN_WIDTH, 250}, 0);
    view->labelCarName = ui::build::Label(info, "LabelCarName", "", FONT_HEADLINE, {0, 70, 0}, 2);
    view->imgClass = GameSprite(info, "ImgClass", "IconC", {64, 64}, {0, 0, 0}, 3);
    engine::GameObject* lock = ui::build::Child(info, "ImgLock", {60, 0, 0});
    view->imgLock = lock;
    GameSprite(lock, "Icon", "IconLock", {40, 46}, {-55, 0, 0}, 3);
    view->labelUnlock = ui::build::Label(lock, "LabelUnlock", "", FONT_BODY, {40, 0, 0}, 3, GOLD);
    engine::GameObject* price =
        ui::build::Button(info, "BtnUnlockCarCoin", SPRITE_BUTTON_SECONDARY, " ", {0, -78, 0}, 3, {280, 68});
    ui::build::Sprite(price, "Icon", SPRITE_ICON_COIN, {44, 44}, {-90, 0, 0}, 5);
    view->btnUnlockCarCoin = AddLabelButton(price);
    if (auto* l = view->btnUnlockCarCoin.Get()->label.Get()) l->transform().SetLocalPosition({20, 0, 0});

    // The paint/upgrade switch: a track with the two sides and the knob that slides to the side shown.
    engine::GameObject* function = ui::build::Child(main, "BtnFunction", {-600, 70, 0});
    ui::build::Panel(function, 3);
    ui::build::Sprite(function, "Track", SPRITE_SWITCH_TRACK, {COLUMN_WIDTH, 84}, {}, 0, 24);
    engine::GameObject* knob = ui::build::Child(function, "Knob");
    GameSprite(knob, "Background", "SwitchKnob", {2 * SWITCH_SIDE - 6.f, 70}, {}, 1, 22);
    auto* slide = knob->AddComponent<SwitcherAnimationWidget>();
    slide->positionOffSetOff = {-SWITCH_SIDE, 0, 0};
    slide->positionOffSetOn = {SWITCH_SIDE, 0, 0};
    view->switchPaintAndUpgrade = slide;
    struct SideIcons {
        engine::GameObject* lit;
        engine::GameObject* dim;
    };
    auto sideOf = [&](const char* name, float x, int text, const char* litSprite, const char* dimSprite) {
        engine::GameObject* o = ui::build::Child(function, name, {x, 0, 0});
        auto* b = o->AddComponent<LabelButtonWidget>();
        b->needAdapt = false;
        b->label = ui::build::Label(o, "Label", PlainText(i18n::GetString(text)), FONT_SMALL, {}, 3);
        SideIcons icons{GameSprite(o, "IconLit", litSprite, {48, 48}, {-88, 0, 0}, 3)->gameObject(),
                        GameSprite(o, "IconDim", dimSprite, {48, 48}, {-88, 0, 0}, 3)->gameObject()};
        return std::make_pair(b, icons);
    };
    const auto [upgradeSide, upgradeIcons] =
        sideOf("BtnUpgradeSide", -SWITCH_SIDE, 98, "BtnUpgradeEnabled", "BtnUpgradeDisabled");
    const auto [paintSide, paintIcons] =
        sideOf("BtnPaintSide", SWITCH_SIDE, 99, "BtnChangePaintEnabled", "BtnChangePaintDisabled");
    // On shows the paints: the paint icon lit, the upgrade icon dim; off the other way round.
    slide->itemsOnEnable = {paintIcons.lit};
    slide->itemsOffDisable = {upgradeIcons.dim};
    slide->itemsOffEnable = {upgradeIcons.lit};
    slide->itemsOnDisable = {paintIcons.dim};
    function->AddComponent<engine::UICollider>()->size = {COLUMN_WIDTH, 84};
    auto* toggle = function->AddComponent<SwitchButtonWidget>();
    toggle->needAdapt = false;
    toggle->btnOn = paintSide;
    toggle->btnOff = upgradeSide;
    view->btnFunction = toggle;
    view->imgPaint = paintIcons.lit->GetComponent<engine::UISprite>();
    view->imgPaintDisable = paintIcons.dim->GetComponent<engine::UISprite>();
    view->imgUpgrade = upgradeIcons.lit->GetComponent<engine::UISprite>();
    view->imgUpgradeDisable = upgradeIcons.dim->GetComponent<engine::UISprite>();
    view->soundSwitch = MenuClip(CLIP_SWITCH);

    // The performance side: the two rows of steps, the upgrade button, and MAX at the last level.
    engine::GameObject* performance = ui::build::Child(main, "PanPerformance");
    view->panPerformance = SlideIn(performance, {-SLIDE_IN, 0, 0}, false)->gameObject();
    engine::GameObject* rows = ui::build::PanelChild(performance, "PanRows", 2, {-600, -100, 0});
    ui::build::Frame(rows, "Frame", {COLUMN_WIDTH, 240}, 0);
    view->labelSpeed = ui::build::Label(rows, "LabelSpeed", "", FONT_BODY, {0, 80, 0}, 2, TEXT_SECONDARY);
    view->rowSpeed = BuildRow(rows, "Speed", 35);
    view->labelAccele = ui::build::Label(rows, "LabelAccele", "", FONT_BODY, {0, -30, 0}, 2, TEXT_SECONDARY);
    view->rowAccele = BuildRow(rows, "Accele", -75);
    engine::GameObject* upgrade = ui::build::PanelChild(performance, "PanUpgrade", 3);
    view->upgradeHighLight = ui::build::Sprite(upgrade, "UpgradeHighLight", SPRITE_GLOW, {560, 200}, {-420, -435, 0}, 2,
                                               0.f, engine::Color(GOLD.r, GOLD.g, GOLD.b, 0.8f))
                                 ->gameObject();
    view->btnUpgrade = AddLabelButton(ui::build::Button(upgrade, "BtnUpgrade", SPRITE_BUTTON_SECONDARY, " ",
                                                        {-420, -435, 0}, 3, {440, BUTTON_HEIGHT}));
    // The button's label is the price alone: the coin beside it says what it is paid in.
    ui::build::Sprite(view->btnUpgrade->gameObject(), "IconCoin", SPRITE_ICON_COIN, {44, 44}, {-90, 0, 0}, 5);
    view->textMax = ui::build::Label(upgrade, "TextMax", "MAX", FONT_HEADLINE, {-420, -435, 0}, 6, GOLD)->gameObject();

    // The paint side: the chosen paint's chip and name on the left, the swatches under the turntable.
    engine::GameObject* chosen = ui::build::PanelChild(main, "PanChangePaintController", 2, {-600, -100, 0});
    view->panChangePaintController = SlideIn(chosen, {-SLIDE_IN - 600.f, -100, 0}, false)->gameObject();
    ui::build::Frame(chosen, "Frame", {COLUMN_WIDTH, 240}, 0);
    ui::build::Label(chosen, "LabelCaption", PlainText(i18n::GetString(99)), FONT_BODY, {0, 82, 0}, 2, TEXT_SECONDARY);
    ui::build::Sprite(chosen, "ChipFrame", SPRITE_RANK_FRAME, {104, 104}, {0, 2, 0}, 1, 10, GOLD);
    view->imgPaintChosen = ui::build::Sprite(chosen, "Chip", SPRITE_WHITE, {78, 78}, {0, 2, 0}, 2);
    view->labelPaintChosen =
        ui::build::Label(chosen, "LabelPaint", "", FONT_BODY, {0, -82, 0}, 2, TEXT, COLUMN_WIDTH - 40.f);

    engine::GameObject* level = ui::build::PanelChild(side, "PanLevel", 2, {610, 210, 0});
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
        ui::build::Button(side, "BtnFreeCoins", SPRITE_BUTTON_PRIMARY, "+300", {680, 20, 0}, 3, {240, 80});
    ui::build::Sprite(freeCoins, "Icon", SPRITE_ICON_COIN, {52, 52}, {-80, 0, 0}, 5);
    view->btnFreeCoins = AddLabelButton(freeCoins);
    freeCoins->SetActive(false);
    engine::GameObject* freeN2O =
        ui::build::Button(side, "BtnFreeN2O", SPRITE_BUTTON_SECONDARY, "+3", {420, 20, 0}, 3, {240, 80});
    ui::build::Sprite(freeN2O, "Icon", SPRITE_ICON_N2O, {52, 52}, {-80, 0, 0}, 5);
    view->btnFreeN2O = AddLabelButton(freeN2O);
    freeN2O->SetActive(false);
    view->soundUpgrade = MenuClip(CLIP_UPGRADE);
    view->soundContinue = MenuClip(CLIP_CONTINUE);

    // The garage's class selector stands where a race's level is shown.
    engine::GameObject* classes = ui::build::PanelChild(side, "PanClasses", 2, {610, 210, 0});
    view->panClasses = classes;
    ui::build::Frame(classes, "Frame", {500, 240}, 0);
    // The caption is the class text without a letter ("Class", or the Chinese word for it).
    std::string caption = Format(i18n::GetString(95), "");
    caption.erase(0, caption.find_first_not_of(' '));
    ui::build::Label(classes, "LabelClasses", caption, FONT_BODY, {0, 70, 0}, 2, TEXT_SECONDARY);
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

    // The paints of the current car, under the turntable; the panel rises from the bottom edge when shown.
    engine::GameObject* paints = ui::build::PanelChild(content, "ContainerItemPaint", 3, {-40, -285, 0});
    view->containerItemPaint = paints;
    view->panChangePaint = paints;
    SlideIn(paints, {-40, -285 - SLIDE_UP, 0}, false);
    paints->AddComponent<BorderWidget>()->isBottom = true;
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
    view->imgBuyCar = ui::build::Sprite(side, "ImgBuyCar", SPRITE_GLOW, {560, 200}, {420, -435, 0}, 2, 0.f,
                                        engine::Color(GOLD.r, GOLD.g, GOLD.b, 0.8f))
                          ->gameObject();
    // The main button shows a word picture (start, unlock, to the levels) in place of a caption.
    engine::GameObject* mainButton =
        ui::build::Button(side, "BtnMain", SPRITE_BUTTON_PRIMARY, "", {420, -435, 0}, 3, {440, BUTTON_HEIGHT});
    view->btnMain = AddLabelButton(mainButton);
    view->btnMain.Get()->imgFG = GameSprite(mainButton, "Foreground", "TextstartgameEn", {320, 64}, {0, 2, 0}, 5);
    // The content is fitted to the screen as a whole; buttons moving themselves by the ratios as well would
    // slide under the swatches on wide screens.
    for (LabelButtonWidget* b : {view->btnUpgrade.Get(), view->btnMain.Get(), view->btnFreeCoins.Get(),
                                 view->btnFreeN2O.Get(), view->btnUnlockCarCoin.Get()})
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
