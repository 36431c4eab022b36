// ToastWidget: a short message shown over the current screen that goes away by itself ("Prefab/Component/ItemToast"):
// no button, nothing on the back stack. Toasts are not queued: two in a row overlap, the newer on top.
// The toast's clip ("AniItemToast") fades it in, holds it and fades it out on real time, so a toast shown on a
// paused screen still goes, and then destroys it.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "ui/base/AbstractWidget.h"

namespace engine {
class UILabel;
class UISprite;
}  // namespace engine

class ToastWidget : public AbstractWidget {
public:
    static constexpr const char* RES_ITEM_TOAST = "Prefab/Component/ItemToast";
    static constexpr const char* CLIP_NAME = "AniItemToast";
    // The background grows by this much for each line after the first.
    static constexpr float LINE_HEIGHT = 20.f;

    engine::Ref<engine::UISprite> background;
    engine::Ref<engine::UILabel> label;

    // Shows msg inside parentPanel (the object tagged "PanelRoot" when none, else the UI root); answers the clip's
    // length in seconds, or 0 when the toast could not be shown.
    static float Toast(engine::GameObject* parentPanel, const std::string& msg);
    static float Toast(const std::string& msg) { return Toast(nullptr, msg); }
    // The label, and the background grown for every "\n" in the message.
    void Init(const std::string& msg);

    static void BuildTemplate(engine::GameObject& root);
};
