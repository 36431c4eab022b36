// UIScrollBar: a bar whose foreground shows the visible part of a scroll view's content (barSize) and where it is
// (value 0..1). The scroll view keeps it up to date; dragging the bar scrolls the view.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/gui/UIEvents.h"

namespace engine {

class UIWidget;

class UIScrollBar : public Component, public UIEventHandler {
public:
    enum class Direction { Horizontal, Vertical };

    Direction direction = Direction::Horizontal;
    Ref<UIWidget> background;
    Ref<UIWidget> foreground;
    // The visible part of the content, 0..1. The foreground is a sibling of the background.
    float barSize = 1.f;
    std::function<void(float)> onChange;
    // Set by the scroll view the bar belongs to.
    std::function<void(float)> onScroll;

    float value() const { return current; }
    void SetValue(float v);

    void LateUpdate() override;
    void OnDrag(Vector2 delta) override;

private:
    float current = 0.f;
};

}  // namespace engine
