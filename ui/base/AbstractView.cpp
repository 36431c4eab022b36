/*
 * Keeps the static list of enabled views: enabling a view appends it and disabling removes it, so
 * the last entry is the view enabled most recently. If A, B and C are enabled and B is then
 * switched off and on, the order becomes A, C, B. Overrides of OnEnable and OnDisable must call
 * these.
 */
#include "ui/base/AbstractView.h"

#include <algorithm>

#include "engine/core/GameObject.h"

void AbstractView::Hide(bool destroy) {
    if (destroy)
        engine::Destroy(gameObject());
    else
        gameObject()->SetActive(false);
}

void AbstractView::AddView(AbstractView* view) {
    if (view == nullptr) return;
    viewList.emplace_back(view);
    viewCount = static_cast<int>(viewList.size());
}

void AbstractView::RemoveView(AbstractView* view) {
    const engine::Ref<AbstractView> ref(view);
    auto it = std::find(viewList.begin(), viewList.end(), ref);
    if (it == viewList.end()) return;
    viewList.erase(it);
    viewCount = static_cast<int>(viewList.size());
}

int AbstractView::ViewCount() {
    return viewCount;
}

AbstractView* AbstractView::GetView(int index) {
    // Checked before the cast, which would turn -1 into a huge index.
    if (index < 0 || index >= viewCount) return nullptr;
    return viewList[static_cast<std::size_t>(index)].Get();
}

AbstractView* AbstractView::GetTopView() {
    if (viewCount < 1) return nullptr;
    return viewList.back().Get();
}

void AbstractView::ResetForTests() {
    viewList.clear();
    viewCount = 0;
}

void AbstractView::OnEnable() {
    AddView(this);
}

void AbstractView::OnDisable() {
    RemoveView(this);
}
