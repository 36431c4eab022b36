// The nitro flame's colours by burning nitro kinds and car, and its clock standing still at low time scales.
#include "racepresentation/effects/NitroFire.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using ringroad::racepresentation::effects::NitroFire;

// Exact comparison of all four channels with no tolerance: a colour that was blended or rescaled
// on its way here counts as different.
bool Same(const engine::Color& a, const engine::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Bits 2 and 4 each select the super colours, alone or mixed with 1; 0 and 1 alone keep the normal
// ones. The driver changes only the main flame, and only among the super colours: bits 5 (4 + 1)
// for a computer car give color_super_ai, yet the same fire2 and flash as a player's.
TEST(NitroFireColours, FollowTheBurningKindsAndTheDriver) {
    // Picked-up 1, bought 2, drift 4.
    const struct {
        int bits;
        bool ai;
        engine::Color flame;
        engine::Color fire2;
        engine::Color flash;
    } cases[] = {
        {0, false, NitroFire::color_normal, NitroFire::color_normal_fire2, NitroFire::color_normal_fire1},
        {1, false, NitroFire::color_normal, NitroFire::color_normal_fire2, NitroFire::color_normal_fire1},
        {1, true, NitroFire::color_normal, NitroFire::color_normal_fire2, NitroFire::color_normal_fire1},
        {2, false, NitroFire::color_super, NitroFire::color_super_fire2, NitroFire::color_super_fire1},
        {3, false, NitroFire::color_super, NitroFire::color_super_fire2, NitroFire::color_super_fire1},
        {4, false, NitroFire::color_super, NitroFire::color_super_fire2, NitroFire::color_super_fire1},
        {2, true, NitroFire::color_super_ai, NitroFire::color_super_fire2, NitroFire::color_super_fire1},
        {5, true, NitroFire::color_super_ai, NitroFire::color_super_fire2, NitroFire::color_super_fire1},
        {7, true, NitroFire::color_super_ai, NitroFire::color_super_fire2, NitroFire::color_super_fire1},
    };
    for (const auto& c : cases) {
        const NitroFire::Colours got = NitroFire::Pick(c.bits, c.ai);
        EXPECT_TRUE(Same(got.flame, c.flame)) << "bits " << c.bits << (c.ai ? " computer" : " player");
        EXPECT_TRUE(Same(got.fire2, c.fire2)) << "bits " << c.bits;
        EXPECT_TRUE(Same(got.flash, c.flash)) << "bits " << c.bits;
    }
}

class NitroFireTest : public EngineFixture {
protected:
    // The time scale is set through a static call and the clock test ends at 0.5, so it goes back
    // to 1 before the engine fixture is taken down.
    void TearDown() override {
        engine::Time::SetTimeScale(1.f);
        EngineFixture::TearDown();
    }
};

// The clock is compared with its reading after one normal frame. Scales 0.49 and 0.5 pin the
// threshold from both sides: five frames at 0.49 must not move it, five at 0.5 must.
TEST_F(NitroFireTest, StandsStillBelowHalfSpeedAndRunsAtIt) {
    auto* go = engine::GameObject::Create("Flame");
    auto* fire = go->AddComponent<NitroFire>();
    Step();
    const float before = fire->CurrentTime();
    for (float scale : {0.f, 0.1f, 0.49f}) {
        engine::Time::SetTimeScale(scale);
        Step(5);
        EXPECT_FLOAT_EQ(fire->CurrentTime(), before) << "time scale " << scale;
    }
    engine::Time::SetTimeScale(0.5f);
    Step(5);
    EXPECT_GT(fire->CurrentTime(), before);
}

TEST_F(NitroFireTest, AFlameWithoutMaterialsOrCameraRecoloursWithoutFault) {
    auto* go = engine::GameObject::Create("Flame");
    auto* fire = go->AddComponent<NitroFire>();
    Step(3);
    // Bits 2 on a computer car, as in the colour table above. The colour must be kept even with no
    // material to paint, and the clock reads 0 although three frames have run.
    fire->SetCurrentActiveNitros(2, true);
    EXPECT_TRUE(Same(fire->NitroColor(), NitroFire::color_super_ai));
    EXPECT_FLOAT_EQ(fire->CurrentTime(), 0.f);
}

}  // namespace
