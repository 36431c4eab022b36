/*
 * Offers free coins or N2O for watching a video. An offer stores the caller's refresh delegate and
 * opens a dialog; confirming it records the award type and starts the video, and the platform's
 * reward message then pays out and calls the delegate. The one registered handler holds all this
 * state, so a later offer replaces the delegate of an earlier one.
 */
#include "frontend/common/CommonSceneAdsHandler.h"

#include "platform/PlatformUtil.h"
#include "profile/Format.h"
#include "profile/GameSettings.h"
#include "profile/text/i18n.h"
#include "ui/dialogs/ComponentConstant.h"
#include "ui/dialogs/DialogCommon.h"
#include "ui/widgets/LabelButtonWidget.h"
#include "ui/widgets/ToastWidget.h"

namespace frontend {

void CommonSceneAdsHandler::Awake() {
    instance = this;
}

// Clears the pointer only if it still names this handler, so a newer one that has since registered
// stays in place.
void CommonSceneAdsHandler::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

bool CommonSceneAdsHandler::ShouldShowFreeCoins() {
    return PlatformUtil::Nox_HasVideo();
}

void CommonSceneAdsHandler::Confirm(int type) {
    // The award type is in place before any answer: the platform answers on a later frame.
    awardType = type;
    // Checked again here, as the video may have gone since the offer was made.
    if (!PlatformUtil::Nox_HasVideo()) return;
    pending = true;
    PlatformUtil::Nox_ShowVideo(this);
}

void CommonSceneAdsHandler::OnVideoConfirm(engine::GameObject*) {
    Confirm(AWARD_COINS);
}

void CommonSceneAdsHandler::OnFreeN2OConfirm(engine::GameObject*) {
    Confirm(AWARD_N2O);
}

void CommonSceneAdsHandler::OnAdRewarded(const std::string&) {
    // One video pays once, even when the platform repeats its message.
    if (!pending) return;
    // Cleared before paying, so a second message finds nothing pending.
    pending = false;
    if (awardType == AWARD_COINS) {
        ToastWidget::Toast("get 300 coins ");
        GameSettings::AddCountCoin(VIDEO_COINS);
    } else {
        ToastWidget::Toast("get 3 N2Os ");
        GameSettings::AddCountN2O(VIDEO_N2O);
    }
    // Runs after the award is added, so the caller can read the new count.
    if (delRefresh) delRefresh(nullptr);
}

// Closing leaves pending set, so a reward message that follows it still pays.
void CommonSceneAdsHandler::OnAdClosed(const std::string&) {}

DialogCommonController* CommonSceneAdsHandler::OfferCoins(AbstractController* parent, ClickDelegate refresh) {
    CommonSceneAdsHandler* handler = instance.Get();
    // With no live handler no dialog opens, and the caller gets null.
    if (!ui::IsAlive(handler)) return nullptr;
    handler->delRefresh = std::move(refresh);
    return ComponentConstant::CreateDialog(nullptr, parent, i18n::GetString(45),
                                           Format(i18n::GetString(46), VIDEO_COINS),
                                           ui::Weak(handler, &CommonSceneAdsHandler::OnVideoConfirm), nullptr);
}

DialogCommonController* CommonSceneAdsHandler::OfferN2O(AbstractController* parent, ClickDelegate refresh) {
    CommonSceneAdsHandler* handler = instance.Get();
    if (!ui::IsAlive(handler)) return nullptr;
    handler->delRefresh = std::move(refresh);
    return ComponentConstant::CreateDialog(nullptr, parent, "Free N2Os", "Watch video to get 3 N2Os.",
                                           ui::Weak(handler, &CommonSceneAdsHandler::OnFreeN2OConfirm), nullptr);
}

void CommonSceneAdsHandler::UpdateFreeCoinsButton(LabelButtonWidget* button, const ClickDelegate& offer) {
    if (!button) return;
    const bool ready = ShouldShowFreeCoins();
    button->gameObject()->SetActive(ready);
    if (ready) button->SetDelegate(offer);
}

}  // namespace frontend
