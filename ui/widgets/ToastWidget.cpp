/*
 * Shows a short message by instantiating a template, putting it under a resolved panel and letting
 * an animation clip run its whole life. BuildTemplate prepares the label, background and
 * self-starting clip; Toast creates one copy, and Init fills in the text. Nothing here keeps a
 * reference to the toast, since the clip destroys it at the end.
 */
#include "ui/widgets/ToastWidget.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIAnimation.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UISprite.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/dialogs/ComponentConstant.h"

float ToastWidget::Toast(engine::GameObject* parentPanel, const std::string& msg) {
    engine::GameObject* panel = ComponentConstant::ResolvePanel(parentPanel);
    const engine::Template* t = engine::Resources::Load(RES_ITEM_TOAST);
    if (panel == nullptr || t == nullptr) {
        engine::Log("ToastWidget: no panel to show the toast on");
        return 0.f;
    }
    engine::GameObject* toast = engine::Instantiate(t);
    engine::Transform& p = panel->transform();
    toast->transform().SetParent(&p, false);
    toast->transform().SetLocalPosition(p.localPosition());
    toast->transform().SetLocalScale(p.localScale());
    toast->transform().SetLocalRotation(p.localRotation());
    if (auto* w = toast->GetComponent<ToastWidget>()) w->Init(msg);
    auto* animation = toast->GetComponent<engine::UIAnimation>();
    // Lets a caller time a follow-up step to the toast's end; it is also 0 when the toast has no
    // animation.
    return animation ? animation->GetClipLength(CLIP_NAME) : 0.f;
}

// Adds to the current height, so it should run once per toast. A two-line message grows the 96
// high background to 116. Only explicit line breaks count, not wrapped text.
void ToastWidget::Init(const std::string& msg) {
    if (auto* l = label.Get()) l->text = msg;
    const auto parts = static_cast<int>(std::count(msg.begin(), msg.end(), '\n')) + 1;
    if (parts > 1)
        if (auto* bg = background.Get()) bg->height += LINE_HEIGHT * static_cast<float>(parts - 1);
}

void ToastWidget::BuildTemplate(engine::GameObject& root) {
    using namespace ui::style;
    ui::build::Panel(&root, DEPTH_TOAST);
    auto* body = ui::build::Child(&root, "Body", {0, -300, 0});
    auto* bg = ui::build::Sprite(body, "Background", SPRITE_TOAST, {760, 96}, {}, 0, 24);
    auto* label = ui::build::Label(body, "Label", "", FONT_SMALL, {0, 0, 0}, 1, TEXT);
    label->spacingY = -8.f;
    auto* w = root.AddComponent<ToastWidget>();
    w->needAdapt = false;
    w->background = bg;
    w->label = label;
    auto* animation = root.AddComponent<engine::UIAnimation>();
    animation->ignoreTimeScale = true;
    engine::UIAnimationClip clip;
    clip.name = CLIP_NAME;
    clip.length = 2.2f;
    // Pairs of time and alpha: in by 0.2, held until 1.8, gone at 2.2. The last key should match
    // the clip's length, which Toast also returns.
    clip.alpha = {{0.f, 0.f}, {0.2f, 1.f}, {1.8f, 1.f}, {2.2f, 0.f}};
    clip.atEnd = engine::UIAnimationClip::AtEnd::Destroy;
    animation->AddClip(clip);
    animation->playAutomatically = CLIP_NAME;
}
