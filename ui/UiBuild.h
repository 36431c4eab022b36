// Helpers for template builders (the code that describes a screen's object tree): children, panels, UI-atlas
// sprites, labels, modal dims and buttons, all in the look of ui/UiStyle.h. A builder registered by resource path
// calls them on the root it is given:
//
//   engine::Resources::Register("Prefab/View/NewViewAbout", [](engine::GameObject& root) {
//       auto* panel = ui::build::Panel(&root, ui::style::DEPTH_DIALOG);
//       ui::build::Dim(panel, 0);
//       ui::build::Frame(panel, "Frame", {960, 560}, 1);
//       auto* title = ui::build::Label(panel, "LabelTitle", "About", ui::style::FONT_TITLE, {0, 220}, 3);
//       auto* ok = ui::build::Button(panel, "BtnOk", ui::style::SPRITE_BUTTON_PRIMARY, "OK", {0, -200}, 3);
//       ...
//   });
//
// Depths are widget depths inside the nearest panel; positions are design units relative to the parent.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "ui/UiStyle.h"

namespace engine {
class GameObject;
class UILabel;
class UIPanel;
class UISprite;
class UITexture;
}  // namespace engine

namespace ui::build {

// An empty child at a local position.
engine::GameObject* Child(engine::GameObject* parent, const std::string& name, engine::Vector3 at = {});
// A UIPanel on the object, at a panel depth; answers the object.
engine::GameObject* Panel(engine::GameObject* object, int depth);
// A child with its own panel.
engine::GameObject* PanelChild(engine::GameObject* parent, const std::string& name, int depth, engine::Vector3 at = {});
// A sprite of the UI atlas; sliced when border > 0.
engine::UISprite* Sprite(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                         engine::Vector2 size, engine::Vector3 at, int depth, float border = 0.f,
                         engine::Color color = engine::Color::white());
// Makes an existing sprite draw from the UI atlas.
void UseUiAtlas(engine::UISprite* sprite);
// The sliced dark frame of panels and dialogs.
engine::UISprite* Frame(engine::GameObject* parent, const std::string& name, engine::Vector2 size, int depth,
                        engine::Vector3 at = {});
// A label; wrapWidth > 0 wraps at that width (the height follows the lines), else one line per "\n".
engine::UILabel* Label(engine::GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                       engine::Vector3 at, int depth, engine::Color color = style::TEXT, float wrapWidth = 0.f);
// A full-screen block of the dim colour that takes every touch below its depth (a modal blocker).
engine::UITexture* Dim(engine::GameObject* parent, int depth, engine::Color color = style::DIM);
// A button object: a sliced background sprite of `sprite` at `size`, hit area, hover/press tint and press scale,
// and a centred label child named "Label" (no label when text is empty). Answers the button's object; add the
// button widget (LabelButtonWidget, ImageButtonWidget...) to it.
engine::GameObject* Button(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                           const std::string& text, engine::Vector3 at, int depth,
                           engine::Vector2 size = {style::BUTTON_WIDTH, style::BUTTON_HEIGHT},
                           int fontSize = style::FONT_BUTTON);

}  // namespace ui::build
