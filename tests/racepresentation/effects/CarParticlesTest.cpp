// What a frame of a car's motion makes of smoke, dust and sparks, and that the watcher is never made unseen.
#include "racepresentation/effects/CarParticles.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector3;
using ringroad::racepresentation::effects::CarParticles;

struct Case {
    const char* what;
    float speed;  // metres a second, along z
    bool braking, drifting, grounded;
    float jolt;  // metres a second of sideways velocity change in the frame
    bool smoke, dust, sparks;
};

TEST(CarParticles, EachMotionMakesItsOwnParticles) {
    const Case cases[] = {
        {"standing", 0.f, false, false, true, 0.f, false, false, false},
        {"cruising fast", 40.f, false, false, true, 0.f, false, true, false},
        {"hard braking at speed", 35.f, true, false, true, 0.f, true, true, false},
        {"braking at walking pace", 5.f, true, false, true, 0.f, false, false, false},
        {"drifting", 25.f, false, true, true, 0.f, true, true, false},
        {"drifting in the air", 25.f, false, true, false, 0.f, false, false, false},
        {"hitting a wall", 30.f, false, false, true, 6.f, false, true, true},
        {"hitting a wall at 65 km/h", 18.f, false, false, true, 4.f, false, false, true},
        {"hitting a wall at 55 km/h", 15.3f, false, false, true, 4.f, false, false, false},
        {"a bump below a hit", 30.f, false, false, true, CarParticles::HIT_JOLT * 0.8f, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarParticles::Motion m;
        m.seconds = 1.f / 30.f;
        m.velocity = Vector3(0.f, 0.f, c.speed);
        m.change = Vector3(c.jolt, 0.f, 0.f);
        m.braking = c.braking;
        m.drifting = c.drifting;
        m.grounded = c.grounded;
        // A second of such frames.
        float carry[3] = {0.f, 0.f, 0.f};
        int smoke = 0, dust = 0, sparks = 0;
        for (int i = 0; i < 30; ++i) {
            const CarParticles::Output out = CarParticles::Emission(m, carry);
            smoke += out.smoke, dust += out.dust, sparks += out.sparks;
        }
        EXPECT_EQ(smoke > 0, c.smoke) << smoke;
        EXPECT_EQ(dust > 0, c.dust) << dust;
        EXPECT_EQ(sparks > 0, c.sparks) << sparks;
        // Puffs come at a steady rate whatever the frame rate: a few dozen a second, not hundreds.
        EXPECT_LE(smoke, 30);
        EXPECT_LE(dust, 16);
    }
    // A frame that took no time makes nothing.
    float carry[3] = {0.f, 0.f, 0.f};
    CarParticles::Motion still;
    still.velocity = Vector3(0.f, 0.f, 30.f);
    still.drifting = true;
    const CarParticles::Output none = CarParticles::Emission(still, carry);
    EXPECT_EQ(none.smoke + none.dust + none.sparks, 0);
}

class CarParticlesInScene : public EngineFixture {
protected:
    engine::Engine::Options MakeOptions() override {
        engine::Engine::Options o = EngineFixture::MakeOptions();
        o.unseen = unseen;
        return o;
    }
    bool unseen = false;
};

TEST_F(CarParticlesInScene, OneWatcherWhenSeenNoneWhenNothingIs) {
    for (const bool nothingSeen : {false, true}) {
        EngineFixture::TearDown();
        unseen = nothingSeen;
        EngineFixture::SetUp();
        CarParticles::EnsureInScene();
        CarParticles::EnsureInScene();
        EXPECT_EQ(engine::GameObject::FindObjectsOfType<CarParticles>().size(), nothingSeen ? 0u : 1u);
    }
}

}  // namespace
