/*
 * Checks the rules PlatformUtil adds on top of a platform: reading switches, judging channels,
 * filling in defaults and shortening the hero's name. The fixture installs a FakePlatform, which
 * tests script through its fields and then read to see what was asked. PlatformUtil takes
 * ownership of it, and the fixture keeps just a plain pointer. The instance tests leave the
 * fixture out, because they look at which platform the build makes for itself.
 */
#include "platform/PlatformUtil.h"

#include <gtest/gtest.h>

#include "platform/PlatformAndroid.h"
#include "platform/PlatformConstant.h"
#include "platform/PlatformEditor.h"
#include "profile/services/ProfilePlatform.h"
#include "tests/platform/FakePlatform.h"

namespace {

class PlatformUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<FakePlatform>();
        // Taken before the move, after which owned is empty.
        fake = owned.get();
        PlatformUtil::SetInstanceForTests(std::move(owned));
    }
    void TearDown() override { PlatformUtil::ResetForTests(); }

    // Not owned: use it only until another instance is set or TearDown resets PlatformUtil.
    FakePlatform* fake = nullptr;
};

#if !RINGROAD_ANDROID
TEST(PlatformUtilInstance, TheDesktopBuildMakesTheDesktopPlatformOnceForTheWholeRun) {
    // Drops any instance an earlier test left behind, so that the next line makes the build's own
    // platform.
    PlatformUtil::ResetForTests();
    PlatformInterface* first = PlatformUtil::Instance();
    EXPECT_NE(dynamic_cast<PlatformEditor*>(first), nullptr);
    EXPECT_EQ(PlatformUtil::Instance(), first);
    // What the rest of the game sees on the desktop.
    EXPECT_FALSE(PlatformUtil::Nox_HasVideo());
    EXPECT_FALSE(PlatformUtil::IsOrvanChannel());
    EXPECT_FALSE(PlatformUtil::IsStoreChannel());
    EXPECT_FALSE(PlatformUtil::NeedShowGiftStart());
    EXPECT_EQ(PlatformUtil::GetVersionName(), "1.0.01");
    PlatformUtil::ResetForTests();
}
#else
TEST(PlatformUtilInstance, ThePhoneBuildMakesThePhonePlatformOnceForTheWholeRun) {
    PlatformUtil::ResetForTests();
    PlatformInterface* first = PlatformUtil::Instance();
    EXPECT_NE(dynamic_cast<PlatformAndroid*>(first), nullptr);
    EXPECT_EQ(PlatformUtil::Instance(), first);
    PlatformUtil::ResetForTests();
}
#endif

TEST_F(PlatformUtilTest, OnlineSwitchRule) {
    struct Case {
        PlatformText value;
        bool defaultValue;
        bool expected;
    };
    // Spaces are ignored, inner ones too, and so is case: " O N " reads as "on" and " oF f" as
    // "off". Other texts, as well as empty, blank and absent ones, give the default, which is why
    // they appear with both defaults.
    const Case cases[] = {
        {"on", false, true},        {" O N ", false, true},       {"ON", true, true},      {"off", true, false},
        {"OFF", false, false},      {" oF f", true, false},       {"maybe", false, false}, {"maybe", true, true},
        {std::nullopt, true, true}, {std::nullopt, false, false}, {"", true, true},        {"", false, false},
        {"   ", false, false},      {"   ", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.value_or("<absent>") + (c.defaultValue ? " default yes" : " default no"));
        EXPECT_EQ(PlatformUtil::HandleOnlineSwitch(c.value, c.defaultValue), c.expected);
    }
}

TEST_F(PlatformUtilTest, ConfigParamsAppendTheMainChannelOnlyWhenAsked) {
    fake->configParams["switch_gift_start"] = " O n ";
    PlatformUtil::GetConfigParams("switch_gift_start", true);
    PlatformUtil::GetConfigParams("switch_gift_start", false);
    // With no main channel the separator still goes out, so "key" is asked as "key#".
    fake->mainChannel.reset();
    PlatformUtil::GetConfigParams("key", true);
    EXPECT_EQ(fake->configAsked, (std::vector<std::string>{"switch_gift_start#editor", "switch_gift_start", "key#"}));

    // The stored " O n " counts as on, and the gift switch is asked under its plain name, without
    // the channel.
    EXPECT_TRUE(PlatformUtil::NeedShowGiftStart());
    EXPECT_EQ(fake->configAsked.back(), "switch_gift_start");
}

TEST_F(PlatformUtilTest, MakersChannelIsKeptOnceKnownButAnAbsentAnswerIsAskedAgain) {
    // Answers in the order of asking. The first is absent and not kept; the second, 572031, is
    // kept and serves the later calls. That makes two questions in all, and 1111 is not reached;
    // it would have turned the channel check below to no.
    fake->zorChannelAnswers = {std::nullopt, std::string("572031"), std::string("1111")};
    EXPECT_EQ(PlatformUtil::GetZorChannelID(), std::nullopt);
    EXPECT_EQ(PlatformUtil::GetZorChannelID(), "572031");
    EXPECT_EQ(PlatformUtil::GetZorChannelID(), "572031");
    EXPECT_TRUE(PlatformUtil::IsOrvanChannel());
    EXPECT_EQ(fake->zorChannelAsked, 2);
}

TEST_F(PlatformUtilTest, OnlyAChannelStartingWith572SendsThePartnerRequest) {
    struct Case {
        PlatformText channel;
        bool expected;
    };
    // The digits must stand at the start: 1572 contains 572 but does not count.
    for (const Case& c : {Case{"572", true}, Case{"5720001", true}, Case{"1572", false}, Case{"1111", false},
                          Case{"", false}, Case{std::nullopt, false}}) {
        SCOPED_TRACE(c.channel.value_or("<absent>"));
        auto platform = std::make_unique<FakePlatform>();
        platform->zorChannelAnswers = {c.channel};
        // The channel is remembered once known, so every case needs a new instance, and setting
        // one must also forget the remembered channel.
        PlatformUtil::SetInstanceForTests(std::move(platform));
        EXPECT_EQ(PlatformUtil::IsOrvanChannel(), c.expected);
    }
}

TEST_F(PlatformUtilTest, StoreChannelIsAnExactMemberOfTheStoreList) {
    struct Case {
        PlatformText channel;
        bool expected;
    };
    // The variants built from a real member show that the match is exact: lower-case letters or
    // one digit more are enough to fail.
    const std::string member(PlatformConstant::StoreChannelArray[12]);
    std::string lower = member;
    lower[0] = 'm';
    lower[1] = 'm';
    for (const Case& c :
         {Case{member, true}, Case{std::string(PlatformConstant::StoreChannelArray[0]), true}, Case{lower, false},
          Case{member + "0", false}, Case{"MM_0000000000", false}, Case{"editor", false}, Case{std::nullopt, false}}) {
        SCOPED_TRACE(c.channel.value_or("<absent>"));
        // Changed without a new instance, so the main channel has to be asked afresh each time,
        // unlike the channel that is kept once known.
        fake->mainChannel = c.channel;
        EXPECT_EQ(PlatformUtil::IsStoreChannel(), c.expected);
    }
    for (auto id : PlatformConstant::StoreChannelArray) {
        // Three characters for "MM_" and ten digits make thirteen; a mistyped entry in the list
        // fails here.
        EXPECT_EQ(id.size(), 13u);
        EXPECT_EQ(id.substr(0, 3), "MM_");
        EXPECT_EQ(id.find_first_not_of("0123456789", 3), std::string_view::npos);
    }
}

TEST_F(PlatformUtilTest, DeviceValuesFallBackToTheirDefaults) {
    // Empty and absent versions both give the default; any other text is passed through.
    fake->versionName = std::string();
    EXPECT_EQ(PlatformUtil::GetVersionName(), "1.0.00");
    fake->versionName.reset();
    EXPECT_EQ(PlatformUtil::GetVersionName(), "1.0.00");
    fake->versionName = std::string("2.0.1");
    EXPECT_EQ(PlatformUtil::GetVersionName(), "2.0.1");

    struct Case {
        PlatformText model;
        std::string phoneModel;
        std::string heroName;
    };
    // A name of more than 8 characters keeps its first 6 and gets two dots, 8 again in total:
    // ABCDEFGHI becomes ABCDEF.. here. The eight Chinese characters take 24 bytes in UTF-8 and
    // still stay whole.
    const Case cases[] = {
        {std::nullopt, "unknown", "Hero"},
        {std::string(), "unknown", "Hero"},
        {"Pixel 7", "Pixel 7", "Pixel 7"},
        {"ABCDEFGH", "ABCDEFGH", "ABCDEFGH"},    // 8 characters: unchanged
        {"ABCDEFGHI", "ABCDEFGHI", "ABCDEF.."},  // 9 characters: cut
        {"小米手机八号青春", "小米手机八号青春", "小米手机八号青春"},
        {"小米手机八号青春版", "小米手机八号青春版", "小米手机八号.."},  // counted in characters, never cut in one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model.value_or("<absent>"));
        fake->model = c.model;
        // The plain query keeps empty and absent apart, while the two derived names replace both
        // with their defaults.
        EXPECT_EQ(PlatformUtil::GetModel(), c.model);
        EXPECT_EQ(PlatformUtil::GetPhoneModel(), c.phoneModel);
        EXPECT_EQ(PlatformUtil::GetDefaultHeroName(), c.heroName);
    }
}

TEST_F(PlatformUtilTest, TheProfileReachesTheDeviceThroughTheFacadeOnceRegistered) {
    using Hook = services::Registered<services::ProfilePlatform>;
    // An empty model tells the two states apart: the facade passes on "", whereas an unregistered
    // hook answers absent.
    fake->model = std::string();
    EXPECT_EQ(Hook::Get().Sys_GetModel(), std::nullopt);  // nothing registered: a device that tells nothing
    PlatformUtil::RegisterWithProfile();
    EXPECT_EQ(Hook::Get().Sys_GetModel(), "");
    EXPECT_EQ(Hook::Get().GetPhoneModel(), "unknown");
    fake->model = std::string("Pixel 7");
    EXPECT_EQ(Hook::Get().GetPhoneModel(), "Pixel 7");
    // The registration is held outside PlatformUtil, so it is cleared here in addition to the
    // fixture's reset.
    Hook::ResetForTests();
}

TEST_F(PlatformUtilTest, AdvertsAreAlwaysOnAndPagesReachThePlatform) {
    EXPECT_FALSE(PlatformUtil::DonotShowAds());
    PlatformUtil::Nox_ShowInterstitial("pause");
    PlatformUtil::Nox_ShowInterstitial(std::nullopt);
    // The facade hands the page on as given, and absent stays absent; leaving it out is the phone
    // platform's own choice.
    EXPECT_EQ(fake->interstitialPages, (std::vector<PlatformText>{"pause", std::nullopt}));
}

}  // namespace
