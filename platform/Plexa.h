// The bridge to the app's advert service (the Java class com.mirantel.Plexa). Its static operations call that class:
// welcome page, interstitials, banners, rewarded videos, the game's store page, the more-games and exit windows.
// It is also a component on its own engine object "PlexaStub", kept across scene loads, to which the Java side
// sends the two messages that end a rewarded video; only those two are dispatched (anything else sent to the object
// is logged and dropped by the engine).
//
// The first use of any static operation initialises the bridge: the log line, the object, and the Java class, whose
// binding failure is logged once and leaves every call doing nothing (has-queries answer false, addresses absent).
//
// A rewarded video's two callbacks are each acted on at most once: a repeated reward message pays nothing more, and
// the next video request replaces whatever is left of the pair. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/PlatformInterface.h"

class Plexa : public engine::Component {
public:
    static constexpr const char* OBJ_NAME = "PlexaStub";
    static constexpr const char* JAVA_CLASS = "com.mirantel.Plexa";

    using VideoCallback = std::function<void(const std::string& page)>;

    static void showWelcome();
    static bool hasInterstitial(const PlatformText& page);
    static void showInterstitial(const PlatformText& page);
    static bool hasBanner(const PlatformText& page);
    static void showBanner(const PlatformText& page);
    static void hideBanner(const PlatformText& page);
    static bool hasVideo(const PlatformText& page);
    static void showVideo(const PlatformText& page);
    // Stores the two callbacks for this video (replacing what was stored), then shows it.
    static void showVideo(const PlatformText& page, VideoCallback reward, VideoCallback close);
    static void SetVideoCallback(VideoCallback reward, VideoCallback close);
    // The address of the game's store page; absent when the Java side gives none.
    static PlatformText GetGameUrl();
    // Opens the store page as a web address (nothing when there is none).
    static void rateUs();
    static PlatformText GetMoreUrl(int index);
    static void ShowMoreWindow();
    static void exit();

    // The Java side's messages, delivered on the main thread.
    static void OnVideoRewarded(const std::string& page);
    static void OnVideoClosed(const std::string& page);

    // The component on "PlexaStub" (made on first use when an engine is running); null without an engine.
    static Plexa* Instance();

    void Awake() override;

    // Tests: forget everything, as a new process would.
    static void ResetForTests();

private:
    static void Init();
    static void MakeStub();
    static bool Bound();

    static inline bool initialised = false;
    // The Java class's handle (its name, as the Java side binds classes by name); absent when binding failed.
    static inline std::optional<std::string> PlexaClass;
    static inline engine::Ref<Plexa> instance;
    static inline VideoCallback videoRewardedCallback;
    static inline VideoCallback videoClosedCallback;
};
