/*
 * Stands in for the phone on the desktop by writing the operations to the log and answering
 * queries with fixed values. Text and Number turn optional texts and prices into the pieces of
 * those lines. Copied text is the exception: it goes to a process-wide clipboard record and on to
 * a registered sink, whereas the vibration flag belongs to each object.
 */
#include "platform/PlatformEditor.h"

#include <charconv>
#include <utility>

#include "engine/core/Log.h"
#include "engine/store/Settings.h"

namespace {

// Log lines are built by plain concatenation: an absent text prints as nothing, a double in its shortest form
// (200 prints as 200, 0.99 as 0.99).
std::string Text(const PlatformText& t) {
    // Absent and empty texts look the same in the log: both print as nothing.
    return t.value_or(std::string());
}

std::string Number(double value) {
    char buffer[64];
    // Without a precision argument to_chars writes the fewest characters that read back as the
    // same double, independent of the locale. Large round prices may thus turn scientific: 100000
    // prints as 1e+05.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // The buffer gets no terminating zero, so the string is built from the range up to end. A
    // failed conversion prints as nothing.
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// The last copied text together with the optional function that passes it on.
struct Clipboard {
    PlatformEditor::ClipboardSink sink;
    std::string text;
};

// A function-local static, so it exists as soon as anyone asks for it, even if a sink is
// registered before any PlatformEditor is made.
Clipboard& TheClipboard() {
    static Clipboard clipboard;
    return clipboard;
}

}  // namespace

void PlatformEditor::SetClipboardSink(ClipboardSink sink) {
    // Only later copies reach the new sink; text that is already kept is not sent again. An empty
    // sink returns to keeping the text in-process.
    TheClipboard().sink = std::move(sink);
}

const std::string& PlatformEditor::ClipboardText() {
    // Refers to the live record, so the next Sys_CopyText changes what the caller sees; copy the
    // string to keep it.
    return TheClipboard().text;
}

void PlatformEditor::Sys_CopyText(const PlatformText& text) {
    auto& clipboard = TheClipboard();
    // Stored before the sink runs, so ClipboardText already agrees with what the sink receives. An
    // absent text is stored as empty and replaces the previous one.
    clipboard.text = Text(text);
    if (clipboard.sink) clipboard.sink(clipboard.text);
}

void PlatformEditor::Sys_CallPhone(const PlatformText& number) {
    engine::Log("CallPhone : " + Text(number));
}

// The desktop has nothing to shake. The first call's line shows where a phone would; a race calls it at every
// wall hit, so the later ones are not written.
void PlatformEditor::Sys_Vibrate(int milliseconds) {
    if (vibrateLogged) return;
    // The flag is never cleared, so later durations leave no trace: calls with 300 and then 500
    // log only "Vibrate : 300".
    vibrateLogged = true;
    engine::Log("Vibrate : " + std::to_string(milliseconds));
}

void PlatformEditor::Sys_Comment() {
    engine::Log("Comment");
}

PlatformText PlatformEditor::Sys_GetSign() {
    return engine::Settings::GetString(SETTING_SIGN, DEFAULT_SIGN);
}

bool PlatformEditor::Pay_getSettingMoreGames() {
    engine::Log("NeedShowMoreGames");
    // The same answer as the phone gives when its PayManager class cannot be bound.
    return false;
}

void PlatformEditor::Pay_ShowMoreGames() {
    engine::Log("ShowMoreGames");
}

bool PlatformEditor::Pay_Exit() {
    engine::Log("Exit");
    return false;
}

void PlatformEditor::Pay_Log(const PlatformText& tag, const PlatformText& message) {
    // Nothing is put between the two parts: tag "Pay" and message "ok" print as "Payok", so a
    // separator has to come from the caller.
    engine::Log(Text(tag) + Text(message));
}

bool PlatformEditor::Pay_PostLog() {
    engine::Log("Pay_PostLog");
    return false;
}

void PlatformEditor::Pay_OnGamePause() {
    engine::Log("Pay_OnGamePause");
}

void PlatformEditor::UMeng_OnEvent(const PlatformText& eventId, const PlatformText& label) {
    // An absent label still leaves its heading, so the line ends in "; label : ".
    engine::Log("onEvent - eventId : " + Text(eventId) + "; label : " + Text(label));
}

void PlatformEditor::UMeng_ShowFeedBack() {
    engine::Log("FeedBack");
}

void PlatformEditor::UMeng_StartLevel(const PlatformText& level) {
    engine::Log("StartLevel - level : " + Text(level));
}

void PlatformEditor::UMeng_FailLevel(const PlatformText& level) {
    engine::Log("FailLevel - level : " + Text(level));
}

void PlatformEditor::UMeng_FinishLevel(const PlatformText& level) {
    engine::Log("FinishLevel - level : " + Text(level));
}

void PlatformEditor::UMeng_Buy(const PlatformText& item, int number, double price) {
    // Two items at 0.99 end in "number : 2; price : 0.99". std::to_string would print the price as
    // 0.990000, hence Number.
    engine::Log("Buy - item : " + Text(item) + "; number : " + std::to_string(number) + "; price : " + Number(price));
}

void PlatformEditor::UMeng_Use(const PlatformText& item, int number, double price) {
    engine::Log("Use - item : " + Text(item) + "; number : " + std::to_string(number) + "; price : " + Number(price));
}

void PlatformEditor::UMeng_Bonus(const PlatformText& item, int number, double price, int trigger) {
    // The count is headed "num" here but "number" in Buy and Use, which matters when searching the
    // log for all three.
    engine::Log("Bonus - item : " + Text(item) + "; num : " + std::to_string(number) + "; price : " + Number(price) +
                "; trigger : " + std::to_string(trigger));
}

void PlatformEditor::UMeng_FlushData() {
    engine::Log("FlushData");
}

void PlatformEditor::UMeng_SetPlayerLevel(int level) {
    engine::Log("setPlayerLevel:" + std::to_string(level));
}

void PlatformEditor::Nox_ShowInterstitial() {
    engine::Log("Nox_ShowInterstitial");
}

void PlatformEditor::Nox_ShowInterstitial(const PlatformText& page) {
    // The colon sets this overload apart from the one without a page, even when the page is absent
    // and nothing follows it.
    engine::Log("Nox_ShowInterstitial:" + Text(page));
}

void PlatformEditor::Nox_ShowBanner() {
    engine::Log("Nox_ShowBanner");
}

bool PlatformEditor::Nox_HasBanner() {
    // Queries are logged too, so code that asks every frame would write a line every frame.
    engine::Log("Nox_HasBanner");
    return false;
}

void PlatformEditor::Nox_HideBanner() {
    engine::Log("Nox_HideBanner");
}

// The desktop has no advert service: the listener is never called, so no video ends and no reward is paid.
void PlatformEditor::Nox_ShowVideo(MadEventHandler*) {
    engine::Log("Nox_ShowVideo");
}

bool PlatformEditor::Nox_HasMore() {
    engine::Log("Nox_HasMore");
    return false;
}

void PlatformEditor::Nox_ShowMore() {
    engine::Log("Nox_ShowMore");
}

bool PlatformEditor::Nox_HasNative() {
    engine::Log("Nox_HasNative");
    return false;
}

void PlatformEditor::Nox_ShowNative() {
    engine::Log("Nox_ShowNative");
}

void PlatformEditor::Nox_HideNative() {
    engine::Log("Nox_HideNative");
}

void PlatformEditor::Nox_ShowInterstitialGift() {
    engine::Log("Nox_ShowInterstitialGift");
}

bool PlatformEditor::Nox_HasInterstitialGift() {
    engine::Log("Nox_HasInterstitialGift");
    return false;
}

void PlatformEditor::Nox_SetLevel(int levelId) {
    engine::Log("Nox_SetLevel:" + std::to_string(levelId));
}

void PlatformEditor::Nox_SetHomeShowInterstitial(bool show) {
    // The std::string is needed because two char pointers cannot be added. The flag is spelled out
    // as a word, since std::to_string would print 1 or 0.
    engine::Log(std::string("Nox_SetHomeShowInterstitial:") + (show ? "True" : "False"));
}
