/*
 * Runs the level map: a horizontal strip of chapter pages with up to six level tiles each, and a
 * lock panel over a page whose chapter is still closed. LevelController wires its delegates into
 * LevelView in Awake, and LevelView::Start then sets the page width and builds the pages, which
 * build their tiles. The current page lives in GameSettings rather than in the view, so code that
 * turns the page stores the new index first and then asks the view to redraw from it. A tapped
 * tile records its level and calls back to the controller, which changes scene. The controller's
 * leaving flag stops a second exit until Init clears it, and a map that was only deactivated is
 * reused by the next Create.
 */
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
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UIScrollView.h"
#include "engine/gui/UISprite.h"
#include "frontend/common/CarScreen.h"
#include "frontend/common/CommonScene.h"
#include "frontend/common/CommonSceneAdsHandler.h"
#include "frontend/common/ExamList.h"
#include "frontend/common/PageStrip.h"
#include "frontend/common/TrackPicture.h"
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
#include "ui/widgets/DrawerAnimationWidget.h"
#include "ui/widgets/ImageButtonWidget.h"
#include "ui/widgets/ItemIndexWidget.h"
#include "ui/widgets/LabelButtonWidget.h"
#include "ui/widgets/NewTitleBarInfoWidget.h"
#include "ui/widgets/SwitchWidget.h"
#include "ui/widgets/ToastWidget.h"

using namespace ui::style;

namespace frontend {

namespace {

// The tiles stand 540 apart across and 380 apart down, so this size leaves gaps of 40 and 50.
// TILE_W also enters the width of the clip window in RestoreLevelPageIndex, and the loading
// placeholders use both values.
constexpr float TILE_W = 500.f;
constexpr float TILE_H = 330.f;
// The track picture on a tile: 16:9, on the tile's left.
constexpr float PICTURE_W = 232.f;
// Derived from the width: 232 * 9 / 16 = 130.5. Change the two together or the picture is
// stretched.
constexpr float PICTURE_H = 130.5f;

// Builds one button of the lock panel. It is centred at x 360 and 380 wide, so it covers 170 to
// 550, to the right of the icon and text on the same line. The caption starts blank and is filled
// in by ItemChapterWidget::ShowInfo through SetLabel, which is why the label is handed to the
// widget here.
LabelButtonWidget* LockButton(engine::GameObject* lock, const char* name, const char* sprite, float y) {
    engine::GameObject* o = ui::build::Button(lock, name, sprite, " ", {360, y, 0}, 3, {380, 88});
    auto* b = o->AddComponent<LabelButtonWidget>();
    if (auto* l = o->transform().Find("Label")) b->label = l->gameObject()->GetComponent<engine::UILabel>();
    o->AddComponent<engine::UIDragScrollView>();
    return b;
}

// Stacks two sprites at the same spot, the background at depth 3 and the foreground at depth 4,
// and returns both through the reference parameters. The medal names given here are only a start:
// PaintBadge replaces them once a rank is known.
void Badge(engine::GameObject* lock, const char* name, float y, engine::Ref<engine::UISprite>& back,
           engine::Ref<engine::UISprite>& fore) {
    auto* b = ui::build::Sprite(lock, std::string(name) + "BargeBackground", "medal_01", {64, 80}, {-500, y, 0}, 3);
    b->atlas = assets::SharedGameAtlas();
    back = b;
    auto* f = ui::build::Sprite(lock, std::string(name) + "BargeForeground", "medal_01_foreground", {64, 80},
                                {-500, y, 0}, 4);
    f->atlas = assets::SharedGameAtlas();
    fore = f;
}

// Without a rank the badge keeps the sprites it already has instead of going blank.
void PaintBadge(engine::UISprite* back, engine::UISprite* fore, const ArchiveInfo* rank) {
    if (!rank) return;
    if (back) back->spriteName = rank->IconLarge();
    if (fore) fore->spriteName = rank->IconForeground();
}

}  // namespace

// ---- level tile ---------------------------------------------------------------------------------------------------

NewItemLevelWidget* NewItemLevelWidget::Create(engine::GameObject* parent, int index, AbstractController* controller,
                                               CommonController* root, LevelInfo* info,
                                               ClickDelegate delShowCarSelect) {
    // Two rows of three. Narrow screens scale the whole page, so the tiles keep their places on the page.
    const float x = static_cast<float>(index % 3) * 540.f - 540.f;
    // Index 4 falls in the second row, middle column: x = 1 * 540 - 540 = 0 and y = 170 - 1 * 380
    // = -210. The integer division picks the row, so it has to happen before the cast to float.
    const float y = 170.f - static_cast<float>(index / 3) * 380.f;
    engine::GameObject* tile = ui::build::Button(parent, "NewItemLevel" + std::to_string(index), SPRITE_PANEL, "",
                                                 {x, y, 0}, 2, {TILE_W, TILE_H});
    auto* button = tile->AddComponent<LabelButtonWidget>();
    button->needAdapt = false;
    tile->AddComponent<engine::UIDragScrollView>();
    auto* w = tile->AddComponent<NewItemLevelWidget>();
    w->needAdapt = false;
    w->button = button;
    ui::build::Sprite(tile, "Header", SPRITE_PANEL_HEADER, {TILE_W - 16, 72}, {0, TILE_H / 2 - 44, 0}, 3, 14);
    w->labelTitle = ui::build::Label(tile, "LabelTitle", "", FONT_BODY, {0, TILE_H / 2 - 44, 0}, 5);
    // The track picture sits in a thin frame on the left; the track, the stars and the time on the right.
    ui::build::Sprite(tile, "ImgForegroundFrame", SPRITE_PANEL_INNER, {PICTURE_W + 10, PICTURE_H + 10}, {-120, -35, 0},
                      3, 8);
    w->imgForeground = ui::build::Sprite(tile, "ImgForeground", "", {PICTURE_W, PICTURE_H}, {-120, -35, 0}, 4);
    w->labelHint = ui::build::Label(tile, "LabelHint", "", FONT_SMALL, {125, 20, 0}, 5, TEXT_SECONDARY, 230);
    engine::GameObject* starsPanel = ui::build::Child(tile, "PanelStars", {125, -40, 0});
    w->panelStars = starsPanel;
    // Centres at -62, 0 and 62 with sprites 52 wide leave 10 between neighbouring stars.
    for (int s = 0; s < 3; ++s)
        w->stars[static_cast<std::size_t>(s)] = ui::build::Sprite(
            starsPanel, "Star" + std::to_string(s), SPRITE_STAR_EMPTY, {52, 52}, {-62.f + 62.f * s, 0, 0}, 5);
    engine::GameObject* timePanel = ui::build::Child(tile, "PanelTime", {125, -100, 0});
    w->panelTime = timePanel;
    w->labelTime = ui::build::Label(timePanel, "LabelTime", "", FONT_SMALL, {}, 5, GOLD);
    // At depth 1 the glow lies behind the tile's own depth 2, and being 40 larger each way it
    // shows as a rim of 20 around it.
    w->imgSelected = ui::build::Sprite(tile, "ImgSelected", SPRITE_GLOW, {TILE_W + 40, TILE_H + 40}, {}, 1, 0.f,
                                       engine::Color(ACCENT.r, ACCENT.g, ACCENT.b, 0.55f));
    // Depth 7 puts the dimming layer over the title, picture, stars and time, which go no higher
    // than 5. The LOCKED label is its child at depth 8, so switching this one object shows or
    // hides both.
    w->imgLock = ui::build::Sprite(tile, "ImgLock", SPRITE_WHITE, {TILE_W - 8, TILE_H - 8}, {}, 7, 0.f, DIM);
    // In the right-hand column, where a raced level shows its stars.
    ui::build::Label(w->imgLock.Get()->gameObject(), "LabelLocked", "LOCKED", FONT_BODY, {125, -40, 0}, 8,
                     TEXT_SECONDARY);
    // Comes last because Init ends in ShowInfo, which skips a widget whose reference is not set
    // yet; a part created after this call would stay empty until the next refresh.
    w->Init(index, controller, root, info, std::move(delShowCarSelect));
    return w;
}

void NewItemLevelWidget::Init(int place, AbstractController* owner, CommonController* root, LevelInfo* level,
                              ClickDelegate onShowCarSelect) {
    index = place;
    controller = owner;
    commonController = root;
    delShowCarSelect = std::move(onShowCarSelect);
    info = level;
    ShowInfo(level);
}

// Redraws the tile from the level's present state and can be called again after an unlock or a
// race. If the level or its chapter is missing it returns early and the tile keeps what it showed
// before.
void NewItemLevelWidget::ShowInfo(LevelInfo* level) {
    info = level;
    if (!level) return;
    ChapterInfo* chapter = LevelInfoManager::GetChapterInfoById(level->ChapterId());
    if (!chapter) return;
    const int id = level->Id();
    // The lock decides three things below: a locked tile gets an empty click delegate, shows its
    // dimming layer, and counts as zero stars whatever the level has stored.
    const bool locked = LevelInfoManager::IsLevelLocked(level->ChapterId(), id);
    if (auto* b = button.Get())
        b->SetDelegate(locked ? ClickDelegate() : ui::Weak(this, &NewItemLevelWidget::ShowDetail));
    if (auto* s = imgLock.Get()) s->gameObject()->SetActive(locked);
    const int won = locked ? 0 : level->UnlockStars();
    for (int s = 0; s < 3; ++s)
        if (auto* star = stars[static_cast<std::size_t>(s)].Get())
            star->spriteName = s < won ? SPRITE_STAR : SPRITE_STAR_EMPTY;
    // The newest open level; a locked chapter's first tile stays plain under the lock panel.
    if (auto* h = imgSelected.Get())
        h->gameObject()->SetActive(!chapter->IsLocked() && chapter->CurrentUnlockLevel() == id % 6);
    ShowTrackPicture(imgForeground.Get(), level->TrackInfo().TrackPic());
    // Ids run through the chapters six at a time, so id % 6 is the place within the chapter. Both
    // numbers are shown counting from one: level id 14 in chapter 2 gives 3 and 3.
    if (auto* l = labelTitle.Get())
        l->text = Format(i18n::GetString(79), level->ChapterId() + 1, id % 6 + 1, level->RaceType().ModeName());
    if (auto* l = labelTime.Get()) l->text = Utils::ConvertTime2String(level->RecordTime());
    if (auto* l = labelHint.Get())
        l->text = Format(i18n::GetString(81), level->TrackInfo().TrackName(), level->RoundAmount()) + " " +
                  i18n::GetString(level->IsReverse() ? 91 : 92);
    // A record time of zero means there is no result to show, so the stars and the time are hidden
    // together rather than drawn empty.
    const bool raced = level->RecordTime() > 0.f;
    if (auto* p = panelStars.Get()) p->SetActive(raced);
    if (auto* p = panelTime.Get()) p->SetActive(raced);
}

// The delegate carries only the tile's object, so the choice travels through shared state: the
// place on the page goes to GameSettings and the level id to LevelInfoManager. Both must be stored
// before the delegate runs, because it starts the change of scene.
void NewItemLevelWidget::ShowDetail(engine::GameObject*) {
    if (!info) return;
    GameSettings::SetIndexLevelItem(index);
    LevelInfoManager::SetSelectedLevelInfo(info->Id());
    ShowDetailInvoke();
}

void NewItemLevelWidget::ShowDetailInvoke() {
    if (delShowCarSelect) delShowCarSelect(gameObject());
}

// ---- chapter page -------------------------------------------------------------------------------------------------

ItemChapterWidget* ItemChapterWidget::Create(LevelView* view, engine::GameObject* parent, int index,
                                             AbstractController* controller, CommonController* root,
                                             ClickDelegate delShowCarSelect, ClickDelegate delShowStore,
                                             ClickDelegate delRefresh, ClickDelegate delUnlockAllPages,
                                             ClickDelegate delRefreshAllItems) {
    // Pages are spaced by this step, while LevelView moves the strip by its own itemWidth. The two
    // must agree, or later pages drift away from the centre by a little more each time.
    const float step = Constant::ratioWidth * static_cast<float>(WIDTH);
    engine::GameObject* page =
        ui::build::Child(parent, "ItemChapter" + std::to_string(index), {static_cast<float>(index) * step, 0, 0});
    // The page is laid out for 16:9; a narrower screen shows it scaled down to its width.
    FitToScreenWidth(page);
    auto* w = page->AddComponent<ItemChapterWidget>();
    w->needAdapt = false;
    w->index = index;
    w->view = view;
    // The parent is the grid and the grid's parent is the scroll view. Update reads the strip's
    // offset from that object, so an extra level between page and scroll view would break it.
    w->viewScroll = parent->transform().parent() ? parent->transform().parent()->gameObject() : nullptr;
    w->controller = controller;
    w->commonController = root;
    w->delShowCarSelect = std::move(delShowCarSelect);
    w->delShowStore = std::move(delShowStore);
    w->delRefresh = std::move(delRefresh);
    w->delUnlockAllPages = std::move(delUnlockAllPages);
    w->delRefreshAllItems = std::move(delRefreshAllItems);
    return w;
}

::ChapterInfo* ItemChapterWidget::ChapterInfo() const {
    return LevelInfoManager::GetChapterInfoById(index);
}

// Fills the page once; isInit makes later calls return at once, which matters because Hide calls
// this every time. The page needs its index, controller and delegates from Create beforehand,
// since the tiles receive them here.
void ItemChapterWidget::Init() {
    if (isInit) return;
    isInit = true;
    engine::GameObject* page = gameObject();
    // The empty part of the page takes drags too, so the strip slides wherever the finger lands.
    auto* area = ui::build::Sprite(page, "DragArea", SPRITE_WHITE, {1700, 800}, {0, -20, 0}, 0, 0.f,
                                   engine::Color(1.f, 1.f, 1.f, 0.f));
    area->gameObject()->AddComponent<engine::UICollider>();
    area->gameObject()->AddComponent<engine::UIDragScrollView>();
    labelTitle = ui::build::Label(page, "LabelTitle", "", FONT_TITLE, {0, 378, 0}, 10);
    auto* controllerObject = controller.Get();
    const auto& levels = LevelInfoManager::GetLevelInfosByChapterId(index);
    // The page has room for two rows of three, so a seventh level in the list would get no tile. A
    // chapter with fewer levels simply leaves places empty.
    for (std::size_t place = 0; place < levels.size() && place < 6; ++place)
        itemLevelList.emplace_back(NewItemLevelWidget::Create(page, static_cast<int>(place), controllerObject,
                                                              commonController.Get(), levels[place], delShowCarSelect));
    engine::GameObject* lock = ui::build::PanelChild(page, "PanLock", 5);
    panLock = lock;
    // The tiles under it are dimmed each by its own lock: no full-screen layer more.
    ui::build::Frame(lock, "Frame", {1240, 540}, 1, {0, -20, 0})->gameObject()->AddComponent<engine::UICollider>();
    // The frame's collider takes the touches that land over the tiles, so it needs a drag handler
    // of its own for a swipe begun on the lock panel to still move the strip.
    if (auto* frame = lock->transform().Find("Frame")) frame->gameObject()->AddComponent<engine::UIDragScrollView>();
    labelDesc = ui::build::Label(lock, "LabelDesc", "", FONT_BODY, {0, 180, 0}, 3, TEXT, 1120);
    // Three ways in, one line each: an icon, what it asks, and its button on the right.
    const struct {
        const char* name;
        // The heights 70, -60 and -190 are repeated in the icon, text and button of each line
        // below. Moving a line means changing them all.
        float y;
    } lines[3] = {{"Coins", 70}, {"Exam", -60}, {"Back", -190}};
    for (const auto& line : lines)
        ui::build::Sprite(lock, std::string("Line") + line.name, SPRITE_PANEL_INNER, {1160, 112}, {0, line.y, 0}, 2, 12,
                          engine::Color(1.f, 1.f, 1.f, 0.55f));
    ui::build::Sprite(lock, "IconCoin", SPRITE_ICON_COIN, {64, 64}, {-500, 70, 0}, 3);
    labelCurrency = ui::build::Label(lock, "LabelCurrency", "", FONT_BODY, {-440, 70, 0}, 3, GOLD, 560);
    // With the pivot at the left middle, x -440 is where the text begins rather than its centre.
    // Texts of different lengths therefore start in one column beside the icons at x -500.
    labelCurrency.Get()->pivot = {0.f, 0.5f};
    Badge(lock, "ImgExam", -60, imgExamBargeBackground, imgExamBargeForeground);
    labelExamHint = ui::build::Label(lock, "LabelExamHint", "", FONT_BODY, {-440, -60, 0}, 3, TEXT, 560);
    labelExamHint.Get()->pivot = {0.f, 0.5f};
    Badge(lock, "ImgBack", -190, imgBackBargeBackground, imgBackBargeForeground);
    labelBackHint = ui::build::Label(lock, "LabelBackHint", "", FONT_BODY, {-440, -190, 0}, 3, TEXT, 560);
    labelBackHint.Get()->pivot = {0.f, 0.5f};
    btnBuyChapter = LockButton(lock, "BtnBuyChapter", SPRITE_BUTTON_PRIMARY, 70);
    btnLockChapter = LockButton(lock, "BtnLockChapter", SPRITE_BUTTON_SECONDARY, -60);
    btnBackToUnlockedChapter = LockButton(lock, "BtnBackToUnlockedChapter", SPRITE_BUTTON_SECONDARY, -190);
    // The handlers are attached once here, while captions, price and badges are set in ShowInfo so
    // they can be refreshed without rebuilding the panel.
    if (auto* b = btnBuyChapter.Get()) b->SetDelegate(ui::Weak(this, &ItemChapterWidget::UnlockChapter));
    if (auto* b = btnLockChapter.Get()) b->SetDelegate(ui::Weak(this, &ItemChapterWidget::GotoExamView));
    if (auto* b = btnBackToUnlockedChapter.Get())
        b->SetDelegate(ui::Weak(this, &ItemChapterWidget::BackToUnlockedChapter));
    ShowInfo();
}

// Brings the title, lock panel and tiles in line with the chapter's state. It relies on Init
// having made the widgets, and a missing chapter leaves the page as it was.
void ItemChapterWidget::ShowInfo() {
    ::ChapterInfo* chapter = ChapterInfo();
    if (!chapter) return;
    if (auto* l = labelTitle.Get()) {
        l->text = std::to_string(index + 1) + " - " + chapter->NameString();
        // Unlock puts the depth back to the same 10 when the chapter opens, so the two places must
        // be changed together.
        l->depth = chapter->IsLocked() ? 70 : 10;
    }
    if (auto* lock = panLock.Get()) lock->SetActive(chapter->IsLocked());
    if (auto* l = labelDesc.Get()) l->text = Format(i18n::GetString(83), chapter->HintString());
    if (auto* l = labelCurrency.Get())
        l->text = Format(i18n::GetString(84), std::to_string(chapter->UnlockChapterShopInfo().PharseCurrency()));
    if (auto* b = btnBuyChapter.Get()) b->SetLabel(PlainText(i18n::GetString(87)));
    // The exam line names the rank whose exam opens this chapter; the skill line shows the rank before it.
    const ArchiveInfo* examRank = ArchiveInfoData::GetById(index);
    PaintBadge(imgExamBargeBackground.Get(), imgExamBargeForeground.Get(), examRank);
    PaintBadge(imgBackBargeBackground.Get(), imgBackBargeForeground.Get(),
               ArchiveInfoData::GetById(std::max(0, index - 1)));
    if (auto* l = labelExamHint.Get())
        l->text = Format(i18n::GetString(85), examRank ? examRank->ArchiveName() : std::string());
    if (auto* l = labelBackHint.Get()) l->text = i18n::GetString(86);
    if (auto* b = btnLockChapter.Get()) b->SetLabel(PlainText(i18n::GetString(88)));
    if (auto* b = btnBackToUnlockedChapter.Get()) b->SetLabel(PlainText(i18n::GetString(89)));
    for (auto& tile : itemLevelList)
        if (auto* t = tile.Get()) t->UpdateInfo();
}

// Only activates the object and builds nothing. A page gets its tiles from the Init call in Hide,
// so it has to be hidden once before it is first shown, as LevelView::Build does.
void ItemChapterWidget::Show() {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

// Also does the first build: the object is switched off before Init runs, so the tiles are created
// on an inactive page. After that first call Init does nothing and this is a plain hide.
void ItemChapterWidget::Hide() {
    gameObject()->SetActive(false);
    Init();
}

// Compares the page's place on the strip with the point of the strip now at the centre. The scroll
// view moves against the strip, hence the minus: with page 1 at x 1920 and the scroll view at
// -1920, both values are 1920 and the page is centred. Nothing happens while the view is not
// moveable.
void ItemChapterWidget::Update() {
    LevelView* v = view.Get();
    auto* scroll = viewScroll.Get();
    if (!v || !scroll || !v->IsMoveable()) return;
    const float a = transform().localPosition().x;
    const float b = -scroll->transform().localPosition().x;
    PageStrip::RefreshNearCentre(*this, a, b);
}

void ItemChapterWidget::UpdatePageInfo() {
    if (auto* v = view.Get()) v->UpdateIndexTip();
    ++count;
}

void ItemChapterWidget::OnDragFinished() {
    if (auto* v = view.Get())
        if (auto* grid = v->itemGrid.Get()) grid->Recenter();
}

// Changes only what is on screen: it drops the lock panel, resets the title depth and refreshes
// the tiles. It does not open the chapter in the catalogue, so the tiles reread their own lock
// state and may still show as locked.
void ItemChapterWidget::Unlock() {
    if (auto* lock = panLock.Get()) lock->SetActive(false);
    if (auto* l = labelTitle.Get()) l->depth = 10;
    for (auto& tile : itemLevelList)
        if (auto* t = tile.Get()) t->UpdateInfo();
}

// Starts the purchase and leaves the result to UnlockChapterSuccess, so the lock panel stays up
// until that callback arrives. A missing or already open chapter is ignored, which keeps
// BuyChapter from paying for one twice.
void ItemChapterWidget::UnlockChapter(engine::GameObject*) {
    ::ChapterInfo* chapter = ChapterInfo();
    if (!chapter || !chapter->IsLocked()) return;
    chapter->UnlockChapter(controller.Get(), ui::Weak(this, &ItemChapterWidget::UnlockChapterSuccess));
    // A purchase that could not go through leaves the swipe state clean, so the finger that pressed the button
    // does not page the map when it lifts.
    if (auto* v = view.Get())
        if (auto* c = v->levelController.Get()) c->ResetMoveable();
}

// The title bar is refreshed first so it reflects the purchase, then the page drops its lock.
void ItemChapterWidget::UnlockChapterSuccess(engine::GameObject*) {
    NewTitleBarInfoWidget::UpdateDataAfterGetReward();
    Unlock();
}

void ItemChapterWidget::GotoExamView(engine::GameObject*) {
    if (auto* v = view.Get())
        if (auto* c = v->levelController.Get()) c->GotoExamView(index);
}

// Stores the first open chapter with levels left and has the view slide there. When no such
// chapter exists the result is -1, the stored page stays as it is, and the refresh only centres
// the current page again.
void ItemChapterWidget::BackToUnlockedChapter(engine::GameObject*) {
    const int page = LevelController::FirstUnfinishedChapter();
    if (page >= 0) GameSettings::SetIndexLevelPage(page);
    if (delRefreshAllItems) delRefreshAllItems(nullptr);
}

// ---- view ---------------------------------------------------------------------------------------------------------

int LevelView::RestoredPage() {
    int page = std::clamp(GameSettings::IndexLevelPage(), 0, PAGE_COUNT - 1);
    const LevelInfo* first = LevelInfoManager::GetLevelInfoByLevelId(0);
    // The stored progress counts in GIDs, so subtracting the first level's GID turns it into a
    // level id. A negative result fails the range check below, and the upper bound of 52 means the
    // following level is looked up as 53 at most.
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

int LevelView::Page() const {
    return std::clamp(GameSettings::IndexLevelPage(), 0, PAGE_COUNT - 1);
}

// The strip's position as a positive distance: on page 2 with pages 1920 wide the scroll view is
// at -3840 and this returns 3840.
float LevelView::StripX() const {
    auto* s = viewScroll.Get();
    return s ? -s->transform().localPosition().x : 0.f;
}

// Resets the controller's swipe on either value, so a touch begun before the switch cannot turn a
// page after it.
void LevelView::SetIsMoveable(bool value) {
    isMoveable = value;
    if (auto* c = levelController.Get()) c->ResetMoveable();
}

// Undoes what ShowCarSelect did on the way out, where paging and the scroll view were both turned
// off. LevelController::Create calls it when it brings a living map back.
void LevelView::Resume() {
    if (auto* bar = titleBar.Get()) bar->UpdateData(nullptr);
    SetIsMoveable(true);
    if (auto* s = viewScroll.Get()) s->SetEnabled(true);
}

// Places the strip on the opening page at once, sets the clip window, and then lets the grid
// centre the page. It needs itemWidth from Start and the finished page list from Build. The page
// is written back to GameSettings because the methods called afterwards read it from there.
void LevelView::RestoreLevelPageIndex() {
    const int page = RestoredPage();
    GameSettings::SetIndexLevelPage(page);
    ItemChapterWidget* current = GetItemChapterWidget(page);
    engine::UIScrollView* scroll = viewScroll.Get();
    if (scroll && current) {
        scroll->transform().SetLocalPosition(
            {-static_cast<float>(page * itemWidth), Constant::ratioChanged * -50.f, 0});
        if (engine::UIPanel* panel = scroll->panel()) {
            // The window over the row of tiles: the first tile's width plus the distance from the first tile to
            // the third, as wide as the tiles stand on this screen; as tall as the page with its title.
            const NewItemLevelWidget* first = GetItemLevelWidget(page, 0);
            const NewItemLevelWidget* third = GetItemLevelWidget(page, 2);
            const float w = TILE_W;
            const float s =
                first && third ? third->transform().localPosition().x - first->transform().localPosition().x : 1080.f;
            const float k = std::min(1.f, Constant::ratioWidth);
            const float width = (w + s) * Constant::ratioWidth, height = 840.f * k;
            panel->clipping = true;
            panel->clipOffset = {};
            // The window is given in the scroll view's own space, so it must move opposite to the
            // strip to stay in the middle of the screen. With ratioWidth 1 the width is 500 + 1080
            // = 1580; for page 2 the left edge is 3840 - 790 = 3050, and the scroll view's -3840
            // brings that back to -790.
            panel->baseClipRegion = {static_cast<float>(itemWidth * page) - width / 2.f, -height / 2.f, width, height};
        }
    }
    if (holdMidSlideForScreenshots) {
        // The picture of the strip on its way to the next page: both pages in the window, standing still.
        UpdateIndexTip();
        UpdateTransform();
        SetIsMoveable(false);
        // For pages 1920 wide this shifts the strip by about 806 to the left. Paging was turned
        // off just above, and the return skips the centring that would pull the strip back.
        if (scroll) scroll->MoveRelative({-0.42f * static_cast<float>(itemWidth), 0, 0});
        return;
    }
    StartUpdateLevelPageIndex();
}

// Slides to the page stored in GameSettings; direction and distance are not used, so the caller
// must store the new index first. UpdateIndexTip comes before the centring because it activates
// the target page and its neighbours as PageStrip::IsShown decides.
void LevelView::StartUpdateLevelPageIndex(int /*direction*/, float /*distance*/) {
    UpdateIndexTip();
    ItemChapterWidget* current = GetItemChapterWidget(Page());
    if (auto* grid = itemGrid.Get(); grid && current) grid->CenterOn(&current->transform());
    UpdateTransform();
}

// Sets the dots, restarts the arrows and shows or hides pages around the current one. Since a
// hidden page may be built by Hide, each page in the list is either shown or hidden here, and
// empty entries are passed over.
void LevelView::UpdateIndexTip() {
    const int page = Page();
    if (auto* dots = itemIndex.Get()) dots->SetIndex(page);
    PageStrip::RestartArrows(imgPrev.Get(), imgNext.Get());
    for (int i = 0; i < static_cast<int>(itemChapterList.size()); ++i) {
        ItemChapterWidget* p = itemChapterList[static_cast<std::size_t>(i)].Get();
        if (!p) continue;
        if (PageStrip::IsShown(i, page, static_cast<int>(itemChapterList.size())))
            p->Show();
        else
            p->Hide();
    }
}

void LevelView::UpdateTransform() {
    std::vector<engine::Transform*> items;
    // A page that is gone is kept as a null entry, because the position in this list has to equal
    // the page number.
    for (auto& p : itemChapterList) items.push_back(p.Get() ? &p.Get()->transform() : nullptr);
    PageStrip::UpdateTransform(items, Page(), static_cast<int>(LevelInfoManager::GetGameChapters().size()));
}

// Runs both when a drag ends and when the grid has finished centring. It does not choose a page:
// it only brings the dots, arrows and pages in line with the stored index.
void LevelView::DragFinish() {
    UpdateIndexTip();
    UpdateTransform();
}

void LevelView::RefreshAllItem(engine::GameObject*) {
    StartUpdateLevelPageIndex();
}

void LevelView::UnlockAllChapter(engine::GameObject*) {
    for (auto& p : itemChapterList)
        if (auto* page = p.Get()) page->Unlock();
}

ItemChapterWidget* LevelView::GetItemChapterWidget(int page) const {
    if (page < 0 || page >= static_cast<int>(itemChapterList.size())) return nullptr;
    return itemChapterList[static_cast<std::size_t>(page)].Get();
}

// Returns null for a page or place out of range, and also while the page has not been through
// Init, since its tile list is empty until then.
NewItemLevelWidget* LevelView::GetItemLevelWidget(int page, int place) const {
    ItemChapterWidget* p = GetItemChapterWidget(page);
    if (!p || place < 0 || place >= static_cast<int>(p->itemLevelList.size())) return nullptr;
    return p->itemLevelList[static_cast<std::size_t>(place)].Get();
}

void LevelView::ShowPanMain() {
    if (auto* s = viewScroll.Get())
        if (auto* panel = s->panel()) panel->depth = DEPTH_VIEW_SCROLL;
    if (auto* bar = titleBar.Get())
        if (auto* drawer = bar->gameObject()->GetComponentInChildren<DrawerAnimationWidget>()) drawer->In();
    if (auto* m = panMain.Get())
        if (auto* sw = m->GetComponent<SwitchWidget>()) sw->Pos({0, 0, 0});
    SetIsMoveable(true);
}

// The counterpart of ShowPanMain: each step here is undone there, so a change to one needs the
// same change in the other. Depth -2 drops the strip back while keeping it above the backdrop's
// -5, and paging is turned off so that swipes do not turn hidden pages.
void LevelView::HidePanMain() {
    if (auto* s = viewScroll.Get())
        if (auto* panel = s->panel()) panel->depth = -2;
    if (auto* bar = titleBar.Get())
        if (auto* drawer = bar->gameObject()->GetComponentInChildren<DrawerAnimationWidget>()) drawer->Out();
    if (auto* m = panMain.Get())
        if (auto* sw = m->GetComponent<SwitchWidget>()) sw->Pos({-1000, 0, 0});
    SetIsMoveable(false);
}

void LevelView::UpdateBtnVideo() {
    CommonSceneAdsHandler::UpdateFreeCoinsButton(btnFreeCoins.Get(), delFreeCoins);
}

void LevelView::Refresh(engine::GameObject*) {
    if (auto* bar = titleBar.Get()) bar->UpdateData(nullptr);
    UpdateBtnVideo();
}

void LevelView::Start() {
    // Must be set before Build, which ends by placing the strip at page * itemWidth. A ratioWidth
    // of 0.75 gives 1440.
    itemWidth = static_cast<int>(Constant::ratioWidth * 1920.f);
    if (auto* b = imgPrev.Get()) b->SetDelegate(delSelectPrev);
    if (auto* b = imgNext.Get()) b->SetDelegate(delSelectNext);
    if (auto* bar = titleBar.Get()) {
        bar->SetNeededController(levelController.Get(), commonController.Get());
        bar->SetStateSingleLine(PlainText(i18n::GetString(82)), nullptr);
    }
    Build();
    engine::Ref<LevelView> self(this);
    // The callbacks hold a Ref and check it on each call instead of capturing this, so one that
    // arrives after the view is gone does nothing.
    if (auto* s = viewScroll.Get())
        s->onDragFinished = [self] {
            if (auto* v = self.Get()) v->DragFinish();
        };
    if (auto* grid = itemGrid.Get())
        grid->onFinished = [self] {
            if (auto* v = self.Get()) v->DragFinish();
        };
    UpdateBtnVideo();
    // The call above sets the button at once; this repeats it every second, after a first wait of
    // one second, so the button follows changes in whether coins are on offer.
    InvokeRepeating("UpdateBtnVideo", 1.f, 1.f, &LevelView::UpdateBtnVideo);
}

void LevelView::Build() {
    // All three steps at once: the pages are quick to make, and the map is never seen half filled.
    SetIsMoveable(true);
    if (auto* s = viewScroll.Get()) s->SetEnabled(true);
    if (auto* dots = itemIndex.Get()) dots->Init(PAGE_COUNT, 40, 121);
    if (auto* grid = itemGrid.Get()) {
        LevelController* controller = levelController.Get();
        for (int i = 0; i < PAGE_COUNT; ++i) {
            ItemChapterWidget* page = ItemChapterWidget::Create(
                this, grid->gameObject(), i, controller, commonController.Get(), delShowCarSelect, nullptr,
                ui::Weak(this, &LevelView::Refresh), ui::Weak(this, &LevelView::UnlockAllChapter),
                ui::Weak(this, &LevelView::RefreshAllItem));
            itemChapterList.emplace_back(page);
            // This is where the page is filled, as Hide runs Init. Leaving it out would give empty
            // pages, and RestoreLevelPageIndex would find no tiles to measure.
            page->Hide();
        }
    }
    for (auto& placeholder : imgLoadingArray)
        if (auto* o = placeholder.Get()) o->SetActive(false);
    for (auto& p : itemChapterList)
        if (auto* page = p.Get()) page->Show();
    // Follows the loop that shows all pages, and its call to UpdateIndexTip then hides those too
    // far from the current one.
    RestoreLevelPageIndex();
    if (const ChapterInfo* opened = LevelInfoManager::TakeChapterNew())
        ToastWidget::Toast(Format(i18n::GetString(167), opened->NameString()));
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
    // Cleared on each entry. A map that was left for the car screen and then reused would
    // otherwise ignore taps on its tiles and the back button.
    leaving = false;
    if (auto* v = levelView.Get()) v->commonController = common;
    if (common) common->HideCarView();
}

// Connects view and controller. This has to be done before LevelView::Start, which gives the
// arrows their delegates and passes delShowCarSelect on to the pages and tiles.
void LevelController::Awake() {
    posMaxY = static_cast<float>(engine::Screen::height()) * 0.8333333f;
    levelView = GetComponent<LevelView>();
    if (auto* v = levelView.Get()) {
        v->levelController = this;
        v->delSelectPrev = ui::Weak(this, &LevelController::SelectPrev);
        v->delSelectNext = ui::Weak(this, &LevelController::SelectNext);
        // ShowCarSelect is overloaded for a level id and for a button, so the lambda selects the
        // button version by its argument. It also checks that the controller is still alive before
        // calling.
        v->delShowCarSelect = [ref = engine::Ref<LevelController>(this)](engine::GameObject* button) {
            if (auto* c = ref.Get(); ui::IsAlive(c)) c->ShowCarSelect(button);
        };
        v->delBack = ui::Weak(this, &LevelController::Back);
        v->delFreeCoins = ui::Weak(this, &LevelController::OnVideoButtonClicked);
    }
}

void LevelController::Start() {
    PushView(this);
    if (auto* v = levelView.Get())
        if (auto* bar = v->titleBar.Get()) bar->SetNeededController(this, commonController.Get());
    UMengConstant::CheckFirstIntoLevel();
}

void LevelController::ResetMoveable() {
    swipe.Reset();
}

void LevelController::Update() {
    AbstractController::Update();
    CheckUpdateLevelPageIndex();
}

// While the view is not moveable the swipe is not even read, so movement during that time does not
// count later. A negative turn goes back a page and a positive one goes forward.
void LevelController::CheckUpdateLevelPageIndex() {
    LevelView* v = levelView.Get();
    if (!v || !v->IsMoveable()) return;
    // A swipe is a move of more than a few pixels; a tap on a tile is not one.
    const int turn = swipe.Update(Constant::ratioWidth * 10.f);
    if (turn < 0) SelectPrevPage();
    if (turn > 0) SelectNextPage();
}

// The index is changed before the view is told, because the view reads its target page from
// GameSettings.
void LevelController::SelectPrevPage(float distance) {
    GameSettings::SubIndexLevelPage();
    if (auto* v = levelView.Get()) v->StartUpdateLevelPageIndex(-1, distance);
}

void LevelController::SelectNextPage(float distance) {
    GameSettings::AddIndexLevelPage();
    if (auto* v = levelView.Get()) v->StartUpdateLevelPageIndex(1, distance);
}

// Opens a level by id, without a tile. It repeats what NewItemLevelWidget::ShowDetail stores, with
// the place taken from the id: level 14 is place 14 % 6 = 2. Unknown and locked levels are refused
// before anything is stored, and so is a call made while the map is already being left.
void LevelController::ShowCarSelect(int levelId) {
    if (leaving) return;
    LevelInfo* level = LevelInfoManager::GetLevelInfoByLevelId(levelId);
    if (!level || LevelInfoManager::IsLevelLocked(level->ChapterId(), levelId)) return;
    GameSettings::SetIndexLevelItem(levelId % 6);
    LevelInfoManager::SetSelectedLevelInfo(levelId);
    ShowCarSelect(static_cast<engine::GameObject*>(nullptr));
}

void LevelController::ShowCarSelect(engine::GameObject*) {
    if (leaving) return;
    // Set before anything else so that a second tap in the same moment returns above. Paging and
    // the scroll view are then frozen, which keeps the map still until the scene changes; Resume
    // turns them on again.
    leaving = true;
    if (auto* v = levelView.Get()) {
        v->SetIsMoveable(false);
        if (auto* s = v->viewScroll.Get()) s->SetEnabled(false);
    }
    UMengConstant::CheckFirstClickCar();
    if (auto* v = levelView.Get()) AudioUtil::PlaySoundEffect(v->soundContinue);
    ShowCarSelectInvoke();
}

void LevelController::ShowCarSelectInvoke() {
    // The car screen's entry values are static and are set before the scene is replaced, so they
    // are already in place when that screen starts.
    CarController::entry = CarController::level;
    CarView::entry = CarView::normal;
    SceneConstant::ReplaceScene(this, SceneConstant::Level, SceneConstant::Car);
}

// Takes the same path as the page's own buy button, including its check that the chapter is still
// locked. An id out of range finds no page, and only the swipe is reset.
void LevelController::BuyChapter(int chapterId) {
    if (auto* v = levelView.Get())
        if (ItemChapterWidget* page = v->GetItemChapterWidget(chapterId)) page->UnlockChapter();
    ResetMoveable();
}

// The exam page is one below the chapter number: with 8 exams, chapter 3 gives page 2, and chapter
// 0 gives -1, raised to 0. With no exams the inner max keeps the upper bound at 0, because
// std::clamp needs a lower bound that is not above the upper one.
int LevelController::ExamPageForChapter(int chapterId) {
    const int exams = static_cast<int>(LevelInfoManager::GetExamChapter().LevelInfos().size());
    return std::clamp(std::min(chapterId, exams - 1) - 1, 0, std::max(0, exams - 1));
}

// Stores the exam page before the scene is shown, and shares the leaving flag with the other exits
// so that only one of them runs.
void LevelController::GotoExamView(int chapterId) {
    if (leaving) return;
    leaving = true;
    GameSettings::SetIndexExamPage(ExamPageForChapter(chapterId));
    SceneConstant::ShowCommonScene(SceneConstant::Exam);
}

// Returns the lowest page that is open and still has a level to play, or -1 when there is none.
// Places in a chapter run from 0 to 5, so a CurrentUnlockLevel of 6 counts the chapter as done and
// the search goes on.
int LevelController::FirstUnfinishedChapter() {
    for (int i = 0; i < LevelView::PAGE_COUNT; ++i) {
        const ChapterInfo* chapter = LevelInfoManager::GetChapterInfoById(i);
        if (chapter && !chapter->IsLocked() && chapter->CurrentUnlockLevel() <= 5) return i;
    }
    return -1;
}

void LevelController::BackToUnlockedChapter(engine::GameObject*) {
    ResetMoveable();
    if (auto* v = levelView.Get())
        if (ItemChapterWidget* page = v->GetItemChapterWidget(v->Page())) page->BackToUnlockedChapter();
}

void LevelController::OnVideoButtonClicked(engine::GameObject*) {
    LevelView* v = levelView.Get();
    // Refresh is passed along so that the title bar and the free coins button can be brought up to
    // date afterwards; without a view there is nothing to refresh and null is passed.
    CommonSceneAdsHandler::OfferCoins(this, v ? ui::Weak(v, &LevelView::Refresh) : nullptr);
}

void LevelController::Back(engine::GameObject*) {
    BackInvoke();
}

void LevelController::BackInvoke() {
    if (leaving) return;
    // The flag is set only when the main scene is registered. If it is not, the call does nothing
    // and the map stays usable, whereas setting the flag first would block the tiles as well.
    if (engine::SceneManager::IsRegistered(Constant::SCENE_NAME_MAIN)) {
        leaving = true;
        engine::SceneManager::LoadScene(Constant::SCENE_NAME_MAIN);
    }
}

// With false the object is only switched off and instance still refers to it, which is what lets
// Create bring the same map back with its pages intact.
void LevelController::Remove(bool isClean) {
    if (isClean)
        AbstractController::Remove(true);
    else
        gameObject()->SetActive(false);
}

// Puts together the object tree that Create instantiates. Pages and tiles are not part of it,
// since they depend on the catalogue and are made in LevelView::Build. LevelView and
// LevelController must sit on the same root, because Awake finds the view with GetComponent.
void LevelController::BuildTemplate(engine::GameObject& root) {
    ui::build::Panel(&root, 0);
    auto* view = root.AddComponent<LevelView>();
    engine::GameObject* main = ui::build::Child(&root, "PanMain");
    view->panMain = main;
    // The main panel slides up into place when the map opens.
    auto* slide = main->AddComponent<SwitchWidget>();
    slide->posOut = {0, -1100, 0};
    // The frame that keeps the 16:9 layout inside a narrower screen: backdrop, arrows, dots, placeholders.
    engine::GameObject* content = ui::build::Child(main, "PanContent");
    FitToScreenWidth(content);
    engine::GameObject* backdrop = ui::build::PanelChild(content, "Backdrop", -5);
    // The common scene's camera clears to the backdrop colour: no full-screen layer is drawn over it.
    ui::build::Sprite(backdrop, "Glow", SPRITE_GLOW, {2600, 1400}, {0, 120, 0}, 1, 0.f,
                      engine::Color(STEEL.r, STEEL.g, STEEL.b, 0.35f));
    // Until the pages are built the screen shows where its tiles will stand.
    for (int place = 0; place < 6; ++place) {
        const float x = static_cast<float>(place % 3) * 540.f - 540.f;
        const float y = 120.f - static_cast<float>(place / 3) * 380.f;
        auto* ph = ui::build::Sprite(content, "ImgLoading" + std::to_string(place), SPRITE_PANEL, {TILE_W, TILE_H},
                                     {x, y, 0}, 1, 16, engine::Color(1.f, 1.f, 1.f, 0.35f));
        view->imgLoadingArray.emplace_back(ph->gameObject());
    }
    // The strip: a clipping scroll panel that drags sideways, and the grid of pages that centres one of them.
    engine::GameObject* scroll = ui::build::PanelChild(main, "ViewScroll", LevelView::DEPTH_VIEW_SCROLL);
    auto* scrollView = scroll->AddComponent<engine::UIScrollView>();
    scrollView->movement = engine::UIScrollView::Movement::Horizontal;
    scrollView->dragEffect = engine::UIScrollView::DragEffect::Momentum;
    // The strip is not held to its panel's bounds; its resting place comes from the grid centring
    // a page.
    scrollView->restrictWithinPanel = false;
    view->viewScroll = scrollView;
    engine::GameObject* grid = ui::build::Child(scroll, "ItemGrid");
    view->itemGrid = grid->AddComponent<engine::UICenterOnChild>();
    PageStrip::Arrows arrows = PageStrip::BuildArrows(content, -70.f, 880.f, {110, 200});
    view->imgPrev = arrows.prev;
    view->imgNext = arrows.next;
    PageStrip::Bottom bottom = PageStrip::BuildBottomBar(content);
    view->itemIndex = bottom.dots;
    view->btnFreeCoins = bottom.freeCoins;
    view->soundContinue = MenuClip(CLIP_CONTINUE);
    root.AddComponent<LevelController>();
    // No controllers exist for the bar at this point, so it gets nulls and receives the real ones
    // through SetNeededController when the map starts.
    view->titleBar = NewTitleBarInfoWidget::Create(&root, nullptr, nullptr);
}

// Reaches the map through LevelController::instance, so the caller needs no reference to it.
// Without a living map the call does nothing.
void LevelView::SetPanMainShown(bool shown) {
    auto* c = LevelController::instance.Get();
    if (!ui::IsAlive(c)) return;
    if (auto* v = c->levelView.Get()) {
        if (shown)
            v->ShowPanMain();
        else
            v->HidePanMain();
    }
}

}  // namespace frontend
