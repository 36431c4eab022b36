// DialogBaseWidget: the frame of a dialog (its background sprite and title label). Adapts to the screen once, when
// created.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "ui/base/AbstractWidget.h"

namespace engine {
class UILabel;
class UISprite;
}  // namespace engine

class DialogBaseWidget : public AbstractWidget {
public:
    engine::Ref<engine::UISprite> background;
    engine::Ref<engine::UILabel> labelTitle;

    void Awake() override {
        CacheObject();
        AdaptView();
    }
    void Start() override {}
    void SetTitle(const std::string& title);
};
