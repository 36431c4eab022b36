/*
 * Checks which Java calls PlatformAndroid makes, using a recording caller in place of a VM. The
 * fixture's java object lists the binds and calls, gives scripted answers by class and method
 * name, and refuses the classes named as missing. A test therefore sets answers or missing classes
 * first, then calls, then compares the whole list, so a surplus call fails too. Advert calls go
 * through PlatformUtil instead and end at the bridge class com.mirantel.Plexa.
 */
#include "platform/PlatformAndroid.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "tests/platform/AndroidFixture.h"

namespace {

using Calls = std::vector<std::string>;

class PlatformAndroidTest : public AndroidFixture {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with a platform object
    // on which nothing has been called.
    PlatformAndroid android;
};

TEST_F(PlatformAndroidTest, BindsItsThreeClassesOnceInOrderBeforeTheFirstCall) {
    // This call needs just PluginUtils, yet it binds the three classes, with UMeng first. The
    // UMeng call after it must add no further bind.
    android.Sys_GetModel();
    android.UMeng_FlushData();
    EXPECT_EQ(java->binds, (Calls{"com.mirantel.gm.umeng.UMeng", "com.mirantel.gm.utils.PluginUtils",
                                  "com.mirantel.gm.common.PayManager"}));
}

TEST_F(PlatformAndroidTest, EachOperationIsOneCallOfItsJavaMethod) {
    struct Case {
        std::function<void(PlatformAndroid&)> call;
        const char* java;
    };
    // The text shows the argument types as well: doubles carry a d, so 200d is a double while 1 is
    // an integer, and absent text reads null. The spelling must match Java's exactly, because Java
    // method names are case-sensitive; ElapsedRealTime and GetZorChannelID really begin with a
    // capital here.
    const Case cases[] = {
        {[](auto& a) { a.Sys_GetModel(); }, "com.mirantel.gm.utils.PluginUtils.getModel()"},
        {[](auto& a) { a.Sys_GetVersionName(); }, "com.mirantel.gm.utils.PluginUtils.getVersionName()"},
        {[](auto& a) { a.Sys_GetIMSI(); }, "com.mirantel.gm.utils.PluginUtils.getIMSI()"},
        {[](auto& a) { a.Sys_GetIMEI(); }, "com.mirantel.gm.utils.PluginUtils.getIMEI()"},
        {[](auto& a) { a.Sys_GetMAC(); }, "com.mirantel.gm.utils.PluginUtils.getLocalMacAddress()"},
        {[](auto& a) { a.Sys_GetGSM(); }, "com.mirantel.gm.utils.PluginUtils.getBaseband()"},
        {[](auto& a) { a.Sys_GetPhoneNumber(); }, "com.mirantel.gm.utils.PluginUtils.getPhoneNumber()"},
        {[](auto& a) { a.Sys_CopyText("400-800"); }, "com.mirantel.gm.utils.PluginUtils.copyText(400-800)"},
        {[](auto& a) { a.Sys_CallPhone(std::nullopt); }, "com.mirantel.gm.utils.PluginUtils.callPhone(null)"},
        {[](auto& a) { a.Sys_ShowTextEditor(12); }, "com.mirantel.gm.utils.PluginUtils.inputDialog(12)"},
        {[](auto& a) { a.Sys_ElapsedRealTime(); }, "com.mirantel.gm.utils.PluginUtils.ElapsedRealTime()"},
        {[](auto& a) { a.Sys_CheckAppInstalled("com.x"); }, "com.mirantel.gm.utils.PluginUtils.isAppInstalled(com.x)"},
        {[](auto& a) { a.Sys_GetSign(); }, "com.mirantel.gm.utils.PluginUtils.getSign()"},
        {[](auto& a) { a.Pay_getSettingMoreGames(); }, "com.mirantel.gm.common.PayManager.getSettingMoreGames()"},
        {[](auto& a) { a.Pay_ShowMoreGames(); }, "com.mirantel.gm.common.PayManager.showMoreGames()"},
        {[](auto& a) { a.Pay_getSettingSDKExit(); }, "com.mirantel.gm.common.PayManager.getSettingSDKExit()"},
        {[](auto& a) { a.Pay_Exit(); }, "com.mirantel.gm.common.PayManager.onApplicationExit()"},
        {[](auto& a) { a.Pay_GetUMengMainChannelID(); }, "com.mirantel.gm.common.PayManager.getUMengMainChannelID()"},
        {[](auto& a) { a.Pay_GetUMengChannelID(); }, "com.mirantel.gm.common.PayManager.getUMengChannelID()"},
        {[](auto& a) { a.Pay_Log("tag", "text"); }, "com.mirantel.gm.common.PayManager.log(tag, text)"},
        {[](auto& a) { a.Pay_PostLog(); }, "com.mirantel.gm.common.PayManager.postLog()"},
        {[](auto& a) { a.Pay_GetZorChannelID(); }, "com.mirantel.gm.common.PayManager.GetZorChannelID()"},
        {[](auto& a) { a.UMeng_OnEvent("Visit", "Start"); }, "com.mirantel.gm.umeng.UMeng.onEvent(Visit, Start)"},
        {[](auto& a) { a.UMeng_StartLevel("Level-3"); }, "com.mirantel.gm.umeng.UMeng.startLevel(Level-3)"},
        {[](auto& a) { a.UMeng_FailLevel("Level-3"); }, "com.mirantel.gm.umeng.UMeng.failLevel(Level-3)"},
        {[](auto& a) { a.UMeng_FinishLevel("Level-3"); }, "com.mirantel.gm.umeng.UMeng.finishLevel(Level-3)"},
        {[](auto& a) { a.UMeng_Buy("N2O", 1, 200); }, "com.mirantel.gm.umeng.UMeng.buy(N2O, 1, 200d)"},
        {[](auto& a) { a.UMeng_Use("N2O", 1, 200); }, "com.mirantel.gm.umeng.UMeng.use(N2O, 1, 200d)"},
        {[](auto& a) { a.UMeng_Bonus("coin", 300, 0.99, 2); },
         "com.mirantel.gm.umeng.UMeng.bonus(coin, 300, 0.99d, 2)"},
        {[](auto& a) { a.UMeng_FlushData(); }, "com.mirantel.gm.umeng.UMeng.flush()"},
        {[](auto& a) { a.UMeng_GetConfigParams("k#c"); }, "com.mirantel.gm.umeng.UMeng.getConfigParams(k#c)"},
        {[](auto& a) { a.UMeng_SetPlayerLevel(5); }, "com.mirantel.gm.umeng.UMeng.setPlayerLevel(5)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.java);
        // The cases share one platform and one recorder, so the list is emptied before each call.
        java->calls.clear();
        c.call(android);
        EXPECT_EQ(java->calls, Calls{c.java});
    }
}

TEST_F(PlatformAndroidTest, JavaAnswersComeBackAsTheyAre) {
    // Answers are keyed by class and method without arguments, and the type of the stored value is
    // the type the call gives back: optional text, 64-bit integer or bool.
    java->answers["com.mirantel.gm.utils.PluginUtils.getModel"] = std::optional<std::string>("Pixel 7");
    java->answers["com.mirantel.gm.utils.PluginUtils.ElapsedRealTime"] = std::int64_t{1234567890123};
    java->answers["com.mirantel.gm.common.PayManager.getSettingMoreGames"] = true;
    EXPECT_EQ(android.Sys_GetModel(), "Pixel 7");
    EXPECT_EQ(android.Sys_GetIMSI(), std::nullopt);  // Java's null stays absent
    // Opened just before the elapsed-time call, which must write exactly one line; the reads above
    // are outside the capture.
    engine::LogCapture log;
    EXPECT_EQ(android.Sys_ElapsedRealTime(), 1234567890123);
    EXPECT_EQ(log.Lines(), Calls{"ElapsedRealTime:1234567890123"});
    EXPECT_TRUE(android.Pay_getSettingMoreGames());
}

TEST_F(PlatformAndroidTest, OperationsWithoutAJavaSideCallNothing) {
    EXPECT_FALSE(android.Nox_HasBanner());
    EXPECT_FALSE(android.Nox_HasMore());
    EXPECT_FALSE(android.Nox_HasNative());
    EXPECT_FALSE(android.Push_LaunchedFromPush());
    android.Sys_Vibrate(100);
    android.Push_SetUserName("Hero");
    android.Pay_OnGamePause();
    android.UMeng_ShowFeedBack();
    android.Nox_SetLevel(20001);
    // The calls above are checked for Java calls but not for log lines, because the capture starts
    // here. The empty call list at the end covers the whole test.
    engine::LogCapture log;
    android.Sys_Comment();
    EXPECT_EQ(log.Lines(), Calls{"Not Implemented for Android"});
    EXPECT_EQ(java->calls, Calls{});
}

TEST_F(PlatformAndroidTest, AdvertsGoThroughTheBridgeWithoutAPage) {
    // The facade gets its own PlatformAndroid; the fixture's object takes no part here. Both use
    // the same recording caller.
    PlatformUtil::SetInstanceForTests(std::make_unique<PlatformAndroid>());
    PlatformUtil::Nox_ShowInterstitial("pause");
    PlatformUtil::Nox_ShowInterstitial();
    PlatformUtil::Nox_ShowInterstitialGift();
    PlatformUtil::Nox_HasInterstitialGift();
    PlatformUtil::Nox_HasVideo();
    PlatformUtil::Nox_ShowWelcome();
    // The page "pause" is dropped and null goes to Java. The gift variants share the ordinary
    // interstitial's methods, and the welcome call passes no argument at all, not even null.
    EXPECT_EQ(java->calls,
              (Calls{"com.mirantel.Plexa.showInterstitial(null)", "com.mirantel.Plexa.showInterstitial(null)",
                     "com.mirantel.Plexa.showInterstitial(null)", "com.mirantel.Plexa.hasInterstitial(null)",
                     "com.mirantel.Plexa.hasVideo(null)", "com.mirantel.Plexa.showWelcomeActivity()"}));
}

TEST_F(PlatformAndroidTest, AClassThatCannotBeBoundIsLoggedOnceAndItsOperationsAnswerNothing) {
    // Has to come before the first operation, as that is when the classes are bound.
    java->missingClasses.insert("com.mirantel.gm.common.PayManager");
    engine::LogCapture log;
    EXPECT_EQ(android.Pay_GetZorChannelID(), std::nullopt);
    // The second operation on the unbound class answers no without writing the log line again.
    EXPECT_FALSE(android.Pay_Exit());
    // One failed bind does not hold up the others: UMeng still gets its call, and it is the only
    // call in the list.
    android.UMeng_FlushData();
    EXPECT_EQ(java->calls, Calls{"com.mirantel.gm.umeng.UMeng.flush()"});
    EXPECT_EQ(log.Lines(), Calls{"Java class com.mirantel.gm.common.PayManager not bound: "
                                 "java.lang.ClassNotFoundException: com.mirantel.gm.common.PayManager"});
}

}  // namespace
