// A headless engine with a UI root, the game's font and atlas, and helpers that build small widget trees and
// touch them at design coordinates.
#pragma once

#include <string>

#include "assets/GameAtlas.h"
#include "assets/GameFont.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UIRoot.h"
#include "engine/gui/UISprite.h"
#include "tests/support/EngineFixture.h"

// Tests derive from this class and build their widgets under rootObject.
class GuiTest : public EngineFixture {
protected:
    void SetUp() override {
        // The engine has to be up before the root object can be created at the end. The atlas list
        // and the font provider are static and outlast a single test, so both are set afresh each
        // time.
        EngineFixture::SetUp();
        engine::UIRoot::ResetForTests();
        engine::UISprite::ClearAtlases();
        engine::UISprite::RegisterAtlas(assets::SharedGameAtlas());
        engine::UILabel::SetFontProvider([](int px) { return assets::GameFont(px); });
        rootObject = engine::GameObject::Create("UI Root");
        root = rootObject->AddComponent<engine::UIRoot>();
    }
    void TearDown() override {
        // The provider is static too, so it is dropped here and does not carry over into a later
        // test.
        engine::UILabel::SetFontProvider(nullptr);
        EngineFixture::TearDown();
        engine::UIRoot::ResetForTests();
    }

    static engine::GameObject* Child(engine::GameObject* parent, const std::string& name, engine::Vector2 pos = {}) {
        auto* o = engine::GameObject::Create(name);
        // The local pose is kept and the position set afterwards, so pos is relative to the
        // parent. The parent is dereferenced and must not be null.
        o->transform().SetParent(&parent->transform(), false);
        o->transform().SetLocalPosition({pos.x, pos.y, 0});
        return o;
    }
    // A white sprite of the given size and depth with a collider.
    static engine::UISprite* Box(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                                 engine::Vector2 size, int depth = 0, bool hittable = true) {
        auto* o = Child(parent, name, pos);
        auto* s = o->AddComponent<engine::UISprite>();
        s->spriteName = "white";
        s->width = size.x;
        s->height = size.y;
        s->depth = depth;
        // Passing false for hittable gives the same sprite without a collider.
        if (hittable) o->AddComponent<engine::UICollider>();
        return s;
    }
    static engine::UIPanel* Panel(engine::GameObject* parent, const std::string& name, int depth) {
        auto* p = Child(parent, name)->AddComponent<engine::UIPanel>();
        p->depth = depth;
        return p;
    }
    // Design units to window pixels.
    engine::Vector2 Px(engine::Vector2 design) const { return root->DesignToScreen(design); }
    // Press and release fall in separate frames, so the UI sees the finger down for one frame
    // before it goes up. Finger 0 is shared with DragTo, so release a drag before tapping.
    void Tap(engine::Vector2 design) {
        TouchDown(0, Px(design));
        Step();
        TouchUp(0, Px(design));
        Step();
    }
    // Down at `from`, moved in `steps` frames to `to`, not released.
    void DragTo(engine::Vector2 from, engine::Vector2 to, int steps) {
        TouchDown(0, Px(from));
        Step();
        for (int i = 1; i <= steps; ++i) {
            TouchMove(0, Px(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps))));
            Step();
        }
    }
    // The font can be absent, in which case the provider gives null; tests that depend on glyphs
    // can ask here first.
    bool HaveFont() const { return assets::GameFont(32) != nullptr; }

    // Both are set in SetUp and refer to objects of the running engine, so they must not be used
    // after TearDown.
    engine::GameObject* rootObject = nullptr;
    engine::UIRoot* root = nullptr;
};
