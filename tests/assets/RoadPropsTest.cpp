// The road props' drawn parts: made under the object given when the game is seen, left out when nothing is.
#include "assets/RoadProps.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "tests/support/EngineFixture.h"

namespace {

// Runs the engine with or without anyone watching, as the unseen flag says; the flag reaches the
// engine through the options, so a change needs a new engine.
class RoadProps : public EngineFixture {
protected:
    engine::Engine::Options MakeOptions() override {
        engine::Engine::Options o = EngineFixture::MakeOptions();
        o.unseen = unseen;
        return o;
    }
    // Replaces the engine the fixture has already started. The flag changes between teardown and
    // setup, so that the new engine is made with it.
    void Restart(bool nothingSeen) {
        EngineFixture::TearDown();
        unseen = nothingSeen;
        EngineFixture::SetUp();
    }

    bool unseen = false;
};

TEST_F(RoadProps, AreDrawnWhenSeenAndLeftOutWhenNothingIsSeen) {
    for (const bool nothingSeen : {false, true}) {
        Restart(nothingSeen);
        // Stops the test if the flag did not arrive, since the checks below would then judge the
        // wrong case.
        ASSERT_EQ(engine::Application::isUnseen(), nothingSeen);
        auto* bottle = engine::GameObject::Create("Bottle");
        assets::BuildNitroBottle(*bottle);
        auto* gate = engine::GameObject::Create("Gate");
        assets::BuildTimeGate(*gate, 20.f);
        for (engine::GameObject* prop : {bottle, gate}) {
            const auto drawn = prop->GetComponentsInChildren<engine::MeshRenderer>(true);
            if (nothingSeen) {
                EXPECT_TRUE(drawn.empty()) << prop->name;
                // Not even an empty child object may be left behind.
                EXPECT_TRUE(prop->transform().Children().empty()) << prop->name;
            } else {
                EXPECT_FALSE(drawn.empty()) << prop->name;
            }
        }
    }
}

}  // namespace
