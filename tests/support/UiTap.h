// Tap: a fed finger down and up on the middle of a UI object, at the window pixel where a player's finger would
// land on it, for fixtures that drive the game's screens by touch (FrontendFixture, PrizeFixture and the tests
// built on them). Header only: it needs the UI framework, which only those tests link.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/gui/UIRoot.h"
#include "profile/Constant.h"

// The window pixel over the middle of the object: its place in the design space of the UI root (the object tagged
// Constant::TAG_UI_ROOT) turned into pixels; its own x and y when no root stands.
inline engine::Vector2 ScreenPointOf(const engine::GameObject& object) {
    const engine::Vector3 p = object.transform().position();
    if (auto* rootObject = engine::GameObject::FindWithTag(Constant::TAG_UI_ROOT))
        if (auto* root = rootObject->GetComponent<engine::UIRoot>()) {
            const engine::Vector3 local = rootObject->transform().InverseTransformPoint(p);
            return root->DesignToScreen({local.x, local.y});
        }
    return {p.x, p.y};
}

// Down in the next frame, up in the one after; both frames are run before it returns.
inline void Tap(engine::GameObject* object) {
    ASSERT_NE(object, nullptr);
    engine::Engine* engine = engine::Engine::Current();
    ASSERT_NE(engine, nullptr);
    const engine::Vector2 screen = ScreenPointOf(*object);
    engine::Input::FeedTouchDown(0, screen);
    engine->Step();
    engine::Input::FeedTouchUp(0, screen);
    engine->Step();
}
