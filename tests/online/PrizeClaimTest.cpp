// Claiming a prize through the user-info form against the test server: a player without delivery details gives
// them in the form, which sends the claim; the server's refusal and a server that is down keep the form open with
// the message of the real code; a player whose details are known claims without the form.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/gui/UIInput.h"
#include "engine/gui/UILabel.h"
#include "online/client/OnlineSettings.h"
#include "online/prize/AwardRankController.h"
#include "profile/text/i18n.h"
#include "tests/online/PrizeFixture.h"
#include "ui/dialogs/DialogCommon.h"
#include "ui/dialogs/InputCommon.h"
#include "ui/widgets/LabelButtonWidget.h"

namespace {

using online::AwardRankController;
using online::AwardRankManager;
using online::EntityAwardRank;

constexpr int MATCH = 1230;

class PrizeClaim : public PrizeFixture {
protected:
    // The order counts. The player must be registered before a result is uploaded, and the upload
    // call takes no match id, so the current entry is set first. The match moves to state 3 only
    // once the result is in, and the list is opened last, over the finished match.
    void SetUp() override {
        PrizeFixture::SetUp();
        online::OnlineController::Create()->UpdateAll();
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(online::OnlineSettings::UserID().has_value());
        // A match the player raced first in, whose prizes were then given.
        AddMatch(MATCH, 1, 0, 0, 10,
                 R"(,"awardList":[{"userName":"A","matchNo":1,"matchTime":6000,"awardType":4,"award":"500 coins",)"
                 R"("awardGid":40001,"awardNum":500}])");
        auto entry = std::make_shared<EntityAwardRank>();
        entry->matchId = MATCH;
        entry->state = 1;
        AwardRankManager::SetCurrentEntity(entry);
        online::OnlineController::Create()->UploadMatchRecode([](const std::any&, const std::any&, int) {}, 0, 0, 55.f);
        ASSERT_TRUE(Settle());
        server->SetMatchState(MATCH, 3);
        // Starting from no coins lets Granted read the prize straight from the coin count.
        GameSettings::SetCountCoin(0);
        controller = OpenList();
        ASSERT_NE(controller, nullptr);
    }
    // A form that is closing can still be found in the scene while it is being destroyed. It is
    // skipped, so null means that no form is open for the player.
    static InputCommonView* Form() {
        auto forms = engine::GameObject::FindObjectsOfType<InputCommonView>();
        for (InputCommonView* f : forms)
            if (!f->gameObject()->IsDestroying()) return f;
        return nullptr;
    }
    // Sets the text through the input component above the label, as the form's fields are filled,
    // instead of writing to the label. A failed ASSERT leaves only this helper: the failure is
    // recorded, but the caller carries on.
    static void Type(const engine::Ref<engine::UILabel>& field, const std::string& text) {
        ASSERT_NE(field.Get(), nullptr);
        auto* input = field.Get()->GetComponentInParent<engine::UIInput>();
        ASSERT_NE(input, nullptr);
        input->SetValue(text);
    }
    // Fills the form with good details and confirms; answers the form.
    InputCommonView* ConfirmDetails() {
        // ASSERT macros need a function that returns void, so a missing form is handed back as
        // null for the test to check.
        InputCommonView* form = Form();
        if (form == nullptr) return nullptr;
        Type(form->inputNick, "Ace");
        Type(form->inputName, "Li Lei");
        Type(form->inputPhone, "13800138000");
        // The second argument chooses the button: true confirms the details and sends the claim,
        // false closes the form.
        form->DelConfirmAdditional(nullptr, true);
        return form;
    }
    // Looks at the label's own active flag only, not at its parents; a reference that points to
    // nothing counts as not shown.
    static bool Shown(const engine::Ref<engine::UILabel>& l) { return l.Get() && l.Get()->gameObject()->activeSelf(); }
    int Granted() const { return GameSettings::CountCoin(); }

    AwardRankController* controller = nullptr;
};

TEST_F(PrizeClaim, APlayerWithoutDetailsGivesThemInTheFormWhichSendsTheClaimAndTheServerStoresIt) {
    controller->ShowDetail();
    Step(2);
    InputCommonView* form = Form();
    ASSERT_NE(form, nullptr) << "the claim asks for the delivery details first";
    EXPECT_EQ(form->title.Get()->text, i18n::GetString(215));
    EXPECT_EQ(CallsTo("getAward"), 0u) << "nothing is sent before the form is confirmed";
    ASSERT_NE(ConfirmDetails(), nullptr);
    // The answer has not been handled yet at this point, so the form must be waiting; Settle then
    // steps frames until the request is finished.
    EXPECT_TRUE(form->IsWaiting());
    ASSERT_TRUE(Settle());
    Step(20);
    EXPECT_EQ(Form(), nullptr) << "accepted: the form closes";
    // The amount is the awardNum of the match's award list, 500 added to 0 coins.
    EXPECT_EQ(Granted(), 500);
    EXPECT_FALSE(controller->IsClaiming());
    // The entry remembers the claim only after the server took it; the failure tests below check
    // that the flag stays unset.
    EXPECT_TRUE(AwardRankManager::CurrentEntity()->GetPrefabValue(EntityAwardRank::writeAwardInfo));
    EXPECT_EQ(GameSettings::RealName(), "Li Lei");
    EXPECT_EQ(GameSettings::PhoneNumber(), "13800138000");
    // The server got the claim with the details, and holds it: the same claim again is refused as a repeat.
    const auto calls = server->CallsTo("/vq/getAward");
    ASSERT_EQ(calls.size(), 1u);
    for (const char* field : {"\"realName\":\"Li Lei\"", "\"phoneNum\":\"13800138000\"", "\"userName\":\"Ace\""})
        EXPECT_NE(calls[0].json.find(field), std::string::npos) << field << " in " << calls[0].json;
    // Starts at -100, which is no verdict, so a callback that never came cannot pass for one. A
    // transfer error is kept as its code; otherwise the status inside the answer counts. Here the
    // transfer succeeds with code 0 and the answer carries -6, so the result is -6.
    int again = -100;
    online::OnlineController::Create()->UploadGetAwardInfo([&](const std::any&, const std::any& rsp, int code) {
        auto answer = online::OnlineController::As<online::ResponseQueryBase>(rsp);
        again = code != 0 ? code : answer && answer->status ? *answer->status : -100;
    });
    ASSERT_TRUE(Settle());
    EXPECT_EQ(again, -6);
}

TEST_F(PrizeClaim, ARefusedClaimKeepsTheFormOpenWithTheServersReasonAndGrantsNothing) {
    struct Case {
        const char* what;
        std::function<void()> before;
        int text;
    };
    // The cases share one server and run in this order. The first leaves a claim stored there, and
    // the second must still show text 198 for the finished match, not 196 for the repeat.
    const Case cases[] = {
        {"claimed already on another phone",
         [&] {
             // Claims directly, past the list controller, and drops the answer. The server then
             // holds a claim which neither the controller nor the entry on this device knows of,
             // just as if another phone had sent it.
             online::OnlineController::Create()->UploadGetAwardInfo([](const std::any&, const std::any&, int) {});
             Settle();
         },
         196},
        {"the match is over", [&] { server->SetMatchState(MATCH, 4); }, 198},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        controller->ShowDetail();
        Step(2);
        InputCommonView* form = ConfirmDetails();
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(Settle());
        Step(2);
        // Compares the pointers: it must be the same form, not a new one opened in its place, so
        // what the player typed is still there.
        ASSERT_EQ(Form(), form) << "the form stays";
        EXPECT_FALSE(form->IsWaiting());
        ASSERT_TRUE(Shown(form->error));
        EXPECT_EQ(form->error.Get()->text, i18n::GetString(c.text));
        EXPECT_TRUE(form->btnClose.Get()->gameObject()->activeSelf());
        EXPECT_EQ(Granted(), 0);
        EXPECT_FALSE(AwardRankManager::CurrentEntity()->GetPrefabValue(EntityAwardRank::writeAwardInfo));
        // Closing it ends the claim; a new one may be made.
        form->DelConfirmAdditional(nullptr, false);
        Step(20);
        EXPECT_EQ(Form(), nullptr);
        EXPECT_FALSE(controller->IsClaiming());
        // Confirming stored the details, and a player with known details gets no form, so the name
        // is reset for the next case.
        GameSettings::SetRealName("");
    }
}

TEST_F(PrizeClaim, AServerThatFailsLeavesTheFormOpenWithItsMessageAndNeverHangsIt) {
    using ringroad::server::Fault;
    struct Case {
        const char* what;
        std::function<void()> fault;
        int text;
    };
    // The stopped server comes last because nothing in the loop starts it again. Hanging and being
    // down are both transfer failures with text 25, while an answer that arrives without a status
    // is a bad answer with text 26.
    const Case cases[] = {
        // Checked as a transfer failure once the client's stall time-out passes.
        {"the server hangs", [&] { server->InjectFault("getAward", {Fault::Kind::Hang}); }, 25},
        {"an answer without a status", [&] { server->InjectFault("getAward", {Fault::Kind::NoStatus}); }, 26},
        {"the server is down", [&] { server->Stop(); }, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controller->ShowDetail();
        Step(2);
        // The fault is set while the form is already open, so it hits the claim and not the steps
        // that led to the form.
        c.fault();
        InputCommonView* form = ConfirmDetails();
        ASSERT_NE(form, nullptr);
        // Waits on the form itself, not on the request: what matters is that the player can act
        // again. Ten seconds leaves ample room for the client's time-out.
        ASSERT_TRUE(WaitFor([&] { return !form->IsWaiting(); }, 10.0)) << "no hang";
        ASSERT_TRUE(Shown(form->error));
        EXPECT_EQ(form->error.Get()->text, i18n::GetString(c.text));
        EXPECT_TRUE(form->btnClose.Get()->gameObject()->activeSelf());
        EXPECT_EQ(Granted(), 0);
        EXPECT_FALSE(AwardRankManager::CurrentEntity()->GetPrefabValue(EntityAwardRank::writeAwardInfo));
        EXPECT_EQ(GameSettings::PhoneNumber(), "13800138000") << "the details are kept for the next try";
        form->DelConfirmAdditional(nullptr, false);
        Step(20);
        EXPECT_FALSE(controller->IsClaiming());
        // Only the name is reset and the phone number stays, which shows that one missing detail
        // is enough to bring the form back.
        GameSettings::SetRealName("");
    }
}

// With both details set beforehand, ShowDetail sends the claim by itself: there is no form to
// confirm, and the coins arrive after the answer alone.
TEST_F(PrizeClaim, APlayerWhoseDetailsAreKnownClaimsWithoutTheForm) {
    GameSettings::SetRealName("Li Lei");
    GameSettings::SetPhoneNumber("13800138000");
    controller->ShowDetail();
    Step(2);
    EXPECT_EQ(Form(), nullptr);
    ASSERT_TRUE(Settle());
    Step(2);
    EXPECT_EQ(CallsTo("getAward"), 1u);
    EXPECT_EQ(Granted(), 500);
}

TEST_F(PrizeClaim, AFailedTransferOfAKnownPlayersClaimSaysSoInADialogWhoseButtonsOnlyCloseIt) {
    GameSettings::SetRealName("Li Lei");
    GameSettings::SetPhoneNumber("13800138000");
    // HTTP status 500 counts as a transfer failure, hence title 23 and text 25 below.
    server->InjectFault("getAward", {ringroad::server::Fault::Kind::Http500});
    controller->ShowDetail();
    ASSERT_TRUE(Settle());
    Step(2);
    auto* object = engine::GameObject::FindWithTag("DialogCommon");
    ASSERT_NE(object, nullptr);
    auto* dialog = object->GetComponent<DialogCommonController>();
    EXPECT_EQ(dialog->View()->title->text, i18n::GetString(23));
    EXPECT_EQ(dialog->View()->content->text, i18n::GetString(25));
    EXPECT_TRUE(dialog->View()->btnCancel->gameObject()->activeSelf());
    // The button that means "retry" in other transfer dialogs must only close this one, leaving
    // the player to start a new claim from the list.
    dialog->Confirm(nullptr);
    Step(30);
    EXPECT_EQ(engine::GameObject::FindWithTag("DialogCommon"), nullptr);
    // An injected fault is spent on one request, so a hidden second claim would have gone through;
    // the call count and the unchanged coins both rule that out.
    EXPECT_EQ(CallsTo("getAward"), 1u);  // nothing sent again
    EXPECT_EQ(Granted(), 0);
    EXPECT_FALSE(controller->IsClaiming());
}

}  // namespace
