/*
 * Opens the common, alert, rate, buy and loading dialogs through ComponentConstant and checks what
 * they call, show and leave behind. The callbacks from Logs and the level-map seam write into one
 * shared log, so comparing the whole vector proves both the order and the number of calls. Passing
 * the screen as parent puts a dialog on the screen's back stack, where the back key finds it
 * before the screen. Presses only start a close; frames have to be stepped before an engine::Ref
 * to the dialog turns false.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "profile/text/i18n.h"
#include "tests/ui/dialogs/DialogFixture.h"
#include "ui/dialogs/ComponentConstant.h"
#include "ui/dialogs/DialogBuyWithCoin.h"
#include "ui/dialogs/DialogCommon.h"
#include "ui/dialogs/DialogLoading.h"
#include "ui/dialogs/DialogRate.h"
#include "ui/widgets/LabelButtonWidget.h"

namespace {

// The openers below are free functions, so they rely on screen and Logs being public in
// DialogFixture.
class Dialogs : public DialogFixture {};

// Opens a dialog kind with logging callbacks; answers its root object.
using Opener = std::function<engine::GameObject*(Dialogs&)>;

// One way of closing one kind of dialog. The opener is a function, so each row gets a fresh dialog
// inside the running fixture.
struct CloseCase {
    const char* what;
    Opener open;
    const char* action;  // a button path under the dialog, or "back" for the back key
    // Everything written from the opening to just after the press, compared exactly: a callback
    // run twice, or a map released too early, fails the row.
    std::vector<std::string> log;
};

// Confirm and cancel log different words, which lets the table show that the close button and the
// back key both count as cancelling.
engine::GameObject* Common(Dialogs& f) {
    auto* c = ComponentConstant::CreateDialog(nullptr, f.screen, "Title", "Sure?", f.Logs("confirm"), f.Logs("cancel"));
    return c->gameObject();
}
// An alert takes a cancel callback although its cancel button is hidden; the close button and the
// back key run it.
engine::GameObject* Alert(Dialogs& f) {
    auto* c = ComponentConstant::CreateAlert(nullptr, f.screen, "Error", "Failed", f.Logs("confirm"), f.Logs("cancel"));
    return c->gameObject();
}
// The last argument, the cancel callback, is left null, so closing without rating must log nothing
// but the two map entries.
engine::GameObject* Rate(Dialogs& f) {
    return ComponentConstant::CreateRateDialog(nullptr, nullptr, f.screen, "", f.Logs("rate"), nullptr)->gameObject();
}
// The only callback passed is the one for cancelling, so the table has no confirm row for this
// dialog.
engine::GameObject* Buy(Dialogs& f) {
    return ComponentConstant::CreateBuyDialog(nullptr, nullptr, f.screen, "Car", 29000, f.Logs("cancel"))->gameObject();
}

// Runs each row through the whole life of a dialog: open, press, fade, gone, and then one more
// back key to show that the stack is down to the screen again.
TEST_F(Dialogs, EachButtonAndTheBackKeyRunTheirCallbackFirstThenReleaseTheMapAndClose) {
    const CloseCase cases[] = {
        {"common confirm", Common, "PanMain/BtnConfirm", {"map frozen", "confirm", "map released"}},
        {"common cancel", Common, "PanMain/BtnCancel", {"map frozen", "cancel", "map released"}},
        {"common close button", Common, "PanMain/BtnClose", {"map frozen", "cancel", "map released"}},
        {"common back key", Common, "back", {"map frozen", "cancel", "map released"}},
        {"alert confirm", Alert, "PanMain/BtnConfirm", {"map frozen", "confirm", "map released"}},
        {"alert close button", Alert, "PanMain/BtnClose", {"map frozen", "cancel", "map released"}},
        {"alert back key", Alert, "back", {"map frozen", "cancel", "map released"}},
        {"rate confirm", Rate, "PanMain/BtnConfirm", {"map frozen", "rate", "map released"}},
        {"rate close button, no cancel callback", Rate, "PanMain/BtnClose", {"map frozen", "map released"}},
        {"rate back key", Rate, "back", {"map frozen", "map released"}},
        {"buy cancel", Buy, "PanMain/BtnCancel", {"map frozen", "cancel", "map released"}},
        {"buy back key", Buy, "back", {"map frozen", "cancel", "map released"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous row ended by logging "screen back", which must not leak into this one.
        log.clear();
        // The dialog is destroyed during the row, so it is held by a Ref that can be tested
        // afterwards; a plain pointer would dangle.
        engine::Ref<engine::GameObject> dialog = c.open(*this);
        Step();
        // Made a std::string because comparing two const char* would compare addresses, not text.
        if (std::string(c.action) == "back") {
            ReleaseBack();
        } else {
            Click(dialog.Get(), c.action);
            Step();
        }
        EXPECT_EQ(log, c.log);
        EXPECT_TRUE(dialog);  // still fading
        // Longer than the fade, which takes 0.2 s of game time.
        StepSeconds(0.25f);
        EXPECT_FALSE(dialog);
        // The one view left is the screen, which SetUp pushed onto its own stack; a dialog still
        // registered would make it 2.
        EXPECT_EQ(screen->LiveViewCount(), 1);
        log.clear();
        ReleaseBack();  // the screen is next
        EXPECT_EQ(log, (std::vector<std::string>{"screen back"}));
    }
}

// A dialog answers once. After the first confirm, a second tap, a tap on cancel and the back key
// add nothing to the log, so there is one callback and one release.
TEST_F(Dialogs, ADoubleTapOrATapAndTheBackKeyRunOneCallback) {
    auto* c = ComponentConstant::CreateDialog(nullptr, screen, "Buy", "Buy it?", Logs("confirm"), Logs("cancel"));
    engine::GameObject* dialog = c->gameObject();
    Step();
    Click(dialog, "PanMain/BtnConfirm");
    Click(dialog, "PanMain/BtnConfirm");
    Click(dialog, "PanMain/BtnCancel");
    ReleaseBack();  // during the fade: reaches the closing dialog, which ignores it
    EXPECT_EQ(log, (std::vector<std::string>{"map frozen", "confirm", "map released"}));

    auto* rate = ComponentConstant::CreateRateDialog(nullptr, nullptr, screen, "", Logs("rate"), nullptr);
    Step();
    Click(rate->gameObject(), "PanMain/BtnConfirm");
    Click(rate->gameObject(), "PanMain/BtnConfirm");
    // Counts a single word instead of comparing the log, which still holds the first dialog's
    // entries and this one's map calls.
    EXPECT_EQ(std::count(log.begin(), log.end(), "rate"), 1);
}

// At time scale 0 a fade counted in game time would never end. A dialog created then reports
// ScaleAble() as false and goes without one; the scale must therefore be set before CreateDialog.
TEST_F(Dialogs, ADialogMadeWhilePausedGoesAtTheEndOfTheFrameWithoutFading) {
    engine::Time::SetTimeScale(0.f);
    auto* c = ComponentConstant::CreateDialog(nullptr, screen, "Paused", "Quit?", nullptr, nullptr);
    engine::Ref<engine::GameObject> dialog(c->gameObject());
    EXPECT_FALSE(c->View()->ScaleAble());
    Step();
    Click(dialog.Get(), "PanMain/BtnConfirm");
    // The press alone does not remove the object; it is gone only after the next frame.
    EXPECT_TRUE(dialog);
    Step();
    EXPECT_FALSE(dialog);
}

TEST_F(Dialogs, ADialogAtFullSpeedGoesTwoTenthsOfASecondOfGameTimeAfterThePress) {
    auto* c = ComponentConstant::CreateDialog(nullptr, screen, "T", "M", nullptr, nullptr);
    engine::Ref<engine::GameObject> dialog(c->gameObject());
    Step();
    Click(dialog.Get(), "PanMain/BtnCancel");
    // Brackets the fade from both sides: 9 frames of 0.02 s are 0.18 s, just short of 0.2 s, and 2
    // more make 0.22 s. Stopping at exactly 10 would leave the result to float rounding.
    Step(9);  // 0.18 s
    EXPECT_TRUE(dialog);
    Step(2);
    EXPECT_FALSE(dialog);
}

TEST_F(Dialogs, TheRateDialogsTitledFormsLabelTheButtonAndTheAlertShowsItsTitleOverACentredButton) {
    auto* rate = ComponentConstant::CreateRateDialog(nullptr, nullptr, screen, "", nullptr, nullptr);
    DialogRateView* v = rate->View();
    const std::string templateTitle = v->title->text;
    // A marker no template would need, so the check below proves that InitDialog wrote the label.
    v->labelConfirm->text = "?";
    v->InitDialog(nullptr, "Rate", "Five stars?", Logs("rate"), nullptr);
    EXPECT_EQ(v->labelConfirm->text, i18n::GetString(3));
    EXPECT_EQ(v->title->text, templateTitle);  // the titled form shows neither text
    // Moves the button off centre so that the alert form has something to correct: x goes from 120
    // to 0 while y stays at -180.
    v->btnConfirm->transform().SetLocalPosition({120, -180, 0});
    v->InitAlert(nullptr, "Thank you", "Five stars?", Logs("rate"), Logs("closed"));
    EXPECT_EQ(v->title->text, "Thank you");
    EXPECT_EQ(v->btnConfirm->transform().localPosition(), engine::Vector3(0, -180, 0));
    Step();
    Click(rate->gameObject(), "PanMain/BtnClose");
    // The later Init calls replace the callbacks, so "closed" runs, and they do not freeze the map
    // a second time.
    EXPECT_EQ(log, (std::vector<std::string>{"map frozen", "closed", "map released"}));
}

// CreateDialog has two forms told apart by the number of texts. A single text is the message, and
// the title stays at string 238; two texts are title and message, and the buttons then get strings
// 3 and 4.
TEST_F(Dialogs, TheTitledFormSetsTheButtonLabelsAndTheMessageFormKeepsTheTemplates) {
    auto* plain = ComponentConstant::CreateDialog(nullptr, screen, "Just a message", nullptr, nullptr);
    EXPECT_EQ(plain->View()->content->text, "Just a message");
    EXPECT_EQ(plain->View()->title->text, i18n::GetString(238));
    auto* titled = ComponentConstant::CreateDialog(nullptr, screen, "Title", "Message", nullptr, nullptr);
    EXPECT_EQ(titled->View()->title->text, "Title");
    EXPECT_EQ(titled->View()->labelConfirm->text, i18n::GetString(3));
    EXPECT_EQ(titled->View()->labelCancel->text, i18n::GetString(4));
    // The cast relies on CreateAlert building a common dialog, with the cancel button switched off
    // and the confirm button moved to x 0.
    auto* alert = static_cast<DialogCommonController*>(
        ComponentConstant::CreateAlert(nullptr, screen, "Alert", "One button", nullptr, nullptr));
    EXPECT_FALSE(alert->View()->btnCancel->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(alert->View()->btnConfirm->transform().localPosition().x, 0.f);
}

// A plain object is passed in place of a controller. The dialog becomes its sibling under the UI
// root and copies its position and scale, but joins no back stack, so the back key goes to the
// screen.
TEST_F(Dialogs, DialogsSitBesideTheirPanelWithItsPoseAndWithoutAParentTheBackKeyMissesThem) {
    auto* other = ui::build::PanelChild(uiRoot, "OtherPanel", 2, {50, 60, 0});
    other->transform().SetLocalScale({0.5f, 0.5f, 1});
    auto* c = ComponentConstant::CreateDialog(nullptr, other, nullptr, "No parent", Logs("confirm"), Logs("cancel"));
    EXPECT_EQ(c->transform().parent(), &uiRoot->transform());
    EXPECT_EQ(c->transform().localPosition(), (engine::Vector3{50, 60, 0}));
    EXPECT_EQ(c->transform().localScale(), (engine::Vector3{0.5f, 0.5f, 1}));
    Step();
    log.clear();
    ReleaseBack();
    EXPECT_EQ(log, (std::vector<std::string>{"screen back"}));
}

TEST_F(Dialogs, TheLoadingDialogIsRetainedAndTheBackKeyOnlyLogs) {
    // Collects the engine's log lines, which are separate from the fixture's log of callbacks.
    engine::LogCapture capture;
    auto* loading = ComponentConstant::CreateDialogLoading(nullptr, nullptr, screen, "Uploading");
    Step();
    ReleaseBack();
    ReleaseBack();
    EXPECT_EQ(std::count(capture.Lines().begin(), capture.Lines().end(), "back"), 2);
    EXPECT_TRUE(loading->IsRetain());
    // The screen and the loading dialog: two back keys have closed neither.
    EXPECT_EQ(screen->LiveViewCount(), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "screen back"), 0);
    // Answers whether there was a loading dialog to remove, so the second call below gives false.
    EXPECT_TRUE(ComponentConstant::RemoveDialogLoading());
    Step();
    EXPECT_EQ(log.back(), "map released");  // removed by its tag, it still gives the map back
    EXPECT_FALSE(ComponentConstant::RemoveDialogLoading());
}

// With two dialogs open, one call takes away the one made first. It is gone after a single frame,
// without the fade that follows a press.
TEST_F(Dialogs, RemoveDialogRemovesOnlyTheFirstOneFound) {
    engine::Ref<engine::GameObject> first(
        ComponentConstant::CreateDialog(nullptr, screen, "1", nullptr, nullptr)->gameObject());
    engine::Ref<engine::GameObject> second(
        ComponentConstant::CreateDialog(nullptr, screen, "2", nullptr, nullptr)->gameObject());
    EXPECT_TRUE(ComponentConstant::RemoveDialog());
    Step();
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    // The map stays frozen while the second dialog is open.
    EXPECT_EQ(std::count(log.begin(), log.end(), "map released"), 0);
}

// Without a UI root there is no panel to attach to, and the factories answer null, so a caller has
// to check before using the result. The parent is null as well because the screen went with the
// root.
TEST_F(Dialogs, WithNowhereToPlaceThemDialogsAreNotShown) {
    engine::Destroy(uiRoot);
    Step();
    EXPECT_EQ(ComponentConstant::CreateDialog(nullptr, nullptr, "M", nullptr, nullptr), nullptr);
    EXPECT_EQ(ComponentConstant::CreateBuyDialog(nullptr, nullptr, nullptr, "Car", 100, nullptr), nullptr);
}

// The shortfall is the price less the balance, 29000 - 10000 = 19000, and follows the price in
// colour mark-up, which is still part of the label's text.
TEST_F(Dialogs, TheBuyDialogShowsBalancePriceAndShortfall) {
    GameSettings::SetCountCoin(10000);
    auto* buy = ComponentConstant::CreateBuyDialog(nullptr, nullptr, screen, "Thunder GT", 29000, nullptr);
    DialogBuyWithCoinView* v = buy->View();
    EXPECT_EQ(v->title->text, "Thunder GT");
    EXPECT_EQ(v->labelCurrentCoin->text, "10000 coins");
    EXPECT_EQ(v->labelLackCoin->text, "29000 coins [949494](Short of 19000 coins)[-]");
    EXPECT_EQ(v->titleCurrentCoin->text, i18n::GetString(517));
    EXPECT_EQ(v->btnCancel->label->text, i18n::GetString(520));
}

}  // namespace
