// Process-wide application and screen state.
#include <atomic>

#include "engine/core/Application.h"
#include "engine/core/Screen.h"

namespace engine {

namespace {
// Keeps the single record behind the static Application and Screen calls; the quality level
// further down lives in a static of its own. Setters store what they are given, except that the
// quality level is clamped. Only the quitting flag is atomic, so the other fields must not be
// written on one thread while another uses them.
struct AppState {
    int targetFrameRate = 50;
    std::atomic<bool> quitting{false};
    bool headless = true;
    bool unseen = false;
    bool focused = true;
    int width = 1920;
    int height = 1080;
    int sleepTimeout = SleepTimeout::SystemSetting;
    float dpi = 96.f;
};
AppState& S() {
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation.
    static AppState state;
    return state;
}
}  // namespace

int Application::targetFrameRate() {
    return S().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    S().targetFrameRate = fps;
}
void Application::Quit() {
    S().quitting = true;
}
bool Application::isQuitting() {
    return S().quitting;
}
bool Application::isHeadless() {
    return S().headless;
}
bool Application::isUnseen() {
    return S().unseen;
}
bool Application::isFocused() {
    return S().focused;
}
void Application::SetHeadless(bool headless) {
    S().headless = headless;
}
void Application::SetUnseen(bool unseen) {
    S().unseen = unseen;
}
void Application::SetFocused(bool focused) {
    S().focused = focused;
}
// Leaves headless alone: Engine's constructor sets it just before this call, and sets unseen
// after, since this clears it.
void Application::ResetForTests() {
    S().targetFrameRate = 50;
    S().quitting = false;
    S().unseen = false;
    S().focused = true;
}

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
int Screen::sleepTimeout() {
    return S().sleepTimeout;
}
void Screen::SetSleepTimeout(int value) {
    S().sleepTimeout = value;
}
float Screen::dpi() {
    return S().dpi;
}
void Screen::SetSize(int width, int height) {
    S().width = width;
    S().height = height;
}
void Screen::SetDpi(float dpi) {
    S().dpi = dpi;
}
void Screen::ResetForTests() {
    // These repeat AppState's initial values; a changed default must be changed in both places.
    S().width = 1920;
    S().height = 1080;
    S().sleepTimeout = SleepTimeout::SystemSetting;
    S().dpi = 96.f;
}

}  // namespace engine

#include "engine/core/QualitySettings.h"

namespace engine {

namespace {
int& Quality() {
    static int level = 5;
    return level;
}
}  // namespace

int QualitySettings::GetQualityLevel() {
    return Quality();
}
void QualitySettings::SetQualityLevel(int level) {
    // Keeps the level within 0 to 5: -2 becomes 0 and 9 becomes 5.
    Quality() = level < 0 ? 0 : (level > 5 ? 5 : level);
}
void QualitySettings::ResetForTests() {
    Quality() = 5;
}

}  // namespace engine
