// The common scene's one receiver of rewarded videos. The level map, the exam list and the car screen offer a free
// video through a confirm dialog; its confirm starts the video through this handler, which pays 300 coins (or 3
// N2O for the car screen's N2O offer) and refreshes the screen that made the offer. It lives on the scene's root
// object, so each load of the common scene makes a new one. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/MadEventHandler.h"
#include "ui/base/UiDelegates.h"

class LabelButtonWidget;

class AbstractController;
class DialogCommonController;

namespace frontend {

class CommonSceneAdsHandler : public engine::Component, public MadEventHandler {
public:
    static constexpr int VIDEO_COINS = 300;
    static constexpr int VIDEO_N2O = 3;
    enum AwardType { AWARD_NONE = 0, AWARD_COINS = 1, AWARD_N2O = 2 };

    // The live handler of the loaded common scene; null without one.
    static inline engine::Ref<CommonSceneAdsHandler> instance;

    // The refresh of the screen that made the last offer (its title-bar counters and video button).
    ClickDelegate delRefresh;
    // What the last confirmation asked for; 0 until the first.
    int awardType = AWARD_NONE;

    // Confirm of the free-coins dialog: the video when one is ready; the award type is set either way.
    void OnVideoConfirm(engine::GameObject* button);
    // Confirm of the free-N2O dialog.
    void OnFreeN2OConfirm(engine::GameObject* button);
    // Pays the award of the confirmed video, once per video shown, then refreshes the offering screen.
    void OnAdRewarded(const std::string& page) override;
    void OnAdClosed(const std::string& page) override;

    // The free-coins offer of a screen: stores its refresh and opens the confirm dialog over it (parent), so the
    // back key closes the dialog first. Nothing without a live handler.
    // The dialog, or null without a handler.
    static DialogCommonController* OfferCoins(AbstractController* parent, ClickDelegate refresh);
    // The free-N2O offer, with its own fixed title and message.
    static DialogCommonController* OfferN2O(AbstractController* parent, ClickDelegate refresh);
    // Whether a screen shows its free-video button: a rewarded video is ready.
    static bool ShouldShowFreeCoins();
    // A screen's free-video button shown while a video is ready, its click bound to the screen's offer; none is
    // left alone.
    static void UpdateFreeCoinsButton(LabelButtonWidget* button, const ClickDelegate& offer);

    void Awake() override;
    void OnDestroy() override;

private:
    void Confirm(int type);
    // Set while a video this handler started has not paid yet: the platform may repeat its message.
    bool pending = false;
};

}  // namespace frontend
