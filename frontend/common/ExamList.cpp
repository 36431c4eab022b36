#include "frontend/common/ExamList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/GameAtlas.h"
#include "catalogue/ArchiveInfo.h"
#include "catalogue/ArchiveInfoData.h"
#include "catalogue/ArchiveInfoManager.h"
#include "catalogue/BuyInfoModel.h"
#include "catalogue/ChapterInfo.h"
#include "catalogue/ChapterInfoData.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/ShopInfo.h"
#include "catalogue/TrackInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "frontend/common/CarScreen.h"
#include "frontend/common/CommonScene.h"
#include "frontend/common/CommonSceneAdsHandler.h"
#include "platform/UMengConstant.h"
#include "profile/AudioUtil.h"
#include "profile/Constant.h"
#include "profile/Format.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "profile/text/i18n.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/widgets/ImageButtonWidget.h"
#include "ui/widgets/ItemIndexWidget.h"
#include "ui/widgets/LabelButtonWidget.h"
#include "ui/widgets/NewTitleBarInfoWidget.h"

using namespace ui::style;

namespace frontend {

namespace {

engine::UISprite* Medal(engine::GameObject* parent, const std::string& name, engine::Vector2 size, engine::Vector3 at,
                        int depth) {
    auto* s = ui::build::Sprite(parent, name, "medal_01", size, at, depth);
    s->atlas = assets::SharedGameAtlas();
    return s;
}

engine::UILabel* LeftLabel(engine::GameObject* parent, const std::string& name, engine::Vector3 at, int size,
                           engine::Color color = TEXT, float wrap = 0.f) {
    auto* l = ui::build::Label(parent, name, "", size, at, 4, color, wrap);
    l->pivot = {0.f, 0.5f};
    return l;
}

ItemExamWidget BuildPage(engine::GameObject* grid, int index) {
    ItemExamWidget p;
    engine::GameObject* page = ui::build::Child(grid, "ItemExam" + std::to_string(index), {0, -20, 0});
    p.root = page;
    // Left card: the rank the exam grants and what it brings.
    engine::GameObject* rank = ui::build::Child(page, "PanRank", {-400, 10, 0});
    ui::build::Frame(rank, "Frame", {860, 640}, 1);
    ui::build::Sprite(rank, "Header", SPRITE_PANEL_HEADER, {844, 96}, {0, 262, 0}, 2, 14);
    p.labelTitle = ui::build::Label(rank, "LabelTitle", "", FONT_TITLE, {0, 262, 0}, 4);
    p.imgBarge = Medal(rank, "ImgBarge", {150, 188}, {-290, 70, 0}, 3);
    p.labelHintTitle = LeftLabel(rank, "LabelHintTitle", {-190, 150, 0}, FONT_BODY);
    p.labelHint1 = LeftLabel(rank, "LabelHint1", {-190, 70, 0}, FONT_SMALL, TEXT, 600);
    p.labelHint2 = LeftLabel(rank, "LabelHint2", {-190, 0, 0}, FONT_SMALL, TEXT, 600);
    p.labelHint3 = LeftLabel(rank, "LabelHint3", {-190, -70, 0}, FONT_SMALL, TEXT, 600);
    // The stamp is art of the game atlas: "PASS", or the sprite text 636 names.
    p.imgPass = ui::build::Sprite(rank, "ImgPass", "PASS", {225, 90}, {250, -200, 0}, 5);
    p.imgPass->atlas = assets::SharedGameAtlas();
    engine::GameObject* obtained = ui::build::Child(rank, "PanelObtained", {-120, -200, 0});
    p.panelObtained = obtained;
    ui::build::Sprite(obtained, "Icon", SPRITE_ICON_CHECK, {52, 52}, {-200, 0, 0}, 4, 0.f, ACCENT);
    p.labelObtained = LeftLabel(obtained, "LabelObtained", {-160, 0, 0}, FONT_SMALL, TEXT_SECONDARY);

    // Right card: the exam's track, the ticket and the button.
    engine::GameObject* race = ui::build::Child(page, "PanRace", {460, 10, 0});
    ui::build::Frame(race, "Frame", {600, 640}, 1);
    ui::build::Sprite(race, "Header", SPRITE_PANEL_HEADER, {584, 96}, {0, 262, 0}, 2, 14);
    p.labelLevelTitle = ui::build::Label(race, "LabelLevelTitle", "", FONT_HEADLINE, {0, 262, 0}, 4);
    ui::build::Sprite(race, "ImgLevel", SPRITE_PANEL_INNER, {530, 230}, {0, 90, 0}, 2, 12,
                      engine::Color(STEEL.r, STEEL.g, STEEL.b, 0.9f));
    p.labelLevelLapHint = ui::build::Label(race, "LabelLevelLapHint", "", FONT_BODY, {0, 90, 0}, 4, TEXT, 520);
    p.labelLevelTicketCurrency = ui::build::Label(race, "LabelTicket", "", FONT_BODY, {0, -80, 0}, 4, GOLD, 560);
    engine::GameObject* button = ui::build::Button(race, "BtnExam", SPRITE_BUTTON_PRIMARY, "Take the Exam",
                                                   {0, -220, 0}, 4, {460, BUTTON_HEIGHT});
    auto* b = button->AddComponent<LabelButtonWidget>();
    if (auto* l = button->transform().Find("Label")) b->label = l->gameObject()->GetComponent<engine::UILabel>();
    p.btnExam = b;
    return p;
}

}  // namespace

// ---- view ---------------------------------------------------------------------------------------------------------

int ExamView::RestoredPage() {
    return std::clamp(GameSettings::IndexExamPage(), 0, PAGE_COUNT - 1);
}

int ExamView::ExamLevelId(int page) {
    const auto& exams = LevelInfoManager::GetExamChapter().LevelInfos();
    if (page < 0 || static_cast<std::size_t>(page) >= exams.size() || !exams[static_cast<std::size_t>(page)]) return -1;
    return exams[static_cast<std::size_t>(page)]->Id();
}

void ExamView::ShowInfo(int k) {
    if (k < 0 || k >= PAGE_COUNT) return;
    ItemExamWidget& p = pages[static_cast<std::size_t>(k)];
    LevelInfo* level = LevelInfoManager::GetLevelInfoByLevelId(ExamLevelId(k));
    ArchiveInfo* rank = ArchiveInfoData::GetById(k + 1);
    if (!level || !rank || !p.root.Get()) return;
    if (auto* l = p.labelHintTitle.Get()) l->text = i18n::GetString(171);
    if (auto* l = p.labelTitle.Get()) l->text = Format(i18n::GetString(170), rank->ArchiveName());
    if (auto* s = p.imgBarge.Get()) s->spriteName = rank->IconLarge();
    const int current = ArchiveInfoManager::GetCurrentArchivement().Id();
    const bool held = current >= k + 1;
    if (auto* s = p.imgPass.Get()) s->gameObject()->SetActive(held);
    // A rank won by its exam is stamped "PASS"; one reached by skill points alone with the sprite of text 636.
    if (auto* s = p.imgPass.Get()) {
        const bool byExam = rank->IsObtainedByExam();
        s->spriteName = byExam ? "PASS" : i18n::GetString(636);
        s->width = byExam ? 225.f : 285.f;
    }
    if (auto* l = p.labelHint1.Get()) l->text = Format(i18n::GetString(172), rank->ArchiveName(), rank->SkillPoint());
    if (auto* l = p.labelHint2.Get()) {
        const ChapterInfo* chapter = ChapterInfoData::GetById(k + 1);
        l->text = Format(i18n::GetString(173),
                         k + 1 >= PAGE_COUNT || !chapter ? i18n::GetString(373) : chapter->NameString());
    }
    if (auto* l = p.labelHint3.Get()) l->text = Format(i18n::GetString(174), rank->N2OAddon());
    if (auto* l = p.labelLevelTitle.Get()) l->text = "L-" + std::to_string(k + 1) + " " + i18n::GetString(383);
    if (auto* l = p.labelLevelLapHint.Get())
        l->text = Format(i18n::GetString(81), level->TrackInfo().TrackName(), level->RoundAmount());
    if (auto* l = p.labelLevelTicketCurrency.Get())
        l->text = i18n::GetString(177) + (LevelInfoManager::IsExamBuyed(level->Id())
                                              ? i18n::GetString(184)
                                              : std::to_string(level->TicketInfo().PharseCurrency()));
    if (auto* b = p.btnExam.Get()) {
        b->SetLabel(176);
        engine::Ref<ExamController> ref(GetComponent<ExamController>());
        b->SetDelegate([ref, k](engine::GameObject*) {
            if (auto* c = ref.Get(); ui::IsAlive(c)) c->BuyTicket(k);
        });
    }
    if (auto* o = p.panelObtained.Get()) o->SetActive(held);
    if (auto* l = p.labelObtained.Get()) l->text = i18n::GetString(185);
}

void ExamView::ShowPage() {
    const int page = RestoredPage();
    GameSettings::SetIndexExamPage(page);
    for (int i = 0; i < PAGE_COUNT; ++i)
        if (auto* root = pages[static_cast<std::size_t>(i)].root.Get()) root->SetActive(i == page);
    ShowInfo(page);
    if (auto* dots = itemIndex.Get()) dots->SetIndex(page);
}

void ExamView::UpdateBtnVideo() {
    CommonSceneAdsHandler::UpdateFreeCoinsButton(btnFreeCoins.Get(), delFreeCoins);
}

void ExamView::Refresh(engine::GameObject*) {
    if (auto* bar = titleBar.Get()) bar->UpdateData(nullptr);
    UpdateBtnVideo();
}

void ExamView::Start() {
    UpdateBtnVideo();
    InvokeRepeating("UpdateBtnVideo", 1.f, 1.f, &ExamView::UpdateBtnVideo);
}

void ExamView::Resume() {
    NewTitleBarInfoWidget::UpdateDataAfterGetReward();
    for (int i = 0; i < PAGE_COUNT; ++i) ShowInfo(i);
    ShowPage();
}

// ---- controller -----------------------------------------------------------------------------------------------

ExamController* ExamController::Create(CommonController* common) {
    SceneConstant::isAwardRank = false;
    if (auto* live = instance.Get(); ui::IsAlive(live)) {
        live->Init(common);
        if (auto* v = live->examView.Get()) v->Resume();
        live->gameObject()->SetActive(true);
        return live;
    }
    const engine::Template* t = engine::Resources::Load(RES_VIEW_EXAM);
    if (!t) return nullptr;
    engine::GameObject* uiRoot = engine::GameObject::FindWithTag(Constant::TAG_PANEL_ROOT);
    engine::GameObject* o = engine::Instantiate(t, uiRoot ? &uiRoot->transform() : nullptr);
    auto* c = o->GetComponent<ExamController>();
    instance = c;
    if (c) c->Init(common);
    return c;
}

void ExamController::Init(CommonController* common) {
    commonController = common;
    busy = leaving = false;
    if (common) common->HideCarView();
}

void ExamController::Awake() {
    examView = GetComponent<ExamView>();
    if (auto* v = examView.Get()) v->delFreeCoins = ui::Weak(this, &ExamController::OnVideoButtonClicked);
}

void ExamController::OnVideoButtonClicked(engine::GameObject*) {
    ExamView* v = examView.Get();
    CommonSceneAdsHandler::OfferCoins(this, v ? ui::Weak(v, &ExamView::Refresh) : nullptr);
}

void ExamController::Start() {
    PushView(this);
    ExamView* v = examView.Get();
    if (!v) return;
    FitToScreenWidth(v->panMain.Get());
    if (auto* b = v->imgPrev.Get()) b->SetDelegate(ui::Weak(this, &ExamController::SelectPrev));
    if (auto* b = v->imgNext.Get()) b->SetDelegate(ui::Weak(this, &ExamController::SelectNext));
    if (auto* bar = v->titleBar.Get()) {
        bar->SetNeededController(this, commonController.Get());
        bar->SetStateSingleLine(PlainText(i18n::GetString(178)), nullptr);
    }
    if (auto* dots = v->itemIndex.Get()) dots->Init(ExamView::PAGE_COUNT, 40, 121);
    for (int i = 0; i < ExamView::PAGE_COUNT; ++i) v->ShowInfo(i);
    v->ShowPage();
}

float ExamController::SwipeThreshold() {
    return Constant::ratioWidth * 100.f;
}

void ExamController::Update() {
    AbstractController::Update();
    ExamView* v = examView.Get();
    if (!v) return;
    if (!v->IsMoveable() || leaving) {
        swipe.Cancel();
        return;
    }
    // Pages turn only on a long swipe: a press on the exam button that slides a little is not one.
    const int turn = swipe.Update(SwipeThreshold());
    if (turn < 0) SelectPrev();
    if (turn > 0) SelectNext();
}

void ExamController::SelectPrev(engine::GameObject*) {
    if (leaving) return;
    GameSettings::SubIndexExamPage();
    if (auto* v = examView.Get()) v->ShowPage();
}

void ExamController::SelectNext(engine::GameObject*) {
    if (leaving) return;
    GameSettings::AddIndexExamPage();
    if (auto* v = examView.Get()) v->ShowPage();
}

void ExamController::BuyTicket(int page) {
    if (busy || leaving) return;
    LevelInfo* level = LevelInfoManager::GetLevelInfoByLevelId(ExamView::ExamLevelId(page));
    if (!level) return;
    if (LevelInfoManager::IsExamBuyed(level->Id())) {
        ShowDetail(page);
        return;
    }
    busy = true;
    engine::Ref<ExamController> ref(this);
    BuyInfoModel::Buy(
        level->TicketInfo().BuyInfo(), this,
        [ref, page](const std::optional<std::string>&) {
            if (auto* c = ref.Get(); ui::IsAlive(c)) {
                c->busy = false;
                NewTitleBarInfoWidget::UpdateDataAfterGetReward();
                c->ShowDetail(page);
            } else if (const int id = ExamView::ExamLevelId(page); id >= 0) {
                // The coins are gone even when the list went meanwhile: the ticket is kept for the next visit.
                LevelInfoManager::BuyExam(id);
            }
        },
        [ref](engine::GameObject*) {
            if (auto* c = ref.Get(); ui::IsAlive(c)) c->busy = false;
        },
        false);
}

void ExamController::ShowDetail(int page) {
    if (leaving) return;
    const int id = ExamView::ExamLevelId(page);
    if (id < 0) return;
    leaving = true;
    LevelInfoManager::BuyExam(id);
    LevelInfoManager::SetSelectedLevelInfo(id);
    UMengConstant::CheckFirstClickCar();
    if (auto* v = examView.Get()) AudioUtil::PlaySoundEffect(v->soundContinue);
    CarController::entry = CarController::exam;
    CarView::entry = CarView::normal;
    SceneConstant::ReplaceScene(this, SceneConstant::Exam, SceneConstant::Car);
}

void ExamController::Back(engine::GameObject*) {
    if (leaving || IsInvoking("BackInvoke")) return;
    Invoke("BackInvoke", 0.1f, &ExamController::BackInvoke);
}

void ExamController::BackInvoke() {
    if (leaving) return;
    if (!engine::SceneManager::IsRegistered(Constant::SCENE_NAME_MAIN)) return;
    leaving = true;
    engine::SceneManager::LoadScene(Constant::SCENE_NAME_MAIN);
}

void ExamController::BuildTemplate(engine::GameObject& root) {
    ui::build::Panel(&root, 0);
    auto* view = root.AddComponent<ExamView>();
    engine::GameObject* main = ui::build::Child(&root, "PanMain");
    view->panMain = main;
    engine::GameObject* backdrop = ui::build::PanelChild(main, "Backdrop", -5);
    // The common scene's camera clears to the backdrop colour: no full-screen layer is drawn over it.
    ui::build::Sprite(backdrop, "Glow", SPRITE_GLOW, {2600, 1400}, {0, 120, 0}, 1, 0.f,
                      engine::Color(STEEL.r, STEEL.g, STEEL.b, 0.35f));
    engine::GameObject* grid = ui::build::PanelChild(main, "ItemGrid", 1, {0, -40, 0});
    for (int i = 0; i < ExamView::PAGE_COUNT; ++i) view->pages[static_cast<std::size_t>(i)] = BuildPage(grid, i);
    engine::GameObject* prev =
        ui::build::Button(main, "ImgPrev", SPRITE_BUTTON_SECONDARY, "<", {-890, -40, 0}, 3, {90, 200}, FONT_HEADLINE);
    view->imgPrev = prev->AddComponent<ImageButtonWidget>();
    engine::GameObject* next =
        ui::build::Button(main, "ImgNext", SPRITE_BUTTON_SECONDARY, ">", {890, -40, 0}, 3, {90, 200}, FONT_HEADLINE);
    view->imgNext = next->AddComponent<ImageButtonWidget>();
    engine::GameObject* dots = ui::build::Child(main, "ItemIndex", {0, -470, 0});
    view->itemIndex = dots->AddComponent<ItemIndexWidget>();
    engine::GameObject* freeCoins =
        ui::build::Button(main, "BtnFreeCoins", SPRITE_BUTTON_PRIMARY, "+300", {760, -470, 0}, 3, {240, 80});
    ui::build::Sprite(freeCoins, "Icon", SPRITE_ICON_COIN, {52, 52}, {-80, 0, 0}, 5);
    auto* free = freeCoins->AddComponent<LabelButtonWidget>();
    if (auto* l = freeCoins->transform().Find("Label")) free->label = l->gameObject()->GetComponent<engine::UILabel>();
    view->btnFreeCoins = free;
    freeCoins->SetActive(false);
    view->soundContinue = MenuClip(CLIP_CONTINUE);
    root.AddComponent<ExamController>();
    view->titleBar = NewTitleBarInfoWidget::Create(&root, nullptr, nullptr);
}

}  // namespace frontend
