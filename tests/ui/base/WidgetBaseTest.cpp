/*
 * Checks the base widget's click binding, its guide depths and its delayed removal, and the list
 * of active views. Clicks are made by calling the listener's handler directly, so those checks
 * need no frames or touch input. Removal does need a frame to finish. The view list is
 * process-wide and is reset by the fixture after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UISprite.h"
#include "tests/ui/UiFixture.h"
#include "ui/base/AbstractView.h"
#include "ui/base/AbstractWidget.h"

namespace {

class WidgetBase : public UiFixture {
protected:
    // What a click on the widget's object does now.
    static void Click(AbstractWidget* w) {
        auto* listener = engine::UIEventListener::Get(w->gameObject());
        // An unbound handler is empty, and calling it would throw, so such a click does nothing.
        if (listener->onClick) listener->onClick(w->gameObject());
    }
};

TEST_F(WidgetBase, DisabledUnbindsAndANewDelegateTakesClicksAtOnce) {
    auto* w = engine::GameObject::Create("Button")->AddComponent<AbstractWidget>();
    std::vector<std::string> clicks;
    w->SetDelegate([&](engine::GameObject*) { clicks.push_back("old"); });
    Click(w);
    w->Disabled();
    Click(w);
    EXPECT_EQ(clicks, (std::vector<std::string>{"old"}));
    w->SetDelegate([&](engine::GameObject*) { clicks.push_back("new"); });
    // Setting a delegate binds clicks but leaves the widget marked as disabled.
    EXPECT_FALSE(w->IsEnable());
    Click(w);
    // Enabling keeps the one binding: the next click adds a single "new", not two.
    w->Enabled();
    Click(w);
    EXPECT_EQ(clicks, (std::vector<std::string>{"old", "new", "new"}));
    EXPECT_TRUE(w->IsEnable());
}

TEST_F(WidgetBase, ShowGuideRaisesTheNamedWidgetsOrAllOfThem) {
    auto* root = engine::GameObject::Create("Root");
    auto* w = root->AddComponent<AbstractWidget>();
    auto* a = Child(root, "Icon")->AddComponent<engine::UISprite>();
    auto* b = Child(root, "Label")->AddComponent<engine::UISprite>();
    b->gameObject()->SetActive(false);
    w->ShowGuide({"Icon"}, 10);
    EXPECT_EQ(a->depth, 10);
    EXPECT_EQ(b->depth, 0);
    w->ShowGuide({}, 5);
    // The amount is added to the current depth, 10 + 5 = 15, and an empty list selects every
    // widget.
    EXPECT_EQ(a->depth, 15);
    EXPECT_EQ(b->depth, 5);  // inactive ones too
}

TEST_F(WidgetBase, AsyncRemoveDestroysAtTheEndOfTheFrame) {
    auto* w = engine::GameObject::Create("Toast")->AddComponent<AbstractWidget>();
    engine::Ref<engine::GameObject> object(w->gameObject());
    w->StartCoroutine(w->AsyncRemove());
    // Starting the coroutine does not destroy the object yet, so code after it may still use the
    // widget in this frame.
    EXPECT_TRUE(object);
    Step();
    EXPECT_FALSE(object);
}

TEST_F(WidgetBase, TheViewRegistryGrowsPastTenViews) {
    std::vector<AbstractView*> views;
    for (int i = 0; i < 12; ++i)
        views.push_back(engine::GameObject::Create("View" + std::to_string(i))->AddComponent<AbstractView>());
    EXPECT_EQ(AbstractView::ViewCount(), 12);
    EXPECT_EQ(AbstractView::GetTopView(), views[11]);
    views[3]->gameObject()->SetActive(false);
    EXPECT_EQ(AbstractView::ViewCount(), 11);
    // Later views move down to close the gap, so an index is valid only until a view is hidden.
    // Eleven views leave 0 to 10 in range.
    EXPECT_EQ(AbstractView::GetView(3), views[4]);
    EXPECT_EQ(AbstractView::GetView(11), nullptr);
    EXPECT_EQ(AbstractView::GetView(-1), nullptr);
}

}  // namespace
