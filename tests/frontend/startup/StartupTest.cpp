/*
 * Runs the game's start from the splash through the preload to the main menu and checks what it
 * leaves in the log, the preferences, the static flags and the scene. Many checks read a log
 * capture, which has to exist before the scene it watches is loaded. Settings, platform, sound
 * switch and screen size are likewise put in place before the load, because the scenes act on them
 * as they start. Some tests hold a scene open with its static flag, while others let it move on by
 * itself. The environment, settings and platform are shared by the whole process, so the partner
 * tests put them back at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "assets/MenuSoundSynth.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/store/Prefs.h"
#include "engine/store/Settings.h"
#include "platform/Orvan.h"
#include "platform/PlatformUtil.h"
#include "tests/frontend/FrontendFixture.h"
#include "tests/platform/FakePlatform.h"

namespace {

class Startup : public FrontendFixture {};

TEST_F(Startup, ThePartnersRequestIsSentFromTheSplashOnlyOnItsChannel) {
    // Nothing listens on the partner's port here: a request that was sent fails at once, which the log tells.
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    setenv("RINGROAD_PARTNER_HOST", "127.0.0.1", 1);
    setenv("RINGROAD_PARTNER_PORT", "22519", 1);
    // The reset follows the variables, so settings read earlier do not hide the new host and port.
    engine::Settings::ResetForTests();
    // The request advances only as frames run, so the client is pumped by a frame hook. The
    // returned handle is needed to remove the hook at the end.
    const auto pump = engine::HttpClient::Shared().PumpEachFrame(Engine());
    const struct {
        const char* channel;
        bool sent;
    } cases[] = {{"5721002", true}, {"1111", false}, {"1572", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        auto platform = std::make_unique<FakePlatform>();
        // Each round gets a new platform that reports its channel, installed before the splash
        // loads and asks for it.
        platform->zorChannelAnswers = {std::string(c.channel)};
        PlatformUtil::SetInstanceForTests(std::move(platform));
        // The splash is held so that it does not give way to the preload while the test waits for
        // the request.
        frontend::Welcome::holdForTests = true;
        // A new capture for each channel keeps the failure line of the first round from counting
        // as a request in the later ones.
        engine::LogCapture log;
        engine::SceneManager::LoadScene(frontend::SCENE_NAME_WELCOME);
        Step(2);
        ASSERT_NE(Orvan::Instance(), nullptr) << "the splash's request has its component";
        // A refused connection on the loopback ends within milliseconds; a request never sent never ends.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(c.sent ? 5 : 1);
        // The loop stops at the first failure line, so a sent request seldom needs its 5 seconds,
        // while a silent channel waits out its full second. Step lets the request progress and the
        // short sleep gives the network real time to answer.
        while (!log.Contains("request User info fail") && std::chrono::steady_clock::now() < until) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(log.Contains("request User info fail"), c.sent);
    }
    // The hook goes first, and the settings are reset only after the variables are removed, so
    // later tests do not pick up the partner's test address.
    Engine().RemoveFrameHook(pump);
    PlatformUtil::ResetForTests();
    unsetenv("RINGROAD_PARTNER_HOST");
    unsetenv("RINGROAD_PARTNER_PORT");
    engine::Settings::ResetForTests();
}

// Here the splash is not held: it leaves while its request may still be under way, and the failure
// must be logged all the same.
TEST_F(Startup, ThePartnersRequestIsAnsweredAfterTheSplashHasGone) {
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    setenv("RINGROAD_PARTNER_HOST", "127.0.0.1", 1);
    setenv("RINGROAD_PARTNER_PORT", "22519", 1);
    engine::Settings::ResetForTests();
    const auto pump = engine::HttpClient::Shared().PumpEachFrame(Engine());
    auto platform = std::make_unique<FakePlatform>();
    platform->zorChannelAnswers = {std::string("5721002")};
    PlatformUtil::SetInstanceForTests(std::move(platform));
    engine::LogCapture log;
    engine::SceneManager::LoadScene(frontend::SCENE_NAME_WELCOME);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!log.Contains("request User info fail") && std::chrono::steady_clock::now() < until) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(log.Contains("request User info fail")) << "the request's routine outlived the splash";
    // Without this check an answer that arrived while the splash was still showing would pass, and
    // the test would prove nothing about outliving it.
    EXPECT_NE(engine::SceneManager::GetActiveSceneName(), frontend::SCENE_NAME_WELCOME);
    Engine().RemoveFrameHook(pump);
    PlatformUtil::ResetForTests();
    unsetenv("RINGROAD_PARTNER_HOST");
    unsetenv("RINGROAD_PARTNER_PORT");
    engine::Settings::ResetForTests();
}

// The index of the first line containing the text, or -1.
int LineOf(const engine::LogCapture& log, const std::string& text) {
    for (std::size_t i = 0; i < log.Lines().size(); ++i)
        if (log.Lines()[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
}

TEST_F(Startup, TheSplashMeasuresTheScreenAgainstTheDesignAndLogsTheRatios) {
    // Only the shape of the screen counts, against a 16:9 design, which is why the first two rows
    // agree. For 2160 x 1080 the shape is 2, so full is 2 / 1.7778 = 1.125 and height is the
    // inverse, 0.8889. A screen narrower than the design shrinks the width instead: 1024 x 768
    // gives 1.3333 / 1.7778 = 0.75. Changed is the smaller of width and height.
    const struct {
        int w, h;
        float width, height, changed, full;
    } cases[] = {
        {1920, 1080, 1.f, 1.f, 1.f, 1.f},
        {1280, 720, 1.f, 1.f, 1.f, 1.f},
        {2160, 1080, 1.f, 8.f / 9.f, 8.f / 9.f, 1.125f},
        {1024, 768, 0.75f, 1.f, 0.75f, 0.75f},
        {800, 480, 0.9375f, 1.f, 0.9375f, 0.9375f},
        {2340, 1080, 1.f, 0.8205128f, 0.8205128f, 1.21875f},
    };
    frontend::Welcome::holdForTests = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        // The size is set before the splash loads, because the splash takes its measurements as it
        // starts.
        engine::Screen::SetSize(c.w, c.h);
        engine::LogCapture log;
        engine::SceneManager::LoadScene(frontend::SCENE_NAME_WELCOME);
        Step(3);
        EXPECT_FLOAT_EQ(Constant::ratioWidth, c.width);
        EXPECT_FLOAT_EQ(Constant::ratioHeight, c.height);
        EXPECT_FLOAT_EQ(Constant::ratioChanged, c.changed);
        EXPECT_FLOAT_EQ(Constant::ratioFull, c.full);
        EXPECT_TRUE(log.Contains(frontend::Welcome::RatioLine()));
    }
    // The ratios are set directly here, without a splash, to pin down the text itself: a whole
    // number has no decimals and a fraction shows seven digits.
    engine::Screen::SetSize(2160, 1080);
    Constant::SetScreenRatios(2160, 1080);
    EXPECT_EQ(frontend::Welcome::RatioLine(), "ratioWidth : 1; ratioHeight : 0.8888889, ratioFull : 1.125");
}

TEST_F(Startup, AFreshStartGoesSplashPreloadMainMenuWithAClimbingPercentageAndOffersTheSignIn) {
    engine::LogCapture log;
    auto* menu = StartGame();
    ASSERT_NE(menu, nullptr);
    const int splash = LineOf(log, "start-up: splash");
    const int preload = LineOf(log, "start-up: preload");
    const int main = LineOf(log, "main menu: ready");
    // LineOf gives -1 for a missing line. Once the splash is known to be at 0 or later, the strict
    // order below also proves that the preload and the menu were logged.
    EXPECT_GE(splash, 0);
    EXPECT_LT(splash, preload);
    EXPECT_LT(preload, main);
    EXPECT_LT(LineOf(log, "ratioWidth : "), preload);
    std::vector<int> shown;
    for (const std::string& line : log.Lines()) {
        const auto at = line.find("start-up: preload ");
        // The searched text is 18 characters long, so atoi starts right at the number and stops at
        // the first character that is not a digit.
        if (at != std::string::npos) shown.push_back(std::atoi(line.c_str() + at + 18));
    }
    ASSERT_FALSE(shown.empty());
    // Neighbours may be equal, since the same percentage can be logged twice, but the bar must
    // never go back.
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_LE(shown[i - 1], shown[i]);
    EXPECT_LE(shown.back(), 100);
    EXPECT_TRUE(GameSettings::isLoaded);
    EXPECT_TRUE(frontend::MainController::isShowed);
    EXPECT_GE(LineOf(log, "the daily sign-in opens"), 0);
}

TEST_F(Startup, ASecondStartKeepsTheFirstLaunchTimeAndOffersNoSecondSignInTheSameDay) {
    ASSERT_NE(StartGame(), nullptr);
    const std::string firstLaunch = GameSettings::FirstLaunchTime();
    ASSERT_FALSE(firstLaunch.empty());
    auto* signIn = TaggedChild(Constant::TAG_VIEW_SIGN_IN, "PanMain/BtnSignIn");
    Tap(signIn);
    // The tap needs time to take effect; after it a streak of 1 must be in the preferences, where
    // the restarted game will find it.
    StepSeconds(4.f);
    EXPECT_EQ(engine::Prefs::GetInt(Constant::KEY_COUNT_SIGNIN_CONTINUE, 0), 1);

    // The capture begins after the first start, which logged its own sign-in, so the line searched
    // for below can only come from the restart.
    engine::LogCapture log;
    ASSERT_NE(RestartGame(), nullptr);
    EXPECT_EQ(GameSettings::FirstLaunchTime(), firstLaunch);
    EXPECT_FALSE(log.Contains("the daily sign-in opens"));
    EXPECT_FALSE(frontend::MainController::isShowed);
}

TEST_F(Startup, WithSoundSwitchedOffTheSplashIsSilentAndButtonsDoNotClick) {
    engine::Prefs::SetInt(Constant::KEY_SOUND_SWITCH, 0);
    frontend::Welcome::holdForTests = true;
    engine::SceneManager::LoadScene(frontend::SCENE_NAME_WELCOME);
    Step(2);
    // The profile is not loaded yet while the splash shows, so the sound switch must work without
    // waiting for it.
    EXPECT_FALSE(GameSettings::isLoaded);
    auto* splash = engine::GameObject::FindWithTag(Constant::TAG_PANEL_ROOT);
    ASSERT_NE(splash, nullptr);
    // The audio source is still there but disabled, so code that looks for the component keeps
    // finding it.
    EXPECT_FALSE(splash->GetComponent<engine::AudioSource>()->enabled());
    EXPECT_EQ(engine::UISound::volume(), 0.f);
}

TEST_F(Startup, TheSplashJinglePlaysOnIntoThePreload) {
    engine::SceneManager::LoadScene(frontend::SCENE_NAME_WELCOME);
    Step();
    auto* splash = engine::GameObject::FindWithTag(Constant::TAG_PANEL_ROOT);
    ASSERT_NE(splash, nullptr);
    auto* source = splash->GetComponent<engine::AudioSource>();
    ASSERT_NE(source->clip, nullptr);
    EXPECT_EQ(source->clip->name(), assets::SOUND_SPLASH);
    // The splash's objects go with its scene, so the pointers taken above must not be used after
    // this wait.
    ASSERT_TRUE(
        StepUntil([] { return engine::SceneManager::GetActiveSceneName() == Constant::SCENE_NAME_PRELOAD; }, 10));
    // The jingle plays on in an object of its own, found by name, which outlives the change of
    // scene.
    auto* jingle = engine::GameObject::Find("SplashJingle");
    ASSERT_NE(jingle, nullptr) << "the splash is gone, its jingle is not";
    EXPECT_EQ(jingle->GetComponent<engine::AudioSource>()->clip->name(), assets::SOUND_SPLASH);
    // Half a second beyond the clip's length the object must have removed itself, so nothing is
    // left over for the menu.
    StepSeconds(assets::SPLASH_SECONDS + 0.5f);
    EXPECT_EQ(engine::GameObject::Find("SplashJingle"), nullptr);
}

TEST_F(Startup, ThePreloadBarFollowsTheProfileReadAndTheMenusBuild) {
    engine::LogCapture log;
    ASSERT_NE(StartGame(), nullptr);
    std::vector<int> shown;
    for (const std::string& line : log.Lines()) {
        const auto at = line.find("start-up: preload ");
        if (at != std::string::npos) shown.push_back(std::atoi(line.c_str() + at + 18));
    }
    // The profile is read before the first picture; then the menu's build moves the bar in steps to the end.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front(), 10);
    EXPECT_EQ(shown.back(), 100);
    // A value strictly between 10 and 100 shows that the bar moves during the build and does not
    // jump from the first figure to the last.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](int p) { return p > 10 && p < 100; }));
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
}

TEST_F(Startup, ThePreloadSceneIgnoresTheBackKey) {
    // Holding the preload keeps it from moving on to the menu, so a change of scene after the back
    // key could only come from the key.
    frontend::PreloadController::holdForTests = true;
    engine::SceneManager::LoadScene(Constant::SCENE_NAME_PRELOAD);
    Step(3);
    ReleaseBack();
    EXPECT_FALSE(engine::Application::isQuitting());
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), Constant::SCENE_NAME_PRELOAD);
    // Its sound is a real clip of its own.
    auto* view = engine::GameObject::FindObjectOfType<frontend::PreloadView>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->soundLoading, nullptr);
    EXPECT_EQ(view->soundLoading->name(), assets::SOUND_MENU_LOADING);
}

}  // namespace
