// AbstractWidget: the base of every widget of the game (buttons, switches, progress bars, list items, the title
// bar, toasts, the HUD's widgets). It keeps the widget's click handler (bound to the object's UIEventListener, and
// switched off and on by Disabled / Enabled), shows, hides and removes the widget, and adapts it to the screen.
//
// Screens are laid out against a 1920 x 1080 design. AdaptView moves and scales a widget by the ratios of
// Constant (ratioWidth, ratioHeight, ratioChanged, ratioFull; all 1 on a 16:9 screen):
//  A. position, when needAdapt (on by default): local position x (ratioWidth, ratioHeight); or, with a
//     SwitchWidget whose isPosFix is set, the object goes to the switch's posOut and its posFix is scaled
//     instead. A UIAnchor's pixel offset and a DrawerAnimationWidget's in and out offsets x ratioChanged (a drawer
//     with playOnStart then opens at once).
//  B. scale, the first flag set deciding: needStretch (ratioWidth, ratioHeight); needScaleFullWidth (ratioFull, 1);
//     needScaleFull (ratioFull, ratioFull); needScale: x ratioWidth first when needScaleByWidth, then x
//     ratioChanged (or, with a SwitchScaleWidget whose scaleAble is set, the scale becomes its scaleOut and its
//     scaleIn is scaled), the press-scale button's resting scale follows and its hover scale is scaled, a scale
//     tween's ends are scaled, and the first drawer found below gets the scale (ratioChanged, ratioChanged).
// Running it again applies every factor again; it is not undone.
//
// Lifecycle: Start (the first activation) caches the object and transform and runs AdaptView. The widgets that
// adapt once at creation (buttons, dots, progress bars, the on/off switch, the dialog frame) call AdaptView from
// Awake and override Start with one that does not call this one.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "profile/services/UIServices.h"
#include "ui/base/UiDelegates.h"

namespace engine {
class Transform;
}

class AbstractWidget : public services::AbstractWidget {
public:
    // Whether the stored click handler is bound (Disabled clears it, Enabled sets it).
    bool isEnable = true;
    // Adapt position and offsets to the screen.
    bool needAdapt = true;
    // The scale rule, chosen per widget by its template (see AdaptView above).
    bool needScale = false;
    bool needStretch = false;
    bool needScaleByWidth = false;
    bool needScaleFullWidth = false;
    bool needScaleFull = false;

    // First activation: caches, then AdaptView. Derived classes call it first unless they adapt at creation.
    void Start() override;
    virtual void Show();
    virtual void Hide();
    // Moving the widget out of view and back (the title bar slides itself); empty here.
    virtual void OutView() {}
    virtual void InView() {}
    // Unbinds the click (clicks do nothing) and clears isEnable.
    virtual void Disabled();
    // Binds the stored click again and sets isEnable.
    virtual void Enabled();

    // Stores the handler and makes it the click of the object's UIEventListener at once; isEnable is untouched,
    // so a new handler after Disabled takes clicks straight away.
    void SetDelegate(ClickDelegate click) override;
    const ClickDelegate& DelClick() const { return clickDelegate; }
    bool IsEnable() const { return isEnable; }
    void SetIsEnable(bool value) { isEnable = value; }

    void SetPos(const engine::Vector3& pos);
    // Destroys the widget's object at the end of the frame.
    void Remove();
    // A routine: waits for the end of this frame, then destroys the object. Start it once.
    engine::Routine AsyncRemove();
    // Alpha of every UI widget on the object and below it.
    void SetAlpha(float alpha);
    // Raises the draw depth of the widgets below whose object name is in the list (all when the list is empty) by
    // minDepth, lifting them over a tutorial guide's mask.
    void ShowGuide(const std::vector<std::string>& objNameList, int minDepth);
    // Kept for the screens' calls; they do nothing.
    void HideGuide(const std::vector<std::string>& /*objNameList*/, int /*minDepth*/) {}
    void HideGuideHint() {}

    void AdaptView();

    engine::GameObject* CachedGameObject() const { return cachedGameObject.Get(); }
    engine::Transform* CachedTransform() const { return cachedTransform.Get(); }

protected:
    engine::Ref<engine::GameObject> cachedGameObject;
    engine::Ref<engine::Transform> cachedTransform;
    // Caches without adapting (for widgets whose Start does not call the base).
    void CacheObject();

private:
    void BindListener(bool bound);
};

// A list item inside a draggable panel: on first activation it also puts the panel's scroll back to its start.
class AbstractGridWidget : public AbstractWidget {
public:
    void Start() override;
};
