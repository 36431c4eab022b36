/*
 * Checks that a camera with an AdapterScript has a 16:9 aspect after one frame on a 2560x1080
 * screen, whose own ratio would be about 2.37.
 */
#include "profile/AdapterScript.h"

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"

namespace {

class AdapterScriptTest : public HeadlessEngineTest {};

TEST_F(AdapterScriptTest, TheCameraKeepsTheDesignAspect) {
    engine::Screen::SetSize(2560, 1080);
    auto* object = engine::GameObject::Create("Camera");
    auto* camera = object->AddComponent<engine::Camera>();
    object->AddComponent<AdapterScript>();
    Step();
    EXPECT_FLOAT_EQ(camera->aspect(), 1.7777778f);
}

}  // namespace
