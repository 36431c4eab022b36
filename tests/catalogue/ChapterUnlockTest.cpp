// Buying a chapter's unlock through the buy flow: the toast, the screen's callback, and the pending guard.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "CatalogueFixture.h"
#include "FakePlatform.h"
#include "FakeUI.h"
#include "catalogue/ChapterInfoData.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/ShopInfoData.h"
#include "engine/store/Prefs.h"
#include "profile/GameSettings.h"

namespace {

// Replaces the platform and the UI with fakes, so toasts and dialogs are recorded and a test can
// press cancel itself. The ui pointer is set anew by each SetUp(), and the fakes are dropped
// before the base fixture shuts the engine down.
class ChapterUnlock : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        GameSettings::ResetForTests();
        PlatformUtil::SetInstanceForTests(std::make_unique<FakePlatform>());
        ui = &FakeUI::Install();
    }
    void TearDown() override {
        services::Registered<services::UIServices>::ResetForTests();
        PlatformUtil::ResetForTests();
        CatalogueFixture::TearDown();
    }
    // Chapter 2 costs 8000 coins.
    static ChapterInfo& Chapter() { return ChapterInfoData::datas()[ChapterInfoData::CPT_3]; }
    FakeUI* ui = nullptr;
    int opened = 0;
    // Builds the callback a screen would pass in. It counts its calls in opened and expects a null
    // object; it captures the fixture, so it must not be run after the test ends.
    services::ClickDelegate Screen() {
        return [this](engine::GameObject* obj) {
            EXPECT_EQ(obj, nullptr);
            ++opened;
        };
    }
};

TEST_F(ChapterUnlock, TheUnlockGoodsAreNamedForTheChapter) {
    // The shop row's texts have the chapter's name filled in, and the tests below rely on them for
    // the toast and the dialog title.
    ShopInfo& row = Chapter().UnlockChapterShopInfo();
    EXPECT_EQ(row.Id(), ShopInfoData::GOOD_CPT_3);
    EXPECT_EQ(row.BuyInfo()->Name(), "Unlock Chapter Road for Race King");
    EXPECT_EQ(row.BuyInfo()->Desc(), "Succeed in unlocking chapter Road for Race King?");
    EXPECT_EQ(row.BuyInfo()->Currency(), 8000);
}

TEST_F(ChapterUnlock, APaidUnlockOpensTheChapterToastsAndCallsTheScreenOnce) {
    // Exactly the price, so the purchase completes inside the call without a dialog and leaves a
    // balance of 0.
    GameSettings::SetCountCoin(8000);
    Chapter().UnlockChapter(nullptr, Screen());
    EXPECT_FALSE(Chapter().IsLocked());
    EXPECT_EQ(Chapter().CurrentUnlockLevel(), 0);
    EXPECT_EQ(engine::Prefs::GetInt("UnlockChapterLevel2", -1), 0);
    EXPECT_EQ(GameSettings::CountCoin(), 0);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(ui->toasts, (std::vector<std::string>{"Succeed in unlocking chapter Road for Race King?"}));
    EXPECT_FALSE(Chapter().IsUnlockPending());

    Chapter().UnlockChapter(nullptr, Screen());  // open already: nothing
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(ui->toasts.size(), 1u);
}

TEST_F(ChapterUnlock, ASecondRequestWhileOneIsPendingDoesNothingAndACancelAllowsANewOne) {
    // One coin short of 8000: a dialog appears instead of a purchase, and the request stays
    // pending until that dialog is answered.
    GameSettings::SetCountCoin(7999);
    Chapter().UnlockChapter(nullptr, Screen());
    ASSERT_EQ(ui->dialogs.size(), 1u);
    EXPECT_EQ(ui->dialogs[0].title, "Unlock Chapter Road for Race King");
    EXPECT_TRUE(Chapter().IsUnlockPending());

    // The pending flag blocks this request, so no second dialog is stacked on the first.
    Chapter().UnlockChapter(nullptr, Screen());
    EXPECT_EQ(ui->dialogs.size(), 1u);

    // Cancelling clears the pending flag without opening the chapter or calling the screen.
    // Without that, the retry below would be ignored.
    ui->Cancel(0);
    EXPECT_FALSE(Chapter().IsUnlockPending());
    EXPECT_TRUE(Chapter().IsLocked());
    EXPECT_EQ(opened, 0);

    GameSettings::SetCountCoin(8000);
    Chapter().UnlockChapter(nullptr, Screen());
    EXPECT_FALSE(Chapter().IsLocked());
    EXPECT_EQ(opened, 1);
}

TEST_F(ChapterUnlock, ACancelOfAnEarlierDialogDoesNotTouchALaterPurchase) {
    // With no coins both requests end in a dialog: number 0 belongs to chapter 2 and number 1 to
    // the other chapter. Each chapter keeps its own pending state, so cancelling one leaves the
    // other waiting.
    GameSettings::SetCountCoin(0);
    ChapterInfo& other = ChapterInfoData::datas()[ChapterInfoData::CPT_5];
    Chapter().UnlockChapter(nullptr, Screen());
    other.UnlockChapter(nullptr, Screen());
    ASSERT_EQ(ui->dialogs.size(), 2u);
    ui->Cancel(0);
    EXPECT_FALSE(Chapter().IsUnlockPending());
    EXPECT_TRUE(other.IsUnlockPending());
    ui->Cancel(1);
    EXPECT_FALSE(other.IsUnlockPending());
}

TEST_F(ChapterUnlock, OpeningWithoutPurchaseShowsNoToastAndStillCallsAPendingScreen) {
    GameSettings::SetCountCoin(0);
    Chapter().UnlockChapter(nullptr, Screen());
    ASSERT_TRUE(Chapter().IsUnlockPending());
    Chapter().UnlockChapterImmidietly(std::nullopt);  // reached by skill rank while the dialog is open
    EXPECT_FALSE(Chapter().IsLocked());
    // The waiting screen is told although nothing was bought, and passing no message means that no
    // toast is shown.
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(ui->toasts.empty());
    // The dialog is still up after the chapter has opened; its late cancel must not call the
    // screen again.
    ui->Cancel(0);
    EXPECT_EQ(opened, 1);
}

}  // namespace

namespace {

TEST_F(ChapterUnlock, AChapterOpenedWithoutAWordWaitsToBeAnnouncedOnce) {
    struct Case {
        const char* how;
        int chapter;
        std::optional<std::string> msg;
        bool announced;
    };
    // A chapter opened with a message has already been made known, so it is not queued for an
    // announcement. The first chapter is not queued either, although it has no message.
    const Case cases[] = {
        {"by a race or a rank", ChapterInfoData::CPT_3, std::nullopt, true},
        {"bought, with its own message", ChapterInfoData::CPT_4, std::string("Unlocked"), false},
        {"the first chapter, open from the first launch", ChapterInfoData::CPT_1, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The cases share one profile, so the stored announcement is cleared before each. Chapters
        // stay open between cases, which is why each case uses a different one.
        GameSettings::SetChapterNew("");
        ChapterInfo& chapter = ChapterInfoData::datas()[c.chapter];
        ASSERT_TRUE(chapter.IsLocked());
        chapter.UnlockChapterImmidietly(c.msg);
        EXPECT_FALSE(chapter.IsLocked());
        // Taking the announcement also clears it, so the second call below finds nothing.
        ChapterInfo* told = LevelInfoManager::TakeChapterNew();
        EXPECT_EQ(told, c.announced ? &chapter : nullptr);
        EXPECT_EQ(LevelInfoManager::TakeChapterNew(), nullptr) << "announced once";
    }
    // A stored text that names no chapter is cleared without an announcement.
    for (const char* stored : {"12", "x", "-1"}) {
        // 12 is a number past the ten chapters, x is no number, and -1 is below the first id.
        GameSettings::SetChapterNew(stored);
        EXPECT_EQ(LevelInfoManager::TakeChapterNew(), nullptr) << stored;
        EXPECT_EQ(GameSettings::ChapterNew(), "") << stored;
    }
}

}  // namespace
