// The lap banner as the chase camera comes up to the start line: seen whole while it stands in the picture clear
// of the HUD's top corners, faded out once the words climb into the position box's corner or reach the screen's
// edge, back when the camera draws away again.
#include <gtest/gtest.h>

#include "assets/GameFont.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "race/presentation/LapFont.h"
#include "tests/support/EngineFixture.h"

namespace {

class LapBanner : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (!assets::GameFont(128)) GTEST_SKIP() << "no game font: the banner has no words to measure";
        LapFont::RegisterBanners();
        engine::GameObject* eye = engine::GameObject::Create("MainCamera");
        eye->tag = "MainCamera";
        camera = eye->AddComponent<engine::Camera>();
        banner = engine::Instantiate(engine::Resources::Load("Prefab/Font/LAP2"));
        banner->transform().SetPosition({0.f, 2.5f, 0.f});
        banner->transform().SetEulerAngles(LapFont::VECTORE_INVERSE);
        face = banner->transform().Find("Words/Face")->gameObject()->GetComponent<engine::TextMesh>();
    }
    // The camera 1.5 m over the road, `back` metres before the line and `side` metres to its right.
    void Eye(float back, float side = 0.f) { camera->transform().SetPosition({side, 1.5f, -back}); }

    engine::Camera* camera = nullptr;
    engine::GameObject* banner = nullptr;
    engine::TextMesh* face = nullptr;
};

TEST_F(LapBanner, StandsInClearViewOnlyWhileWholeAndClearOfTheHudsCorners) {
    const struct {
        float back, side;
        bool clear;
    } cases[] = {
        {40.f, 0.f, true},    // far down the road: small, in the middle
        {15.f, 0.f, true},    // close, still in the open middle of the picture
        {4.f, 1.5f, false},   // from the right of the road: the words climb into the position box's corner
        {2.5f, 0.f, false},   // right under it: cut by the top of the screen
        {12.f, 11.f, false},  // seen from the road's side: cut by the screen's left edge
        {-2.f, 0.f, false},   // passed: behind the camera
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.back) + " m back, " + std::to_string(c.side) + " m aside");
        Eye(c.back, c.side);
        Step();
        EXPECT_EQ(LapFont::BannerInClearView(*camera, *banner), c.clear);
    }
    // Beyond the line looking back (a trackside camera of the replay), the words would read backwards.
    camera->transform().SetPosition({0.f, 1.5f, 30.f});
    camera->transform().SetEulerAngles({0.f, 180.f, 0.f});
    Step();
    EXPECT_FALSE(LapFont::BannerInClearView(*camera, *banner));
}

TEST_F(LapBanner, FadesOutAsTheCameraComesUnderItAndBackAsItDrawsAway) {
    Eye(40.f);
    Step(2);
    EXPECT_FLOAT_EQ(face->color.a, 1.f);
    Eye(2.5f);
    Step();
    EXPECT_LT(face->color.a, 1.f);
    EXPECT_GT(face->color.a, 0.f) << "a fade, not a cut";
    Step(30);
    EXPECT_FLOAT_EQ(face->color.a, 0.f);
    EXPECT_FALSE(face->enabled()) << "nothing left to draw";
    Eye(40.f);
    Step(30);
    EXPECT_FLOAT_EQ(face->color.a, 1.f);
    EXPECT_TRUE(face->enabled());
}

}  // namespace
