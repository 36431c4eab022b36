// AbstractController: the logic half of every screen, overlay and dialog. It sits on the root object of the
// screen's template next to the screen's AbstractView, and keeps the back stack: the controllers opened on top of
// the screen (dialogs, overlays), bottom entry first. A screen pushes itself when it first becomes active, so its
// own controller is the bottom entry; the dialog factory pushes each dialog it opens onto the opener's stack.
//
// Lifecycle: added by the template builder; Update runs the back-key step every frame (a derived Update calls
// AbstractController::Update() first); Remove() destroys the screen at the end of the frame.
//
// The device back key (Escape on the desktop) acts on its release. One release makes one step, taken by one
// controller only: the top-most active controller that has a live entry on its stack (the one that became
// active last). A step drops entries that were destroyed (also those destroyed earlier in the same frame), calls
// Back(none) on the top entry and takes it off unless it is the bottom entry or retained. While an object tagged
// "ViewGuide" exists (a tutorial guide) the back key does nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "profile/services/UIServices.h"
#include "ui/base/UiDelegates.h"

class AbstractController : public services::AbstractController {
public:
    // What going back does to this controller; `button` is the object that caused it (none for the back key and
    // the title bar). Empty here: dialogs close or cancel themselves, screens close their panels and leave.
    virtual void Back(engine::GameObject* button);

    // ---- the back stack ------------------------------------------------------------------------------------
    // Appends a controller (a dialog or overlay opened over this screen). A controller that is not one of the UI
    // framework's is logged and ignored.
    void PushView(services::AbstractController* view) override;
    // One step back: drops destroyed entries from the top, calls Back(none) on the top entry and removes it
    // unless it is the bottom entry or retained. Nothing on an empty stack.
    void PopView();
    // The entries, bottom first; destroyed ones read null until a PopView meets them at the top.
    const std::vector<engine::Ref<AbstractController>>& ViewList() const { return viewList; }
    // The number of entries whose controller still lives and is not being destroyed.
    int LiveViewCount() const;

    // The loading dialog is retained: back calls its Back but never takes it off the stack.
    void Retain() { isRetain = true; }
    bool IsRetain() const { return isRetain; }

    // Destroys the controller's object (with the view and children) at the end of the frame; Remove(true) at
    // once, then unloads unused assets (the scene switcher does that).
    void Remove() { services::AbstractController::Remove(false); }
    using services::AbstractController::Remove;

    // ---- the level map and the showroom --------------------------------------------------------------------
    // Freeze / release the level map's page swiping (LevelView::IsMoveable on the object tagged "UIRoot");
    // nothing where there is no such object (the race scene).
    static void DisableLevelView();
    static void EnableLevelView();
    // Switch the common scene's 3D showroom off / on (through its root controller); nothing outside it.
    static void DisableCarView();
    static void EnableCarView();
    // Hide / show the level map's main panel, only while no object tagged "ViewLevelDetail" exists.
    static void HideLevelView();
    static void ShowLevelView();

    // Dialogs that freeze the map while they are open take a hold and give it back when they close (on every
    // path: a button, the back key, removal by tag, the scene ending). The map is released only when the last
    // hold goes, so one dialog closing does not unfreeze the map under another. Each controller holds at most
    // once; its destruction gives the hold back.
    void HoldLevelView();
    void ReleaseLevelView();
    bool HoldsLevelView() const { return holdsLevelView; }
    static int LevelViewHolds() { return levelViewHolds; }

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    // Forgets the holds and the back-key bookkeeping between tests.
    static void ResetForTests();

protected:
    // The back-key step; controllers with an Update of their own call AbstractController::Update() first.
    void BackKeyStep();

    std::vector<engine::Ref<AbstractController>> viewList;
    bool isRetain = false;

private:
    static AbstractController* TopBackKeyTarget();
    bool holdsLevelView = false;
    std::uint64_t activeStamp = 0;
    static inline int levelViewHolds = 0;
    static inline std::uint64_t nextStamp = 0;
    static inline int backKeyHandledFrame = -1;
};
