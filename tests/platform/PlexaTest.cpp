/*
 * Drives the Plexa bridge from both ends against a recorded Java side. Outgoing calls are compared
 * as text in java->calls, while java->answers and java->missingClasses decide beforehand what Java
 * replies. Incoming messages are posted by JavaSends and take effect only in the next Step, so a
 * listener hears nothing until the engine is stepped. The video tests go in through
 * PlatformAndroid with a listener, and a LogCapture has to exist before the action whose lines it
 * is to hold.
 */
#include "platform/Plexa.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/SceneManager.h"
#include "platform/UrlOpener.h"
#include "tests/platform/AndroidFixture.h"

namespace {

using Listener = RecordingListener;

class PlexaTest : public AndroidFixture {
protected:
    void TearDown() override {
        // A launcher set by a test captures that test's local vector by reference, so it must not
        // outlive the test.
        UrlOpener::SetLauncherForTests(nullptr);
        engine::SceneManager::ResetForTests();
        AndroidFixture::TearDown();
    }

    // The Java side's message, as it arrives: queued from its thread, handled on the main thread next frame.
    void JavaSends(const std::string& method, const std::string& page) {
        // Object and method are addressed by plain text, so a test can also send names that the
        // bridge does not handle.
        engine::PostMessage(Plexa::OBJ_NAME, method, page);
    }

    PlatformAndroid android;
};

TEST_F(PlexaTest, FirstUseMakesItsPersistentObjectAndBindsTheJavaClass) {
    engine::LogCapture log;
    // nullopt becomes a Java null, recorded below as hasVideo(null). No answer is set up for the
    // call, and the bridge then reports false.
    EXPECT_FALSE(Plexa::hasVideo(std::nullopt));
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().front(), " =========Plexa init=========== ");
    EXPECT_EQ(java->binds, std::vector<std::string>{"com.mirantel.Plexa"});
    EXPECT_EQ(java->calls, std::vector<std::string>{"com.mirantel.Plexa.hasVideo(null)"});
    engine::GameObject* stub = engine::GameObject::Find("PlexaStub");
    ASSERT_NE(stub, nullptr);
    // Messages find the object by its name while C++ callers use Instance(), so both routes must
    // end at the same component.
    EXPECT_EQ(stub->GetComponent<Plexa>(), Plexa::Instance());
}

TEST_F(PlexaTest, WithoutTheJavaClassNothingIsCalledAndNothingIsOffered) {
    // The class has to be missing before the first use, because that is when the bind is tried.
    java->missingClasses.insert("com.mirantel.Plexa");
    engine::LogCapture log;
    EXPECT_FALSE(Plexa::hasVideo(std::nullopt));
    EXPECT_FALSE(Plexa::hasInterstitial(std::nullopt));
    EXPECT_EQ(Plexa::GetGameUrl(), std::nullopt);
    EXPECT_EQ(Plexa::GetMoreUrl(1), std::nullopt);
    Plexa::showVideo(std::nullopt);
    Plexa::exit();
    EXPECT_EQ(java->calls, std::vector<std::string>{});
    // The exact list shows one bind failure for six calls: the exception is logged at the first
    // use and not again. The last line comes from exit().
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{" =========Plexa init=========== ",
                                                     "java.lang.ClassNotFoundException: com.mirantel.Plexa",
                                                     "=================== showExit activity"}));
}

TEST_F(PlexaTest, StaticOperationsCallTheirJavaMethods) {
    // Answers are keyed by class and method without arguments; the 2 passed below appears only in
    // the recorded call.
    java->answers["com.mirantel.Plexa.getMoreUrl"] = std::optional<std::string>("https://more.example/2");
    Plexa::showWelcome();
    Plexa::showBanner(std::nullopt);
    Plexa::hideBanner("home");
    Plexa::ShowMoreWindow();
    EXPECT_EQ(Plexa::GetMoreUrl(2), "https://more.example/2");
    Plexa::exit();
    EXPECT_EQ(java->calls, (std::vector<std::string>{
                               "com.mirantel.Plexa.showWelcomeActivity()", "com.mirantel.Plexa.showBanner(null)",
                               "com.mirantel.Plexa.hideBanner(home)", "com.mirantel.Plexa.showMoreActivity()",
                               "com.mirantel.Plexa.getMoreUrl(2)", "com.mirantel.Plexa.showExitActivity()"}));
}

TEST_F(PlexaTest, AVideosRewardAndCloseReachItsListenerOnceEach) {
    Listener listener;
    android.Nox_ShowVideo(&listener);
    EXPECT_EQ(java->calls.back(), "com.mirantel.Plexa.showVideo(null)");

    engine::LogCapture log;
    JavaSends("OnVideoRewarded", "reward-page");
    JavaSends("OnVideoRewarded", "reward-page");  // a repeat must not pay twice
    JavaSends("OnVideoClosed", "close-page");
    JavaSends("OnVideoClosed", "close-page");
    EXPECT_EQ(listener.heard, std::vector<std::string>{});  // nothing until the main thread takes the messages
    Step();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"rewarded reward-page", "closed close-page"}));
    EXPECT_TRUE(log.Contains("OnVideoRewarded:reward-page"));
    EXPECT_TRUE(log.Contains("OnVideoClosed:close-page"));
}

// Each callback is used up on its own, so a close does not discard a reward that is still to come.
TEST_F(PlexaTest, MessagesArriveInTheirOrderAndCloseFirstStillPaysTheReward) {
    Listener listener;
    android.Nox_ShowVideo(&listener);
    JavaSends("OnVideoClosed", "p");
    JavaSends("OnVideoRewarded", "p");
    Step();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"closed p", "rewarded p"}));
}

TEST_F(PlexaTest, OnlyTheTwoVideoMessagesAreDispatched) {
    Listener listener;
    android.Nox_ShowVideo(&listener);
    engine::LogCapture log;
    JavaSends("OnVideoHacked", "x");
    // A name spelled like a method that test code calls elsewhere gets no special treatment: it is
    // logged, and the listener stays silent.
    JavaSends("ResetForTests", "x");
    Step();
    EXPECT_EQ(listener.heard, std::vector<std::string>{});
    EXPECT_TRUE(log.Contains("OnVideoHacked"));
    EXPECT_TRUE(log.Contains("ResetForTests"));
}

TEST_F(PlexaTest, AMessageBeforeAnyVideoOnlyWritesItsLine) {
    // Creates the bridge before the capture starts, which keeps the init line out of the exact
    // one-line comparison below.
    Plexa::Instance();
    engine::LogCapture log;
    JavaSends("OnVideoRewarded", "early");
    Step();
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"OnVideoRewarded:early"});
}

TEST_F(PlexaTest, AMessageForAListenerThatIsGoneIsDropped) {
    // On the heap so that it can be destroyed while its request is still open. The messages must
    // then end in a "dropped" log line without touching the dead object.
    auto listener = std::make_unique<Listener>();
    android.Nox_ShowVideo(listener.get());
    listener.reset();  // the screen that asked was left
    engine::LogCapture log;
    JavaSends("OnVideoRewarded", "late");
    JavaSends("OnVideoClosed", "late");
    Step();
    EXPECT_TRUE(log.Contains("dropped"));
}

TEST_F(PlexaTest, ANewVideoRequestReplacesTheStoredCallbacks) {
    Listener first;
    Listener second;
    android.Nox_ShowVideo(&first);
    android.Nox_ShowVideo(&second);
    JavaSends("OnVideoRewarded", "p");
    Step();
    EXPECT_EQ(first.heard, std::vector<std::string>{});
    EXPECT_EQ(second.heard, std::vector<std::string>{"rewarded p"});
}

TEST_F(PlexaTest, TheBridgeObjectAndItsCallbacksSurviveASceneLoad) {
    engine::SceneManager::Register("OtherScene", [] { engine::GameObject::Create("Floor"); });
    Listener listener;
    android.Nox_ShowVideo(&listener);
    Plexa* before = Plexa::Instance();
    engine::SceneManager::LoadScene("OtherScene");
    Step(2);
    // Floor exists only in the new scene, so finding it proves the switch really happened before
    // the bridge is compared.
    ASSERT_NE(engine::GameObject::Find("Floor"), nullptr);
    EXPECT_EQ(Plexa::Instance(), before);
    JavaSends("OnVideoRewarded", "p");
    Step();
    EXPECT_EQ(listener.heard, std::vector<std::string>{"rewarded p"});
}

TEST_F(PlexaTest, RateUsOpensOnlyAWebAddress) {
    std::vector<std::string> opened;
    UrlOpener::SetLauncherForTests([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    java->answers["com.mirantel.Plexa.getGameUrl"] = std::optional<std::string>("https://store.example/ringroad");
    Plexa::rateUs();
    java->answers["com.mirantel.Plexa.getGameUrl"] = std::optional<std::string>("file:///etc/passwd");
    Plexa::rateUs();
    // An empty optional is a Java null: with no address at all, the launcher must not run either.
    java->answers["com.mirantel.Plexa.getGameUrl"] = std::optional<std::string>();
    Plexa::rateUs();
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/ringroad"});
}

}  // namespace
