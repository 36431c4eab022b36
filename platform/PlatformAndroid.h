// The platform on the phone: each operation is one static call of the app's Java side (through the installed
// JavaCaller), a call of the advert bridge Plexa, or nothing. The three Java classes are bound once, in the order
// UMeng, PluginUtils, PayManager, before the first Java call; a class that cannot be bound is logged once, and its
// operations then answer false, 0 or absent without calling.
#pragma once

#include "platform/PlatformInterface.h"

class PlatformAndroid : public PlatformInterface {
public:
    static constexpr const char* UMeng = "com.mirantel.gm.umeng.UMeng";
    static constexpr const char* PluginUtils = "com.mirantel.gm.utils.PluginUtils";
    static constexpr const char* PayManager = "com.mirantel.gm.common.PayManager";

    // Not part of the interface; nothing calls it.
    PlatformText Sys_GetPhoneNumber();

    PlatformText Sys_GetModel() override;
    PlatformText Sys_GetVersionName() override;
    PlatformText Sys_GetIMSI() override;
    PlatformText Sys_GetIMEI() override;
    PlatformText Sys_GetMAC() override;
    PlatformText Sys_GetGSM() override;
    void Sys_CopyText(const PlatformText& text) override;
    void Sys_CallPhone(const PlatformText& number) override;
    void Sys_ShowTextEditor(int maxLength) override;
    void Sys_Comment() override;
    void Sys_Vibrate(int) override {}
    std::int64_t Sys_ElapsedRealTime() override;
    bool Sys_CheckAppInstalled(const PlatformText& packageName) override;
    PlatformText Sys_GetSign() override;

    bool Pay_getSettingMoreGames() override;
    void Pay_ShowMoreGames() override;
    bool Pay_getSettingSDKExit() override;
    bool Pay_Exit() override;
    PlatformText Pay_GetUMengMainChannelID() override;
    PlatformText Pay_GetUMengChannelID() override;
    void Pay_Log(const PlatformText& tag, const PlatformText& message) override;
    bool Pay_PostLog() override;
    PlatformText Pay_GetZorChannelID() override;
    void Pay_OnGamePause() override {}

    void UMeng_OnEvent(const PlatformText& eventId, const PlatformText& label) override;
    void UMeng_ShowFeedBack() override {}
    void UMeng_StartLevel(const PlatformText& level) override;
    void UMeng_FailLevel(const PlatformText& level) override;
    void UMeng_FinishLevel(const PlatformText& level) override;
    void UMeng_Buy(const PlatformText& item, int number, double price) override;
    void UMeng_Use(const PlatformText& item, int number, double price) override;
    void UMeng_Bonus(const PlatformText& item, int number, double price, int trigger) override;
    void UMeng_FlushData() override;
    PlatformText UMeng_GetConfigParams(const PlatformText& key) override;
    void UMeng_SetPlayerLevel(int level) override;

    // The advert operations go through the bridge, always without a page, whatever page the caller named.
    void Nox_ShowInterstitial() override;
    void Nox_ShowInterstitial(const PlatformText& page) override;
    void Nox_ShowBanner() override {}
    bool Nox_HasBanner() override { return false; }
    void Nox_HideBanner() override {}
    bool Nox_HasVideo() override;
    void Nox_ShowVideo(MadEventHandler* listener) override;
    bool Nox_HasMore() override { return false; }
    void Nox_ShowMore() override {}
    bool Nox_HasNative() override { return false; }
    void Nox_ShowNative() override {}
    void Nox_HideNative() override {}
    void Nox_ShowInterstitialGift() override;
    bool Nox_HasInterstitialGift() override;
    void Nox_SetLevel(int) override {}
    void Nox_SetHomeShowInterstitial(bool) override {}

    // Tests: unbind the classes, as a new process would.
    static void ResetForTests();
};
