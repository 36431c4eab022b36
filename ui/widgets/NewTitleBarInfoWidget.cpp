/*
 * Builds the title bar and runs its live copies. BuildTemplate lays out the bar and tags it,
 * Create instantiates it and hands over the controllers, and Awake fills the counters from the
 * profile and wires the back and medal buttons. The counters are snapshots: UpdateData has to be
 * called again after the profile changes. The right-hand area has three alternatives, and choosing
 * one hides the other two.
 */
#include "ui/widgets/NewTitleBarInfoWidget.h"

#include "assets/GameAtlas.h"
#include "catalogue/ArchiveInfo.h"
#include "catalogue/ArchiveInfoManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIAnchor.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "engine/gui/UIStretch.h"
#include "platform/UMengConstant.h"
#include "profile/Constant.h"
#include "profile/GameSettings.h"
#include "profile/text/i18n.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/base/AbstractController.h"
#include "ui/dialogs/ComponentConstant.h"
#include "ui/dialogs/DialogTemplate.h"
#include "ui/particles/ParticleConstant.h"
#include "ui/widgets/DrawerAnimationWidget.h"
#include "ui/widgets/LabelButtonWidget.h"

NewTitleBarInfoWidget* NewTitleBarInfoWidget::Create(engine::GameObject* panelRoot, AbstractController* controller,
                                                     services::CommonController* common) {
    const engine::Template* t = engine::Resources::Load(RES_TITLE_BAR_INFO);
    if (t == nullptr || panelRoot == nullptr) return nullptr;
    engine::GameObject* o = engine::Instantiate(t);
    o->transform().SetParent(&panelRoot->transform(), false);
    o->transform().SetLocalPosition({0, 300, 0});
    o->transform().SetLocalScale(panelRoot->transform().localScale());
    o->transform().SetLocalRotation(panelRoot->transform().localRotation());
    auto* bar = o->GetComponent<NewTitleBarInfoWidget>();
    if (bar) bar->SetNeededController(controller, common);
    return bar;
}

void NewTitleBarInfoWidget::SetNeededController(AbstractController* controller, services::CommonController* common) {
    parentController = controller;
    commonController = common;
}

void NewTitleBarInfoWidget::Awake() {
    UpdateData(nullptr);
    if (auto* b = btnArchivement.Get()) b->SetDelegate(ui::Weak(this, &NewTitleBarInfoWidget::ShowArchivement));
    if (auto* b = btnBack.Get()) b->SetDelegate(ui::Weak(this, &NewTitleBarInfoWidget::GoBack));
}

void NewTitleBarInfoWidget::Start() {
    AbstractWidget::Start();
    for (LabelButtonWidget* counter : {btnCoin.Get(), btnN2O.Get()})
        if (counter != nullptr) ParticleConstant::ShowEffectItemLight(counter->gameObject(), counter->imgFG.Get());
}

void NewTitleBarInfoWidget::UpdateData(engine::GameObject*) {
    if (auto* b = btnN2O.Get()) b->SetLabel(std::to_string(GameSettings::CountN2O()));
    if (auto* b = btnCoin.Get()) b->SetLabel(std::to_string(GameSettings::CountCoin()));
    if (auto* b = btnArchivement.Get()) {
        b->SetLabel(std::to_string(ArchiveInfoManager::SkillPoint()));
        // The medal follows the current rank, replacing the icon the template was built with.
        b->SetFGImg(ArchiveInfoManager::GetCurrentArchivement().Icon());
    }
}

void NewTitleBarInfoWidget::UpdateDataAfterGetReward() {
    // Bars are found by the tag BuildTemplate puts on the root, where the widget sits too, so a
    // bar without the tag would keep its old numbers.
    for (auto* o : engine::GameObject::FindGameObjectsWithTag(Constant::TAG_TITLE_BAR_INFO))
        if (auto* bar = o->GetComponent<NewTitleBarInfoWidget>()) bar->UpdateData(nullptr);
}

void NewTitleBarInfoWidget::GoBack(engine::GameObject*) {
    // The wait means parentController is read when the call fires, not at the click; if it is gone
    // by then, nothing is popped.
    Invoke("GoBackInvoke", 0.1f, &NewTitleBarInfoWidget::GoBackInvoke);
}

void NewTitleBarInfoWidget::GoBackInvoke() {
    if (auto* c = parentController.Get()) c->PopView();
}

void NewTitleBarInfoWidget::ShowArchivement(engine::GameObject*) {
    UMengConstant::CheckFirstRankView();
    // Removing comes before creating; the other way round, the new dialog would be the one
    // removed.
    HideAllPanels();
    ComponentConstant::CreateArchiveDialog(parentPanel.Get(), parentController.Get(),
                                           ui::Weak(this, &NewTitleBarInfoWidget::HideArchivement));
}

void NewTitleBarInfoWidget::HideArchivement(engine::GameObject*) {
    ComponentConstant::RemoveDialogArchive();
}

void NewTitleBarInfoWidget::HideAllPanels() {
    ComponentConstant::RemoveDialogArchive();
}

static void SetShown(engine::GameObject* o, bool shown) {
    if (o != nullptr) o->SetActive(shown);
}

void NewTitleBarInfoWidget::ShowBtnBack() {
    if (auto* b = btnBack.Get()) b->Show();
    if (auto* home = transform().Find("ImgHome")) SetShown(home->gameObject(), false);
}

void NewTitleBarInfoWidget::HideBtnBack() {
    if (auto* b = btnBack.Get()) b->Hide();
    if (auto* home = transform().Find("ImgHome")) SetShown(home->gameObject(), true);
}

void NewTitleBarInfoWidget::Move(float dy) {
    // An anchored bar is placed by its anchor every frame: the move goes into the anchor's offset.
    if (auto* anchor = GetComponent<engine::UIAnchor>()) {
        anchor->pixelOffset.y += dy;
        return;
    }
    engine::Vector3 p = transform().localPosition();
    p.y += dy;
    transform().SetLocalPosition(p);
}

// A relative move: with the anchor offset at -70 the bar goes to 30, and InView brings it back to
// -70. The two must be called in pairs, since a second OutView would lift the bar another 100.
void NewTitleBarInfoWidget::OutView() {
    Move(OUT_OF_VIEW);
}

void NewTitleBarInfoWidget::InView() {
    engine::Log("InView");
    Move(-OUT_OF_VIEW);
}

// Expects an earlier OutView, as InView lowers the bar by 100 whatever its position. The refresh
// comes after the delegate, so coins, N2O or skill points changed by that handler show on the
// bars.
void NewTitleBarInfoWidget::OnBack(engine::GameObject*) {
    InView();
    HideAllPanels();
    ui::Call(delBackToLastView, nullptr);
    UpdateDataAfterGetReward();
}

void NewTitleBarInfoWidget::SetStateSingleLine(const std::string& label, ClickDelegate click) {
    if (auto* b = btnSingleLine.Get()) {
        b->Show();
        b->SetLabel(label);
        b->SetDelegate(std::move(click));
    }
    if (auto* b = btnDoubleLine.Get()) b->Hide();
    if (auto* p = panelClassSelect.Get()) p->SetActive(false);
}

void NewTitleBarInfoWidget::SetStateDoubleLine(const std::string& labelTop, const std::string& labelBottom,
                                               ClickDelegate click) {
    if (auto* b = btnDoubleLine.Get()) {
        b->Show();
        b->SetDelegate(std::move(click));
    }
    // The two texts are separate labels on the button, not the button's own label, which the
    // template leaves empty.
    if (auto* l = labelBtnTop.Get()) l->text = labelTop;
    if (auto* l = labelBtnBottom.Get()) l->text = labelBottom;
    if (auto* b = btnSingleLine.Get()) b->Hide();
    if (auto* p = panelClassSelect.Get()) p->SetActive(false);
}

// The arguments run C, B, A, S, the reverse of the buttons' order on screen, and all four have the
// same type, so a swapped pair compiles unnoticed. The returned delegate calls OnUiUpdate, which
// does nothing, so invoking it has no effect on the bar.
ClickDelegate NewTitleBarInfoWidget::SetChangeClass(ClickDelegate delC, ClickDelegate delB, ClickDelegate delA,
                                                    ClickDelegate delS) {
    if (auto* p = panelClassSelect.Get()) p->SetActive(true);
    if (auto* b = btnS.Get()) b->SetDelegate(std::move(delS));
    if (auto* b = btnA.Get()) b->SetDelegate(std::move(delA));
    if (auto* b = btnB.Get()) b->SetDelegate(std::move(delB));
    if (auto* b = btnC.Get()) b->SetDelegate(std::move(delC));
    if (auto* b = btnSingleLine.Get()) b->Hide();
    if (auto* b = btnDoubleLine.Get()) b->Hide();
    return ui::Weak(this, &NewTitleBarInfoWidget::OnUiUpdate);
}

namespace {

using namespace ui::style;

// A counter: a dark pill with an icon at its left end and the number.
LabelButtonWidget* Counter(engine::GameObject* parent, const char* name, const char* icon, float x, bool gameAtlas) {
    auto* b = ui::dialog::Button(parent, name, SPRITE_PANEL_INNER, "0", {x, 0, 0}, {250, 72});
    b->label->fontSize = FONT_BODY;
    b->label->transform().SetLocalPosition({22, 2, 0});
    auto* fg = ui::build::Sprite(b->gameObject(), "Icon", icon, {64, 64}, {-112, 0, 0}, 8);
    // The medal comes from the shared game atlas instead of the sprite's own and is taller than
    // wide, so its 64 x 64 box becomes 56 x 70.
    if (gameAtlas) {
        fg->atlas = assets::SharedGameAtlas();
        fg->width = 56;
        fg->height = 70;
    }
    // Start passes imgFG to the glow effect, so the icon has to be stored here.
    b->imgFG = fg;
    return b;
}

}  // namespace

void NewTitleBarInfoWidget::BuildTemplate(engine::GameObject& root) {
    root.tag = Constant::TAG_TITLE_BAR_INFO;
    ui::build::Panel(&root, DEPTH_TITLE_BAR);
    auto* anchor = root.AddComponent<engine::UIAnchor>();
    anchor->side = engine::UIAnchor::Side::Top;
    auto* drawer = root.AddComponent<DrawerAnimationWidget>();
    // The offset runs from the top edge of the screen to the bar's centre. At -70 the 140 high
    // backdrop sits flush with the top; at 110 its lower edge is 40 above it, out of sight.
    drawer->positionOffSetIn = {0, -70};
    drawer->positionOffSetOut = {0, 110};
    // Starts in the out position, so the bar is off screen until the drawer moves it.
    anchor->pixelOffset = drawer->positionOffSetOut;
    // The bar's backdrop spans the screen; the sides are anchored to it.
    auto* back =
        ui::build::Sprite(&root, "Background", SPRITE_WHITE, {1920, 140}, {}, 0, 0, ui::style::Rgb(16, 22, 32, 215));
    back->gameObject()->AddComponent<engine::UIStretch>()->style = engine::UIStretch::Style::Horizontal;
    ui::build::Sprite(&root, "Edge", SPRITE_WHITE, {1920, 3}, {0, -70, 0}, 1, 0, ui::style::Rgb(242, 140, 40, 200))
        ->gameObject()
        ->AddComponent<engine::UIStretch>()
        ->style = engine::UIStretch::Style::Horizontal;

    auto* bar = root.AddComponent<NewTitleBarInfoWidget>();
    auto* backButton = ui::dialog::Button(&root, "BtnBack", SPRITE_BUTTON_BACK, "", {}, {88, 88});
    auto* leftAnchor = backButton->gameObject()->AddComponent<engine::UIAnchor>();
    leftAnchor->side = engine::UIAnchor::Side::Left;
    // Anchoring to the backdrop rather than the screen makes the button travel with the bar as it
    // slides.
    leftAnchor->container = back;
    leftAnchor->pixelOffset = {80, 0};
    bar->btnBack = backButton;
    auto* home = ui::build::Sprite(backButton->gameObject(), "ImgHome", SPRITE_ICON_HOME, {48, 48}, {}, 9);
    home->gameObject()->SetActive(false);

    // The counters stand 280 apart, which leaves 30 between pills 250 wide.
    bar->btnCoin = Counter(&root, "BtnCoin", SPRITE_ICON_COIN, -330, false);
    bar->btnN2O = Counter(&root, "BtnN2O", SPRITE_ICON_N2O, -50, false);
    bar->btnArchivement = Counter(&root, "BtnArchivement", "medal_01", 230, true);

    auto* right = ui::build::Child(&root, "Right");
    auto* rightAnchor = right->AddComponent<engine::UIAnchor>();
    rightAnchor->side = engine::UIAnchor::Side::Right;
    rightAnchor->container = back;
    // The centre lies 190 in from the right edge, so the 300 wide buttons reach from 340 to 40 in
    // from it.
    rightAnchor->pixelOffset = {-190, 0};
    auto* single = ui::dialog::Button(right, "BtnSingleLine", SPRITE_BUTTON_PRIMARY, " ", {}, {300, 88});
    single->label->fontSize = FONT_BODY;
    bar->btnSingleLine = single;
    auto* twoLines = ui::dialog::Button(right, "BtnDoubleLine", SPRITE_BUTTON_SECONDARY, "", {}, {300, 96});
    bar->labelBtnTop = ui::build::Label(twoLines->gameObject(), "LabelTop", "", FONT_SMALL, {0, 18, 0}, 7);
    bar->labelBtnBottom =
        ui::build::Label(twoLines->gameObject(), "LabelBottom", "", FONT_CAPTION, {0, -18, 0}, 7, GOLD);
    // Hidden here, like the class panel below, so a new bar starts with the single button showing.
    twoLines->gameObject()->SetActive(false);
    bar->btnDoubleLine = twoLines;
    auto* classes = ui::build::Child(right, "PanelClassSelect", {-20, 0, 0});
    const char* names[] = {"S", "A", "B", "C"};
    engine::Ref<LabelButtonWidget>* slots[] = {&bar->btnS, &bar->btnA, &bar->btnB, &bar->btnC};
    // The centres come out at -138, -46, 46 and 138, even about the panel's middle; at a pitch of
    // 92, buttons 84 wide stand 8 apart.
    for (int i = 0; i < 4; ++i)
        *slots[i] = ui::dialog::Button(classes, std::string("Btn") + names[i], SPRITE_BUTTON_SECONDARY, names[i],
                                       {static_cast<float>(i - 2) * 92.f + 46.f, 0, 0}, {84, 76});
    bar->panelClassSelect = classes;
    classes->SetActive(false);
}
