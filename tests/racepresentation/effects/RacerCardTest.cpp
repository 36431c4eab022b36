// A rival's name card seen from the chase camera: shown in the open middle of the picture, faded out (name and
// place badge) while it would sit over the position box, the race time under it or the map, back once clear.
#include <gtest/gtest.h>

#include <string>

#include "assets/GameFont.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "race/presentation/LapFont.h"
#include "racepresentation/effects/RaceEffects.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace effects = ringroad::racepresentation::effects;

class RacerCard : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (!assets::GameFont(64)) GTEST_SKIP() << "no game font: the card has no name to measure";
        effects::RegisterEffectTemplates();
        engine::GameObject* eye = engine::GameObject::Create("MainCamera");
        eye->tag = "MainCamera";
        camera = eye->AddComponent<engine::Camera>();
        camera->SetAspect(16.f / 9.f);
        card = engine::Instantiate(engine::Resources::Load(effects::RES_RACER_CARD));
        ASSERT_NE(card, nullptr);
        name = card->GetComponentInChildren<engine::TextMesh>(true);
        place = card->GetComponentInChildren<engine::MeshRenderer>(true);
        ASSERT_NE(name, nullptr);
        ASSERT_NE(place, nullptr);
        name->text = "Leo";
    }
    // The card `ahead` metres in front of the camera, `right` and `up` metres off its line of sight.
    void At(float right, float up, float ahead) { card->transform().SetPosition({right, up, ahead}); }

    engine::Camera* camera = nullptr;
    engine::GameObject* card = nullptr;
    engine::TextMesh* name = nullptr;
    engine::MeshRenderer* place = nullptr;
};

TEST_F(RacerCard, IsClearOfTheHudOnlyOutsideItsTopCorners) {
    // 10 m ahead the picture is 11.5 m high and 20.5 m wide.
    const struct {
        float right, up, ahead;
        bool clear;
        const char* where;
    } cases[] = {
        {0.f, 0.f, 10.f, true, "the middle"},
        {-8.5f, 0.f, 10.f, true, "the left edge, low"},
        {-8.5f, 2.7f, 10.f, false, "beside the time, under the position box"},
        {-8.5f, 4.6f, 10.f, false, "over the position box"},
        {8.5f, 4.f, 10.f, false, "over the map"},
        {0.f, 4.6f, 10.f, true, "the top middle"},
        {0.f, 0.f, -10.f, true, "behind the camera: nothing to hide"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        At(c.right, c.up, c.ahead);
        Step();
        EXPECT_EQ(LapFont::ClearOfHudCorners(*camera, *card), c.clear);
    }
}

TEST_F(RacerCard, FadesOutOverACornerAndBackOnceClear) {
    At(0.f, 0.f, 10.f);
    Step(2);
    EXPECT_FLOAT_EQ(name->color.a, 1.f);
    EXPECT_TRUE(place->enabled());
    At(-8.5f, 2.7f, 10.f);
    Step();
    EXPECT_LT(name->color.a, 1.f);
    EXPECT_GT(name->color.a, 0.f) << "a fade, not a cut";
    Step(30);
    EXPECT_FLOAT_EQ(name->color.a, 0.f);
    EXPECT_FALSE(name->enabled());
    EXPECT_FALSE(place->enabled()) << "the badge goes with the name";
    At(0.f, 0.f, 10.f);
    Step(30);
    EXPECT_FLOAT_EQ(name->color.a, 1.f);
    EXPECT_TRUE(name->enabled());
    EXPECT_TRUE(place->enabled());
}

}  // namespace
