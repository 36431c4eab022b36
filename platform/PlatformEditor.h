// The platform on a machine without the app's Java side (the desktop build): every operation answers a fixed value,
// writes one log line, or does nothing. It never calls Java or the advert bridge, so no rewarded video is ever
// offered and every online switch answers its default. The only state is whether the vibration was logged yet (it is
// logged once per object).
#pragma once

#include <functional>
#include <string>

#include "platform/PlatformInterface.h"

class PlatformEditor : public PlatformInterface {
public:
    // Setting that holds the signature digest sent to the game server (32 lower-case hexadecimal digits).
    static constexpr const char* SETTING_SIGN = "platform.sign";
    static constexpr const char* DEFAULT_SIGN = "00000000000000000000000000000000";

    // Where Sys_CopyText puts its text: the desktop backend registers the window system's clipboard here. Until
    // then the text is kept in-process (ClipboardText), which is also what tests read.
    using ClipboardSink = std::function<void(const std::string&)>;
    static void SetClipboardSink(ClipboardSink sink);
    static const std::string& ClipboardText();

    // Not part of the interface; nothing calls it.
    PlatformText Sys_GetPhoneNumber() { return std::string(); }

    PlatformText Sys_GetModel() override { return std::string("simulator2"); }
    PlatformText Sys_GetVersionName() override { return std::string("1.0.01"); }
    PlatformText Sys_GetIMSI() override { return std::string("23123133123"); }
    PlatformText Sys_GetIMEI() override { return std::string("afadsfadf"); }
    PlatformText Sys_GetMAC() override { return std::string("adfasdf"); }
    PlatformText Sys_GetGSM() override { return std::string("342234523"); }
    void Sys_CopyText(const PlatformText& text) override;
    void Sys_CallPhone(const PlatformText& number) override;
    void Sys_ShowTextEditor(int) override {}
    void Sys_Comment() override;
    void Sys_Vibrate(int milliseconds) override;
    std::int64_t Sys_ElapsedRealTime() override { return 0; }
    bool Sys_CheckAppInstalled(const PlatformText&) override { return false; }
    PlatformText Sys_GetSign() override;

    bool Pay_getSettingMoreGames() override;
    void Pay_ShowMoreGames() override;
    bool Pay_getSettingSDKExit() override { return false; }
    bool Pay_Exit() override;
    PlatformText Pay_GetUMengMainChannelID() override { return std::string("editor"); }
    PlatformText Pay_GetUMengChannelID() override { return std::string("editor"); }
    void Pay_Log(const PlatformText& tag, const PlatformText& message) override;
    bool Pay_PostLog() override;
    PlatformText Pay_GetZorChannelID() override { return std::string("1111"); }
    void Pay_OnGamePause() override;

    void UMeng_OnEvent(const PlatformText& eventId, const PlatformText& label) override;
    void UMeng_ShowFeedBack() override;
    void UMeng_StartLevel(const PlatformText& level) override;
    void UMeng_FailLevel(const PlatformText& level) override;
    void UMeng_FinishLevel(const PlatformText& level) override;
    void UMeng_Buy(const PlatformText& item, int number, double price) override;
    void UMeng_Use(const PlatformText& item, int number, double price) override;
    void UMeng_Bonus(const PlatformText& item, int number, double price, int trigger) override;
    void UMeng_FlushData() override;
    PlatformText UMeng_GetConfigParams(const PlatformText&) override { return std::nullopt; }
    void UMeng_SetPlayerLevel(int level) override;

    void Nox_ShowInterstitial() override;
    void Nox_ShowInterstitial(const PlatformText& page) override;
    void Nox_ShowBanner() override;
    bool Nox_HasBanner() override;
    void Nox_HideBanner() override;
    bool Nox_HasVideo() override { return false; }
    void Nox_ShowVideo(MadEventHandler* listener) override;
    bool Nox_HasMore() override;
    void Nox_ShowMore() override;
    bool Nox_HasNative() override;
    void Nox_ShowNative() override;
    void Nox_HideNative() override;
    void Nox_ShowInterstitialGift() override;
    bool Nox_HasInterstitialGift() override;
    void Nox_SetLevel(int levelId) override;
    void Nox_SetHomeShowInterstitial(bool show) override;

private:
    bool vibrateLogged = false;
};
