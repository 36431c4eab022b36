#include "platform/JniJavaCaller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/platform/TestJvm.h"

// The Java VM lives until the process ends and keeps its own allocations; in a sanitizer build they are not ours
// to report.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this hook by its exact C name, so neither the name nor the C linkage may
    // change. Each line of the string drops leaks whose allocation stack passes through the named
    // library.
    return "leak:libjvm.so\nleak:libjava.so\n";
}

namespace {

constexpr const char* RECORDER = "com.mirantel.testing.Recorder";

struct Message {
    std::string object, method, text;
    // Compares the three texts in order, which lets EXPECT_EQ compare whole message lists.
    bool operator==(const Message&) const = default;
};

class JniJavaCallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        vm = TestJvm();
        ASSERT_NE(vm, nullptr) << "the Java VM did not start";
        caller = std::make_unique<JniJavaCaller>(
            vm, [this](const std::string& o, const std::string& m, const std::string& t) {
                // The sink can run on a Java thread, so the push takes the same lock under which
                // the test reads the list.
                std::lock_guard<std::mutex> lock(mutex);
                messages.push_back({o, m, t});
            });
        // The VM is shared by the tests in this process; taking the recorder's lines here keeps
        // earlier ones out of this test's exact comparisons.
        caller->CallString(RECORDER, "take");
    }

    // An absent result becomes readable text, so a failed call shows up as a plain mismatch.
    std::string Recorded() { return caller->CallString(RECORDER, "take").value_or("<null>"); }

    void* vm = nullptr;
    std::unique_ptr<JniJavaCaller> caller;
    std::mutex mutex;
    std::vector<Message> messages;
};

TEST_F(JniJavaCallerTest, ArgumentsAndResultsOfEveryTypeCrossTheBoundaryUnchanged) {
    // Empty, one-byte, three-byte and four-byte UTF-8. The last matters because JNI's own modified
    // UTF-8 writes such a character as two surrogates of three bytes each, not as these four
    // bytes.
    const std::string texts[] = {"", "plain", "雷霆赛车", "nick \xF0\x9F\x8F\x8E name"};
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(caller->CallString(RECORDER, "echo", {JavaText(text)}), text);
    }
    // A character outside the first plane is two Java chars, so the text reached Java as real UTF-16.
    auto length = caller->CallStatic(RECORDER, "length", {JavaText("\xF0\x9F\x8F\x8E")}, JavaType::Int);
    // Stops here on a failed call, since std::get throws when the variant holds another type.
    ASSERT_TRUE(length.ok) << length.error;
    EXPECT_EQ(std::get<std::int32_t>(length.value), 2);

    // Absent text must arrive as Java null and return as absent, distinct from the empty text in
    // the list above.
    EXPECT_TRUE(caller->CallBool(RECORDER, "isNull", {JavaText(std::nullopt)}));
    EXPECT_EQ(caller->CallString(RECORDER, "echo", {JavaText(std::nullopt)}), std::nullopt);
    EXPECT_EQ(
        std::get<std::int32_t>(
            caller
                ->CallStatic(RECORDER, "add", {JavaValue(std::int32_t{40}), JavaValue(std::int32_t{2})}, JavaType::Int)
                .value),
        42);
    // 2^40 does not fit in 32 bits: cut to an int it would be 0, and twice that could not give
    // 2^41.
    EXPECT_EQ(caller->CallLong(RECORDER, "twice", {JavaValue(std::int64_t{1} << 40)}), std::int64_t{1} << 41);
    EXPECT_DOUBLE_EQ(std::get<double>(caller->CallStatic(RECORDER, "half", {JavaValue(5.0)}, JavaType::Double).value),
                     2.5);
    EXPECT_TRUE(caller->CallBool(RECORDER, "not", {JavaValue(false)}));
}

TEST_F(JniJavaCallerTest, MissingClassesMethodsAndJavaExceptionsComeBackAsErrors) {
    std::string error;
    // A failed bind answers false and puts the class name into the error text; the existing class
    // below binds through the same call.
    EXPECT_FALSE(caller->BindClass("com.mirantel.NoSuchThing", &error));
    EXPECT_NE(error.find("NoSuchThing"), std::string::npos) << error;
    EXPECT_TRUE(caller->BindClass("com.mirantel.Plexa", &error));

    auto noMethod = caller->CallStatic(RECORDER, "noSuchMethod", {}, JavaType::Void);
    EXPECT_FALSE(noMethod.ok);
    EXPECT_NE(noMethod.error.find("noSuchMethod"), std::string::npos) << noMethod.error;

    // The right name with the wrong argument types is another method as far as Java is concerned.
    EXPECT_FALSE(caller->CallStatic(RECORDER, "echo", {JavaValue(std::int32_t{1})}, JavaType::String).ok);

    // The exception's own message has to survive into the result's error, not just the fact that
    // something was thrown.
    auto thrown = caller->CallStatic(RECORDER, "fail", {}, JavaType::String);
    EXPECT_FALSE(thrown.ok);
    EXPECT_NE(thrown.error.find("broken on purpose"), std::string::npos) << thrown.error;
    // The exception was cleared: the next call works.
    EXPECT_EQ(caller->CallString(RECORDER, "echo", {JavaText("after")}), "after");
}

TEST_F(JniJavaCallerTest, MessagesSentFromAJavaThreadReachTheSink) {
    caller->CallVoid("com.mirantel.Plexa", "showVideo", {JavaText(std::nullopt)});
    EXPECT_EQ(Recorded(), "Plexa.showVideo null");
    // Nothing waits before this point, so the comparison holds only if the four messages have
    // arrived by the time the calls above return.
    std::lock_guard<std::mutex> lock(mutex);
    // The caller passes messages on unfiltered: the repeated reward and OnVideoHacked arrive too.
    // Dropping them is done further along, as the listener test below shows.
    const std::vector<Message> expected = {{"PlexaStub", "OnVideoRewarded", "reward-page"},
                                           {"PlexaStub", "OnVideoRewarded", "reward-page"},
                                           {"PlexaStub", "OnVideoHacked", "anything"},
                                           {"PlexaStub", "OnVideoClosed", "close-page"}};
    EXPECT_EQ(messages, expected);
}

TEST(JniJavaCallerSignature, ArgumentTypesMakeTheJavaSignature) {
    EXPECT_EQ(JniJavaCaller::Signature({}, JavaType::Void), "()V");
    // Traced: text gives Ljava/lang/String; then int32 gives I, double D and int32 I, with V for
    // the void result after the bracket.
    EXPECT_EQ(JniJavaCaller::Signature(
                  {JavaText("item"), JavaValue(std::int32_t{1}), JavaValue(200.0), JavaValue(std::int32_t{2})},
                  JavaType::Void),
              "(Ljava/lang/String;IDI)V");
    EXPECT_EQ(JniJavaCaller::Signature({JavaValue(std::int64_t{0}), JavaValue(true)}, JavaType::String),
              "(JZ)Ljava/lang/String;");
    // A monostate argument has no Java type, so the whole signature is empty, which no valid
    // signature can be.
    EXPECT_EQ(JniJavaCaller::Signature({JavaValue(std::monostate{})}, JavaType::Void), "");
}

}  // namespace

#include "engine/core/Log.h"
#include "tests/platform/AndroidFixture.h"

namespace {

// The phone's whole path on a real VM: PlatformAndroid's calls reach the stand-in Java classes, and the advert
// service's messages come back from a Java thread through the engine's queue to the listener on the main thread.
class AndroidOnJvmTest : public AndroidFixture {
protected:
    void SetUp() override {
        AndroidFixture::SetUp();
        ASSERT_NE(TestJvm(), nullptr);
        // The static PlatformUtil calls in the tests go to this instance, so they take the same
        // route as game code.
        PlatformUtil::SetInstanceForTests(std::make_unique<PlatformAndroid>());
        // Empties the recorder through the installed caller, so it needs one in place by now;
        // hence the base SetUp runs first.
        Recorded();
    }
    // Puts the real JNI caller, with the engine's message sink, where the other AndroidFixture
    // tests have a recording one.
    std::unique_ptr<JavaCaller> MakeJava() override {
        return std::make_unique<JniJavaCaller>(TestJvm(), JniJavaCaller::EngineMessageSink());
    }
    static std::string Recorded() { return JavaCaller::Installed()->CallString(RECORDER, "take").value_or("<null>"); }
};

using Listener = RecordingListener;

TEST_F(AndroidOnJvmTest, DeviceValuesAndAnalyticsReachTheJavaSide) {
    PlatformInterface* platform = PlatformUtil::Instance();
    EXPECT_EQ(platform->Sys_GetModel(), "Pixel-Test");
    EXPECT_EQ(PlatformUtil::GetVersionName(), "2.3.4");
    EXPECT_EQ(platform->Sys_ElapsedRealTime(), 123456789012);
    EXPECT_TRUE(platform->Sys_CheckAppInstalled("com.installed"));
    EXPECT_EQ(PlatformAndroid().Sys_GetPhoneNumber(), std::nullopt);
    EXPECT_TRUE(PlatformUtil::IsOrvanChannel());
    EXPECT_TRUE(PlatformUtil::IsStoreChannel());
    EXPECT_TRUE(PlatformUtil::NeedShowGiftStart());
    EXPECT_EQ(PlatformUtil::GetChannelId(), "Ruv_10000000");

    PlatformUtil::OnEvent("Visit", "Start");
    // The price is written as an int but crosses as a Java double, hence "200.0" in the recorded
    // line; the count stays "1".
    PlatformUtil::Buy("N2O", 1, 200);
    PlatformUtil::Bonus("coin", 300, 0.5, 2);
    platform->Pay_Log("tag", std::nullopt);
    PlatformUtil::CopyText("400-800-1234");
    EXPECT_EQ(Recorded(),
              "UMeng.onEvent Visit|Start\nUMeng.buy N2O|1|200.0\nUMeng.bonus coin|300|0.5|2\n"
              "PayManager.log tag|null\nPluginUtils.copyText 400-800-1234");
}

TEST_F(AndroidOnJvmTest, ARewardedVideoEndsWithOneRewardAndOneCloseOnTheMainThread) {
    Listener listener;
    EXPECT_TRUE(PlatformUtil::Nox_HasVideo());
    // Opened before the video is shown, so that the line about the unknown message falls inside
    // the capture.
    engine::LogCapture log;
    PlatformUtil::Nox_ShowVideo(&listener);
    EXPECT_EQ(Recorded(), "Plexa.hasVideo null\nPlexa.showVideo null");
    // The stand-in service has sent its messages from its own thread; they wait for the next frame.
    EXPECT_EQ(listener.heard, std::vector<std::string>{});
    // One frame hands over the queue. Of the four messages, the second reward is dropped and
    // OnVideoHacked ends in the log, which leaves one reward and one close.
    Step();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"rewarded reward-page", "closed close-page"}));
    EXPECT_TRUE(log.Contains("OnVideoHacked"));
}

}  // namespace
