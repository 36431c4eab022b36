#include "frontend/common/LevelMap.h"

#include <algorithm>
#include <cmath>

#include "assets/GameAtlas.h"
#include "catalogue/ArchiveInfo.h"
#include "catalogue/ArchiveInfoData.h"
#include "catalogue/ChapterInfo.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoData.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/ModeInfo.h"
#include "catalogue/ShopInfo.h"
#include "catalogue/TrackInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "frontend/common/CarScreen.h"
#include "frontend/common/CommonScene.h"
#include "frontend/common/CommonSceneAdsHandler.h"
#include "frontend/common/ExamList.h"
#include "platform/UMengConstant.h"
#include "profile/AudioUtil.h"
#include "profile/Constant.h"
#include "profile/Format.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "profile/Utils.h"
#include "profile/text/i18n.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/widgets/ImageButtonWidget.h"
#include "ui/widgets/ItemIndexWidget.h"
#include "ui/widgets/LabelButtonWidget.h"
#include "ui/widgets/NewTitleBarInfoWidget.h"
#include "ui/widgets/ToastWidget.h"

using namespace ui::style;

namespace frontend {

namespace {

constexpr float TILE_W = 500.f;
constexpr float TILE_H = 330.f;

NewItemLevelWidget BuildTile(engine::GameObject* page, int place) {
    NewItemLevelWidget t;
    const float x = static_cast<float>(place % 3) * 540.f - 540.f;
    const float y = 150.f - static_cast<float>(place / 3) * 370.f;
    engine::GameObject* tile = ui::build::Button(page, "NewItemLevel" + std::to_string(place), SPRITE_PANEL, "",
                                                 {x, y, 0}, 2, {TILE_W, TILE_H});
    t.root = tile;
    auto* button = tile->AddComponent<LabelButtonWidget>();
    // The map's content is scaled as a whole to narrow screens; a tile moving itself as well would crowd its
    // neighbours.
    button->needAdapt = false;
    t.button = button;
    ui::build::Sprite(tile, "Header", SPRITE_PANEL_HEADER, {TILE_W - 16, 72}, {0, TILE_H / 2 - 44, 0}, 3, 14);
    t.title = ui::build::Label(tile, "LabelTitle", "", FONT_BODY, {0, TILE_H / 2 - 44, 0}, 5);
    t.hint = ui::build::Label(tile, "LabelHint", "", FONT_SMALL, {0, 30, 0}, 5, TEXT_SECONDARY);
    for (int s = 0; s < 3; ++s)
        t.stars[static_cast<std::size_t>(s)] = ui::build::Sprite(tile, "Star" + std::to_string(s), SPRITE_STAR_EMPTY,
                                                                 {64, 64}, {-80.f + 80.f * s, -50, 0}, 5);
    t.time = ui::build::Label(tile, "LabelTime", "", FONT_SMALL, {0, -120, 0}, 5, GOLD);
    t.highlight = ui::build::Sprite(tile, "ImgSelected", SPRITE_GLOW, {TILE_W + 40, TILE_H + 40}, {}, 1, 0.f,
                                    engine::Color(ACCENT.r, ACCENT.g, ACCENT.b, 0.55f));
    t.lock = ui::build::Sprite(tile, "ImgLock", SPRITE_WHITE, {TILE_W - 8, TILE_H - 8}, {}, 7, 0.f, DIM);
    ui::build::Label(t.lock->gameObject(), "LabelLocked", "LOCKED", FONT_BODY, {0, -20, 0}, 8, TEXT_SECONDARY);
    return t;
}

ItemChapterWidget BuildPage(engine::GameObject* grid, int index) {
    ItemChapterWidget p;
    engine::GameObject* page = ui::build::Child(grid, "ItemChapter" + std::to_string(index));
    p.root = page;
    p.title = ui::build::Label(page, "LabelTitle", "", FONT_TITLE, {0, 360, 0}, 10);
    for (int place = 0; place < 6; ++place) p.tiles[static_cast<std::size_t>(place)] = BuildTile(page, place);
    engine::GameObject* lock = ui::build::PanelChild(page, "PanLock", 5);
    p.lockPanel = lock;
    // The tiles under it are dimmed each by its own lock: no full-screen layer more.
    ui::build::Frame(lock, "Frame", {1240, 540}, 1, {0, -20, 0});
    p.lockDesc = ui::build::Label(lock, "LabelDesc", "", FONT_BODY, {0, 180, 0}, 3, TEXT, 1120);
    // Three ways in, one line each: an icon, what it asks, and its button on the right.
    struct Line {
        const char* name;
        float y;
    };
    const Line lines[3] = {{"Coins", 70}, {"Exam", -60}, {"Back", -190}};
    for (int i = 0; i < 3; ++i) {
        const float y = lines[i].y;
        ui::build::Sprite(lock, std::string("Line") + lines[i].name, SPRITE_PANEL_INNER, {1160, 112}, {0, y, 0}, 2, 12,
                          engine::Color(1.f, 1.f, 1.f, 0.55f));
    }
    ui::build::Sprite(lock, "IconCoin", SPRITE_ICON_COIN, {64, 64}, {-500, 70, 0}, 3);
    p.lockPrice = ui::build::Label(lock, "LabelCurrency", "", FONT_BODY, {-440, 70, 0}, 3, GOLD, 560);
    p.lockPrice.Get()->pivot = {0.f, 0.5f};
    auto badge = [&](const char* name, float y, engine::Ref<engine::UISprite>& back,
                     engine::Ref<engine::UISprite>& fore) {
        auto* b = ui::build::Sprite(lock, std::string(name) + "BargeBackground", "medal_01", {64, 80}, {-500, y, 0}, 3);
        b->atlas = assets::SharedGameAtlas();
        back = b;
        auto* f = ui::build::Sprite(lock, std::string(name) + "BargeForeground", "medal_01_foreground", {64, 80},
                                    {-500, y, 0}, 4);
        f->atlas = assets::SharedGameAtlas();
        fore = f;
    };
    badge("ImgExam", -60, p.imgExamBargeBackground, p.imgExamBargeForeground);
    p.labelExamHint = ui::build::Label(lock, "LabelExamHint", "", FONT_BODY, {-440, -60, 0}, 3, TEXT, 560);
    p.labelExamHint.Get()->pivot = {0.f, 0.5f};
    badge("ImgBack", -190, p.imgBackBargeBackground, p.imgBackBargeForeground);
    p.labelBackHint = ui::build::Label(lock, "LabelBackHint", "", FONT_BODY, {-440, -190, 0}, 3, TEXT, 560);
    p.labelBackHint.Get()->pivot = {0.f, 0.5f};
    auto button = [&](const char* name, const char* sprite, float y) {
        engine::GameObject* o = ui::build::Button(lock, name, sprite, " ", {360, y, 0}, 3, {380, 88});
        auto* b = o->AddComponent<LabelButtonWidget>();
        if (auto* l = o->transform().Find("Label")) b->label = l->gameObject()->GetComponent<engine::UILabel>();
        return b;
    };
    p.buyButton = button("BtnBuyChapter", SPRITE_BUTTON_PRIMARY, 70);
    p.btnLockChapter = button("BtnLockChapter", SPRITE_BUTTON_SECONDARY, -60);
    p.btnBackToUnlockedChapter = button("BtnBackToUnlockedChapter", SPRITE_BUTTON_SECONDARY, -190);
    return p;
}

}  // namespace

// ---- view ---------------------------------------------------------------------------------------------------------

int LevelView::RestoredPage() {
    int page = std::clamp(GameSettings::IndexLevelPage(), 0, PAGE_COUNT - 1);
    const LevelInfo* first = LevelInfoManager::GetLevelInfoByLevelId(0);
    const int last = GameSettings::MaxRaceLevelPassed() - (first ? first->GID() : 0);
    if (last >= 0 && last <= 52) {
        const LevelInfo* level = LevelInfoManager::GetLevelInfoByLevelId(last);
        const LevelInfo* next = LevelInfoManager::GetLevelInfoByLevelId(last + 1);
        if (level && next && level->UnlockStars() > 0 && level->ChapterId() == page &&
            !LevelInfoManager::IsLevelLocked(next->ChapterId(), next->Id()))
            page = next->ChapterId();
    }
    return page;
}

void LevelView::SetMoveable(bool value) {
    moveable = value;
    if (auto* c = GetComponent<LevelController>()) c->ResetSwipe();
}

void LevelView::Resume() {
    SetMoveable(true);
    ShowPage();
}

void LevelView::RefreshPage(int index) {
    ItemChapterWidget& p = pages[static_cast<std::size_t>(index)];
    ChapterInfo* chapter = LevelInfoManager::GetChapterInfoById(index);
    if (!chapter || !p.root.Get()) return;
    if (auto* l = p.title.Get()) l->text = std::to_string(index + 1) + " - " + chapter->NameString();
    const auto& levels = LevelInfoManager::GetLevelInfosByChapterId(index);
    auto* controller = GetComponent<LevelController>();
    for (std::size_t place = 0; place < p.tiles.size(); ++place) {
        NewItemLevelWidget& t = p.tiles[place];
        engine::GameObject* root = t.root.Get();
        if (!root) continue;
        const LevelInfo* info = place < levels.size() ? levels[place] : nullptr;
        root->SetActive(info != nullptr);
        if (!info) continue;
        const int id = info->Id();
        const bool locked = LevelInfoManager::IsLevelLocked(index, id);
        if (auto* b = t.button.Get()) {
            if (locked) {
                b->SetDelegate(nullptr);
            } else {
                engine::Ref<LevelController> ref(controller);
                b->SetDelegate([ref, id](engine::GameObject*) {
                    if (auto* c = ref.Get(); ui::IsAlive(c)) c->ShowCarSelect(id);
                });
            }
        }
        if (auto* s = t.lock.Get()) s->gameObject()->SetActive(locked);
        const int stars = locked ? 0 : info->UnlockStars();
        for (int s = 0; s < 3; ++s)
            if (auto* star = t.stars[static_cast<std::size_t>(s)].Get()) {
                star->spriteName = s < stars ? SPRITE_STAR : SPRITE_STAR_EMPTY;
                star->gameObject()->SetActive(!locked);
            }
        if (auto* h = t.highlight.Get())
            h->gameObject()->SetActive(!chapter->IsLocked() && chapter->CurrentUnlockLevel() == id % 6);
        if (auto* l = t.title.Get())
            l->text = Format(i18n::GetString(79), index + 1, id % 6 + 1, info->RaceType().ModeName());
        if (auto* l = t.hint.Get())
            l->text = Format(i18n::GetString(81), info->TrackInfo().TrackName(), info->RoundAmount()) + " " +
                      i18n::GetString(info->IsReverse() ? 91 : 92);
        const bool raced = info->RecordTime() > 0.f;
        if (auto* l = t.time.Get()) {
            l->text = raced ? Utils::ConvertTime2String(info->RecordTime()) : "";
            l->gameObject()->SetActive(raced);
        }
    }
    if (auto* lock = p.lockPanel.Get()) lock->SetActive(chapter->IsLocked());
    if (auto* l = p.lockDesc.Get()) l->text = Format(i18n::GetString(83), chapter->HintString());
    if (auto* l = p.lockPrice.Get())
        l->text = Format(i18n::GetString(84), std::to_string(chapter->UnlockChapterShopInfo().PharseCurrency()));
    engine::Ref<LevelController> ref(controller);
    if (auto* b = p.buyButton.Get()) {
        b->SetLabel(PlainText(i18n::GetString(87)));
        b->SetDelegate([ref, index](engine::GameObject*) {
            if (auto* c = ref.Get(); ui::IsAlive(c)) c->BuyChapter(index);
        });
    }
    // The exam line names the rank whose exam opens this chapter; the skill line shows the rank before it.
    const ArchiveInfo* examRank = ArchiveInfoData::GetById(index);
    const ArchiveInfo* backRank = ArchiveInfoData::GetById(std::max(0, index - 1));
    auto paintBadge = [](engine::UISprite* back, engine::UISprite* fore, const ArchiveInfo* rank) {
        if (!rank) return;
        if (back) back->spriteName = rank->IconLarge();
        if (fore) fore->spriteName = rank->IconForeground();
    };
    paintBadge(p.imgExamBargeBackground.Get(), p.imgExamBargeForeground.Get(), examRank);
    paintBadge(p.imgBackBargeBackground.Get(), p.imgBackBargeForeground.Get(), backRank);
    if (auto* l = p.labelExamHint.Get())
        l->text = Format(i18n::GetString(85), examRank ? examRank->ArchiveName() : std::string());
    if (auto* l = p.labelBackHint.Get()) l->text = i18n::GetString(86);
    if (auto* b = p.btnLockChapter.Get()) {
        b->SetLabel(PlainText(i18n::GetString(88)));
        b->SetDelegate([ref, index](engine::GameObject*) {
            if (auto* c = ref.Get(); ui::IsAlive(c)) c->GotoExamView(index);
        });
    }
    if (auto* b = p.btnBackToUnlockedChapter.Get()) {
        b->SetLabel(PlainText(i18n::GetString(89)));
        b->SetDelegate(ui::Weak(controller, &LevelController::BackToUnlockedChapter));
    }
}

void LevelView::UpdateBtnVideo() {
    CommonSceneAdsHandler::UpdateFreeCoinsButton(btnFreeCoins.Get(), delFreeCoins);
}

void LevelView::Refresh(engine::GameObject*) {
    if (auto* bar = titleBar.Get()) bar->UpdateData(nullptr);
    UpdateBtnVideo();
}

void LevelView::Start() {
    UpdateBtnVideo();
    InvokeRepeating("UpdateBtnVideo", 1.f, 1.f, &LevelView::UpdateBtnVideo);
}

void LevelView::ShowPage() {
    const int page = RestoredPage();
    GameSettings::SetIndexLevelPage(page);
    for (int i = 0; i < PAGE_COUNT; ++i)
        if (auto* root = pages[static_cast<std::size_t>(i)].root.Get()) root->SetActive(i == page);
    RefreshPage(page);
    if (auto* dots = itemIndex.Get()) dots->SetIndex(page);
}

// ---- controller -----------------------------------------------------------------------------------------------

LevelController* LevelController::Create(CommonController* common) {
    if (auto* live = instance.Get(); ui::IsAlive(live)) {
        live->Init(common);
        if (auto* v = live->levelView.Get()) v->Resume();
        live->gameObject()->SetActive(true);
        return live;
    }
    const engine::Template* t = engine::Resources::Load(RES_VIEW_LEVEL);
    if (!t) return nullptr;
    engine::GameObject* uiRoot = engine::GameObject::FindWithTag(Constant::TAG_PANEL_ROOT);
    engine::GameObject* o = engine::Instantiate(t, uiRoot ? &uiRoot->transform() : nullptr);
    auto* c = o->GetComponent<LevelController>();
    instance = c;
    if (c) c->Init(common);
    return c;
}

void LevelController::Init(CommonController* common) {
    commonController = common;
    leaving = false;
    if (common) common->HideCarView();
}

void LevelController::Awake() {
    levelView = GetComponent<LevelView>();
    if (auto* v = levelView.Get()) {
        v->delSelectPrev = ui::Weak(this, &LevelController::SelectPrevPage);
        v->delSelectNext = ui::Weak(this, &LevelController::SelectNextPage);
        v->delBack = ui::Weak(this, &LevelController::Back);
        v->delFreeCoins = ui::Weak(this, &LevelController::OnVideoButtonClicked);
    }
}

void LevelController::Start() {
    PushView(this);
    UMengConstant::CheckFirstIntoLevel();
    LevelView* v = levelView.Get();
    if (!v) return;
    // The tiles and arrows are laid out for 16:9; a narrower screen shows them scaled down to its width.
    FitToScreenWidth(v->panMain.Get());
    if (auto* b = v->imgPrev.Get()) b->SetDelegate(v->delSelectPrev);
    if (auto* b = v->imgNext.Get()) b->SetDelegate(v->delSelectNext);
    if (auto* bar = v->titleBar.Get()) {
        bar->SetNeededController(this, commonController.Get());
        bar->SetStateSingleLine(PlainText(i18n::GetString(82)), nullptr);
    }
    if (auto* dots = v->itemIndex.Get()) dots->Init(LevelView::PAGE_COUNT, 40, 121);
    for (int i = 0; i < LevelView::PAGE_COUNT; ++i) v->RefreshPage(i);
    v->ShowPage();
    if (const ChapterInfo* opened = LevelInfoManager::TakeChapterNew())
        ToastWidget::Toast(Format(i18n::GetString(167), opened->NameString()));
}

void LevelController::ResetSwipe() {
    swipe.Reset();
}

void LevelController::Update() {
    AbstractController::Update();
    LevelView* v = levelView.Get();
    if (!v || !v->IsMoveable()) return;
    // A swipe is a move of more than a few pixels; a tap on a tile is not one.
    const int turn = swipe.Update(Constant::ratioWidth * 10.f);
    if (turn < 0) SelectPrevPage();
    if (turn > 0) SelectNextPage();
}

void LevelController::SelectPrevPage(engine::GameObject*) {
    GameSettings::SubIndexLevelPage();
    if (auto* v = levelView.Get()) v->ShowPage();
}

void LevelController::SelectNextPage(engine::GameObject*) {
    GameSettings::AddIndexLevelPage();
    if (auto* v = levelView.Get()) v->ShowPage();
}

void LevelController::ShowCarSelect(int levelId) {
    if (leaving) return;
    LevelInfo* level = LevelInfoManager::GetLevelInfoByLevelId(levelId);
    if (!level || LevelInfoManager::IsLevelLocked(level->ChapterId(), levelId)) return;
    leaving = true;
    GameSettings::SetIndexLevelItem(levelId % 6);
    LevelInfoManager::SetSelectedLevelInfo(levelId);
    if (auto* v = levelView.Get()) v->SetMoveable(false);
    UMengConstant::CheckFirstClickCar();
    if (auto* v = levelView.Get()) AudioUtil::PlaySoundEffect(v->soundContinue);
    CarController::entry = CarController::level;
    CarView::entry = CarView::normal;
    SceneConstant::ReplaceScene(this, SceneConstant::Level, SceneConstant::Car);
}

void LevelController::BuyChapter(int chapterId) {
    ChapterInfo* chapter = LevelInfoManager::GetChapterInfoById(chapterId);
    if (!chapter || !chapter->IsLocked()) return;
    engine::Ref<LevelController> ref(this);
    chapter->UnlockChapter(this, [ref, chapterId](engine::GameObject*) {
        LevelController* c = ref.Get();
        if (!ui::IsAlive(c)) return;
        NewTitleBarInfoWidget::UpdateDataAfterGetReward();
        if (auto* v = c->levelView.Get()) v->RefreshPage(chapterId);
    });
    // A purchase that could not go through leaves the swipe state clean, so the finger that pressed the button
    // does not page the map when it lifts.
    ResetSwipe();
}

int LevelController::ExamPageForChapter(int chapterId) {
    const int exams = static_cast<int>(LevelInfoManager::GetExamChapter().LevelInfos().size());
    return std::clamp(std::min(chapterId, exams - 1) - 1, 0, std::max(0, exams - 1));
}

void LevelController::GotoExamView(int chapterId) {
    if (leaving) return;
    leaving = true;
    GameSettings::SetIndexExamPage(ExamPageForChapter(chapterId));
    SceneConstant::ShowCommonScene(SceneConstant::Exam);
}

int LevelController::FirstUnfinishedChapter() {
    for (int i = 0; i < LevelView::PAGE_COUNT; ++i) {
        const ChapterInfo* chapter = LevelInfoManager::GetChapterInfoById(i);
        if (chapter && !chapter->IsLocked() && chapter->CurrentUnlockLevel() <= 5) return i;
    }
    return -1;
}

void LevelController::BackToUnlockedChapter(engine::GameObject*) {
    const int page = FirstUnfinishedChapter();
    if (page >= 0) GameSettings::SetIndexLevelPage(page);
    ResetSwipe();
    if (auto* v = levelView.Get()) v->ShowPage();
}

void LevelController::OnVideoButtonClicked(engine::GameObject*) {
    LevelView* v = levelView.Get();
    CommonSceneAdsHandler::OfferCoins(this, v ? ui::Weak(v, &LevelView::Refresh) : nullptr);
}

void LevelController::Back(engine::GameObject*) {
    if (leaving) return;
    if (engine::SceneManager::IsRegistered(Constant::SCENE_NAME_MAIN)) {
        leaving = true;
        engine::SceneManager::LoadScene(Constant::SCENE_NAME_MAIN);
    }
}

void LevelController::BuildTemplate(engine::GameObject& root) {
    ui::build::Panel(&root, 0);
    auto* view = root.AddComponent<LevelView>();
    engine::GameObject* main = ui::build::Child(&root, "PanMain");
    view->panMain = main;
    engine::GameObject* backdrop = ui::build::PanelChild(main, "Backdrop", -5);
    // The common scene's camera clears to the backdrop colour: no full-screen layer is drawn over it.
    ui::build::Sprite(backdrop, "Glow", SPRITE_GLOW, {2600, 1400}, {0, 120, 0}, 1, 0.f,
                      engine::Color(STEEL.r, STEEL.g, STEEL.b, 0.35f));
    engine::GameObject* grid = ui::build::PanelChild(main, "ItemGrid", 1, {0, -40, 0});
    for (int i = 0; i < LevelView::PAGE_COUNT; ++i) view->pages[static_cast<std::size_t>(i)] = BuildPage(grid, i);
    engine::GameObject* prev =
        ui::build::Button(main, "ImgPrev", SPRITE_BUTTON_SECONDARY, "<", {-880, -40, 0}, 3, {110, 200}, FONT_HEADLINE);
    view->imgPrev = prev->AddComponent<ImageButtonWidget>();
    view->imgPrev->needAdapt = false;
    engine::GameObject* next =
        ui::build::Button(main, "ImgNext", SPRITE_BUTTON_SECONDARY, ">", {880, -40, 0}, 3, {110, 200}, FONT_HEADLINE);
    view->imgNext = next->AddComponent<ImageButtonWidget>();
    view->imgNext->needAdapt = false;
    engine::GameObject* dots = ui::build::Child(main, "ItemIndex", {0, -470, 0});
    view->itemIndex = dots->AddComponent<ItemIndexWidget>();
    view->itemIndex->needAdapt = false;
    engine::GameObject* freeCoins =
        ui::build::Button(main, "BtnFreeCoins", SPRITE_BUTTON_PRIMARY, "+300", {760, -470, 0}, 3, {240, 80});
    ui::build::Sprite(freeCoins, "Icon", SPRITE_ICON_COIN, {52, 52}, {-80, 0, 0}, 5);
    auto* free = freeCoins->AddComponent<LabelButtonWidget>();
    if (auto* l = freeCoins->transform().Find("Label")) free->label = l->gameObject()->GetComponent<engine::UILabel>();
    view->btnFreeCoins = free;
    freeCoins->SetActive(false);
    view->soundContinue = MenuClip(CLIP_CONTINUE);
    root.AddComponent<LevelController>();
    view->titleBar = NewTitleBarInfoWidget::Create(&root, nullptr, nullptr);
}

}  // namespace frontend
