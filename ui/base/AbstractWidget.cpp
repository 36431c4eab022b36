/*
 * Gives widgets their click binding, visibility and fit to the screen. The click callback is
 * stored apart from the listener, so a widget can be disabled and enabled again without its owner
 * setting the callback anew. On Start the widget caches its object and then applies the screen
 * ratios from Constant to its position, its scale and the animation components beside it. Those
 * components hold target values of their own, which must be scaled too, or they would move the
 * widget back to its unadapted layout.
 */
#include "ui/base/AbstractWidget.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIAnchor.h"
#include "engine/gui/UIButton.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UIScrollView.h"
#include "engine/gui/UITweener.h"
#include "engine/gui/UIWidget.h"
#include "profile/Constant.h"
#include "ui/widgets/DrawerAnimationWidget.h"
#include "ui/widgets/SwitchScaleWidget.h"
#include "ui/widgets/SwitchWidget.h"

using engine::Vector3;

void AbstractWidget::CacheObject() {
    cachedGameObject = gameObject();
    cachedTransform = &transform();
}

void AbstractWidget::Start() {
    CacheObject();
    AdaptView();
}

void AbstractWidget::Show() {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

void AbstractWidget::Hide() {
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void AbstractWidget::BindListener(bool bound) {
    auto* listener = engine::UIEventListener::Get(gameObject());
    // Replaces whatever onClick held. Clearing only the listener leaves clickDelegate intact for a
    // later Enabled.
    listener->onClick = bound ? clickDelegate : nullptr;
}

void AbstractWidget::Disabled() {
    BindListener(false);
    isEnable = false;
}

void AbstractWidget::Enabled() {
    BindListener(true);
    isEnable = true;
}

void AbstractWidget::SetDelegate(ClickDelegate click) {
    clickDelegate = std::move(click);
    BindListener(true);
}

void AbstractWidget::SetPos(const Vector3& pos) {
    transform().SetLocalPosition(pos);
}

void AbstractWidget::Remove() {
    engine::Destroy(gameObject());
}

engine::Routine AbstractWidget::AsyncRemove() {
    // The destroy request is made only after this wait, so the widget stays usable for the rest of
    // the current frame, unlike with Remove, which makes the request at once.
    co_await engine::WaitForEndOfFrame{};
    engine::Destroy(gameObject());
}

void AbstractWidget::SetAlpha(float alpha) {
    // Includes inactive children and gives them all the same value, so differences in alpha
    // between them are lost.
    for (auto* w : gameObject()->GetComponentsInChildren<engine::UIWidget>(true)) w->SetAlpha(alpha);
}

void AbstractWidget::ShowGuide(const std::vector<std::string>& objNameList, int minDepth) {
    for (auto* w : gameObject()->GetComponentsInChildren<engine::UIWidget>(true)) {
        const std::string& objectName = w->gameObject()->name;
        // An empty name list selects every widget. minDepth is added to the depth, not used as a
        // floor: depth 3 with minDepth 100 becomes 103, and a second call makes it 203. Passing
        // the negative amount with the same names undoes it.
        if (objNameList.empty() || std::find(objNameList.begin(), objNameList.end(), objectName) != objNameList.end())
            w->depth += minDepth;
    }
}

// Multiplies stored values in place, so it must run once per widget: with a ratio of 1.2, a second
// run would scale by 1.44. Position and scale are handled separately, and z keeps a factor of 1
// throughout.
void AbstractWidget::AdaptView() {
    const float rw = Constant::ratioWidth;
    const float rh = Constant::ratioHeight;
    const float rc = Constant::ratioChanged;
    const float rf = Constant::ratioFull;
    engine::Transform& t = transform();
    engine::GameObject* object = gameObject();

    if (needAdapt) {
        auto* switcher = object->GetComponent<SwitchWidget>();
        if (switcher != nullptr && switcher->isPosFix) {
            // This widget starts at its out position, taken as it is, and only the posFix target
            // is adapted to the screen.
            t.SetLocalPosition(switcher->posOut);
            switcher->posFix = Vector3::Scale(switcher->posFix, {rw, rh, 1.f});
        } else {
            t.SetLocalPosition(Vector3::Scale(t.localPosition(), {rw, rh, 1.f}));
        }
        if (auto* anchor = object->GetComponent<engine::UIAnchor>()) anchor->pixelOffset = anchor->pixelOffset * rc;
        if (auto* drawer = object->GetComponent<DrawerAnimationWidget>()) {
            drawer->positionOffSetIn = drawer->positionOffSetIn * rc;
            drawer->positionOffSetOut = drawer->positionOffSetOut * rc;
            // Started only after both offsets are scaled, so the opening move uses the adapted
            // distances.
            if (drawer->playOnStart) drawer->In();
        }
    }

    // At most one of these modes applies, in this order: a widget with both needStretch and
    // needScale set is only stretched.
    if (needStretch) {
        t.SetLocalScale(Vector3::Scale(t.localScale(), {rw, rh, 1.f}));
    } else if (needScaleFullWidth) {
        t.SetLocalScale(Vector3::Scale(t.localScale(), {rf, 1.f, 1.f}));
    } else if (needScaleFull) {
        t.SetLocalScale(Vector3::Scale(t.localScale(), {rf, rf, 1.f}));
    } else if (needScale) {
        // A widget scaled by width gets the width factor and then the general one as well.
        if (needScaleByWidth) t.SetLocalScale(Vector3::Scale(t.localScale(), {rw, rw, 1.f}));
        Vector3 resting;
        auto* pop = object->GetComponent<SwitchScaleWidget>();
        if (pop != nullptr && pop->scaleAble) {
            // The popping widget begins at scaleOut, while its adapted scaleIn becomes the resting
            // scale handed to the press effect below.
            t.SetLocalScale(pop->scaleOut);
            pop->scaleIn = Vector3::Scale(pop->scaleIn, {rc, rc, 1.f});
            resting = pop->scaleIn;
        } else {
            t.SetLocalScale(Vector3::Scale(t.localScale(), {rc, rc, 1.f}));
            resting = t.localScale();
        }
        if (auto* press = object->GetComponent<engine::UIButtonScale>()) {
            // The toolkit shows a new resting scale at once; a popping widget must stay at its popped scale.
            engine::GameObject* target = press->tweenTarget ? press->tweenTarget.Get() : object;
            const Vector3 shown = target->transform().localScale();
            press->SetRestingScale(resting);
            target->transform().SetLocalScale(shown);
            press->hover = Vector3::Scale(press->hover, {rc, rc, 1.f});
        }
        if (auto* tween = object->GetComponent<engine::TweenScale>()) {
            // Both ends are scaled because the tween sets the scale itself: with a ratio of 1.25,
            // a tween from 0.8 to 1 runs from 1 to 1.25.
            tween->from = Vector3::Scale(tween->from, {rc, rc, 1.f});
            tween->to = Vector3::Scale(tween->to, {rc, rc, 1.f});
        }
        if (auto* drawer = object->GetComponentInChildren<DrawerAnimationWidget>(true))
            drawer->transform().SetLocalScale({rc, rc, 1.f});
    }
}

void AbstractGridWidget::Start() {
    // Runs first so that the grid has its adapted position and scale before the scroll view is
    // reset around it. Only the direct parent is searched for a scroll view.
    AbstractWidget::Start();
    engine::Transform* parent = transform().parent();
    if (parent == nullptr) return;
    if (auto* scroll = parent->gameObject()->GetComponent<engine::UIScrollView>()) scroll->ResetPosition();
}
