#include "frontend/common/LevelMap.h"

#include <algorithm>
#include <cmath>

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

LevelTile BuildTile(engine::GameObject* page, int place) {
    LevelTile t;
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

ChapterPage BuildPage(engine::GameObject* grid, int index) {
    ChapterPage p;
    engine::GameObject* page = ui::build::Child(grid, "ItemChapter" + std::to_string(index));
    p.root = page;
    p.title = ui::build::Label(page, "LabelTitle", "", FONT_TITLE, {0, 360, 0}, 10);
    for (int place = 0; place < 6; ++place) p.tiles[static_cast<std::size_t>(place)] = BuildTile(page, place);
    engine::GameObject* lock = ui::build::PanelChild(page, "PanLock", 5);
    p.lockPanel = lock;
    // The tiles under it are dimmed each by its own lock: no full-screen layer more.
    ui::build::Frame(lock, "Frame", {1100, 460}, 1, {0, -40, 0});
    p.lockDesc = ui::build::Label(lock, "LabelDesc", "", FONT_BODY, {0, 110, 0}, 3, TEXT, 1000);
    ui::build::Sprite(lock, "IconCoin", SPRITE_ICON_COIN, {56, 56}, {-240, -30, 0}, 3);
    p.lockPrice = ui::build::Label(lock, "LabelCurrency", "", FONT_BODY, {-60, -30, 0}, 3, GOLD);
    engine::GameObject* buy = ui::build::Button(lock, "BtnBuyChapter", SPRITE_BUTTON_PRIMARY, "Unlock", {0, -160, 0}, 3,
                                                {420, BUTTON_HEIGHT});
    auto* buyButton = buy->AddComponent<LabelButtonWidget>();
    if (auto* l = buy->transform().Find("Label")) buyButton->label = l->gameObject()->GetComponent<engine::UILabel>();
    p.buyButton = buyButton;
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
    ChapterPage& p = pages[static_cast<std::size_t>(index)];
    ChapterInfo* chapter = LevelInfoManager::GetChapterInfoById(index);
    if (!chapter || !p.root.Get()) return;
    if (auto* l = p.title.Get()) l->text = std::to_string(index + 1) + " - " + chapter->NameString();
    const auto& levels = LevelInfoManager::GetLevelInfosByChapterId(index);
    auto* controller = GetComponent<LevelController>();
    for (std::size_t place = 0; place < p.tiles.size(); ++place) {
        LevelTile& t = p.tiles[place];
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
    if (auto* b = p.buyButton.Get()) {
        b->SetLabel(87);
        engine::Ref<LevelController> ref(controller);
        b->SetDelegate([ref, index](engine::GameObject*) {
            if (auto* c = ref.Get(); ui::IsAlive(c)) c->BuyChapter(index);
        });
    }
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
    }
}

void LevelController::Start() {
    PushView(this);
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
    root.AddComponent<LevelController>();
    view->titleBar = NewTitleBarInfoWidget::Create(&root, nullptr, nullptr);
}

}  // namespace frontend
