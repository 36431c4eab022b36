// The game's only door to the phone: device values and actions, channel ids, analytics, adverts and push. Two
// implementations: PlatformAndroid calls the app's Java side, PlatformEditor answers fixed values on the desktop.
// No subsystem holds one itself; every caller goes through PlatformUtil (PlatformUtil::Instance() for the raw
// operations, the facade's own operations for the rules and defaults).
//
// Texts are optional: the Java side may answer nothing (null), and callers may pass an absent text, which reaches the
// Java side as null. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class MadEventHandler;

// A text that may be absent.
using PlatformText = std::optional<std::string>;

class PlatformInterface {
public:
    virtual ~PlatformInterface() = default;

    // Device values and actions.
    virtual PlatformText Sys_GetModel() = 0;
    virtual PlatformText Sys_GetVersionName() = 0;  // digits and dots
    virtual PlatformText Sys_GetIMSI() = 0;
    virtual PlatformText Sys_GetIMEI() = 0;
    virtual PlatformText Sys_GetMAC() = 0;
    virtual PlatformText Sys_GetGSM() = 0;  // the baseband version
    virtual void Sys_CopyText(const PlatformText& text) = 0;
    virtual void Sys_CallPhone(const PlatformText& number) = 0;
    virtual void Sys_ShowTextEditor(int maxLength) = 0;
    virtual void Sys_Comment() = 0;
    virtual void Sys_Vibrate(int milliseconds) = 0;
    virtual std::int64_t Sys_ElapsedRealTime() = 0;
    virtual bool Sys_CheckAppInstalled(const PlatformText& packageName) = 0;
    // The app's signature digest as hexadecimal text; sent with the first registration on the game server.
    virtual PlatformText Sys_GetSign() = 0;

    // Push service. Neither platform has one, so these do nothing and the game was never launched from a push.
    virtual void Push_SetUserName(const PlatformText& name) { (void)name; }
    virtual void Push_SetArchiveIndex(int skillRankIndex) { (void)skillRankIndex; }
    virtual void Push_SetNeedPush(bool need) { (void)need; }
    virtual void Push_SetSigninType(const PlatformText& type) { (void)type; }  // "n2o" or "coin"
    virtual void Push_SetSigninCount(int count) { (void)count; }
    virtual void Push_Signin() {}
    virtual bool Push_LaunchedFromPush() { return false; }

    // Store and channel.
    virtual bool Pay_getSettingMoreGames() = 0;
    virtual void Pay_ShowMoreGames() = 0;
    virtual bool Pay_getSettingSDKExit() = 0;
    virtual bool Pay_Exit() = 0;
    virtual PlatformText Pay_GetUMengMainChannelID() = 0;
    virtual PlatformText Pay_GetUMengChannelID() = 0;
    virtual void Pay_Log(const PlatformText& tag, const PlatformText& message) = 0;
    virtual bool Pay_PostLog() = 0;
    virtual PlatformText Pay_GetZorChannelID() = 0;  // the maker's channel id, decimal digits
    virtual void Pay_OnGamePause() = 0;

    // Analytics.
    virtual void UMeng_OnEvent(const PlatformText& eventId, const PlatformText& label) = 0;
    virtual void UMeng_ShowFeedBack() = 0;
    virtual void UMeng_StartLevel(const PlatformText& level) = 0;
    virtual void UMeng_FailLevel(const PlatformText& level) = 0;
    virtual void UMeng_FinishLevel(const PlatformText& level) = 0;
    virtual void UMeng_Buy(const PlatformText& item, int number, double price) = 0;
    virtual void UMeng_Use(const PlatformText& item, int number, double price) = 0;
    virtual void UMeng_Bonus(const PlatformText& item, int number, double price, int trigger) = 0;
    virtual void UMeng_FlushData() = 0;
    // The online parameter of the key; absent when there is none.
    virtual PlatformText UMeng_GetConfigParams(const PlatformText& key) = 0;
    virtual void UMeng_SetPlayerLevel(int level) = 0;

    // Adverts.
    virtual void Nox_ShowInterstitial() = 0;
    virtual void Nox_ShowInterstitial(const PlatformText& page) = 0;
    virtual void Nox_ShowBanner() = 0;
    virtual bool Nox_HasBanner() = 0;
    virtual void Nox_HideBanner() = 0;
    virtual bool Nox_HasVideo() = 0;
    // Shows a rewarded video and reports its outcome to the listener, which is held weakly (see MadEventHandler).
    virtual void Nox_ShowVideo(MadEventHandler* listener) = 0;
    virtual bool Nox_HasMore() = 0;
    virtual void Nox_ShowMore() = 0;
    virtual bool Nox_HasNative() = 0;
    virtual void Nox_ShowNative() = 0;
    virtual void Nox_HideNative() = 0;
    virtual void Nox_ShowInterstitialGift() = 0;
    virtual bool Nox_HasInterstitialGift() = 0;
    virtual void Nox_SetLevel(int levelId) = 0;
    virtual void Nox_SetHomeShowInterstitial(bool show) = 0;
};
