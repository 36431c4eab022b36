// The buy flow: balance, stored coin text, analytics and callbacks for purchases that the balance covers or
// not; the not-enough-coins dialog and its Cancel; and requests the flow refuses.
#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "FakePlatform.h"
#include "FakeUI.h"
#include "catalogue/BuyInfoModel.h"
#include "catalogue/ShopInfoData.h"
#include "catalogue/TypeInfoData.h"
#include "engine/store/Prefs.h"
#include "profile/GameSettings.h"

namespace {

// Puts a fake platform and a fake UI in place for every test. The platform fake records analytics
// calls and the UI fake records opened dialogs, both in order, so a test can compare whole lists
// and catch an extra call as well as a missing one.
class BuyFlow : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        GameSettings::ResetForTests();
        platform = &FakePlatform::Install();
        ui = &FakeUI::Install();
    }
    void TearDown() override {
        // Both fakes are registered in shared static state, so the registrations are dropped here
        // before the base fixture tears down, the reverse of the order in SetUp.
        services::Registered<services::UIServices>::ResetForTests();
        PlatformUtil::ResetForTests();
        CatalogueFixture::TearDown();
    }
    // Builds a request priced in coins where only price, kind and item vary. With the default kind
    // the flow announces the text given to SetDesc, and the name and GID 40054 reappear in the
    // analytics events, so expectations in the tests depend on these literals.
    static std::shared_ptr<BuyInfo> Request(int price, int kind = TypeInfoData::T_CPT, int item = 1) {
        auto info = std::make_shared<BuyInfo>(53, 40054, "Unlock Chapter X", TypeInfoData::T_COIN, price, kind, item);
        info->SetDesc("Chapter X is open");
        return info;
    }

    FakePlatform* platform = nullptr;
    FakeUI* ui = nullptr;
};

// Walks the edges of the balance check. A price equal to the balance is paid, leaving 1200 - 1200
// = 0, while 1199 against 1200 takes nothing and opens a dialog. A free item passes with an empty
// balance, because the balance only has to cover the price.
TEST_F(BuyFlow, ThePurchaseEndsInsideBuyWhenTheBalanceCoversThePrice) {
    struct Case {
        const char* name;
        int balance, price;
        bool paid;
    } cases[] = {
        {"above the price", 5000, 1200, true},
        {"equal to the price", 1200, 1200, true},
        {"one short", 1199, 1200, false},
        {"free with nothing", 0, 0, true},
    };
    for (const auto& c : cases) {
        // Each row compares complete event and dialog lists, so whatever the previous row recorded
        // has to be gone first.
        Fresh();
        GameSettings::SetCountCoin(c.balance);
        // Turns true only after Buy has returned, so a success callback that ran later would find
        // it set and fail the check inside the lambda.
        bool buyReturned = false;
        std::vector<std::string> successes;
        int failures = 0;
        BuyInfoModel::Buy(
            Request(c.price), nullptr,
            [&](const std::optional<std::string>& msg) {
                EXPECT_FALSE(buyReturned) << c.name;  // the success callback runs before Buy returns
                successes.push_back(msg.value_or("<none>"));
            },
            [&](engine::GameObject*) { ++failures; }, false);
        buyReturned = true;

        const int expected = c.paid ? c.balance - c.price : c.balance;
        EXPECT_EQ(GameSettings::CountCoin(), expected) << c.name;
        // The stored text is checked beside the getter, since a balance changed only in memory
        // would be lost at the next start.
        EXPECT_EQ(engine::Prefs::GetString("count_coin"), std::to_string(expected)) << c.name;
        if (c.paid) {
            EXPECT_EQ(successes, (std::vector<std::string>{"Chapter X is open"})) << c.name;
            EXPECT_EQ(platform->events, (std::vector<std::string>{"Buy Unlock Chapter X 1 " + std::to_string(c.price),
                                                                  "Event Exchange 40054"}))
                << c.name;
            EXPECT_TRUE(ui->dialogs.empty()) << c.name;
        } else {
            EXPECT_TRUE(successes.empty()) << c.name;
            EXPECT_TRUE(platform->events.empty()) << c.name;
            // ASSERT ends the test here if no dialog opened, because the lines after it index the
            // first one.
            ASSERT_EQ(ui->dialogs.size(), 1u) << c.name;
            EXPECT_EQ(ui->dialogs[0].title, "Unlock Chapter X") << c.name;
            EXPECT_EQ(ui->dialogs[0].productCoins, c.price) << c.name;
            EXPECT_EQ(failures, 0) << c.name;  // the caller hears of it only on Cancel
            ui->Cancel(0);
            ui->Cancel(0);  // the back key after Cancel: still one failure
            EXPECT_EQ(failures, 1) << c.name;
            EXPECT_EQ(GameSettings::CountCoin(), c.balance) << c.name;
        }
    }
}

// For these two kinds the flow itself credits the goods, and builds the message from kind and
// count instead of the request's name. The N2O purchase gives 5 + 30 = 35 and leaves 1000 - 400 =
// 600 coins. No failure callback is passed, which a successful purchase must accept.
TEST_F(BuyFlow, CoinAndN2OGoodsAreAddedByTheFlowAndAnnouncedWithTheirCount) {
    GameSettings::SetCountCoin(1000);
    GameSettings::SetCountN2O(5);
    std::optional<std::string> message;
    auto n2o = std::make_shared<BuyInfo>(3, 40004, "N2O", TypeInfoData::T_COIN, 400, TypeInfoData::T_N2O, 30);
    BuyInfoModel::Buy(
        n2o, nullptr, [&](const std::optional<std::string>& m) { message = m; }, nullptr, false);
    EXPECT_EQ(GameSettings::CountN2O(), 35);
    EXPECT_EQ(GameSettings::CountCoin(), 600);
    EXPECT_EQ(message, "Succeed in buying 30 super N2O!");

    auto coins = std::make_shared<BuyInfo>(0, 40001, "Coins", TypeInfoData::T_COIN, 100, TypeInfoData::T_COIN, 700);
    BuyInfoModel::Buy(
        coins, nullptr, [&](const std::optional<std::string>& m) { message = m; }, nullptr, false);
    // Price and goods move the same counter here: the 600 coins left by the N2O purchase, less
    // 100, plus 700.
    EXPECT_EQ(GameSettings::CountCoin(), 1200);
    EXPECT_EQ(message, "Succeed in buying 700 coins!");
}

TEST_F(BuyFlow, ARequestWithoutMessagePassesNone) {
    GameSettings::SetCountCoin(100);
    // A prize-race entry fee as the prize-race screen builds it: row 0, the match id as GID, no message.
    auto fee =
        std::make_shared<BuyInfo>(0, 12, "Entrance fee(50 coins)", TypeInfoData::T_COIN, 50, TypeInfoData::T_CPT);
    // Starts with a value so that an empty optional at the end can only have come from the
    // callback.
    std::optional<std::string> message = "unset";
    BuyInfoModel::Buy(
        fee, nullptr, [&](const std::optional<std::string>& m) { message = m; }, nullptr, false);
    EXPECT_EQ(message, std::nullopt);
    EXPECT_EQ(GameSettings::CountCoin(), 50);
}

// The dialog wording differs from both the request's name and the success message, and the count
// stands before the N2O text but after the coin text. With no coins both purchases fall short, and
// the second dialog is added behind the first.
TEST_F(BuyFlow, TheDialogTitlesCoinAndN2OGoodsByTheirCount) {
    GameSettings::SetCountCoin(0);
    auto n2o = std::make_shared<BuyInfo>(3, 40004, "N2O", TypeInfoData::T_COIN, 400, TypeInfoData::T_N2O, 30);
    auto coins = std::make_shared<BuyInfo>(0, 40001, "Coins", TypeInfoData::T_COIN, 100, TypeInfoData::T_COIN, 700);
    BuyInfoModel::Buy(
        n2o, nullptr, [](const std::optional<std::string>&) {}, nullptr, false);
    BuyInfoModel::Buy(
        coins, nullptr, [](const std::optional<std::string>&) {}, nullptr, false);
    ASSERT_EQ(ui->dialogs.size(), 2u);
    EXPECT_EQ(ui->dialogs[0].title, "30 Super N2O");
    EXPECT_EQ(ui->dialogs[1].title, "Coin 700");
}

// Two purchases wait at the same time, both beyond the balance of 10. The flow remembers only one
// latest request, so a Cancel that looked there would report the second purchase for the first
// dialog. Each dialog has to carry its own failure callback.
TEST_F(BuyFlow, EachDialogsCancelFailsItsOwnPurchase) {
    GameSettings::SetCountCoin(10);
    std::vector<std::string> failed;
    BuyInfoModel::Buy(
        Request(500), nullptr, [](const std::optional<std::string>&) {},
        [&](engine::GameObject*) { failed.push_back("first"); }, false);
    BuyInfoModel::Buy(
        Request(700), nullptr, [](const std::optional<std::string>&) {},
        [&](engine::GameObject*) { failed.push_back("second"); }, false);
    ASSERT_EQ(ui->dialogs.size(), 2u);
    ui->Cancel(0);
    EXPECT_EQ(failed, (std::vector<std::string>{"first"}));
    ui->Cancel(1);
    EXPECT_EQ(failed, (std::vector<std::string>{"first", "second"}));
}

// The failure callback is optional, so Cancel has to check for an empty one before calling it.
TEST_F(BuyFlow, ACancelWithoutFailureCallbackOnlyClosesTheDialog) {
    GameSettings::SetCountCoin(0);
    BuyInfoModel::Buy(
        Request(10), nullptr, [](const std::optional<std::string>&) {}, nullptr, false);
    ASSERT_EQ(ui->dialogs.size(), 1u);
    ui->Cancel(0);
    EXPECT_EQ(GameSettings::CountCoin(), 0);
}

// A refusal reports failure from within Buy, with no dialog and no Cancel, unlike a purchase that
// is merely short of coins. Without the price check, -500 would pass as covered and raise the
// balance to 1000 + 500 = 1500.
TEST_F(BuyFlow, RequestsPricedBelowZeroOrNotPaidInCoinsAreRefused) {
    struct Case {
        const char* name;
        int payType, price;
    } cases[] = {{"negative price", TypeInfoData::T_COIN, -500}, {"not paid in coins", 0, 100}};
    for (const auto& c : cases) {
        Fresh();
        GameSettings::SetCountCoin(1000);
        auto info = std::make_shared<BuyInfo>(0, 99, "Fee", c.payType, c.price, TypeInfoData::T_CPT);
        int successes = 0, failures = 0;
        BuyInfoModel::Buy(
            info, nullptr, [&](const std::optional<std::string>&) { ++successes; },
            [&](engine::GameObject*) { ++failures; }, false);
        EXPECT_EQ(GameSettings::CountCoin(), 1000) << c.name;
        EXPECT_EQ(successes, 0) << c.name;
        EXPECT_EQ(failures, 1) << c.name;
        EXPECT_TRUE(platform->events.empty()) << c.name;
        EXPECT_TRUE(ui->dialogs.empty()) << c.name;
    }
}

// The balance is set very high so that a lack of coins cannot be what stops a purchase. Both
// counters are compared at the end because coin and N2O goods are credited by the flow itself, so
// a row that slipped through could show up in either.
TEST_F(BuyFlow, NoRowLeftWithoutAPriceCanBeBought) {
    GameSettings::SetCountCoin(100000000);
    GameSettings::SetCountN2O(5);
    for (const auto& row : ShopInfoData::datas()) {
        if (row.PharseTypeId() != ShopInfoData::NOT_FOR_SALE_PAY_TYPE) continue;
        int successes = 0;
        BuyInfoModel::Buy(
            row.BuyInfo(), nullptr, [&](const std::optional<std::string>&) { ++successes; }, nullptr, false);
        EXPECT_EQ(successes, 0) << row.Id();
    }
    EXPECT_EQ(GameSettings::CountCoin(), 100000000);
    EXPECT_EQ(GameSettings::CountN2O(), 5);
    EXPECT_TRUE(platform->events.empty());
}

// The last argument of Buy marks a nested request. A nested one replaces the current request but
// leaves the original one alone, so after outer and inner the two getters differ. The comparison
// is by pointer, so the flow must hand back the same object it was given.
TEST_F(BuyFlow, TheFlowRemembersTheLatestAndTheLatestTopLevelRequest) {
    GameSettings::SetCountCoin(10000);
    auto outer = Request(10);
    auto inner = Request(20);
    BuyInfoModel::Buy(
        outer, nullptr, [](const std::optional<std::string>&) {}, nullptr, false);
    BuyInfoModel::Buy(
        inner, nullptr, [](const std::optional<std::string>&) {}, nullptr, true);
    EXPECT_EQ(BuyInfoModel::CurrentBuyInfo(), inner);
    EXPECT_EQ(BuyInfoModel::OriginalBuyInfo(), outer);
}

}  // namespace
