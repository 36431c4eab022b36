// The daily sign-in dialog: seven day cards in a cycle with today's card highlighted, the player's wealth tier
// with its reward multiple, the next-day reminder switch, the sign-in and close buttons. Signing in pays today's
// card (scaled by the wealth tier), stores the date, the cycle day and the streak, tells analytics and the push
// layer, and closes once the reward message has played. The programme runs for 28 sign-ins in all.
//
// Once a day: the first sign-in (by either button) pays; every later tap, the back key during the closing delay,
// and a dialog built for a day already taken pay nothing and close once.
#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "ui/base/AbstractView.h"
#include "ui/base/AbstractWidget.h"
#include "ui/dialogs/AbstractDialogController.h"

class ImageButtonWidget;
class LabelButtonWidget;
class SwitchScaleWidget;
namespace engine {
class AudioClip;
class UILabel;
class UISprite;
}  // namespace engine

namespace frontend {

class ItemSignInWidget : public AbstractWidget {
public:
    static constexpr const char* RES_ITEM_SIGNIN = "Prefab/Component/ItemSignIn";
    engine::Ref<engine::UISprite> imgGot, imgSelected, imgItem, imgBack;
    engine::Ref<engine::UILabel> labelTitle, labelItem;

    // Card `index` under parent at its place in the two rows; answers it when it is today's takeable card.
    static ItemSignInWidget* Create(engine::GameObject* parent, int index, int signInCount, bool isObtained);
    ItemSignInWidget* ShowItem(int index, int signInCount, bool isObtainedToday);
    void SetStateGetted();
    // The card's place: the top row holds days 1-3, the bottom row days 4-7.
    static engine::Vector3 CardPosition(int index);
    static void BuildTemplate(engine::GameObject& root);
};

class SignInView : public AbstractView {
public:
    engine::Ref<ItemSignInWidget> item2SignIn;
    ClickDelegate delSignIn, delAutoAlert, delClose;
    engine::Ref<SwitchScaleWidget> panel;
    engine::Ref<engine::GameObject> panItem;
    engine::Ref<LabelButtonWidget> btnSignIn;
    engine::Ref<ImageButtonWidget> btnClose;
    engine::Ref<LabelButtonWidget> btnAutoAlert;
    engine::Ref<engine::UISprite> checkAutoAlert;
    engine::Ref<engine::UILabel> labelTitle, labelGet, labWealth, labWealthNext;
    std::shared_ptr<engine::AudioClip> soundObtain;

    void Start() override;
    // Today's card (nothing reads it).
    ItemSignInWidget* Item2SignIn() const { return item2SignIn.Get(); }
    ItemSignInWidget* ShowItemSignIn(int signInCount, bool isObtained);
    void RefreshAutoAlertCheckBox();
    void UnableBtnSignIn();
    void MoveOut();
};

class SignInController : public AbstractDialogController {
public:
    static constexpr const char* RES_VIEW_SIGN_IN = "Prefab/View/ViewSignIn";

    // Works out the day offered and opens the dialog on the opener's back stack.
    static SignInController* ShowSignIn(AbstractController* opener, ClickDelegate delAfterSign);
    static SignInController* Create(AbstractController* opener, ClickDelegate delAfterSign, int signInCount,
                                    int signInCountContinue, bool isObtainedToday);
    void Init(ClickDelegate delAfterSign, int signInCount, int signInCountContinue, bool isObtainedToday);

    void SignIn(engine::GameObject* button);
    void AutoAlert(engine::GameObject* button);
    // Runs the closing callback, fades out and removes the dialog; a second call does nothing.
    void Close();
    void Back(engine::GameObject* button) override;

    int SignInCount() const { return signInCount; }
    int SignInCountContinue() const { return signInCountContinue; }
    bool IsSignIned() const { return isSignIned; }
    // The analytics label of a sign-in: the streak in three digits (at most 999), "_", 1 when opened from a push.
    static std::string CheckInLabel(int streak, bool fromPush);

    static void BuildTemplate(engine::GameObject& root);

private:
    engine::Ref<SignInView> signInView;
    int signInCount = 0;
    int signInCountContinue = 1;
    bool isSignIned = false;
    engine::Ref<ItemSignInWidget> itemSign;
    ClickDelegate delAfterSign;
};

}  // namespace frontend
