/*
 * Fixes what the desktop platform answers and logs, down to the exact text. Most tests make an
 * editor, open a log capture, call operations and compare the complete list of lines, so an
 * unexpected line fails just like a missing one. For many operations the log line is the sole
 * visible effect, while others must stay silent. Copied text instead goes to a sink held by the
 * class rather than by one editor.
 */
#include "platform/PlatformEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "platform/MadEventHandler.h"
#include "tests/platform/TempDataDir.h"

namespace {

using Lines = std::vector<std::string>;

// Both callbacks raise the same counter, so a count of zero rules out either of them.
struct CountingListener : MadEventHandler {
    int calls = 0;
    void OnAdClosed(const std::string&) override { ++calls; }
    void OnAdRewarded(const std::string&) override { ++calls; }
};

TEST(PlatformEditor, AnswersTheFixedDeviceValues) {
    PlatformEditor editor;
    engine::LogCapture log;
    EXPECT_EQ(editor.Sys_GetModel(), "simulator2");
    EXPECT_EQ(editor.Sys_GetVersionName(), "1.0.01");
    EXPECT_EQ(editor.Sys_GetIMSI(), "23123133123");
    EXPECT_EQ(editor.Sys_GetIMEI(), "afadsfadf");
    EXPECT_EQ(editor.Sys_GetMAC(), "adfasdf");
    EXPECT_EQ(editor.Sys_GetGSM(), "342234523");
    EXPECT_EQ(editor.Pay_GetUMengChannelID(), "editor");
    EXPECT_EQ(editor.Pay_GetUMengMainChannelID(), "editor");
    EXPECT_EQ(editor.Pay_GetZorChannelID(), "1111");
    EXPECT_EQ(editor.Sys_ElapsedRealTime(), 0);
    // An unknown parameter is absent, whereas the phone number below is present but empty. Callers
    // that fall back to a default can tell these two apart.
    EXPECT_EQ(editor.UMeng_GetConfigParams("switch_gift_start"), std::nullopt);
    EXPECT_EQ(editor.Sys_GetPhoneNumber(), "");
    // None of these writes a line, and nothing above either.
    EXPECT_FALSE(editor.Nox_HasVideo());
    EXPECT_FALSE(editor.Sys_CheckAppInstalled("com.any"));
    EXPECT_FALSE(editor.Pay_getSettingSDKExit());
    EXPECT_FALSE(editor.Push_LaunchedFromPush());
    // The capture was opened before the first query, so this covers the fixed answers as well as
    // the yes/no ones.
    EXPECT_EQ(log.Lines(), Lines{});
}

TEST(PlatformEditor, SignDigestIsThirtyTwoLowerCaseHexDigits) {
    // Declared before the editor, so the temporary data directory exists for the editor's whole
    // life and goes after it.
    TempDataDir data;
    PlatformEditor editor;
    const auto sign = editor.Sys_GetSign();
    // The lines below dereference the optional, which must not happen when it is empty.
    ASSERT_TRUE(sign.has_value());
    EXPECT_EQ(sign->size(), 32u);
    // Finding no character outside the set, together with the length of 32, means lower-case hex
    // throughout, with no separators or capitals.
    EXPECT_EQ(sign->find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST(PlatformEditor, WritesItsLogLinesExactly) {
    struct Case {
        const char* what;
        std::function<void(PlatformEditor&)> call;
        Lines lines;
    };
    // Each case gives the complete list of lines in order; an empty list means that the calls must
    // write nothing. The lambdas take auto& so that the editor type need not be repeated in every
    // row.
    const Case cases[] = {
        {"event", [](auto& e) { e.UMeng_OnEvent("Visit", "Start"); }, {"onEvent - eventId : Visit; label : Start"}},
        {"event with absent texts",
         [](auto& e) { e.UMeng_OnEvent(std::nullopt, std::nullopt); },
         {"onEvent - eventId : ; label : "}},
        {"call", [](auto& e) { e.Sys_CallPhone("4008123123"); }, {"CallPhone : 4008123123"}},
        {"comment", [](auto& e) { e.Sys_Comment(); }, {"Comment"}},
        {"levels",
         [](auto& e) {
             e.UMeng_StartLevel("Level-3");
             e.UMeng_FailLevel("Level-3");
             e.UMeng_FinishLevel("Level-3");
         },
         {"StartLevel - level : Level-3", "FailLevel - level : Level-3", "FinishLevel - level : Level-3"}},
        {"buy and use",
         [](auto& e) {
             // A whole price is written without decimals, 200 and not 200.0, while 0.99 keeps its
             // digits.
             e.UMeng_Buy("N2O", 1, 200);
             e.UMeng_Use("N2O", 1, 200);
             e.UMeng_Buy("Paint", 2, 0.99);
         },
         {"Buy - item : N2O; number : 1; price : 200", "Use - item : N2O; number : 1; price : 200",
          "Buy - item : Paint; number : 2; price : 0.99"}},
        {"bonus",
         [](auto& e) { e.UMeng_Bonus("coin", 300, 14.99, 2); },
         {"Bonus - item : coin; num : 300; price : 14.99; trigger : 2"}},
        {"flush, feedback and player level",
         [](auto& e) {
             e.UMeng_FlushData();
             e.UMeng_ShowFeedBack();
             e.UMeng_SetPlayerLevel(4);
         },
         {"FlushData", "FeedBack", "setPlayerLevel:4"}},
        {"pay log", [](auto& e) { e.Pay_Log("tag", "message"); }, {"tagmessage"}},
        {"more games", [](auto& e) { e.Pay_ShowMoreGames(); }, {"ShowMoreGames"}},
        {"interstitials",
         [](auto& e) {
             // Without a page the line ends at the name; with one, a colon and the page are added.
             e.Nox_ShowInterstitial();
             e.Nox_ShowInterstitial("pause");
             e.Nox_ShowInterstitialGift();
         },
         {"Nox_ShowInterstitial", "Nox_ShowInterstitial:pause", "Nox_ShowInterstitialGift"}},
        {"banner, more and native",
         [](auto& e) {
             e.Nox_ShowBanner();
             e.Nox_HideBanner();
             e.Nox_ShowMore();
             e.Nox_ShowNative();
             e.Nox_HideNative();
         },
         {"Nox_ShowBanner", "Nox_HideBanner", "Nox_ShowMore", "Nox_ShowNative", "Nox_HideNative"}},
        {"level and home interstitial",
         [](auto& e) {
             e.Nox_SetLevel(20001);
             // The flag is written as True or False with a capital, not as 1 or 0.
             e.Nox_SetHomeShowInterstitial(true);
             e.Nox_SetHomeShowInterstitial(false);
         },
         {"Nox_SetLevel:20001", "Nox_SetHomeShowInterstitial:True", "Nox_SetHomeShowInterstitial:False"}},
        {"silent operations",
         [](auto& e) {
             // These have no effect to report on the desktop and must leave the log empty.
             e.Sys_ShowTextEditor(12);
             e.Push_SetUserName("Hero");
             e.Push_SetArchiveIndex(3);
             e.Push_SetNeedPush(true);
             e.Push_SetSigninType("coin");
             e.Push_SetSigninCount(500);
             e.Push_Signin();
         },
         {}},
        // Nothing to shake or to pause on the desktop, but a reader of the log sees where a phone would.
        {"vibration and game pause",
         [](auto& e) {
             e.Sys_Vibrate(100);
             e.Pay_OnGamePause();
         },
         {"Vibrate : 100", "Pay_OnGamePause"}},
        // A race vibrates at every wall hit: the line is written once.
        {"repeated vibration",
         [](auto& e) {
             // Three calls, one line: the first duration is logged and the later ones are not,
             // even when the duration changes to 250.
             e.Sys_Vibrate(100);
             e.Sys_Vibrate(100);
             e.Sys_Vibrate(250);
         },
         {"Vibrate : 100"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new editor per case matters for the vibration rows. Both expect "Vibrate : 100", so
        // the memory of having logged it must not carry over from one case to the next.
        PlatformEditor editor;
        engine::LogCapture log;
        c.call(editor);
        EXPECT_EQ(log.Lines(), c.lines);
    }
}

TEST(PlatformEditor, YesNoQueriesThatLogWriteTheirLineAndAnswerNo) {
    struct Case {
        std::function<bool(PlatformEditor&)> call;
        const char* line;
    };
    // These differ from the silent queries tested earlier: the answer is no as well, but exactly
    // one line must be written.
    const Case cases[] = {
        {[](auto& e) { return e.Pay_getSettingMoreGames(); }, "NeedShowMoreGames"},
        {[](auto& e) { return e.Pay_Exit(); }, "Exit"},
        {[](auto& e) { return e.Pay_PostLog(); }, "Pay_PostLog"},
        {[](auto& e) { return e.Nox_HasBanner(); }, "Nox_HasBanner"},
        {[](auto& e) { return e.Nox_HasMore(); }, "Nox_HasMore"},
        {[](auto& e) { return e.Nox_HasNative(); }, "Nox_HasNative"},
        {[](auto& e) { return e.Nox_HasInterstitialGift(); }, "Nox_HasInterstitialGift"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        PlatformEditor editor;
        engine::LogCapture log;
        EXPECT_FALSE(c.call(editor));
        EXPECT_EQ(log.Lines(), Lines{c.line});
    }
}

TEST(PlatformEditor, ShowingAVideoOnlyLogsAndNeverCallsTheListener) {
    PlatformEditor editor;
    CountingListener listener;
    engine::LogCapture log;
    editor.Nox_ShowVideo(&listener);
    EXPECT_EQ(log.Lines(), Lines{"Nox_ShowVideo"});
    // Looked at right after the call returns. On the desktop a caller must not wait for a close or
    // a reward to go on.
    EXPECT_EQ(listener.calls, 0);
}

TEST(PlatformEditor, CopiedTextGoesToTheRegisteredClipboard) {
    PlatformEditor editor;
    std::string seen;
    // The sink belongs to the class and refers to a local of this test, so it must be taken out
    // again before the test returns.
    PlatformEditor::SetClipboardSink([&](const std::string& t) { seen = t; });
    editor.Sys_CopyText("4008-123-123");
    EXPECT_EQ(seen, "4008-123-123");
    EXPECT_EQ(PlatformEditor::ClipboardText(), "4008-123-123");
    PlatformEditor::SetClipboardSink(nullptr);
    // Runs with no sink registered, which must be accepted. Absent text replaces the earlier
    // number with an empty text instead of leaving it there.
    editor.Sys_CopyText(std::nullopt);
    EXPECT_EQ(PlatformEditor::ClipboardText(), "");
}

}  // namespace
