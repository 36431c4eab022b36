/*
 * Builds the parts that dialogs share and returns pointers to them, so that each dialog can add
 * its content under panMain and wire its own view. Build lays the dim directly under the root and
 * everything else under panMain, so the pop animation scales the box and not the dim. Button and
 * IconButton make the two kinds of button and fill in their widgets' references; Build itself uses
 * IconButton for the corner close.
 */
#include "ui/dialogs/DialogTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIButton.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "engine/gui/UITexture.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/dialogs/DialogBaseWidget.h"
#include "ui/widgets/ImageButtonWidget.h"
#include "ui/widgets/LabelButtonWidget.h"
#include "ui/widgets/SwitchScaleWidget.h"

namespace ui::dialog {

using namespace ui::style;

Frame Build(engine::GameObject& root, const std::string& tag, int depth, engine::Vector2 size,
            const std::string& titleText, bool closeButton) {
    Frame f;
    root.tag = tag;
    build::Panel(&root, depth);
    f.mask = build::Dim(&root, 0);
    f.panMain = build::Child(&root, "PanMain");
    auto* pop = f.panMain->AddComponent<SwitchScaleWidget>();
    pop->needScale = true;
    pop->scaleOut = {0.7f, 0.7f, 1.f};
    pop->time = 0.3f;
    auto* frameObject = build::Child(f.panMain, "Frame");
    auto* frame = frameObject->AddComponent<DialogBaseWidget>();
    frame->needAdapt = false;
    frame->background = build::Frame(frameObject, "Background", size, 1);
    // Header and title share one height, measured from the frame's top edge. For a 1200 by 860
    // frame the header is 1184 wide and both stand at y = 430 - 56 = 374, the title above the
    // header by depth 4 against 2.
    build::Sprite(frameObject, "Header", SPRITE_PANEL_HEADER, {size.x - 16, 96}, {0, size.y / 2 - 56, 0}, 2, 14);
    f.title = build::Label(frameObject, "LabelTitle", titleText, FONT_TITLE, {0, size.y / 2 - 56, 0}, 4);
    frame->labelTitle = f.title;
    f.frame = frame;
    if (closeButton)
        f.close =
            IconButton(f.panMain, "BtnClose", SPRITE_BUTTON_CLOSE, {size.x / 2 - 20, size.y / 2 - 20, 0}, {72, 72});
    return f;
}

LabelButtonWidget* Button(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                          const std::string& text, engine::Vector3 at, engine::Vector2 size) {
    engine::GameObject* o = build::Button(parent, name, sprite, text, at, 5, size);
    auto* b = o->AddComponent<LabelButtonWidget>();
    b->needAdapt = false;
    // Relies on build::Button naming its sprite child "Background"; a rename there breaks this
    // line. The label is looked up with a check and may be absent.
    b->imgBG = o->transform().Find("Background")->gameObject()->GetComponent<engine::UISprite>();
    if (auto* label = o->transform().Find("Label")) b->label = label->gameObject()->GetComponent<engine::UILabel>();
    return b;
}

ImageButtonWidget* IconButton(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                              engine::Vector3 at, engine::Vector2 size) {
    engine::GameObject* o = build::Child(parent, name, at);
    auto* bg = build::Sprite(o, "Background", sprite, size, {}, 6);
    // The touch area is as large as the picture. The tint is aimed at the sprite child, while the
    // scale component sits on the button object itself.
    o->AddComponent<engine::UICollider>()->size = size;
    auto* tint = o->AddComponent<engine::UIButtonColor>();
    tint->tweenTarget = bg->gameObject();
    auto* press = o->AddComponent<engine::UIButtonScale>();
    press->hover = {1.06f, 1.06f, 1.f};
    press->pressed = {0.94f, 0.94f, 1.f};
    auto* b = o->AddComponent<ImageButtonWidget>();
    b->needAdapt = false;
    b->imgBG = bg;
    return b;
}

}  // namespace ui::dialog
