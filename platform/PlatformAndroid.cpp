/*
 * Carries the platform operations over to the app's Java side and to the advert bridge Plexa. A
 * Java operation passes through Text, Yes or Call, which ask Java() for a usable caller and answer
 * a default when there is none; the first such request binds all three classes and keeps the
 * results in one process-wide record. Advert operations skip that record and go straight to Plexa.
 * The Java side must therefore be installed before the first Java operation, since binding is not
 * tried again afterwards.
 */
#include "platform/PlatformAndroid.h"

#include <string>

#include "engine/core/Log.h"
#include "platform/JavaCaller.h"
#include "platform/MadEventHandler.h"
#include "platform/Plexa.h"

namespace {

// The outcome of the one binding attempt: done says that it took place, the other flags say which
// classes may be called. One class can fail while the others stay usable.
struct Handles {
    bool done = false;
    bool umeng = false;
    bool pluginUtils = false;
    bool payManager = false;
};

// Built at first use and shared by every PlatformAndroid object. It returns a reference so that
// Java() and ResetForTests change the same record.
Handles& TheHandles() {
    static Handles handles;
    return handles;
}

bool BindOne(JavaCaller* java, const char* className) {
    // This text is logged as it stands when no caller is installed; otherwise BindClass gets the
    // chance to replace it with its own reason.
    std::string error = "no Java side";
    if (java != nullptr && java->BindClass(className, &error)) return true;
    engine::Log(std::string("Java class ") + className + " not bound: " + error);
    return false;
}

// The caller when the class is usable, else null (and the operation answers its default).
JavaCaller* Java(const char* className) {
    auto& h = TheHandles();
    // Fetched on every call rather than kept in the record, so even a bound class yields null
    // while no caller is installed.
    JavaCaller* java = JavaCaller::Installed();
    if (!h.done) {
        // Set whatever the results below are, so a class that fails is logged once and not on
        // every operation.
        h.done = true;
        h.umeng = BindOne(java, PlatformAndroid::UMeng);
        h.pluginUtils = BindOne(java, PlatformAndroid::PluginUtils);
        h.payManager = BindOne(java, PlatformAndroid::PayManager);
    }
    // Made a std::string so that the comparisons look at the characters; comparing two plain char
    // pointers would compare addresses.
    const std::string name = className;
    // Any name other than the first two takes PayManager's flag, so a fourth class needs its own
    // flag, its own BindOne call and its own branch here.
    const bool bound = name == PlatformAndroid::UMeng         ? h.umeng
                       : name == PlatformAndroid::PluginUtils ? h.pluginUtils
                                                              : h.payManager;
    return bound ? java : nullptr;
}

PlatformText Text(const char* cls, const char* method, const std::vector<JavaValue>& args = {}) {
    JavaCaller* java = Java(cls);
    // An absent answer can mean that the class is unusable or that Java had no text; callers
    // cannot tell the two apart.
    return java ? java->CallString(cls, method, args) : std::nullopt;
}

bool Yes(const char* cls, const char* method, const std::vector<JavaValue>& args = {}) {
    JavaCaller* java = Java(cls);
    // False likewise covers both a Java "no" and an unusable class.
    return java && java->CallBool(cls, method, args);
}

void Call(const char* cls, const char* method, const std::vector<JavaValue>& args = {}) {
    if (JavaCaller* java = Java(cls)) java->CallVoid(cls, method, args);
}

// Fixes the value at 32 bits, the size of a Java int, so that the argument matches an int
// parameter on the Java side.
JavaValue Int(int v) {
    return JavaValue(static_cast<std::int32_t>(v));
}

}  // namespace

void PlatformAndroid::ResetForTests() {
    // Clears done together with the class flags, so the next Java operation binds all three again.
    TheHandles() = Handles{};
}

PlatformText PlatformAndroid::Sys_GetPhoneNumber() {
    return Text(PluginUtils, "getPhoneNumber");
}
PlatformText PlatformAndroid::Sys_GetModel() {
    return Text(PluginUtils, "getModel");
}
PlatformText PlatformAndroid::Sys_GetVersionName() {
    return Text(PluginUtils, "getVersionName");
}
PlatformText PlatformAndroid::Sys_GetIMSI() {
    return Text(PluginUtils, "getIMSI");
}
PlatformText PlatformAndroid::Sys_GetIMEI() {
    return Text(PluginUtils, "getIMEI");
}
PlatformText PlatformAndroid::Sys_GetMAC() {
    // Java method names are plain strings that the compiler cannot check, and some differ from the
    // C++ name, as here and in Sys_GetGSM. Renaming the C++ operation must leave them alone.
    return Text(PluginUtils, "getLocalMacAddress");
}
PlatformText PlatformAndroid::Sys_GetGSM() {
    return Text(PluginUtils, "getBaseband");
}
void PlatformAndroid::Sys_CopyText(const PlatformText& text) {
    Call(PluginUtils, "copyText", {JavaText(text)});
}
void PlatformAndroid::Sys_CallPhone(const PlatformText& number) {
    Call(PluginUtils, "callPhone", {JavaText(number)});
}
void PlatformAndroid::Sys_ShowTextEditor(int maxLength) {
    Call(PluginUtils, "inputDialog", {Int(maxLength)});
}
void PlatformAndroid::Sys_Comment() {
    engine::Log("Not Implemented for Android");
}

std::int64_t PlatformAndroid::Sys_ElapsedRealTime() {
    // There is no helper for long results, so the null check that Text and Yes make is written out
    // here. An unusable class gives 0, which is logged like a real reading.
    JavaCaller* java = Java(PluginUtils);
    const std::int64_t value = java ? java->CallLong(PluginUtils, "ElapsedRealTime") : 0;
    engine::Log("ElapsedRealTime:" + std::to_string(value));
    return value;
}

bool PlatformAndroid::Sys_CheckAppInstalled(const PlatformText& packageName) {
    return Yes(PluginUtils, "isAppInstalled", {JavaText(packageName)});
}

PlatformText PlatformAndroid::Sys_GetSign() {
    return Text(PluginUtils, "getSign");
}

bool PlatformAndroid::Pay_getSettingMoreGames() {
    return Yes(PayManager, "getSettingMoreGames");
}
void PlatformAndroid::Pay_ShowMoreGames() {
    Call(PayManager, "showMoreGames");
}
bool PlatformAndroid::Pay_getSettingSDKExit() {
    return Yes(PayManager, "getSettingSDKExit");
}
bool PlatformAndroid::Pay_Exit() {
    return Yes(PayManager, "onApplicationExit");
}
PlatformText PlatformAndroid::Pay_GetUMengMainChannelID() {
    return Text(PayManager, "getUMengMainChannelID");
}
PlatformText PlatformAndroid::Pay_GetUMengChannelID() {
    return Text(PayManager, "getUMengChannelID");
}
void PlatformAndroid::Pay_Log(const PlatformText& tag, const PlatformText& message) {
    Call(PayManager, "log", {JavaText(tag), JavaText(message)});
}
bool PlatformAndroid::Pay_PostLog() {
    return Yes(PayManager, "postLog");
}
PlatformText PlatformAndroid::Pay_GetZorChannelID() {
    // Unlike its neighbours, this Java method name begins with a capital letter; Java names are
    // case-sensitive.
    return Text(PayManager, "GetZorChannelID");
}

void PlatformAndroid::UMeng_OnEvent(const PlatformText& eventId, const PlatformText& label) {
    Call(UMeng, "onEvent", {JavaText(eventId), JavaText(label)});
}
void PlatformAndroid::UMeng_StartLevel(const PlatformText& level) {
    Call(UMeng, "startLevel", {JavaText(level)});
}
void PlatformAndroid::UMeng_FailLevel(const PlatformText& level) {
    Call(UMeng, "failLevel", {JavaText(level)});
}
void PlatformAndroid::UMeng_FinishLevel(const PlatformText& level) {
    Call(UMeng, "finishLevel", {JavaText(level)});
}
void PlatformAndroid::UMeng_Buy(const PlatformText& item, int number, double price) {
    // The order and kinds of the arguments form the Java signature: text, 32-bit count, double.
    // UMeng_Use sends the same three, and UMeng_Bonus adds a second int at the end.
    Call(UMeng, "buy", {JavaText(item), Int(number), JavaValue(price)});
}
void PlatformAndroid::UMeng_Use(const PlatformText& item, int number, double price) {
    Call(UMeng, "use", {JavaText(item), Int(number), JavaValue(price)});
}
void PlatformAndroid::UMeng_Bonus(const PlatformText& item, int number, double price, int trigger) {
    Call(UMeng, "bonus", {JavaText(item), Int(number), JavaValue(price), Int(trigger)});
}
void PlatformAndroid::UMeng_FlushData() {
    Call(UMeng, "flush");
}
PlatformText PlatformAndroid::UMeng_GetConfigParams(const PlatformText& key) {
    return Text(UMeng, "getConfigParams", {JavaText(key)});
}
void PlatformAndroid::UMeng_SetPlayerLevel(int level) {
    Call(UMeng, "setPlayerLevel", {Int(level)});
}

void PlatformAndroid::Nox_ShowInterstitial() {
    Plexa::showInterstitial(std::nullopt);
}
void PlatformAndroid::Nox_ShowInterstitial(const PlatformText&) {
    // The page is dropped, so this overload does the same as the one without a page.
    Plexa::showInterstitial(std::nullopt);
}
bool PlatformAndroid::Nox_HasVideo() {
    // Asks without a page, just as Nox_ShowVideo shows without one, so the answer concerns the
    // same request.
    return Plexa::hasVideo(std::nullopt);
}
void PlatformAndroid::Nox_ShowInterstitialGift() {
    // A gift is shown as an ordinary interstitial, which is why Nox_HasInterstitialGift asks
    // Plexa::hasInterstitial.
    Plexa::showInterstitial(std::nullopt);
}
bool PlatformAndroid::Nox_HasInterstitialGift() {
    return Plexa::hasInterstitial(std::nullopt);
}

// The listener is held weakly: once it is destroyed (its screen was left), a late message from the advert service
// is dropped rather than reaching a dead object.
void PlatformAndroid::Nox_ShowVideo(MadEventHandler* listener) {
    // Both callbacks stay empty when no listener is given; the video is still requested, but its
    // outcome is reported to nobody.
    Plexa::VideoCallback reward;
    Plexa::VideoCallback close;
    if (listener != nullptr) {
        // Taken now, while the listener is certain to live; the callbacks may run long after this
        // method has returned.
        auto alive = listener->Liveness();
        // Captures the plain pointer and the token together. The pointer may be used only after
        // the token has been checked, and the token itself does not keep the listener alive.
        reward = [listener, alive](const std::string& page) {
            if (alive.expired()) {
                engine::Log("OnVideoRewarded dropped: its listener is gone");
                return;
            }
            listener->OnAdRewarded(page);
        };
        // Makes its own check because a listener can be destroyed between the two messages, for
        // instance when paying the reward leaves the screen.
        close = [listener, alive](const std::string& page) {
            if (alive.expired()) {
                engine::Log("OnVideoClosed dropped: its listener is gone");
                return;
            }
            listener->OnAdClosed(page);
        };
    }
    Plexa::showVideo(std::nullopt, std::move(reward), std::move(close));
}
