/*
 * Forwards static calls to a single platform object and turns missing or loosely written answers
 * into values the game can use. Calls reach that object through Instance(), which builds it on
 * demand, so an implementation put in by a test takes effect on the next call. Device and channel
 * texts may be absent, and the methods that return a plain string or bool settle that case here.
 * Advert requests pass the DonotShowAds gate first, and the welcome page then goes to Plexa
 * instead of the platform object.
 */
#include "platform/PlatformUtil.h"

#include <algorithm>
#include <cctype>

#include "platform/Orvan.h"
#include "platform/PlatformAndroid.h"
#include "platform/PlatformConstant.h"
#include "platform/PlatformEditor.h"
#include "platform/Plexa.h"
#include "platform/UMengConstant.h"
#include "profile/Constant.h"
#include "profile/services/ProfilePlatform.h"

std::unique_ptr<PlatformInterface> PlatformUtil::platformImp;
PlatformText PlatformUtil::zorChannelID;

namespace {

bool Empty(const PlatformText& t) {
    // The null test has to come first, since the right side dereferences the optional.
    return !t || t->empty();
}

// Length in characters of UTF-8 text (continuation bytes are not counted).
std::size_t CharacterCount(const std::string& s) {
    // A continuation byte has the bits 10xxxxxx, so masking with 0xC0 leaves 0x80. For the bytes
    // C3 A9 (one accented letter) the masks give C0 and 80, so one character is counted.
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The first n characters of UTF-8 text, never cutting one in half.
std::string FirstCharacters(const std::string& s, std::size_t n) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // The cut falls on the first byte of character n + 1, which keeps every byte of
            // character n. With bytes 61 C3 A9 62 and n = 2, seen reaches 2 at index 1, index 2 is
            // skipped, and index 3 returns the first three bytes.
            if (seen == n) return s.substr(0, i);
            ++seen;
        }
    }
    // Reached when the text has n characters or fewer; it comes back whole.
    return s;
}

// Stateless adapter: it looks the platform object up on each call and keeps no pointer, so it
// stays valid when SetInstanceForTests swaps the implementation. Sys_GetModel may answer absent,
// while GetPhoneModel has the default filled in.
class ProfileThroughFacade : public services::ProfilePlatform {
public:
    std::optional<std::string> Sys_GetModel() override { return PlatformUtil::Instance()->Sys_GetModel(); }
    std::string GetPhoneModel() override { return PlatformUtil::GetPhoneModel(); }
    void Push_SetUserName(const std::string& name) override { PlatformUtil::Instance()->Push_SetUserName(name); }
};

}  // namespace

void PlatformUtil::RegisterWithProfile() {
    services::Registered<services::ProfilePlatform>::Register(std::make_unique<ProfileThroughFacade>());
}

PlatformInterface* PlatformUtil::Instance() {
    if (!platformImp) {
#if RINGROAD_ANDROID
        platformImp = std::make_unique<PlatformAndroid>();
#else
        platformImp = std::make_unique<PlatformEditor>();
#endif
    }
    // The caller gets a borrowed pointer; platformImp keeps ownership.
    return platformImp.get();
}

void PlatformUtil::SetInstanceForTests(std::unique_ptr<PlatformInterface> implementation) {
    // The assignment destroys the previous implementation, so pointers obtained earlier from
    // Instance() must not be used after this.
    platformImp = std::move(implementation);
    // The cached id came from the old implementation; if it stayed, IsOrvanChannel would go on
    // answering for that one.
    zorChannelID.reset();
}

PlatformText PlatformUtil::GetModel() {
    return Instance()->Sys_GetModel();
}

std::string PlatformUtil::GetVersionName() {
    auto version = Instance()->Sys_GetVersionName();
    return Empty(version) ? std::string(Constant::VAL_VER) : *version;
}

PlatformText PlatformUtil::GetIMSI() {
    return Instance()->Sys_GetIMSI();
}

std::string PlatformUtil::GetPhoneModel() {
    auto model = GetModel();
    return Empty(model) ? std::string(Constant::VAL_DEFAULT_PHONE_MODEL) : *model;
}

std::string PlatformUtil::GetDefaultHeroName() {
    auto model = GetModel();
    if (Empty(model)) return Constant::VAL_DEFAULT_HERO_NAME;
    // Results stay within 8 characters: "ABCDEFGH" has 8 and is kept, while "ABCDEFGHI" has 9 and
    // becomes "ABCDEF..". Counting characters instead of bytes keeps the limit the same for
    // non-Latin models.
    if (CharacterCount(*model) < 9) return *model;
    return FirstCharacters(*model, 6) + "..";
}

void PlatformUtil::CopyText(const PlatformText& text) {
    Instance()->Sys_CopyText(text);
}
void PlatformUtil::Comment() {
    Instance()->Sys_Comment();
}
void PlatformUtil::CallPhone(const PlatformText& number) {
    Instance()->Sys_CallPhone(number);
}
bool PlatformUtil::NeedShowMoreGames() {
    return Instance()->Pay_getSettingMoreGames();
}
void PlatformUtil::ShowMoreGames() {
    Instance()->Pay_ShowMoreGames();
}
bool PlatformUtil::ExitExtra() {
    return Instance()->Pay_Exit();
}

void PlatformUtil::OnEvent(const PlatformText& eventId, const PlatformText& label) {
    Instance()->UMeng_OnEvent(eventId, label);
}
void PlatformUtil::ShowFeedBack() {
    Instance()->UMeng_ShowFeedBack();
}
void PlatformUtil::StartLevel(const PlatformText& level) {
    Instance()->UMeng_StartLevel(level);
}
void PlatformUtil::FailLevel(const PlatformText& level) {
    Instance()->UMeng_FailLevel(level);
}
void PlatformUtil::FinishLevel(const PlatformText& level) {
    Instance()->UMeng_FinishLevel(level);
}
void PlatformUtil::SetPlayerLevel(int level) {
    Instance()->UMeng_SetPlayerLevel(level);
}
void PlatformUtil::Buy(const PlatformText& item, int number, double price) {
    Instance()->UMeng_Buy(item, number, price);
}
void PlatformUtil::Use(const PlatformText& item, int number, double price) {
    Instance()->UMeng_Use(item, number, price);
}
void PlatformUtil::Bonus(const PlatformText& item, int number, double price, int trigger) {
    Instance()->UMeng_Bonus(item, number, price, trigger);
}
void PlatformUtil::FlushData() {
    Instance()->UMeng_FlushData();
}

PlatformText PlatformUtil::GetConfigParams(const std::string& key, bool appendChannel) {
    std::string asked = key;
    // For example, "switch_gift_start" with main channel "MM_1" asks for "switch_gift_start#MM_1".
    // An absent channel id still leaves the "#" at the end of the key.
    if (appendChannel) asked += "#" + Instance()->Pay_GetUMengMainChannelID().value_or(std::string());
    return Instance()->UMeng_GetConfigParams(asked);
}

bool PlatformUtil::HandleOnlineSwitch(const PlatformText& value, bool defaultValue) {
    if (Empty(value)) return defaultValue;
    std::string text;
    for (char c : *value) {
        // Just the space character is dropped, so " O N " reads as "on" but a tab makes the word
        // unknown. The cast is needed because tolower is undefined for negative char values.
        if (c != ' ') text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (text == "on") return true;
    if (text == "off") return false;
    // A word we do not know (a typo in the server's switch table) keeps the built-in default rather than flipping it.
    return defaultValue;
}

bool PlatformUtil::NeedShowGiftStart() {
    // The key is asked without the channel suffix. As the built-in default is false, nothing but
    // an "on" from the server makes this true.
    return HandleOnlineSwitch(GetConfigParams(UMengConstant::ONLINE_CONFIG_SWITCH_SHOW_GIFT_START, false),
                              UMengConstant::DEFAULT_SWITCH_SHOW_GIFT_START);
}

PlatformText PlatformUtil::GetChannelId() {
    return Instance()->Pay_GetUMengChannelID();
}
PlatformText PlatformUtil::GetMainChannelId() {
    return Instance()->Pay_GetUMengMainChannelID();
}

bool PlatformUtil::IsStoreChannel() {
    auto channel = GetMainChannelId();
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. Passing it is not enough: the whole id must also equal an entry of the list.
    if (!channel || channel->rfind("MM_", 0) != 0) return false;
    for (auto id : PlatformConstant::StoreChannelArray) {
        if (*channel == id) return true;
    }
    return false;
}

PlatformText PlatformUtil::GetZorChannelID() {
    // An id that is present but empty counts as an answer and is kept.
    if (!zorChannelID) zorChannelID = Instance()->Pay_GetZorChannelID();
    return zorChannelID;
}

bool PlatformUtil::IsOrvanChannel() {
    auto channel = GetZorChannelID();
    return channel && channel->rfind(Orvan::CHANNEL_START, 0) == 0;
}

void PlatformUtil::Nox_ShowWelcome() {
    // This bypasses Instance(), so an implementation set by a test does not see the welcome
    // request.
    if (!DonotShowAds()) Plexa::showWelcome();
}
void PlatformUtil::Nox_ShowInterstitial() {
    if (!DonotShowAds()) Instance()->Nox_ShowInterstitial();
}
void PlatformUtil::Nox_ShowInterstitial(const PlatformText& page) {
    if (!DonotShowAds()) Instance()->Nox_ShowInterstitial(page);
}
bool PlatformUtil::Nox_HasVideo() {
    // When the gate is closed the answer is false and the platform is not asked at all.
    return !DonotShowAds() && Instance()->Nox_HasVideo();
}
void PlatformUtil::Nox_ShowVideo(MadEventHandler* listener) {
    if (!DonotShowAds()) Instance()->Nox_ShowVideo(listener);
}
void PlatformUtil::Nox_ShowInterstitialGift() {
    if (!DonotShowAds()) Instance()->Nox_ShowInterstitialGift();
}
bool PlatformUtil::Nox_HasInterstitialGift() {
    return !DonotShowAds() && Instance()->Nox_HasInterstitialGift();
}
void PlatformUtil::Nox_SetLevel(int levelId) {
    // Setting the level shows nothing, so it is passed on without the gate; the same holds for the
    // home interstitial setting below.
    Instance()->Nox_SetLevel(levelId);
}
void PlatformUtil::Nox_SetHomeShowInterstitial(bool show) {
    Instance()->Nox_SetHomeShowInterstitial(show);
}
