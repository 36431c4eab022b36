// The online error messages in the game's own dialogs.
#include <gtest/gtest.h>

#include "engine/gui/UILabel.h"
#include "engine/gui/UIPanel.h"
#include "online/client/OnlineController.h"
#include "profile/text/i18n.h"
#include "tests/ui/dialogs/DialogFixture.h"
#include "ui/dialogs/DialogCommon.h"
#include "ui/widgets/LabelButtonWidget.h"

namespace {

using online::OnlineController;

class OnlineErrorDialog : public DialogFixture {
protected:
    // Looks the dialog up by its tag each time, so it answers null once the dialog has gone; the
    // back key test uses that to check the closing.
    DialogCommonController* Shown() {
        auto* object = engine::GameObject::FindWithTag("DialogCommon");
        return object ? object->GetComponent<DialogCommonController>() : nullptr;
    }
};

// The transfer error comes with a retry handler, so both buttons show. The confirm button runs the
// third argument of ShowErrorMessage, and the cancel button stands for the fourth.
TEST_F(OnlineErrorDialog, ATransferFailureWithARetryAsksToRetryAboveEverything) {
    OnlineController::ShowErrorMessage(OnlineController::Error::NETWORK_ERROR, panelRoot, Logs("retry"),
                                       Logs("cancel"));
    DialogCommonController* dialog = Shown();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->View()->title->text, i18n::GetString(23));
    EXPECT_EQ(dialog->View()->content->text, i18n::GetString(25));
    EXPECT_TRUE(dialog->View()->btnCancel->gameObject()->activeSelf());
    EXPECT_EQ(dialog->GetComponent<engine::UIPanel>()->depth, 3);
    Step();
    Click(dialog->gameObject(), "PanMain/BtnConfirm");
    // The order matters: the map freezes when the dialog opens and is released only after the
    // chosen handler has run, so the retry starts on a frozen map.
    EXPECT_EQ(log, (std::vector<std::string>{"map frozen", "retry", "map released"}));
}

TEST_F(OnlineErrorDialog, TheBackKeyCancelsATransferFailureAsItsCancelButtonDoes) {
    OnlineController::ShowErrorMessage(OnlineController::Error::NETWORK_ERROR, screen->gameObject(), Logs("retry"),
                                       Logs("cancel"));
    DialogCommonController* dialog = Shown();
    ASSERT_NE(dialog, nullptr);
    Step();
    ReleaseBack();  // the dialog takes it, not the screen beneath
    // The back key must run the cancel handler alone; a "retry" entry here would mean that leaving
    // the dialog sends the request again.
    EXPECT_EQ(log, (std::vector<std::string>{"map frozen", "cancel", "map released"}));
    Step(30);
    EXPECT_EQ(Shown(), nullptr);
}

// A negative code is the server's verdict. The retry handler is passed in all the same and must be
// ignored: the alert hides its cancel button, and the back key runs the fourth argument, here
// "close".
TEST_F(OnlineErrorDialog, AVerdictIsAOneButtonAlertOnTheScreensBackStack) {
    OnlineController::ShowErrorMessage(-6, screen->gameObject(), Logs("retry"), Logs("close"));
    DialogCommonController* alert = Shown();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->View()->title->text, i18n::GetString(42));
    EXPECT_EQ(alert->View()->content->text, i18n::GetString(196));
    EXPECT_FALSE(alert->View()->btnCancel->gameObject()->activeSelf());
    EXPECT_EQ(alert->GetComponent<engine::UIPanel>()->depth, 3);
    Step();
    ReleaseBack();  // the back key reaches the alert, not the screen
    EXPECT_EQ(log, (std::vector<std::string>{"map frozen", "close", "map released"}));
}

}  // namespace
