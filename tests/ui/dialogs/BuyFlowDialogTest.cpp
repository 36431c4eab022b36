// The catalogue's buy flow with the real not-enough-coins dialog.
#include <gtest/gtest.h>

#include "catalogue/BuyInfo.h"
#include "catalogue/BuyInfoModel.h"
#include "catalogue/TypeInfoData.h"
#include "engine/gui/UILabel.h"
#include "tests/ui/dialogs/DialogFixture.h"
#include "ui/dialogs/DialogBuyWithCoin.h"

namespace {

class BuyFlowDialog : public DialogFixture {
protected:
    // Starts a purchase for 29000 coins, more than either balance used below, so it cannot go
    // through directly. The outcome goes to the fixture's log as "bought" or "failed".
    void Buy(AbstractController* parent) {
        auto info = std::make_shared<BuyInfo>(53, 40054, "Unlock Chapter X", TypeInfoData::T_COIN, 29000,
                                              TypeInfoData::T_CPT, 1);
        BuyInfoModel::Buy(
            info, parent, [this](const std::optional<std::string>&) { log.push_back("bought"); },
            [this](engine::GameObject*) { log.push_back("failed"); }, false);
    }
};

TEST_F(BuyFlowDialog, AShortBalanceOpensTheDialogOverTheScreensOwnPanelAndCancelFailsThePurchaseOnce) {
    GameSettings::SetCountCoin(10000);
    auto* screenPanel = ui::build::PanelChild(screen->gameObject(), "ScreenPanel", 1, {0, -20, 0});
    Buy(screen);
    auto dialogs = engine::GameObject::FindObjectsOfType<DialogBuyWithCoinController>();
    ASSERT_EQ(dialogs.size(), 1u);
    DialogBuyWithCoinController* dialog = dialogs[0];
    // The dialog hangs on the screen's object, not on its panel, and copies the panel's local
    // position, here (0, -20, 0), to line up with it.
    EXPECT_EQ(dialog->transform().parent(), &screen->transform());  // beside the screen's panel
    EXPECT_EQ(dialog->transform().localPosition(), screenPanel->transform().localPosition());
    EXPECT_EQ(dialog->View()->title->text, "Unlock Chapter X");
    Step();
    ReleaseBack();
    ReleaseBack();  // the screen's own back, not a second failure
    // Counts only the failures, because the second release may leave an entry of the screen's own
    // in the log.
    EXPECT_EQ(std::count(log.begin(), log.end(), "failed"), 1);
    EXPECT_EQ(GameSettings::CountCoin(), 10000);
}

TEST_F(BuyFlowDialog, APurchaseWhoseDialogCannotBeShownFailsAtOnce) {
    GameSettings::SetCountCoin(100);
    engine::Destroy(uiRoot);
    // The step completes the destruction. With no UI root and no parent there is nowhere to put a
    // dialog.
    Step();
    Buy(nullptr);
    // No frame or key follows the purchase, so the failure has to be reported before Buy returns,
    // and just once.
    EXPECT_EQ(log, (std::vector<std::string>{"failed"}));
}

}  // namespace
