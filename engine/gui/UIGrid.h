// Layout of children. UIGrid puts its active children in fixed cells, row by row (or column by column), in child
// order; UITable sizes each column and row to its largest child. Both lay out at Start and on Reposition().
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine {

class UIGrid : public Component {
public:
    enum class Arrangement { Horizontal, Vertical };

    Arrangement arrangement = Arrangement::Horizontal;
    float cellWidth = 200.f;
    float cellHeight = 200.f;
    // Cells per row (Horizontal) or column (Vertical); 0 puts every child in one line.
    int maxPerLine = 0;
    bool hideInactive = true;
    // Set to lay out at the end of this frame.
    bool repositionNow = false;
    std::function<void()> onReposition;

    // First child at (0, 0); rows go down (-y), columns go right (+x).
    void Reposition();
    void Start() override { Reposition(); }
    void LateUpdate() override;
};

class UITable : public Component {
public:
    // Children per row; 0 puts all in one row.
    int columns = 0;
    // Gap around each cell, design units.
    Vector2 padding;
    bool hideInactive = true;
    bool repositionNow = false;
    std::function<void()> onReposition;

    // Each child's widgets' bounds decide its cell; the first cell's top-left corner is at (0, 0).
    void Reposition();
    void Start() override { Reposition(); }
    void LateUpdate() override;
};

}  // namespace engine
