// The rankings screen's template "Prefab/View/ViewOnline": a dark frame with the back button and the four tab
// titles along the top; each tab a table of 8-row pages with 5 rows on screen, a scroll bar, the player's own row
// and the bottom bar; the record tabs add the level and chapter paging, the car switch and the race button. The
// layout is laid out here for the screen's width (narrower screens get a narrower frame), so the widgets do not
// adapt their positions again.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "assets/GameAtlas.h"
#include "assets/UiAtlas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UIRoot.h"
#include "engine/gui/UIScrollBar.h"
#include "engine/gui/UISprite.h"
#include "online/rankings/ViewOnline.h"
#include "profile/Constant.h"
#include "profile/Waiting.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/dialogs/DialogTemplate.h"
#include "ui/screens/DrawerAvatar.h"
#include "ui/widgets/ImageButtonWidget.h"
#include "ui/widgets/LabelButtonWidget.h"

namespace online {
namespace {

using namespace ui::style;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Panel depths: the screen over the title bar, the tables' clip panels over the screen, dialogs above both.
constexpr int DEPTH_SCREEN = DEPTH_TITLE_BAR + 2;
constexpr int DEPTH_CLIP = DEPTH_SCREEN + 1;
constexpr int DEPTH_DRAWER = DEPTH_DIALOG - 2;

constexpr float TABLE_TOP = 290.f;
constexpr int ROW_HEIGHT = 84;
constexpr int VISIBLE_ROWS = 5;
constexpr float BOTTOM_BAR_Y = -318.f;
constexpr float CONTROLS_Y = -418.f;

// The frame's width on this screen: the design width, or less on screens narrower than 16:9.
float FrameWidth() {
    return std::min(1800.f, 1920.f * Constant::ratioWidth - 80.f);
}

template <class W>
W* NoAdapt(W* w) {
    if (w) w->needAdapt = false;
    return w;
}

LabelButtonWidget* TextButton(GameObject* parent, const std::string& name, const char* sprite, Vector3 at, Vector2 size,
                              int fontSize = FONT_SMALL) {
    auto* b = NoAdapt(ui::dialog::Button(parent, name, sprite, " ", at, size));
    if (auto* l = b->label.Get()) l->fontSize = fontSize;
    return b;
}

std::vector<CellLayout> SkillLayouts() {
    return {{CellLayout::STR, CellLayout::CENTER, 0.08f, 0, 0},  {CellLayout::ICON, CellLayout::LEFT, 0.26f, 56, 56},
            {CellLayout::ICON, CellLayout::LEFT, 0.22f, 52, 60}, {CellLayout::STR, CellLayout::CENTER, 0.14f, 0, 0},
            {CellLayout::ICON, CellLayout::LEFT, 0.14f, 40, 40}, {CellLayout::STR, CellLayout::CENTER, 0.16f, 0, 0}};
}

std::vector<CellLayout> WealthLayouts() {
    return {{CellLayout::STR, CellLayout::CENTER, 0.07f, 0, 0},  {CellLayout::ICON, CellLayout::LEFT, 0.22f, 56, 56},
            {CellLayout::STR, CellLayout::CENTER, 0.13f, 0, 0},  {CellLayout::STR, CellLayout::CENTER, 0.12f, 0, 0},
            {CellLayout::ICON, CellLayout::LEFT, 0.11f, 44, 44}, {CellLayout::STR, CellLayout::CENTER, 0.10f, 0, 0},
            {CellLayout::ICON, CellLayout::LEFT, 0.11f, 40, 40}, {CellLayout::ICON, CellLayout::LEFT, 0.14f, 40, 40}};
}

std::vector<CellLayout> RecordLayouts() {
    return {{CellLayout::STR, CellLayout::CENTER, 0.07f, 0, 0},  {CellLayout::ICON, CellLayout::LEFT, 0.23f, 56, 56},
            {CellLayout::ICON, CellLayout::LEFT, 0.18f, 52, 60}, {CellLayout::STR, CellLayout::CENTER, 0.13f, 0, 0},
            {CellLayout::STR, CellLayout::CENTER, 0.17f, 0, 0},  {CellLayout::ICON, CellLayout::LEFT, 0.11f, 40, 40},
            {CellLayout::STR, CellLayout::CENTER, 0.11f, 0, 0}};
}

struct Page {
    GameObject* object;
    GameObject* body;
    TabContent* content;
};

// What every ranking tab has: the table with its provider, the scroll bar, the own-row anchor, the waiting box and
// the bottom bar.
template <class Body, class Provider>
Page BuildPage(GameObject* bar, ViewOnline* view, int index, float width, std::vector<CellLayout> layouts) {
    GameObject* pageObject = ui::build::Child(bar, "Page" + std::to_string(index));
    auto* page = NoAdapt(pageObject->AddComponent<TabPage>());
    const float tabWidth = (width - 160.f) / 4.f;
    auto* title = NoAdapt(TabButton::Build(pageObject, "Title",
                                           {-width / 2 + 150.f + tabWidth * (static_cast<float>(index) + 0.5f), 460, 0},
                                           {tabWidth - 14.f, 92}, 3));
    if (auto* l = title->label.Get()) l->fontSize = FONT_SMALL;
    page->tabTitle = title;

    GameObject* bodyObject = ui::build::Child(pageObject, "Body");
    auto* body = NoAdapt(bodyObject->AddComponent<Body>());
    auto* provider = bodyObject->AddComponent<Provider>();
    provider->pageSize = 8;
    provider->columns = static_cast<int>(layouts.size());
    provider->rowLayouts = std::move(layouts);
    provider->atlasAvatar = assets::SharedGameAtlas();
    provider->atlasIcons = assets::SharedUiAtlas();
    provider->atlasBarge = assets::SharedGameAtlas();
    const float tableWidth = width - 140.f;
    auto* table = NoAdapt(TableWidget::Build(bodyObject, "Table", {-10, TABLE_TOP, 0}, static_cast<int>(tableWidth), 60,
                                             ROW_HEIGHT, DEPTH_CLIP));
    // The table scales its rows with the screen's ratio; the visible area holds a whole number of them, so no
    // part of a row peeks out below.
    const int row = std::max(1, static_cast<int>(static_cast<float>(ROW_HEIGHT) * Constant::ratioChanged));
    const float visible = static_cast<float>((VISIBLE_ROWS * ROW_HEIGHT / row) * row);
    // Behind the rows: a darker well for the visible area.
    ui::build::Sprite(bodyObject, "Well", SPRITE_PANEL_INNER, {tableWidth + 8, visible + 8.f},
                      {-10, TABLE_TOP - visible / 2.f, 0}, 2, 12);
    // The anchor sits one template row below the visible rows (the table's height is the distance less a row).
    GameObject* anchor = ui::build::Child(bodyObject, "Self", {-10, TABLE_TOP - visible - ROW_HEIGHT, 0});
    ui::build::Sprite(anchor, "OwnBack", SPRITE_PANEL_HEADER, {tableWidth + 8, row + 4.f}, {}, 1, 14);
    // The own row draws over its strip.
    ui::build::Panel(anchor, DEPTH_CLIP);

    // The scroll bar beside the table.
    GameObject* scroll =
        ui::build::Child(bodyObject, "ScrollBar", {tableWidth / 2 + 14.f, TABLE_TOP - visible / 2.f, 0});
    auto* track = ui::build::Sprite(scroll, "Track", SPRITE_PROGRESS_BG, {14, visible}, {}, 3, 7);
    auto* thumb = ui::build::Sprite(scroll, "Thumb", SPRITE_PROGRESS_FG, {14, 40}, {}, 4, 7);
    auto* scrollBar = scroll->AddComponent<engine::UIScrollBar>();
    scrollBar->direction = engine::UIScrollBar::Direction::Vertical;
    scrollBar->background = track;
    scrollBar->foreground = thumb;

    // The waiting box over the table.
    GameObject* waiting = ui::build::PanelChild(bodyObject, "Waiting", DEPTH_CLIP + 1, {-10, TABLE_TOP - 200.f, 0});
    ui::build::Sprite(waiting, "Back", SPRITE_TOAST, {420, 110}, {}, 1, 20);
    auto* spinner = ui::build::Sprite(waiting, "Spinner", SPRITE_SPINNER, {56, 56}, {-140, 0, 0}, 2);
    spinner->gameObject()->AddComponent<Waiting>()->rate = -180.f;  // degrees a second, clockwise
    view->labelWaiting.emplace_back(ui::build::Label(waiting, "Label", "", FONT_SMALL, {30, 0, 0}, 3));
    waiting->SetActive(false);
    provider->waitingBox = waiting;

    // The bottom bar: the way back to the top, or to the player's row.
    GameObject* bottom = ui::build::Child(pageObject, "BottomBar", {-width * 0.12f, BOTTOM_BAR_Y, 0});
    auto* strip = ui::build::Sprite(bottom, "Strip", SPRITE_PANEL_INNER, {width * 0.62f, 64}, {}, 2, 12);
    bottom->AddComponent<engine::UICollider>()->size = {strip->width, strip->height};
    body->labelShowSelf = ui::build::Label(bottom, "Label", "", FONT_SMALL, {0, 2, 0}, 3);

    body->tableWidget = table;
    body->dataProvider = provider;
    body->scrollBar = scrollBar;
    body->self = &anchor->transform();
    body->tabButtom = bottom;
    page->tabContent = body;
    return {pageObject, bodyObject, body};
}

template <class Tab>
void ChangeNameButton(Tab* tab, GameObject* parent, ViewOnline* view, Vector3 at) {
    auto* b = TextButton(parent, "BtnChangeName", SPRITE_BUTTON_SECONDARY, at, {280, 76});
    engine::Ref<ViewOnline> ref(view);
    b->SetDelegate([ref](GameObject* sender) {
        if (ViewOnline* v = ref.Get(); ui::IsAlive(v)) v->ShowAvarta(sender);
    });
    tab->btnChangeName = b->gameObject();
    tab->labelChangeName = b->label;
}

// Lays widths out left to right from `left` with a gap; answers the centres.
std::vector<float> Row(float left, const std::vector<float>& widths, float gap) {
    std::vector<float> centres;
    for (float w : widths) {
        centres.push_back(left + w / 2);
        left += w + gap;
    }
    return centres;
}

void RecordControls(TabRecord* tab, GameObject* body, float width, bool chapters) {
    engine::Ref<TabRecord> ref(tab);
    auto call = [ref](void (TabRecord::*m)()) {
        return [ref, m](GameObject*) {
            if (TabRecord* t = ref.Get(); ui::IsAlive(t)) (t->*m)();
        };
    };
    GameObject* controls = ui::build::Child(body, "Controls", {0, CONTROLS_Y, 0});
    const float inner = width - 140.f;
    const float scale = std::min(1.f, inner / 1640.f);
    const float chapterW = 150 * scale, levelW = 190 * scale, currentW = 200 * scale;
    // On narrow screens the row's texts shrink with its buttons.
    const int small = std::max(20, static_cast<int>(static_cast<float>(FONT_SMALL) * scale));
    const int large = std::max(24, static_cast<int>(static_cast<float>(FONT_BODY) * scale));
    std::vector<float> widths = {levelW, currentW, levelW};
    if (chapters) widths = {chapterW, levelW, currentW, levelW, chapterW};
    const auto x = Row(-inner / 2, widths, 10 * scale);
    std::size_t k = 0;
    if (chapters) {
        auto* left = TextButton(controls, "BtnChapterLeft", SPRITE_BUTTON_MUTED, {x[k++], 0, 0}, {chapterW, 76}, small);
        left->SetDelegate(call(&TabRecord::OnChapterLeft));
        tab->labelChapterLeft = left->label;
    }
    auto* prev = TextButton(controls, "BtnLevelLeft", SPRITE_BUTTON_SECONDARY, {x[k++], 0, 0}, {levelW, 76}, small);
    prev->SetDelegate(call(&TabRecord::OnLevelLeft));
    auto* current = ui::build::Sprite(controls, "Current", SPRITE_PANEL_HEADER, {currentW, 76}, {x[k++], 0, 0}, 3, 14);
    auto* currentLabel = ui::build::Label(current->gameObject(), "Label", "", large, {0, 2, 0}, 4, GOLD);
    auto* next = TextButton(controls, "BtnLevelRight", SPRITE_BUTTON_SECONDARY, {x[k++], 0, 0}, {levelW, 76}, small);
    next->SetDelegate(call(&TabRecord::OnLevelRight));
    tab->btnLevels = {prev->label, currentLabel, next->label};
    if (chapters) {
        auto* right =
            TextButton(controls, "BtnChapterRight", SPRITE_BUTTON_MUTED, {x[k++], 0, 0}, {chapterW, 76}, small);
        right->SetDelegate(call(&TabRecord::OnChapterRight));
        tab->labelChapterRight = right->label;
    }

    // The switch (all cars | the level's car) and the race button, on the right.
    const float raceW = 250 * scale, sideW = 180 * scale;
    const float raceX = inner / 2 - raceW / 2;
    const float switchRight = raceX - raceW / 2 - 20 * scale - sideW / 2;
    const float switchLeft = switchRight - sideW;
    GameObject* sw = ui::build::Child(controls, "Switch");
    auto* swWidget = NoAdapt(sw->AddComponent<OnlineSwitchWidget>());
    auto* leftSide = ui::build::Sprite(sw, "BtnLeft", OnlineSwitchWidget::SPRITE_NORMAL, {sideW, 76},
                                       {switchLeft, 0, 0}, 3, BORDER_BUTTON);
    leftSide->gameObject()->AddComponent<engine::UICollider>()->size = {sideW, 76};
    auto* rightSide = ui::build::Sprite(sw, "BtnRight", OnlineSwitchWidget::SPRITE_PRESSED, {sideW, 76},
                                        {switchRight, 0, 0}, 3, BORDER_BUTTON);
    rightSide->gameObject()->AddComponent<engine::UICollider>()->size = {sideW, 76};
    swWidget->btnLeft = leftSide;
    swWidget->btnRight = rightSide;
    const int caption = std::max(18, static_cast<int>(static_cast<float>(FONT_CAPTION) * scale));
    swWidget->labelCenter = ui::build::Label(leftSide->gameObject(), "Label", "", caption, {0, 2, 0}, 4);
    swWidget->labelRight = ui::build::Label(rightSide->gameObject(), "Label", "", caption, {0, 2, 0}, 4);
    tab->switchWidget = swWidget;
    tab->labelCar = swWidget->labelRight;

    auto* fresh = TextButton(controls, "BtnNew", SPRITE_BUTTON_PRIMARY, {raceX, 0, 0}, {raceW, 84}, large);
    fresh->SetDelegate(call(&TabRecord::StartGame));
    tab->btnNew = fresh->gameObject();
    tab->labelNewGame = fresh->label;
    auto* better = TextButton(controls, "BtnStart", SPRITE_BUTTON_PRIMARY, {raceX, 0, 0}, {raceW, 84}, large);
    better->SetDelegate(call(&TabRecord::StartGame));
    tab->btnStart = better->gameObject();
    tab->labelBetterGame = better->label;
    better->gameObject()->SetActive(false);
    tab->labelNewGameTip = ui::build::Label(controls, "LabelTip", "", FONT_CAPTION, {raceX, -64, 0}, 4, TEXT_SECONDARY);
}

}  // namespace

void ViewOnline::BuildTemplate(engine::GameObject& root) {
    root.AddComponent<engine::UIRoot>();
    ui::build::Panel(&root, DEPTH_SCREEN);
    // The screen covers whatever opened it.
    ui::build::Dim(&root, 0, Rgb(10, 14, 22, 242));
    auto* view = root.AddComponent<ViewOnline>();
    const float width = FrameWidth();
    ui::build::Frame(&root, "Frame", {width, 1050}, 1, {0, -5, 0});
    ui::build::Sprite(&root, "TopStrip", SPRITE_PANEL_HEADER, {width - 16, 112}, {0, 460, 0}, 2, 14);
    auto* back =
        NoAdapt(ui::dialog::IconButton(&root, "BtnBack", SPRITE_BUTTON_BACK, {-width / 2 + 70, 460, 0}, {96, 84}));
    view->btnBack = back->gameObject();

    GameObject* barObject = ui::build::Child(&root, "Tabs");
    auto* bar = NoAdapt(barObject->AddComponent<TabWidget>());
    view->tabWidget = bar;

    Page skill = BuildPage<TabSkill, SkillDataProvider>(barObject, view, Skill, width, SkillLayouts());
    Page wealth = BuildPage<TabWealth, WealthDataProvider>(barObject, view, Wealth, width, WealthLayouts());
    Page level = BuildPage<TabRecord, RaceDataProvider>(barObject, view, Level, width, RecordLayouts());
    Page exam = BuildPage<TabRecord, RaceDataProvider>(barObject, view, Exam, width, RecordLayouts());
    const Vector3 changeNameAt{width / 2 - 210, BOTTOM_BAR_Y, 0};
    // The change-name button and the record tabs' controls belong to the body, so they show with it.
    ChangeNameButton(static_cast<TabSkill*>(skill.content), skill.body, view, changeNameAt);
    ChangeNameButton(static_cast<TabSkill*>(wealth.content), wealth.body, view, changeNameAt);
    for (Page* p : {&level, &exam}) {
        auto* tab = static_cast<TabRecord*>(p->content);
        ChangeNameButton(tab, p->body, view, changeNameAt);
        RecordControls(tab, p->body, width, p == &level);
    }
    view->tblLevel = static_cast<TabRecord*>(level.content);
    view->tblExam = static_cast<TabRecord*>(exam.content);
    int i = 0;
    for (Page* p : {&skill, &wealth, &level, &exam}) {
        bar->pages.emplace_back(p->object->GetComponent<TabPage>());
        // Only the tab the screen opens on runs at first; the others start when they are first shown.
        const bool shown = i == showTab;
        p->body->SetActive(shown);
        p->content->tabButtom->SetActive(shown);
        ++i;
    }
    // The bottom bar's click goes to the tab that is on.
    engine::Ref<TabWidget> barRef(bar);
    for (Page* p : {&skill, &wealth, &level, &exam}) {
        engine::UIEventListener::Get(p->content->tabButtom.Get())->onClick = [barRef](GameObject* sender) {
            if (TabWidget* b = barRef.Get(); ui::IsAlive(b)) b->OnBottomBarClicked(sender);
        };
    }

    // The nickname and avatar drawer, over the screen.
    GameObject* drawer = ui::build::PanelChild(&root, "AvatarPanel", DEPTH_DRAWER);
    ui::build::Dim(drawer, 0);
    view->avatar = DrawerAvatar::Build(drawer);
    auto* close = NoAdapt(ui::dialog::IconButton(drawer, "BtnClose", SPRITE_BUTTON_CLOSE, {440, 260, 0}, {72, 72}));
    view->btnAvatarClose = close->gameObject();
    view->avatarPanel = drawer;
    drawer->SetActive(false);

    root.AddComponent<ViewOnlineController>();
}

void ViewOnline::RegisterTemplates() {
    engine::Resources::Register(RES_PATH, &ViewOnline::BuildTemplate);
}

}  // namespace online
