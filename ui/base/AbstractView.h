// AbstractView: the presentation half of a screen, overlay or dialog, on the template's root object next to its
// AbstractController. A view holds the references to its template's labels, buttons and panels and the callback
// fields the controller fills; the view binds those fields to its buttons (AbstractWidget::SetDelegate).
//
// Every enabled view is in a process-wide registry, in the order views were enabled. The registry grows as needed
// (MaxViewDepth is the usual depth, not a limit): a deep stack of overlays never writes past its end.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AbstractView : public engine::Component {
public:
    // The usual deepest stack of views on screen at once.
    static constexpr int MaxViewDepth = 10;

    // true: destroys the view's object at the end of the frame; false: deactivates it.
    virtual void Hide(bool destroy);

    // The registry of enabled views.
    static void AddView(AbstractView* view);
    // Takes out the first entry equal to view; a view not in the registry changes nothing.
    static void RemoveView(AbstractView* view);
    static int ViewCount();
    // The entry at index, or none outside 0..ViewCount()-1.
    static AbstractView* GetView(int index);
    // The last entry, or none when the registry is empty.
    static AbstractView* GetTopView();
    static void ResetForTests();

    void OnEnable() override;
    void OnDisable() override;

private:
    // The registry, in order of enabling, and how many views it holds (kept equal to its size).
    static inline std::vector<engine::Ref<AbstractView>> viewList;
    static inline int viewCount = 0;
};
