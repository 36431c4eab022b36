/*
 * Lets the player choose an avatar and a nickname and writes each to GameSettings as soon as it is
 * picked or accepted. GameSettings is the shared state: the new value is stored first, then
 * DrawerAvatar::OnUpdate reads it back into the picture, the field and the character count and
 * calls delupdate for the owner. The parts are wired together while the drawer and the item
 * template are built; Start then creates the grid items and hooks up the field. Callbacks into
 * these widgets go through ui::Weak or ui::WeakCall.
 */
#include "ui/screens/DrawerAvatar.h"

#include "assets/GameAtlas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UIInput.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIMarkup.h"
#include "engine/gui/UISprite.h"
#include "platform/PlatformInterface.h"
#include "platform/PlatformUtil.h"
#include "platform/UMengConstant.h"
#include "profile/Constant.h"
#include "profile/GameSettings.h"
#include "profile/text/InvalidNames.h"
#include "profile/text/i18n.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"

namespace {
constexpr int AVATAR_COUNT = 10;
constexpr int TEXT_DEFAULT_NAME = 22;

std::string AvatarName(int index) {
    return "Avatar_" + std::to_string(index);
}

// Characters (code points) of UTF-8 text, as the field counts them.
int CharCount(const std::string& text) {
    int n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx, so masking them with 0xC0 gives 0x80 and
    // they are skipped: a character of three bytes adds 1, not 3.
    for (const unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

ItemAvatarWidget* ItemAvatarWidget::Create(engine::GameObject* parent, int index, ClickDelegate delUpdate) {
    const engine::Template* t = engine::Resources::Load(RES_ITEM_AVATAR);
    if (t == nullptr || parent == nullptr) return nullptr;
    engine::GameObject* o = engine::Instantiate(t);
    o->transform().SetParent(&parent->transform(), false);
    // The column is index % 5 and the row index / 5: index 7 gives x 2 * 160 - 320 = 0 and y 70 -
    // 1 * 150 = -80.
    o->transform().SetLocalPosition(
        {static_cast<float>(index % 5 * 160 - 320), static_cast<float>(70 - index / 5 * 150), 0});
    o->transform().SetLocalScale(parent->transform().localScale());
    o->transform().SetLocalRotation(parent->transform().localRotation());
    auto* item = o->GetComponent<ItemAvatarWidget>();
    return item ? item->Init(index, std::move(delUpdate)) : nullptr;
}

ItemAvatarWidget* ItemAvatarWidget::Init(int itemIndex, ClickDelegate update) {
    index = itemIndex;
    if (auto* a = avatar.Get()) a->spriteName = AvatarName(index);
    delUpdate = std::move(update);
    SetDelegate(ui::Weak(this, &ItemAvatarWidget::OnItemClick));
    return this;
}

void ItemAvatarWidget::OnItemClick(engine::GameObject*) {
    // Stored before delUpdate runs, because the drawer's OnUpdate reads the avatar index back from
    // GameSettings.
    GameSettings::SetAvatarIndex(index);
    UMengConstant::CheckFirstPersonalHeadChange(0);
    ui::Call(delUpdate, gameObject());
}

void ItemAvatarWidget::BuildTemplate(engine::GameObject& root) {
    auto* item = root.AddComponent<ItemAvatarWidget>();
    item->needAdapt = false;
    ui::build::Sprite(&root, "Frame", ui::style::SPRITE_PANEL_INNER, {136, 136}, {}, 2, 12);
    auto* a = ui::build::Sprite(&root, "Avatar", "Avatar_0", {112, 112}, {}, 3);
    a->atlas = assets::SharedGameAtlas();
    item->avatar = a;
    root.AddComponent<engine::UICollider>()->size = {136, 136};
}

void DrawerAvatar::Start() {
    if (auto* c = container.Get())
        for (int i = 0; i < AVATAR_COUNT; ++i) ItemAvatarWidget::Create(c, i, ui::Weak(this, &DrawerAvatar::OnUpdate));
    // Kept so that OnDestroy can report a changed avatar once, however many were tried in between;
    // ending on the first one again reports nothing.
    oldAvatar = GameSettings::AvatarIndex();
    if (auto* field = input.Get()) {
        field->onSubmit = ui::WeakCall(this, [this](const std::string&) { OnSubmit(); });
        field->onChange = ui::WeakCall(this, [this](const std::string&) { ShowLimit(); });
    }
    OnUpdate(nullptr);
}

void DrawerAvatar::ShowLimit() {
    auto* field = input.Get();
    auto* l = labelLimit.Get();
    if (field == nullptr || l == nullptr) return;
    l->text = std::to_string(CharCount(field->value())) + "/" + std::to_string(field->characterLimit);
}

void DrawerAvatar::OnDestroy() {
    if (GameSettings::AvatarIndex() != oldAvatar) UMengConstant::CheckHeadChange(GameSettings::AvatarIndex());
    AbstractWidget::OnDestroy();
}

void DrawerAvatar::OnUpdate(engine::GameObject*) {
    // Puts the stored name in the field, so text typed but not submitted is replaced, also when
    // the refresh comes from an avatar click.
    if (auto* field = input.Get()) field->SetValue(GameSettings::HeroName());
    ShowLimit();
    if (auto* a = avatar.Get()) a->spriteName = AvatarName(GameSettings::AvatarIndex());
    ui::Call(delupdate, nullptr);
}

void DrawerAvatar::OnSubmit() {
    auto* field = input.Get();
    if (field == nullptr) return;
    // The stripped text is what gets checked, stored and passed to the platform, not the raw
    // content of the field.
    const std::string name = engine::UIMarkup::Strip(field->value());
    if (name.empty() || !InvalidNames::isValidName(name)) {
        field->SetValue(GameSettings::HeroName());
        return;
    }
    GameSettings::SetHeroName(name);
    UMengConstant::CheckFirstPersonalNameChange(i18n::GetString(TEXT_DEFAULT_NAME));
    if (auto* platform = PlatformUtil::Instance()) platform->Push_SetUserName(name);
    OnUpdate(nullptr);
}

DrawerAvatar* DrawerAvatar::Build(engine::GameObject* parent) {
    using namespace ui::style;
    auto* panel = ui::build::Child(parent, "DrawerAvatar");
    ui::build::Frame(panel, "Background", {920, 560}, 1);
    auto* current = ui::build::Sprite(panel, "Avatar", "Avatar_0", {120, 120}, {-360, 190, 0}, 3);
    current->atlas = assets::SharedGameAtlas();
    auto* box = ui::build::Sprite(panel, "NameField", SPRITE_INPUT, {560, 76}, {60, 190, 0}, 3, 12);
    box->gameObject()->AddComponent<engine::UICollider>();
    auto* label = ui::build::Label(box->gameObject(), "Text", "", FONT_BODY, {-260, 0, 0}, 4);
    // The box reaches from -280 to 280. The name starts at -260 and grows to the right, the
    // counter ends at 262 and grows to the left, so both keep their margin at any length.
    label->pivot = {0.f, 0.5f};
    label->supportEncoding = false;
    auto* field = box->gameObject()->AddComponent<engine::UIInput>();
    field->label = label;
    field->characterLimit = Constant::NICKNAME_LIMIT;
    field->defaultText = i18n::GetString(30);
    auto* limit = ui::build::Label(box->gameObject(), "Limit", "", FONT_SMALL, {262, 0, 0}, 4, TEXT_SECONDARY);
    limit->pivot = {1.f, 0.5f};
    auto* grid = ui::build::Child(panel, "Container", {0, -60, 0});
    auto* drawer = panel->AddComponent<DrawerAvatar>();
    drawer->needAdapt = false;
    drawer->container = grid;
    drawer->avatar = current;
    drawer->input = field;
    drawer->labelLimit = limit;
    return drawer;
}
