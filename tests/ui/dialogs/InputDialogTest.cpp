/*
 * Opens the prize dialog, types into its fields, confirms, and checks the marks, the error text,
 * the stored settings and what the caller hears. Confirm checks the fields first and stores them
 * only if they pass; it then answers the caller at once or, with upload on, sends a claim and
 * waits. FakeClaim stands in the service registry and keeps the completion, so a test chooses when
 * the claim is answered and with which status.
 */
#include <gtest/gtest.h>

#include "engine/gui/UIInput.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "profile/text/i18n.h"
#include "tests/ui/dialogs/DialogFixture.h"
#include "ui/dialogs/ComponentConstant.h"
#include "ui/dialogs/InputCommon.h"
#include "ui/dialogs/PrizeClaim.h"
#include "ui/widgets/LabelButtonWidget.h"

namespace {

// A claim that waits until the test answers it.
class FakeClaim : public PrizeClaim {
public:
    // Keeps the completion instead of calling it, which holds the dialog in its waiting state
    // until the test calls pending. A later claim replaces the one kept here.
    void UploadGetAwardInfo(const std::string&, const std::string&, const std::string&, Completion done) override {
        ++sent;
        pending = std::move(done);
    }
    int sent = 0;
    Completion pending;
};

class InputDialog : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        auto fake = std::make_unique<FakeClaim>();
        // The pointer is taken before ownership moves to the registry, and must not be used once
        // the registration has been reset.
        claim = fake.get();
        services::Registered<PrizeClaim>::Register(std::move(fake));
    }
    void TearDown() override {
        services::Registered<PrizeClaim>::ResetForTests();
        DialogFixture::TearDown();
    }
    // The first three flags say which fields are required; upload decides whether Confirm sends a
    // claim. The callback records outcome and type as one text, for example "confirmed 1" for the
    // after-game type.
    InputCommonController* Open(bool nick, bool name, bool phone, bool upload) {
        return ComponentConstant::CreateInputDialog(
            nullptr, nullptr, screen, "Prize", "Tell us where to send it", "", "", "", nick, name, phone, upload,
            ComponentConstant::UPDATE_INFO_TYPE_AFTER_GAME, [this](engine::GameObject*, int type, bool confirmed) {
                answers.push_back(std::string(confirmed ? "confirmed " : "cancelled ") + std::to_string(type));
            });
    }
    // The view exposes the labels, so the input is looked up from the label; setting the value
    // there, not the label's text, makes it count as typed.
    static void Type(const engine::Ref<engine::UILabel>& label, const std::string& text) {
        label->GetComponentInParent<engine::UIInput>()->SetValue(text);
    }
    static bool Marked(const engine::Ref<engine::UISprite>& mark) { return mark->gameObject()->activeSelf(); }
    FakeClaim* claim = nullptr;
    // What the caller heard.
    std::vector<std::string> answers;
};

// One text typed into one field. The stored value is compared only in rows that pass.
struct FieldCase {
    const char* what;
    bool required;
    const char* typed;  // nullptr: left at its placeholder
    bool fails;
    const char* stored;
};

TEST_F(InputDialog, EachFieldIsCheckedAsRequiredOrOptionalAndStoredWithoutMarkUp) {
    // An untouched placeholder counts as empty: it fails a required field and stores "" for an
    // optional one. Mark-up is removed before the check, so "[FF0000][-]" is empty too, and
    // "[FF0000]Red[-]" is stored as "Red".
    const FieldCase nickCases[] = {
        {"required, placeholder", true, nullptr, true, ""},
        {"required, empty", true, "", true, ""},
        {"required, valid", true, "Speedy", false, "Speedy"},
        {"required, mark-up only", true, "[FF0000][-]", true, ""},
        {"optional, placeholder", false, nullptr, false, ""},
        {"optional, valid with mark-up", false, "[FF0000]Red[-]", false, "Red"},
    };
    // Optional means the field may be empty, not that anything goes: "13800" fails even there,
    // while "" passes.
    const FieldCase phoneCases[] = {
        {"optional, five digits", false, "13800", true, ""},
        {"optional, eleven digits from 13", false, "13812345678", false, "13812345678"},
        {"optional, empty", false, "", false, ""},
        {"required, starts with 12", true, "12812345678", true, ""},
        {"required, letters", true, "1381234567a", true, ""},
        {"required, from 18", true, "18812345678", false, "18812345678"},
    };
    for (const auto& c : nickCases) {
        SCOPED_TRACE(std::string("nickname ") + c.what);
        answers.clear();
        // A known value, so a failed check can be seen to leave the stored name alone.
        GameSettings::SetHeroName("before");
        auto* d = Open(c.required, false, false, false);
        InputCommonView* v = d->View();
        if (c.typed) Type(v->inputNick, c.typed);
        d->Confirm(nullptr);
        EXPECT_EQ(Marked(v->spriteNickCheck), c.fails);
        EXPECT_EQ(v->error->gameObject()->activeSelf(), c.fails);
        if (c.fails) {
            EXPECT_EQ(v->error->text, i18n::GetString(212));
            EXPECT_EQ(GameSettings::HeroName(), "before");
            EXPECT_TRUE(answers.empty());
            // A dialog that failed its check stays open, so it is removed here before the next row
            // opens another.
            engine::Destroy(d->gameObject());
        } else {
            EXPECT_EQ(GameSettings::HeroName(), c.stored);
            EXPECT_EQ(answers, (std::vector<std::string>{"confirmed 1"}));
        }
        // 20 frames are 0.4 s, time for an accepted dialog to finish closing.
        Step(20);
    }
    for (const auto& c : phoneCases) {
        SCOPED_TRACE(std::string("mobile ") + c.what);
        answers.clear();
        auto* d = Open(false, false, c.required, false);
        if (c.typed) Type(d->View()->inputPhone, c.typed);
        d->Confirm(nullptr);
        EXPECT_EQ(Marked(d->View()->spritePhoneCheck), c.fails);
        if (c.fails) {
            engine::Destroy(d->gameObject());
        } else {
            EXPECT_EQ(GameSettings::PhoneNumber(), c.stored);
        }
        Step(20);
    }
}

TEST_F(InputDialog, AllOptionalAndUntouchedStoresThreeEmptyTextsAndTwoFailuresShowOneMessage) {
    // Nobody touches the fields, so this would catch placeholder texts being stored as if they
    // were answers.
    auto* d = Open(false, false, false, false);
    d->Confirm(nullptr);
    EXPECT_EQ(GameSettings::HeroName(), "");
    EXPECT_EQ(GameSettings::RealName(), "");
    EXPECT_EQ(GameSettings::PhoneNumber(), "");
    Step(20);

    // The nickname is required but empty, and the phone is optional but malformed. One Confirm
    // marks both, so the check does not stop at the first failure, and the two share string 212.
    auto* both = Open(true, false, false, false);
    Type(both->View()->inputPhone, "123");
    both->Confirm(nullptr);
    EXPECT_TRUE(Marked(both->View()->spriteNickCheck));
    EXPECT_TRUE(Marked(both->View()->spritePhoneCheck));
    EXPECT_FALSE(Marked(both->View()->spriteNameCheck));
    EXPECT_EQ(both->View()->error->text, i18n::GetString(212));
}

TEST_F(InputDialog, AClaimFailingWithAStatusShowsItsMessageAndTheDialogStays) {
    auto* d = Open(false, false, true, true);
    engine::Ref<engine::GameObject> dialog(d->gameObject());
    Type(d->View()->inputPhone, "13512345678");
    d->Confirm(nullptr);
    ASSERT_EQ(claim->sent, 1);
    EXPECT_TRUE(d->View()->IsWaiting());
    EXPECT_TRUE(d->View()->panWaiting->activeSelf());
    EXPECT_EQ(GameSettings::PhoneNumber(), "13512345678");  // stored before the claim is answered
    d->Confirm(nullptr);                                    // ignored while pending
    EXPECT_EQ(claim->sent, 1);
    Step();
    ReleaseBack();  // ignored while pending
    EXPECT_TRUE(answers.empty());
    // The second value is the status: 3 is a failure with its own message, 0 below is success. A
    // failure ends the waiting state and brings the close button back, so the user can retry or
    // leave.
    claim->pending(0, 3);
    EXPECT_FALSE(d->View()->IsWaiting());
    EXPECT_TRUE(d->View()->error->gameObject()->activeSelf());
    // FakeClaim does not override GetOnlineErrorMsg, so a plain PrizeClaim gives the expected
    // text.
    EXPECT_EQ(d->View()->error->text, PrizeClaim().GetOnlineErrorMsg(3));
    EXPECT_TRUE(d->View()->btnClose->gameObject()->activeSelf());
    Step(20);
    EXPECT_TRUE(dialog);

    // Works only because the failure cleared the waiting state; otherwise this Confirm would be
    // ignored like the one above. The values typed earlier are still in place.
    d->Confirm(nullptr);  // a second try that succeeds
    claim->pending(0, 0);
    EXPECT_EQ(answers.back(), "confirmed 1");
    Step(20);
    EXPECT_FALSE(dialog);
}

// The claim service keeps the completion longer than the dialog lives. A late answer must neither
// touch the destroyed view nor call the caller back.
TEST_F(InputDialog, AnAnswerAfterTheDialogIsGoneIsDropped) {
    auto* d = Open(false, false, false, true);
    d->Confirm(nullptr);
    ASSERT_TRUE(claim->pending);
    engine::Destroy(d->gameObject());
    Step();
    claim->pending(0, 0);  // no crash, no callback
    EXPECT_TRUE(answers.empty());
}

// Unlike the common dialogs, which are placed beside their panel, this one is a child of the panel
// at its origin. Cancelling reports the type as well.
TEST_F(InputDialog, TheBackKeyCancelsAndTheDialogSitsInsideItsPanel) {
    auto* d = Open(false, false, false, false);
    EXPECT_EQ(d->transform().parent(), &panelRoot->transform());
    EXPECT_EQ(d->transform().localPosition(), engine::Vector3::zero());
    Step();
    ReleaseBack();
    EXPECT_EQ(answers, (std::vector<std::string>{"cancelled 1"}));
}

TEST_F(InputDialog, TheDefaultClaimSaysItCouldNotConnect) {
    // Without the fake, the lookup falls back to the default claim, which answers within Confirm.
    // The error is therefore there without a frame being stepped, and claim must not be used from
    // here on.
    services::Registered<PrizeClaim>::ResetForTests();
    auto* d = Open(false, false, false, true);
    d->Confirm(nullptr);
    EXPECT_EQ(d->View()->error->text, i18n::GetString(25));
    EXPECT_FALSE(d->View()->IsWaiting());
}

TEST_F(InputDialog, PhoneNumbersAreElevenDigitsFromThirteenFifteenOrEighteen) {
    for (const char* good : {"13000000000", "15999999999", "18012345678"})
        EXPECT_TRUE(InputCommonView::isPhoneNumber(good));
    // In order: empty, ten digits, twelve digits, the prefixes 14 and 23, a letter at the end, and
    // a full-width 1 that looks like a digit but is not an ASCII one.
    for (const char* bad :
         {"", "1300000000", "130000000000", "14000000000", "23000000000", "1300000000x", "１3000000000"})
        EXPECT_FALSE(InputCommonView::isPhoneNumber(bad)) << bad;
}

}  // namespace
