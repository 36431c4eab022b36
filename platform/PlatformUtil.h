// The static facade through which every subsystem reaches the platform: the implementation object itself
// (Instance) and the few rules that sit above it: defaults for the version, model and nickname, the online on/off
// switch rule, the channel queries with their cache, and the advert gate.
//
// The implementation is made on the first use of Instance and kept for the whole process: PlatformEditor in the
// desktop build, PlatformAndroid in the Android build (the CMake option RINGROAD_ANDROID). Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/PlatformInterface.h"

class PlatformUtil {
public:
    PlatformUtil() = delete;

    // The implementation object: made on first use, the same object on every later call. Never null.
    static PlatformInterface* Instance();

    // Device values.
    static PlatformText GetModel();
    // The version name, or "1.0.00" when the platform gives none or an empty one.
    static std::string GetVersionName();
    static PlatformText GetIMSI();
    // The device model, or "unknown" when the platform gives none or an empty one.
    static std::string GetPhoneModel();
    // A nickname made from the device model: "Hero" without a model, the model itself below 9 characters, else its
    // first 6 characters followed by "..".
    static std::string GetDefaultHeroName();

    // Device actions.
    static void CopyText(const PlatformText& text);
    static void Comment();
    static void CallPhone(const PlatformText& number);
    static bool NeedShowMoreGames();
    static void ShowMoreGames();
    static bool ExitExtra();

    // Analytics (the catalogue UMengConstant sends through these).
    static void OnEvent(const PlatformText& eventId, const PlatformText& label);
    static void ShowFeedBack();
    static void StartLevel(const PlatformText& level);
    static void FailLevel(const PlatformText& level);
    static void FinishLevel(const PlatformText& level);
    static void SetPlayerLevel(int level);
    static void Buy(const PlatformText& item, int number, double price);
    static void Use(const PlatformText& item, int number, double price);
    static void Bonus(const PlatformText& item, int number, double price, int trigger);
    static void Pause() {}
    static void Resume() {}
    static void FlushData();

    // The online parameter of the key; with appendChannel the key asked is key + "#" + the main channel id.
    static PlatformText GetConfigParams(const std::string& key, bool appendChannel);
    // The online on/off rule: absent or empty gives the default; blanks removed and lower-cased, "on" gives yes and
    // "off" gives no; any other word keeps the default (a typo in the server's switch table changes nothing).
    static bool HandleOnlineSwitch(const PlatformText& value, bool defaultValue);
    static bool NeedShowGiftStart();

    // Channels.
    static PlatformText GetChannelId();
    static PlatformText GetMainChannelId();
    static bool IsStoreChannel();
    // The maker's channel id of this build; asked once and kept, except that an absent answer is asked again.
    static PlatformText GetZorChannelID();
    // Whether this build's channel sends the partner Wi-Fi request (the channel id starts with "572").
    static bool IsOrvanChannel();

    // Adverts. The gate is open in every build: adverts are always on.
    static bool DonotShowAds() { return false; }
    // The advert service's welcome page, straight through the bridge.
    static void Nox_ShowWelcome();
    static void Nox_ShowInterstitial();
    static void Nox_ShowInterstitial(const PlatformText& page);
    static bool Nox_HasVideo();
    static void Nox_ShowVideo(MadEventHandler* listener);
    static void Nox_ShowInterstitialGift();
    static bool Nox_HasInterstitialGift();
    static void Nox_SetLevel(int levelId);
    static void Nox_SetHomeShowInterstitial(bool show);

    // Lets the profile (which sits below the platform) read the device model and tell the push service the nickname
    // through this facade. The start-up calls it once, before the profile loads.
    static void RegisterWithProfile();

    // Tests: put an implementation in place of the build's one (none: the build's one is made again on next use),
    // and forget the channel cache.
    static void SetInstanceForTests(std::unique_ptr<PlatformInterface> implementation);
    static void ResetForTests() { SetInstanceForTests(nullptr); }

private:
    static std::unique_ptr<PlatformInterface> platformImp;
    static PlatformText zorChannelID;
};
