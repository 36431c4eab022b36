/*
 * Carries advert and store requests from the game to a Java class and brings the end-of-video
 * messages back. Outgoing calls first ask Bound(), which initialises on demand and reports whether
 * there is a Java side to call. Incoming messages arrive at the stub object, whose handlers
 * registered in Awake pass them to static functions. Those functions use up the callbacks that
 * SetVideoCallback stored, so a pair must be stored before its video is shown.
 */
#include "platform/Plexa.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/JavaCaller.h"
#include "platform/UrlOpener.h"

namespace {

JavaCaller* Java() {
    // Asked afresh each time and not cached, so Bound() notices when the installed caller is gone.
    return JavaCaller::Installed();
}

}  // namespace

void Plexa::Init() {
    if (!initialised) {
        // Set before the work below, so a call that comes back into Init meanwhile takes the other
        // branch and does not bind twice.
        initialised = true;
        engine::Log(" =========Plexa init=========== ");
        MakeStub();
        // This text is logged when no JavaCaller is installed; otherwise BindClass receives the
        // string to put its own reason in.
        std::string error = "no Java side";
        // Binding is tried on the first initialisation alone, so the JavaCaller has to be
        // installed before anything here is used.
        if (JavaCaller* java = Java(); java && java->BindClass(JAVA_CLASS, &error)) PlexaClass = JAVA_CLASS;
        if (!PlexaClass) engine::Log(error);
    } else {
        // Later calls retry just the object, which covers a first use that came before the engine
        // was running.
        MakeStub();
    }
}

bool Plexa::Bound() {
    Init();
    // Both halves matter: the class was bound earlier, and a caller still exists now. The methods
    // below dereference Java() on the strength of this answer.
    return PlexaClass.has_value() && Java() != nullptr;
}

// The object lives for the whole run; it is made again only if the engine it lived in was torn down.
void Plexa::MakeStub() {
    if (!instance && engine::Engine::Current() != nullptr) {
        engine::GameObject* stub = engine::GameObject::Create(OBJ_NAME);
        instance = stub->AddComponent<Plexa>();
    }
}

Plexa* Plexa::Instance() {
    Init();
    return instance.Get();
}

void Plexa::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    // The message names must match what the Java side sends. The handlers capture nothing and call
    // static functions, so they hold no pointer to this component.
    gameObject()->RegisterMessage("OnVideoRewarded", [](const std::string& page) { OnVideoRewarded(page); });
    gameObject()->RegisterMessage("OnVideoClosed", [](const std::string& page) { OnVideoClosed(page); });
}

void Plexa::ResetForTests() {
    // With this cleared, the next use logs, binds and looks for the object again.
    initialised = false;
    PlexaClass.reset();
    instance.Reset();
    videoRewardedCallback = nullptr;
    videoClosedCallback = nullptr;
}

void Plexa::showWelcome() {
    if (Bound()) Java()->CallVoid(JAVA_CLASS, "showWelcomeActivity");
}

bool Plexa::hasInterstitial(const PlatformText& page) {
    return Bound() && Java()->CallBool(JAVA_CLASS, "hasInterstitial", {JavaText(page)});
}

void Plexa::showInterstitial(const PlatformText& page) {
    if (Bound()) Java()->CallVoid(JAVA_CLASS, "showInterstitial", {JavaText(page)});
}

bool Plexa::hasBanner(const PlatformText& page) {
    return Bound() && Java()->CallBool(JAVA_CLASS, "hasBanner", {JavaText(page)});
}

void Plexa::showBanner(const PlatformText& page) {
    if (Bound()) Java()->CallVoid(JAVA_CLASS, "showBanner", {JavaText(page)});
}

void Plexa::hideBanner(const PlatformText& page) {
    if (Bound()) Java()->CallVoid(JAVA_CLASS, "hideBanner", {JavaText(page)});
}

bool Plexa::hasVideo(const PlatformText& page) {
    return Bound() && Java()->CallBool(JAVA_CLASS, "hasVideo", {JavaText(page)});
}

void Plexa::showVideo(const PlatformText& page) {
    if (Bound()) Java()->CallVoid(JAVA_CLASS, "showVideo", {JavaText(page)});
}

void Plexa::showVideo(const PlatformText& page, VideoCallback reward, VideoCallback close) {
    // Stored before the video is requested, so that a message arriving early already finds its
    // callback.
    SetVideoCallback(std::move(reward), std::move(close));
    // The one-argument form leaves the stored callbacks as they are.
    showVideo(page);
}

void Plexa::SetVideoCallback(VideoCallback reward, VideoCallback close) {
    Init();
    videoRewardedCallback = std::move(reward);
    videoClosedCallback = std::move(close);
}

PlatformText Plexa::GetGameUrl() {
    return Bound() ? Java()->CallString(JAVA_CLASS, "getGameUrl") : std::nullopt;
}

void Plexa::rateUs() {
    // An unbound bridge and a missing address both arrive here as an absent value, so one test
    // covers them.
    if (auto url = GetGameUrl()) UrlOpener::Open(*url);
}

PlatformText Plexa::GetMoreUrl(int index) {
    return Bound() ? Java()->CallString(JAVA_CLASS, "getMoreUrl", {JavaValue(std::int32_t{index})}) : std::nullopt;
}

void Plexa::ShowMoreWindow() {
    if (Bound()) Java()->CallVoid(JAVA_CLASS, "showMoreActivity");
}

void Plexa::exit() {
    Init();
    // Logged whether or not a Java side is bound; Init runs first so that its own log line comes
    // before this one.
    engine::Log("=================== showExit activity");
    if (Bound()) Java()->CallVoid(JAVA_CLASS, "showExitActivity");
}

// Each callback is taken out before it runs, so a repeated message for the same video does nothing, and a callback
// that starts another video stores the new pair untouched.
void Plexa::OnVideoRewarded(const std::string& page) {
    Init();
    engine::Log("OnVideoRewarded:" + page);
    // Only the reward half is taken; the close callback stays stored for its own message. An empty
    // callback is accepted and skipped.
    if (auto callback = std::exchange(videoRewardedCallback, nullptr)) callback(page);
}

void Plexa::OnVideoClosed(const std::string& page) {
    Init();
    engine::Log("OnVideoClosed:" + page);
    // A reward callback still unused stays stored, so a reward message that follows the close is
    // honoured until a new pair replaces it.
    if (auto callback = std::exchange(videoClosedCallback, nullptr)) callback(page);
}
