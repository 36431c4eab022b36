#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppMain.h"
#include "app/DemoScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineFixture.h"

using ringroad::app::AppOptions;

namespace {

struct Args {
    std::vector<std::string> words;
    std::vector<char*> argv;
    explicit Args(std::vector<std::string> w) : words(std::move(w)) {
        argv.push_back(const_cast<char*>("ringroad"));
        for (auto& s : words) argv.push_back(s.data());
    }
    int argc() const { return static_cast<int>(argv.size()); }
};

TEST(AppOptions, TheCommandLineIsReadOrRefusedWithAnExitCode) {
    struct Case {
        std::vector<std::string> args;
        bool go;
        int exitCode;
        bool headless;
        int frames;
        std::string flow;
    } cases[] = {
        {{}, true, 0, false, -1, ""},
        {{"--headless", "--frames", "12", "--flow", "demo"}, true, 0, true, 12, "demo"},
        {{"--frames", "twelve"}, false, 2, false, -1, ""},
        {{"--frames", "-3"}, false, 2, false, -1, ""},
        {{"--window-size"}, false, 2, false, -1, ""},
        {{"--help"}, false, 0, false, -1, ""},
    };
    for (const auto& c : cases) {
        Args a(c.args);
        AppOptions options;
        int code = -1;
        SCOPED_TRACE(a.argc());
        EXPECT_EQ(ringroad::app::ParseOptions(a.argc(), a.argv.data(), options, code), c.go);
        if (!c.go) {
            EXPECT_EQ(code, c.exitCode);
        } else {
            EXPECT_EQ(options.headless, c.headless);
            EXPECT_EQ(options.frames, c.frames);
            EXPECT_EQ(options.flow, c.flow);
        }
    }
}

class DemoFlow : public EngineFixture {};

TEST_F(DemoFlow, TheDemoSceneDrivesItsCarsRoundTheRing) {
    ringroad::app::RegisterDemoFlow();
    engine::SceneManager::LoadScene(ringroad::app::DEMO_SCENE_NAME);
    Step();
    auto cars = engine::GameObject::FindGameObjectsWithTag("Player");
    ASSERT_EQ(cars.size(), 3u);
    EXPECT_EQ(cars[0]->transform().Find("Body") != nullptr, true);
    engine::Vector3 before = cars[0]->transform().position();
    Step(50);
    engine::Vector3 after = cars[0]->transform().position();
    EXPECT_GT(engine::Vector3::Distance(before, after), 10.f);
    EXPECT_NEAR(after.magnitude(), 50.f, 1e-3f);  // still on the ring
}

}  // namespace
