#include "ui/base/AbstractView.h"

#include <algorithm>

#include "engine/core/GameObject.h"

void AbstractView::Hide(bool destroy) {
    if (destroy)
        engine::Destroy(gameObject());
    else
        gameObject()->SetActive(false);
}

std::vector<engine::Ref<AbstractView>>& AbstractView::Registry() {
    static std::vector<engine::Ref<AbstractView>> views;
    return views;
}

void AbstractView::AddView(AbstractView* view) {
    if (view != nullptr) Registry().emplace_back(view);
}

void AbstractView::RemoveView(AbstractView* view) {
    auto& views = Registry();
    const engine::Ref<AbstractView> ref(view);
    auto it = std::find(views.begin(), views.end(), ref);
    if (it != views.end()) views.erase(it);
}

int AbstractView::ViewCount() {
    return static_cast<int>(Registry().size());
}

AbstractView* AbstractView::GetView(int index) {
    if (index < 0 || index >= ViewCount()) return nullptr;
    return Registry()[static_cast<std::size_t>(index)].Get();
}

AbstractView* AbstractView::GetTopView() {
    if (Registry().empty()) return nullptr;
    return Registry().back().Get();
}

void AbstractView::ResetForTests() {
    Registry().clear();
}

void AbstractView::OnEnable() {
    AddView(this);
}

void AbstractView::OnDisable() {
    RemoveView(this);
}
