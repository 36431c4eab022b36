// UIAnchor: keeps its object at a side or corner of the screen (or of a container widget), plus an offset in
// design units. The offset may be written every step (sliding drawers); the UI applies it before routing touches
// and before drawing, so the object is where the offset says in the same frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace engine {

class UIWidget;

class UIAnchor : public Component {
public:
    enum class Side { BottomLeft, Left, TopLeft, Top, TopRight, Right, BottomRight, Bottom, Center };

    Side side = Side::Center;
    // Design units, added to the side's point. Kept exactly as written (game code compares it).
    Vector2 pixelOffset;
    // Anchor to this widget's rectangle instead of the screen.
    Ref<UIWidget> container;

    // Moves the object now.
    void Apply();
    void Update() override { Apply(); }
};

}  // namespace engine
