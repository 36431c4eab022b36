/*
 * Builds a screen of sample widgets in code and opens sample dialogs over it by key. StartGallery
 * registers a scene whose builder is BuildGallery, which lays out the camera, the UI root, the
 * tagged panel root with its controller, and then the cards. The card buttons go through
 * OpenDialog, and so does the controller's Start when the environment named a key. OpenDialog
 * finds the controller through a static reference and the overlays find the panel root by its tag,
 * so both must stand before anything is opened.
 */
#include "ui/gallery/WidgetGallery.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

#include "assets/Canvas.h"
#include "assets/GameAtlas.h"
#include "assets/UiAtlas.h"
#include "catalogue/BuyInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIButton.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UIRoot.h"
#include "engine/gui/UISlider.h"
#include "engine/gui/UISprite.h"
#include "engine/gui/UIStretch.h"
#include "engine/gui/UITexture.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "profile/Constant.h"
#include "profile/text/i18n.h"
#include "ui/UiBuild.h"
#include "ui/UiRegistration.h"
#include "ui/UiStyle.h"
#include "ui/anim/SmallAnimations.h"
#include "ui/anim/UISpriteAnimationDelay.h"
#include "ui/base/AbstractController.h"
#include "ui/dialogs/ComponentConstant.h"
#include "ui/dialogs/DialogLoading.h"
#include "ui/dialogs/DialogTemplate.h"
#include "ui/particles/ParticleConstant.h"
#include "ui/screens/DrawerAvatar.h"
#include "ui/screens/InfoScreens.h"
#include "ui/widgets/IconButtonWidget.h"
#include "ui/widgets/ItemIndexWidget.h"
#include "ui/widgets/LabelButtonWidget.h"
#include "ui/widgets/NewTitleBarInfoWidget.h"
#include "ui/widgets/ProgressContinuousWidget.h"
#include "ui/widgets/ProgressDisperseWidget.h"
#include "ui/widgets/SwitchButtonWidget.h"
#include "ui/widgets/TabWidget.h"
#include "ui/widgets/TableSource.h"
#include "ui/widgets/TableWidget.h"
#include "ui/widgets/ToastWidget.h"

namespace ui::gallery {
namespace {

using namespace ui::style;
using engine::GameObject;
using engine::Vector3;

// Language 0 is the one BuildGallery selects for RINGROAD_LANG=zh; every other index gets the
// English captions.
bool Chinese() {
    return i18n::CurrentLanguage() == 0;
}

// The gallery's own captions, in both languages.
std::string T(const char* en, const char* zh) {
    // The language is read at each call and the text is copied out, so captions that are already
    // built do not follow a later change of language.
    return Chinese() ? zh : en;
}

// The gallery screen: the bottom of its back stack; going back here only logs.
class GalleryController : public AbstractController {
public:
    // Written by BuildGallery on each build, so after a second build Screen() answers with the
    // newest controller.
    static inline engine::Ref<GalleryController> instance;
    // Stays empty when the title bar could not be created; Start checks for that before it touches
    // the buttons.
    engine::Ref<NewTitleBarInfoWidget> bar;
    // A dialog to open once the gallery stands.
    std::string openAtStart;
    void Awake() override { PushView(this); }
    // Sample counters for the showcase, after the bar has read the profile; the profile is not touched.
    void Start() override {
        if (auto* b = bar.Get()) {
            b->btnCoin->SetLabel("128500");
            b->btnN2O->SetLabel("36");
        }
        // An unknown key opens nothing and passes silently, since the result of OpenDialog is not
        // looked at.
        if (!openAtStart.empty()) OpenDialog(openAtStart);
    }
};

// Null until BuildGallery has run. OpenDialog passes the result on to the dialogs and, for three
// of the keys, calls PushView on it.
GalleryController* Screen() {
    return GalleryController::instance.Get();
}

// Looks the panel up by tag on each call. The overlays use the result at once to reach its parent,
// so the tagged panel has to stand before they run.
GameObject* PanelRoot() {
    return GameObject::FindWithTag(Constant::TAG_PANEL_ROOT);
}

// Four pixels of width are enough because the colours change only from top to bottom; BuildGallery
// adds a UIStretch beside the texture to size it.
std::shared_ptr<engine::Texture> Backdrop() {
    engine::Image image(4, 256);
    assets::Canvas canvas(image);
    canvas.VerticalGradient({12, 17, 26, 255}, {36, 52, 76, 255});
    auto texture = engine::Texture::Create(std::move(image), "gallery backdrop");
    return texture;
}

// A card: a panel of its own with a sliced frame and a caption strip.
GameObject* Card(GameObject* parent, const std::string& name, const std::string& caption, Vector3 at,
                 engine::Vector2 size, int depth) {
    // The depth given to the panel orders whole cards against each other, while the widget depths
    // below count within the card. ItemLightCard depends on this to lay one card over another.
    GameObject* card = build::PanelChild(parent, name, depth, at);
    build::Frame(card, "Frame", size, 0);
    // Positions count from the card's centre, so size.y / 2 is the top edge. On a card 820 high
    // the strip is centred at 410 - 42 = 368 and, being 70 high, runs from 333 to 403, which
    // leaves 7 above it. Taking 12 off the width leaves 6 on either side.
    build::Sprite(card, "Header", SPRITE_PANEL_HEADER, {size.x - 12, 70}, {0, size.y / 2 - 42, 0}, 1, 14);
    build::Label(card, "Caption", caption, FONT_SMALL, {0, size.y / 2 - 40, 0}, 2);
    return card;
}

engine::UILabel* Note(GameObject* parent, const std::string& text, Vector3 at) {
    return build::Label(parent, "Note", text, FONT_CAPTION, at, 3, TEXT_SECONDARY);
}

LabelButtonWidget* Opener(GameObject* parent, const std::string& key, const std::string& text, Vector3 at) {
    auto* b = ui::dialog::Button(parent, "Open" + key, SPRITE_BUTTON_SECONDARY, text, at, {196, 64});
    // Set after the button is built, so that it replaces the font size the label was given there.
    b->label->fontSize = FONT_CAPTION;
    // The key is captured by value: the click comes long after the caller's string is gone.
    b->SetDelegate([key](GameObject*) { OpenDialog(key); });
    return b;
}

void ButtonsCard(GameObject* root) {
    GameObject* card = Card(root, "Buttons", T("Buttons and switches", "按钮与开关"), {-470, -50, 0}, {440, 820}, 1);
    ui::dialog::Button(card, "Primary", SPRITE_BUTTON_PRIMARY, T("Race", "比赛"), {0, 280, 0}, {320, 88});
    ui::dialog::Button(card, "Secondary", SPRITE_BUTTON_SECONDARY, T("Garage", "车库"), {0, 180, 0}, {320, 88});
    auto* off =
        ui::dialog::Button(card, "Disabled", SPRITE_BUTTON_PRIMARY, T("Locked", "未解锁"), {0, 80, 0}, {320, 88});
    // The sprite and size are those of the Primary button above, so any difference in looks comes
    // from this call.
    off->Disabled(true);
    // A price button with its corner counter.
    auto* priceObject = build::Button(card, "Price", IconButtonWidget::IMG_BG_0, " ", {0, -30, 0}, 3, {260, 88});
    auto* price = priceObject->AddComponent<IconButtonWidget>();
    price->needAdapt = false;
    // The parts are looked up by the names build::Button gives them and the results are used
    // without a null test, so these two names must keep matching that builder.
    price->imgBG = priceObject->transform().Find("Background")->gameObject()->GetComponent<engine::UISprite>();
    price->label = priceObject->transform().Find("Label")->gameObject()->GetComponent<engine::UILabel>();
    price->label->transform().SetLocalPosition({-10, 2, 0});
    price->icon = build::Sprite(priceObject, "Icon", SPRITE_ICON_COIN, {48, 48}, {-50, 2, 0}, 5);
    const BuyInfo cost(0, 0, "Car", 1, 25000, 0);
    // cost is a local, so the pointer is good only until this function returns; the widget has to
    // take what it needs during the call.
    price->ShowCurrencyContent(&cost);
    price->SetMarkValue(3);
    // The on/off switch: two label buttons on a track.
    GameObject* switchObject = build::Child(card, "Switch", {0, -170, 0});
    // The track is 300 wide around x = 50 and so covers -100 to 200. The two buttons, 146 wide at
    // -25 and 125, cover -98 to 48 and 52 to 198: a margin of 2 at each end and a gap of 4 between
    // them. Change the sizes and positions together.
    build::Sprite(switchObject, "Track", SPRITE_SWITCH_TRACK, {300, 72}, {50, 0, 0}, 2, 24);
    auto* title = build::Label(switchObject, "Title", i18n::GetString(258), FONT_SMALL, {-150, 0, 0}, 3);
    auto* on =
        ui::dialog::Button(switchObject, "On", SPRITE_BUTTON_PRIMARY, i18n::GetString(264), {-25, 0, 0}, {146, 60});
    auto* offSide =
        ui::dialog::Button(switchObject, "Off", SPRITE_BUTTON_PRIMARY, i18n::GetString(265), {125, 0, 0}, {146, 60});
    switchObject->AddComponent<engine::UICollider>()->size = {300, 72};
    auto* toggle = switchObject->AddComponent<SwitchButtonWidget>();
    toggle->needAdapt = false;
    toggle->label = title;
    toggle->btnOn = on;
    toggle->btnOff = offSide;
    // The state is set last, once the title and both buttons are wired in.
    toggle->TurnOn();
    // Sound, second switch, shown off.
    GameObject* sound = build::Child(card, "Sound", {0, -260, 0});
    build::Sprite(sound, "Track", SPRITE_SWITCH_TRACK, {300, 72}, {50, 0, 0}, 2, 24);
    auto* soundTitle = build::Label(sound, "Title", i18n::GetString(259), FONT_SMALL, {-150, 0, 0}, 3);
    auto* sOn = ui::dialog::Button(sound, "On", SPRITE_BUTTON_PRIMARY, i18n::GetString(264), {-25, 0, 0}, {146, 60});
    auto* sOff = ui::dialog::Button(sound, "Off", SPRITE_BUTTON_PRIMARY, i18n::GetString(265), {125, 0, 0}, {146, 60});
    sound->AddComponent<engine::UICollider>()->size = {300, 72};
    auto* soundToggle = sound->AddComponent<SwitchButtonWidget>();
    soundToggle->needAdapt = false;
    soundToggle->label = soundTitle;
    soundToggle->btnOn = sOn;
    soundToggle->btnOff = sOff;
    // Wired like the switch above, in the same order, but left in the other state so that both can
    // be seen together.
    soundToggle->TurnOff();
    Note(card, T("Tap a switch to flip it", "点击开关切换"), {0, -345, 0});
}

// Each progress widget is assembled by hand: its parts are built first, then assigned to its
// public fields, and only then is it told its layout and value. Keep that order, since the later
// calls work on the parts assigned before. The values are fixed samples.
void ProgressCard(GameObject* root) {
    GameObject* card = Card(root, "Progress", T("Progress and animations", "进度与动画"), {0, 90, 0}, {440, 540}, 1);
    // A continuous bar, sized directly.
    GameObject* barObject = build::Child(card, "Speed", {0, 130, 0});
    auto* back = build::Sprite(barObject, "Back", SPRITE_PROGRESS_BG, {340, 28}, {}, 2, BORDER_BAR);
    // With the pivot on the left edge the sprite's position means its left end, so it is moved to
    // -170, half of the width of 340, to keep the bar centred. The foreground gets the same pivot
    // and position, so both start at the same point and the filled part is measured from the left.
    back->pivot = {0.f, 0.5f};
    back->transform().SetLocalPosition({-170, 0, 0});
    auto* fore = build::Sprite(barObject, "Fore", SPRITE_PROGRESS_FG, {340, 28}, {-170, 0, 0}, 3, BORDER_BAR);
    fore->pivot = {0.f, 0.5f};
    auto* slider = barObject->AddComponent<engine::UISlider>();
    slider->foreground = fore;
    auto* bar = barObject->AddComponent<ProgressContinuousWidget>();
    bar->needAdapt = false;
    bar->silderBack = back;
    bar->sliderFore = fore;
    bar->slider = slider;
    bar->labelItem = build::Label(barObject, "Item", T("Top speed", "极速"), FONT_CAPTION, {-170, 36, 0}, 3);
    bar->labelItem->pivot = {0.f, 0.5f};
    bar->labelValue = build::Label(barObject, "Value", "", FONT_CAPTION, {170, 36, 0}, 3, GOLD);
    // Anchored by its right edge at x = 170, the bar's right end (-170 + 340), so a longer number
    // grows to the left and stays over the bar.
    bar->labelValue->pivot = {1.f, 0.5f};
    bar->ResetLength(320, 340);
    bar->SetValue(236, "{0} km/h");
    // Segments.
    GameObject* segObject = build::Child(card, "Segments", {-170, 40, 0});
    auto* seg = segObject->AddComponent<ProgressDisperseWidget>();
    seg->needAdapt = false;
    // The segment object itself sits at x = -170, so its children count from the left end: 0 for
    // this label and 340 for the value on the right.
    seg->labelItem = build::Label(segObject, "Item", T("Upgrade", "改装等级"), FONT_CAPTION, {0, 36, 0}, 3);
    seg->labelItem->pivot = {0.f, 0.5f};
    seg->labelValue = build::Label(segObject, "Value", "", FONT_CAPTION, {340, 36, 0}, 3, GOLD);
    seg->labelValue->pivot = {1.f, 0.5f};
    seg->ResetLayout(5, 6, 340, {264, 264, 264, 264, 264});
    seg->SetValue(2);
    // Written after SetValue so that this text is the one that stays, whatever the call put into
    // the label.
    seg->labelValue->text = "3 / 5";
    // Page dots.
    auto* dots = build::Child(card, "Dots", {0, -30, 0})->AddComponent<ItemIndexWidget>();
    dots->needAdapt = false;
    dots->Init(5, 48, 3);
    dots->SetIndex(2);
    // Small animations in a row.
    auto* spin = build::Sprite(card, "Spinner", SPRITE_SPINNER, {72, 72}, {-150, -140, 0}, 3);
    spin->gameObject()->AddComponent<AutoRotation>()->speed = -180;
    auto* blink = build::Sprite(card, "Blink", "ui_blink_0", {48, 48}, {-50, -140, 0}, 3);
    auto* frames = blink->gameObject()->AddComponent<UISpriteAnimationDelay>();
    // The prefix is the common part of the frame names. The sprite was built with ui_blink_0, so
    // it has a picture before the animation picks one.
    frames->mPrefix = "ui_blink_";
    frames->mFPS = 8;
    frames->mDelay = 4;
    auto* phone = build::Sprite(card, "Phone", "ui_phone", {48, 80}, {50, -140, 0}, 3);
    phone->gameObject()->AddComponent<PhoneShake>();
    auto* medal = build::Sprite(card, "Medal", "medal_05", {64, 80}, {150, -140, 0}, 3);
    // The badge picture is in the game atlas, so the atlas the sprite was built with is replaced;
    // the other sprites on this card keep theirs.
    medal->atlas = assets::SharedGameAtlas();
    auto* swing = medal->gameObject()->AddComponent<ArchiveAnimation>();
    // Equal limits on both sides keep the swing centred on the upright position.
    swing->minAng = -15;
    swing->maxAng = 15;
    swing->accele = 120;
    Note(card, T("Spinner, flash, tilt hint, badge", "旋转、闪光、倾斜提示、徽章"), {0, -220, 0});
}

// The item light between two overlapping panels: its glow draws over the lower card's coin and under the
// upper card that overlaps it.
void ItemLightCard(GameObject* root) {
    // The lower card spans x from -220 to 100 and the upper one from -10 to 190, so they overlap
    // from -10 to 100. The coin, 96 wide around x = -60, ends at -12, just short of the upper
    // card, while the glow starts 150 wide and reaches x = 15. That puts part of the glow, but
    // none of the coin, under the upper card.
    GameObject* lower = Card(root, "LightLower", T("Item light", "道具光效"), {-60, -390, 0}, {320, 240}, 2);
    auto* coin = build::Sprite(lower, "Coin", SPRITE_ICON_COIN, {96, 96}, {0, -20, 0}, 3);
    // The coin must be a direct child of lower, because the light takes over the coin's local
    // position.
    ParticleConstant::ShowEffectItemLight(lower, coin);
    GameObject* upper = Card(root, "LightUpper", T("Over it", "上层面板"), {90, -430, 0}, {200, 160}, 3);
    Note(upper, T("panel above", "更高层"), {0, -20, 0});
}

void DialogsCard(GameObject* root) {
    GameObject* card = Card(root, "Dialogs", T("Dialogs and screens", "对话框与界面"), {470, -50, 0}, {440, 820}, 1);
    // Each key has to be one that OpenDialog knows. The list has the same keys in the same order
    // as GalleryDialogKeys(), so a new dialog needs an entry here, there and in OpenDialog.
    const struct {
        const char* key;
        const char* en;
        const char* zh;
    } openers[] = {
        {"confirm", "Confirm", "确认框"},
        {"alert", "Alert", "提示框"},
        {"loading", "Loading", "加载中"},
        {"rate", "Rate", "评价"},
        {"buy", "Short of coins", "金币不足"},
        {"input", "Prize info", "领奖信息"},
        {"rank", "Skill rank", "段位"},
        {"toast", "Toast", "消息"},
        {"help", "Help", "帮助"},
        {"service", "Service", "客服"},
        {"about", "About", "关于"},
        {"hint", "Hint", "提示"},
        {"drawer", "Profile", "个人资料"},
        {"table", "Table and tabs", "表格与标签"},
    };
    int i = 0;
    for (const auto& o : openers) {
        // Even entries go left and odd ones right, and i / 2 is an integer division, so each pair
        // shares a row. Entry 5 gets x = 104 and y = 290 - 2 * 86 = 118. The last of the fourteen,
        // entry 13, lands at y = 290 - 6 * 86 = -226, which still leaves room above the note at
        // -345.
        const float x = i % 2 == 0 ? -104.f : 104.f;
        const float y = 290.f - static_cast<float>(i / 2) * 86.f;
        Opener(card, o.key, T(o.en, o.zh), {x, y, 0});
        ++i;
    }
    Note(card, T("Esc closes the dialog on top", "Esc 关闭最上层的对话框"), {0, -345, 0});
}

// A made-up ranking for the table sample: 40 drivers, the viewer ranked 6th.
class SampleRanking : public TableSource {
public:
    // Chooses between two sets of columns: 1 gives the one with two currency columns, any other
    // value the driver ranking. Headers, cells and the layouts in TableOverlay must agree for each
    // kind.
    int kind = 0;
    int GetRowCount() const override { return 40; }
    // Counted from 0: row 5 shows rank 6, and names[5] is the entry You.
    int MyPosition() const override { return 5; }
    // The size of one page, which TableOverlay sets to 8, whereas GetRowCount gives all 40 rows.
    int GetRecordCount() override { return pageSize; }
    // Text indexes, one for each of the six columns of either kind. A column added here also needs
    // a cell in GetRowData, a layout and a higher column count in TableOverlay.
    std::vector<int> GetHeaderStrings() override {
        if (kind == 1) return {295, 296, 301, 302, 305, 306};
        return {295, 296, 297, 298, 299, 300};
    }
    // Writes the cells of one row and hands them back by reference, so a caller should be done
    // with a row before asking for the next. The row must not be negative, since the remainder
    // would then index before the start of the names.
    const std::vector<CellData>& GetRowData(int row) override {
        static const char* const names[] = {"Nova",  "Kestrel", "Duke77", "Mika",   "Orbit", "You",
                                            "Raven", "Tarmac",  "Lumen",  "Sprint", "Vale",  "Quill"};
        const auto atlas = assets::SharedGameAtlas();
        SetColData(0, row + 1);
        // Avatars repeat every 10 rows and names every 12: row 39 gets Avatar_9 and names[3],
        // Mika.
        SetColData(1, atlas, "Avatar_" + std::to_string(row % 10), names[row % 12]);
        if (kind == 1) {
            SetColData(2, T("Tycoon", "大亨"));
            // The steps are small enough to keep all 40 rows positive: row 39 still has 957000
            // here, 51 in the next column and 525100 in the last.
            SetColData(3, FormatLargeNumber(2400000 - row * 37000));
            SetColData(4, assets::SharedUiAtlas(), SPRITE_ICON_N2O, std::optional<int>(90 - row));
            SetColData(5, assets::SharedUiAtlas(), SPRITE_ICON_COIN, FormatLargeNumber(880000 - row * 9100));
        } else {
            SetColData(2, T("Pro driver", "职业车手"));
            SetColData(3, 9800 - row * 113);
            SetColData(4, assets::SharedUiAtlas(), SPRITE_STAR, std::optional<int>(162 - row * 2));
            // Integer division lets five rows share a value: rows 0 to 4 get 9, and row 39 gets 9
            // - 7 = 2.
            SetColData(5, 9 - row / 5);
        }
        return RowData();
    }
};

// Joins the two halves of a tab, the table that draws and the ranking that supplies the rows. Both
// references have to be set before Start runs; without a table Start does only the base class's
// part.
class SampleTableBody : public TabBody {
public:
    engine::Ref<TableWidget> table;
    engine::Ref<SampleRanking> ranking;
    void Start() override {
        TabBody::Start();
        if (auto* t = table.Get()) {
            // The table is given its source first, as RefreshData has nothing to read from before
            // that.
            t->Create(ranking.Get());
            t->RefreshData();
        }
    }
};

// Builds the whole sample anew at each opening and keeps no pointer to it. The panel goes beside
// the gallery's panel root, under the same parent, at dialog depth.
void TableOverlay() {
    GameObject* root = build::PanelChild(PanelRoot()->transform().parent()->gameObject(), "TableSample", DEPTH_DIALOG);
    // The clicked mask is a child of root, so its parent is the whole overlay. If the mask were
    // nested any deeper, a click would destroy only part of it.
    build::Dim(root, 0)->gameObject()->AddComponent<engine::UIEventListener>()->onClick = [](GameObject* mask) {
        engine::Destroy(mask->transform().parent()->gameObject());
    };
    build::Frame(root, "Frame", {1560, 860}, 1, {0, -20, 0});
    GameObject* barObject = build::Child(root, "Tabs");
    auto* bar = barObject->AddComponent<TabWidget>();
    bar->needAdapt = false;
    // The column shares of each set add up to 1 (0.1 + 0.26 + 0.18 + 0.16 + 0.16 + 0.14 for the
    // first). ICON stands exactly where SampleRanking passes an atlas for that kind: columns 1 and
    // 4, and for kind 1 also column 5.
    const struct {
        int kind;
        std::vector<CellLayout> layouts;
    } tabs[] = {
        {0,
         {{CellLayout::STR, CellLayout::CENTER, 0.1f, 0, 0},
          {CellLayout::ICON, CellLayout::LEFT, 0.26f, 56, 56},
          {CellLayout::STR, CellLayout::CENTER, 0.18f, 0, 0},
          {CellLayout::STR, CellLayout::CENTER, 0.16f, 0, 0},
          {CellLayout::ICON, CellLayout::LEFT, 0.16f, 40, 40},
          {CellLayout::STR, CellLayout::CENTER, 0.14f, 0, 0}}},
        {1,
         {{CellLayout::STR, CellLayout::CENTER, 0.1f, 0, 0},
          {CellLayout::ICON, CellLayout::LEFT, 0.26f, 56, 56},
          {CellLayout::STR, CellLayout::CENTER, 0.16f, 0, 0},
          {CellLayout::STR, CellLayout::CENTER, 0.16f, 0, 0},
          {CellLayout::ICON, CellLayout::LEFT, 0.14f, 40, 40},
          {CellLayout::ICON, CellLayout::LEFT, 0.18f, 40, 40}}},
    };
    int i = 0;
    for (const auto& tab : tabs) {
        GameObject* pageObject = build::Child(barObject, "Page" + std::to_string(i));
        auto* page = pageObject->AddComponent<TabPage>();
        page->needAdapt = false;
        // Titles are 320 wide and 330 apart, at x = -560 and -230, which leaves a gap of 10
        // between them.
        auto* title =
            TabButton::Build(pageObject, "Title", {-560.f + static_cast<float>(i) * 330.f, 340, 0}, {320, 96}, 2);
        title->needAdapt = false;
        GameObject* bodyObject = build::Child(pageObject, "Body");
        auto* body = bodyObject->AddComponent<SampleTableBody>();
        body->needAdapt = false;
        auto* ranking = bodyObject->AddComponent<SampleRanking>();
        ranking->kind = tab.kind;
        ranking->columns = 6;
        ranking->pageSize = 8;
        ranking->rowLayouts = tab.layouts;
        // One depth above the overlay's own panel, so that the rows are drawn over its frame.
        auto* table = TableWidget::Build(bodyObject, "Table", {0, 200, 0}, 1440, 64, 80, DEPTH_DIALOG + 1);
        table->needAdapt = false;
        table->height = 480;
        body->table = table;
        body->ranking = ranking;
        body->tabButtom =
            build::Label(pageObject, "BottomBar", i18n::GetString(320), FONT_SMALL, {0, -370, 0}, 3)->gameObject();
        // Only the first page starts active, in step with startTab = 0 below. The bottom label
        // hangs on the page and not on the body, so it has to be switched separately.
        bodyObject->SetActive(i == 0);
        body->tabButtom->SetActive(i == 0);
        page->tabTitle = title;
        page->tabContent = body;
        bar->pages.emplace_back(page);
        ++i;
    }
    bar->startTab = 0;
}

void DrawerOverlay() {
    // Beside the screen's panel, as the dialogs are, so it covers the title bar too.
    GameObject* root =
        build::PanelChild(PanelRoot()->transform().parent()->gameObject(), "ProfileDrawer", DEPTH_DIALOG);
    // Closes like the table sample: the mask's parent is root, so the drawer and the mask go
    // together.
    build::Dim(root, 0)->gameObject()->AddComponent<engine::UIEventListener>()->onClick = [](GameObject* mask) {
        engine::Destroy(mask->transform().parent()->gameObject());
    };
    DrawerAvatar::Build(root);
}

}  // namespace

// Built on the first call and kept for the life of the program, so the reference stays good.
// OpenDialog accepts each of these keys.
const std::vector<std::string>& GalleryDialogKeys() {
    static const std::vector<std::string> keys = {"confirm", "alert", "loading", "rate",  "buy",  "input",  "rank",
                                                  "toast",   "help",  "service", "about", "hint", "drawer", "table"};
    return keys;
}

// The result tells whether the key was known, not whether something appeared: when a Create call
// returns null, the answer is still true. The gallery must have been built, because help, service
// and about push onto the controller without a null test.
bool OpenDialog(const std::string& key) {
    AbstractController* screen = Screen();
    if (key == "confirm") {
        ComponentConstant::CreateDialog(
            nullptr, screen, T("Unlock chapter", "解锁章节"),
            T("Spend 8000 coins to open Chapter 2, Harbour Nights? You keep your stars and records.",
              "花费8000金币解锁第二章“港口之夜”吗？已获得的星星和记录都会保留。"),
            nullptr, nullptr);
    } else if (key == "alert") {
        ComponentConstant::CreateAlert(nullptr, screen, i18n::GetString(238), i18n::GetString(26), nullptr, nullptr);
    } else if (key == "loading") {
        auto* loading = ComponentConstant::CreateDialogLoading(nullptr, nullptr, screen, i18n::GetString(236));
        // Nothing is being loaded here that could end the dialog, so a timer closes it after 3
        // seconds.
        if (loading) loading->Invoke("CloseInvoke", 3.f, &DialogLoadingController::CloseInvoke);
    } else if (key == "rate") {
        ComponentConstant::CreateRateDialog(nullptr, nullptr, screen, "", nullptr, nullptr);
    } else if (key == "buy") {
        ComponentConstant::CreateBuyDialog(nullptr, nullptr, screen, T("Thunder GT", "雷霆GT"), 29000, nullptr);
    } else if (key == "input") {
        ComponentConstant::CreateInputDialog(nullptr, nullptr, screen, T("Claim your prize", "领取奖品"),
                                             T("We need your details to send the prize. Fields with (*) are required.",
                                               "我们需要您的信息来寄送奖品，带(*)的为必填项。"),
                                             "", "", "", 1, 1, 1, false, ComponentConstant::UPDATE_INFO_TYPE_GET_AWARD,
                                             nullptr);
    } else if (key == "rank") {
        // RemoveDialogArchive takes no argument, so the callback needs no pointer to the dialog it
        // closes.
        ComponentConstant::CreateArchiveDialog(nullptr, screen,
                                               [](GameObject*) { ComponentConstant::RemoveDialogArchive(); });
    } else if (key == "toast") {
        ToastWidget::Toast(T("Get 300 coins", "获得300金币"));
    } else if (key == "help") {
        // Help, service and about are screens and not dialogs: each is created first and then
        // pushed on the gallery's controller. When Create returns null the stack is left alone.
        if (auto* c = HelpController::Create(nullptr)) screen->PushView(c);
    } else if (key == "service") {
        if (auto* c = NewHelpController::Create(nullptr)) screen->PushView(c);
    } else if (key == "about") {
        if (auto* c = NewAboutController::Create(nullptr)) screen->PushView(c);
    } else if (key == "hint") {
        NewDialogHintController::Create(
            nullptr,
            T("Tilt the device to steer; tap the right side for nitro.", "倾斜设备转向，点击屏幕右侧使用氮气。"),
            nullptr);
    } else if (key == "drawer") {
        DrawerOverlay();
    } else if (key == "table") {
        TableOverlay();
    } else {
        return false;
    }
    return true;
}

// The order counts. The language comes first because captions are fixed when they are built, the
// tagged panel before the cards that hang on it, and the controller reference before the title
// bar, which is given Screen().
void BuildGallery() {
    // Only the exact value zh has an effect; with any other value the current language stays as it
    // is, so this does not switch back to English.
    if (const char* lang = std::getenv("RINGROAD_LANG"); lang && std::string(lang) == "zh") i18n::SetCurrentLanguage(0);
    GameObject* cameraObject = GameObject::Create("Gallery Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = BACKDROP_BOTTOM;
    // With an empty mask the camera draws no objects; it only clears the screen to the background
    // colour.
    camera->cullingMask = 0;

    GameObject* uiRoot = GameObject::Create("UI Root");
    uiRoot->tag = Constant::TAG_UI_ROOT;
    uiRoot->AddComponent<engine::UIRoot>();
    // Depth -10 keeps the backdrop behind the panel root at 0 and the cards at 1 to 3.
    GameObject* backdrop = build::PanelChild(uiRoot, "Backdrop", -10);
    auto* picture = backdrop->AddComponent<engine::UITexture>();
    picture->mainTexture = Backdrop();
    backdrop->AddComponent<engine::UIStretch>();
    GameObject* panelRoot = build::PanelChild(uiRoot, "PanelRoot", 0);
    panelRoot->tag = Constant::TAG_PANEL_ROOT;
    // Set here, not in Awake: the scene's builder runs the Awakes only when it is done.
    GalleryController::instance = panelRoot->AddComponent<GalleryController>();

    ButtonsCard(panelRoot);
    ProgressCard(panelRoot);
    ItemLightCard(panelRoot);
    DialogsCard(panelRoot);

    auto* bar = NewTitleBarInfoWidget::Create(panelRoot, Screen(), nullptr);
    if (bar) {
        bar->parentPanel = panelRoot;
        bar->SetStateSingleLine(T("Rankings", "排行榜"), nullptr);
        // Handed over here for the controller's Start, which writes the sample counters into the
        // bar.
        Screen()->bar = bar;
    }
    // The second test skips a variable that is set but empty. The key is only stored here; the
    // dialog opens in Start, when Awake has already put the gallery on its back stack.
    if (const char* open = std::getenv("RINGROAD_GALLERY_OPEN"); open && *open) Screen()->openAtStart = open;
}

void StartGallery() {
    // The UI framework is registered before the scene loads because the builder already uses it,
    // and the scene has to be registered before it can be loaded by name.
    RegisterUi();
    engine::SceneManager::Register(SCENE_NAME, [] { BuildGallery(); });
    engine::SceneManager::LoadScene(SCENE_NAME);
}

}  // namespace ui::gallery
