// The common shape of the dialogs' templates: a dim over the screen, a main panel that pops in (SwitchScaleWidget)
// holding the sliced frame, the title, and a corner close button. Each dialog's builder adds its own content.
#pragma once

#include <string>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

class DialogBaseWidget;
class ImageButtonWidget;
class LabelButtonWidget;
namespace engine {
class GameObject;
class UILabel;
class UITexture;
}  // namespace engine

namespace ui::dialog {

struct Frame {
    engine::GameObject* panMain = nullptr;
    engine::UITexture* mask = nullptr;
    DialogBaseWidget* frame = nullptr;
    engine::UILabel* title = nullptr;
    ImageButtonWidget* close = nullptr;  // null when asked for none
};

// The root gets the tag and a panel at `depth`; the frame is size large, its title at the top.
Frame Build(engine::GameObject& root, const std::string& tag, int depth, engine::Vector2 size,
            const std::string& titleText, bool closeButton);
// A label button with the style's look under parent.
LabelButtonWidget* Button(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                          const std::string& text, engine::Vector3 at, engine::Vector2 size);
// A sprite button (the close button's kind).
ImageButtonWidget* IconButton(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                              engine::Vector3 at, engine::Vector2 size);

}  // namespace ui::dialog
