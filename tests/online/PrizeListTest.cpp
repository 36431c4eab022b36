// The prize-race list and its flow against the test server: which match shows first, paging with and without
// wrapping, a paid start that takes the fee only once the server accepted it, a claim granted once, swipes, and
// leaving and coming back.
#include <gtest/gtest.h>

#include "assets/MenuSoundSynth.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/gui/UISprite.h"
#include "engine/gui/UITweener.h"
#include "engine/store/Prefs.h"
#include "frontend/common/CarScreen.h"
#include "online/client/OnlineSettings.h"
#include "online/prize/ItemAwardRankWidget.h"
#include "online/prize/TabMatch.h"
#include "profile/Constant.h"
#include "profile/Waiting.h"
#include "tests/online/PrizeFixture.h"
#include "ui/widgets/ImageButtonWidget.h"
#include "ui/widgets/ItemIndexWidget.h"

namespace {

using online::AwardRankController;
using online::AwardRankManager;
using online::EntityAwardRank;
using online::EntityAwardRankResult;
using online::ResponseAwardRank;

// Builds a match in memory with only its id and state set, so tests of the choice and paging rules
// need no server data. Its award list is left alone; PlayerPrize fills that in.
std::shared_ptr<EntityAwardRank> Match(int id, int state) {
    auto m = std::make_shared<EntityAwardRank>();
    m->matchId = id;
    m->state = state;
    return m;
}

// Replaces the match's award list with a single row marked as the player's own. The award type
// decides whether that row counts as a prize: the tests below use 4 for a prize and 0 for none.
void PlayerPrize(EntityAwardRank& m, int awardType) {
    auto own = std::make_shared<EntityAwardRankResult>();
    own->isUser = true;
    own->awardType = awardType;
    m.awardList.emplace();
    m.awardList->push_back(own);
}

// Wraps the matches in an answer with status 0, to be handed straight to
// AwardRankManager::SetResponse. The order of the vector matters, because the tests compare
// indexes into it.
std::shared_ptr<ResponseAwardRank> List(std::vector<std::shared_ptr<EntityAwardRank>> matches) {
    auto r = std::make_shared<ResponseAwardRank>();
    r->status = 0;
    r->matchList = std::move(matches);
    return r;
}

// Tests of rules that can be checked by calling the manager and the controller directly. They
// never open the list or register a player, so what they assert depends on no request.
class PrizeListRules : public PrizeFixture {};

// Each row reads: number of matches, page to start from, next or previous, expected page. With
// three matches, next from 2 stays on 2; with four, next from 3 wraps to 0 and previous from 0
// wraps to 3. An empty list stays on 0 in both directions.
TEST_F(PrizeListRules, PagingStopsAtTheEndsBelowFourMatchesAndWrapsFromFour) {
    const struct {
        int n, from;
        bool next;
        int to;
    } cases[] = {
        {3, 2, true, 2}, {3, 0, false, 0}, {3, 1, true, 2}, {4, 3, true, 0},  {4, 0, false, 3},
        {2, 1, true, 1}, {5, 4, true, 0},  {0, 0, true, 0}, {0, 0, false, 0}, {1, 0, true, 0},
    };
    AwardRankManager& m = AwardRankManager::Instance();
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<EntityAwardRank>> matches;
        for (int i = 0; i < c.n; ++i) matches.push_back(Match(100 + i, 1));
        // The list goes in before the index, because the index refers to a page of this list and
        // not to one left by the previous row.
        m.SetResponse(List(matches));
        m.SetCurrentItem(c.from);
        c.next ? m.NextPage() : m.PrewPage();
        EXPECT_EQ(m.CurrentItem(), c.to) << c.n << " matches, " << (c.next ? "next" : "previous") << " from " << c.from;
    }
}

// The first row has a prize at index 2 that beats open matches at 0 and 1. In the third, a match
// without a prize and one already claimed are both passed over, so the match in state 1 at index 3
// is chosen. In the fourth no match is in state 1, and the one in state 0 is taken. When nothing
// fits, or the list is empty, the answer is 0.
TEST_F(PrizeListRules, AnUnclaimedPrizeShowsFirstThenTheFirstOpenMatch) {
    auto prize = Match(3, EntityAwardRank::MATCH_STATE_AWARD);
    PlayerPrize(*prize, 4);
    auto noPrize = Match(4, EntityAwardRank::MATCH_STATE_AWARD);
    PlayerPrize(*noPrize, 0);
    auto claimed = Match(5, EntityAwardRank::MATCH_STATE_AWARD);
    PlayerPrize(*claimed, 4);
    // A claim is remembered in the preferences under the match id followed by this suffix, not in
    // the match itself. Without this entry match 5 would look just like the unclaimed prize, as
    // both have the same state and award type.
    engine::Prefs::SetInt("5 writeAwardInfo", 1);
    const struct {
        std::vector<std::shared_ptr<EntityAwardRank>> list;
        int first;
    } cases[] = {
        {{Match(1, 1), Match(2, 1), prize}, 2},
        {{Match(1, 2), Match(2, 1), Match(6, 1)}, 1},
        {{noPrize, claimed, Match(1, 4), Match(2, 1)}, 3},
        {{Match(1, 4), Match(2, 0), Match(6, 2)}, 1},
        {{Match(1, 4), Match(2, 2)}, 0},
        {{}, 0},
    };
    for (const auto& c : cases) {
        AwardRankManager::Instance().SetResponse(List(c.list));
        EXPECT_EQ(AwardRankManager::Instance().GetFitFirstIndex(), c.first);
    }
}

// The label starts with the last two digits of the match id, padded with a zero: 1207 gives 07 and
// 5 gives 05. The suffix is 1 when the flag is true and 0 when it is false.
TEST_F(PrizeListRules, TheJoinLabelNamesTheMatchAndWhetherAFeeWasPaid) {
    EXPECT_EQ(AwardRankController::JoinLabel(1207, true), "07_1");
    EXPECT_EQ(AwardRankController::JoinLabel(1299, false), "99_0");
    EXPECT_EQ(AwardRankController::JoinLabel(5, true), "05_1");
}

// The limit is scaled from design pixels to screen pixels by ratioWidth. A move of exactly that
// length gives 0, and one pixel more counts. Moving right gives -1 and moving left gives 1. The
// last two rows are long enough but start or end at x = 0, and such a swipe has no direction.
TEST_F(PrizeListRules, ASwipeMustBeLongerThanAHundredDesignPixels) {
    const float w = Constant::ratioWidth * 100.f;
    const struct {
        float x0, x1;
        int direction;
    } cases[] = {{500, 500 + w, 0}, {500, 501 + w, -1}, {900, 899 - w, 1}, {0, 800, 0}, {800, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(AwardRankController::SwipeDirection(c.x0, c.x1), c.direction);
}

// Only a bracketed group of six hex digits and the closing [-] are removed. [For] is too short,
// [12345G] holds a letter that is no hex digit, and [ffffff has no closing bracket, so all three
// stay in the text.
TEST_F(PrizeListRules, TheTitleBarsTextsLoseOnlyTheirColourMarkup) {
    EXPECT_EQ(AwardRankController::PlainText("[00B0F0]Detailed Rank List[-]"), "Detailed Rank List");
    EXPECT_EQ(AwardRankController::PlainText("[For] x [12345G]"), "[For] x [12345G]");
    EXPECT_EQ(AwardRankController::PlainText("a[-]b[ffffff"), "ab[ffffff");
}

// Tests that run the list against the test server with a registered player. Matches and faults
// meant for the first load have to be set up before OpenList, which sends the list request and
// waits for its answer.
class PrizeList : public PrizeFixture {
protected:
    void SetUp() override {
        PrizeFixture::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a player
        // who has no user id.
        ASSERT_TRUE(Register());
    }
    // The player gets a user id first, as the main menu's update would.
    bool Register() {
        online::OnlineController::Create()->UpdateAll();
        // The order counts: the id is looked at only after Settle has seen the requests finish. A
        // timeout also gives false.
        return Settle() && online::OnlineSettings::UserID().has_value();
    }
    // Gives null when there is no view or the index is past the last page. The index must not be
    // negative, as only the upper end is checked before the cast.
    online::ItemAwardRankWidget* Page(int i) {
        auto* v = View();
        if (!v || i >= v->PageCount()) return nullptr;
        return v->itemAwardRankList[static_cast<std::size_t>(i)].Get();
    }
};

// The balance equals the fee exactly, so this also shows that 800 coins are enough for a fee of
// 800 and leave 0.
TEST_F(PrizeList, APaidStartTakesTheFeeOnlyOnceTheServerAcceptedIt) {
    AddMatch(1207, 1, 1, 800);
    GameSettings::SetCountCoin(800);
    auto* c = OpenList();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(View()->PageCount(), 1);
    c->ShowDetail();
    // No frame has run since the press, so this sees the state between sending the start and its
    // answer: the start is under way and the coins are untouched.
    EXPECT_TRUE(c->IsStarting());
    EXPECT_EQ(GameSettings::CountCoin(), 800);  // proven, not taken
    c->ShowDetail();                            // a second press sends nothing more
    ASSERT_TRUE(Settle());
    Step(3);
    EXPECT_EQ(CallsTo("matchStart"), 1u);
    EXPECT_EQ(GameSettings::CountCoin(), 0);
    ASSERT_NE(AwardRankManager::CurrentAIInfo, nullptr);
    EXPECT_EQ(frontend::CarController::entry, frontend::CarController::awardrank);
    EXPECT_EQ(SceneConstant::SceneCurrent(), SceneConstant::Car);
    EXPECT_TRUE(dialogs->shown.empty());
}

// The retry column tells which dialog is expected: two buttons when the transfer failed or the
// answer could not be read, a single-button alert when the server answered with a refusing status.
// The balance of 900 must survive all three rows, so that the one paid start at the end leaves 900
// - 800 = 100.
TEST_F(PrizeList, AFailedOrRefusedStartCostsNothing) {
    const struct {
        const char* what;
        ringroad::server::Fault fault;
        bool retry;
    } cases[] = {
        {"transfer failure", {ringroad::server::Fault::Kind::Http500}, true},
        {"refused", {ringroad::server::Fault::Kind::Status, 0, -5}, false},
        {"unreadable", {ringroad::server::Fault::Kind::NotBase64}, true},
    };
    AddMatch(1207, 1, 1, 800);
    GameSettings::SetCountCoin(900);
    auto* c = OpenList();
    ASSERT_NE(c, nullptr);
    for (const auto& k : cases) {
        dialogs->shown.clear();
        // A fault is used up by one call: the retry at the end of this test succeeds without
        // anything being cleared. Each round therefore injects its own.
        server->InjectFault("matchStart", k.fault);
        c->ShowDetail();
        ASSERT_TRUE(Settle()) << k.what;
        Step(2);
        EXPECT_EQ(GameSettings::CountCoin(), 900) << k.what;
        EXPECT_NE(SceneConstant::SceneCurrent(), SceneConstant::Car) << k.what;
        ASSERT_EQ(dialogs->shown.size(), 1u) << k.what;
        EXPECT_EQ(dialogs->shown[0].confirm, k.retry) << k.what;
        // The starting flag has to be released after a failure. While it is set a further press
        // sends nothing, so the next round would never reach the server.
        EXPECT_FALSE(c->IsStarting());
    }
    // The retry of the last failure goes through and pays then.
    dialogs->shown.clear();
    // Clearing the record dropped the earlier dialog and its button delegates, so a new failure is
    // provoked to get a retry button to press.
    server->InjectFault("matchStart", {ringroad::server::Fault::Kind::Http500});
    c->ShowDetail();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(dialogs->shown.size(), 1u);
    dialogs->shown[0].ok(nullptr);
    ASSERT_TRUE(Settle());
    Step(3);
    EXPECT_EQ(GameSettings::CountCoin(), 100);
}

// The balance is one coin short of the fee, the closest case to the exact balance that is accepted
// in the paid start test.
TEST_F(PrizeList, AShortBalanceEndsInTheBuyFlowAndSendsNoStart) {
    AddMatch(1207, 1, 1, 800);
    GameSettings::SetCountCoin(799);
    auto* c = OpenList();
    ASSERT_NE(c, nullptr);
    c->ShowDetail();
    ASSERT_TRUE(Settle());
    Step(3);
    EXPECT_EQ(CallsTo("matchStart"), 0u);
    EXPECT_EQ(GameSettings::CountCoin(), 799);
}

TEST_F(PrizeList, AMatchThatAsksAFeeWithoutNamingItCannotBeEntered) {
    // Written out by hand because AddMatch always writes a costValue, and this match must have a
    // cost type without one. The 5000 coins rule out a short balance as the reason for the
    // refusal.
    server->AddMatch(R"({"matchId":1300,"name":"Odd Cup","costType":1,"skillPoint":10,"trackId":21002,)"
                     R"("trackLap":2,"state":1})");
    GameSettings::SetCountCoin(5000);
    auto* c = OpenList();
    ASSERT_NE(c, nullptr);
    c->ShowDetail();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(CallsTo("matchStart"), 0u);
    EXPECT_EQ(GameSettings::CountCoin(), 5000);
    EXPECT_EQ(dialogs->shown.size(), 1u);
}

TEST_F(PrizeList, AFreeStartTakesNoCoins) {
    AddMatch(1201, 1, 0, 0);
    AddMatch(1202, 1, 1, 1500, 0);  // free by the player's rank
    GameSettings::SetCountCoin(300);
    // The second round opens the list again from the car screen. The page is chosen through the
    // manager, since ShowDetail acts on its current item. For the second match 300 coins would not
    // cover the 1500 named, so a start shows that no fee was asked.
    for (int item : {0, 1}) {
        auto* c = OpenList();
        ASSERT_NE(c, nullptr);
        AwardRankManager::Instance().SetCurrentItem(item);
        c->ShowDetail();
        ASSERT_TRUE(Settle());
        Step(3);
        EXPECT_EQ(GameSettings::CountCoin(), 300) << item;
        EXPECT_EQ(SceneConstant::SceneCurrent(), SceneConstant::Car) << item;
    }
}

TEST_F(PrizeList, AClaimGrantsThePrizeOnceAndTurnsThePageButtonToClaimed) {
    AddMatch(1210, 1, 0, 0, 10,
             R"(,"awardList":[{"userName":"A","matchNo":1,"matchTime":6000,"awardType":4,"award":"500 coins",)"
             R"("awardGid":40001,"awardNum":500}])");
    // The player's run ranks first; then the organiser gives the prizes.
    AwardRankManager::SetCurrentEntity(Match(1210, 1));
    // A starting value other than 0, so that a callback that never came cannot be taken for a
    // success.
    int finished = -100;
    online::OnlineController::Create()->UploadMatchRecode(
        [&](const std::any&, const std::any&, int code) { finished = code; }, 0, 0, 55.f);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(finished, 0);
    // The state changes only after the run is uploaded and before the list is opened, so the first
    // load already brings the match with its prize to claim.
    server->SetMatchState(1210, 3);
    GameSettings::SetCountCoin(0);
    // Delivery details already given: the claim goes without the form.
    GameSettings::SetRealName("Li Lei");
    GameSettings::SetPhoneNumber("13800138000");

    auto* c = OpenList();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(AwardRankManager::Instance().CurrentItem(), 0);
    auto* page = Page(0);
    ASSERT_NE(page, nullptr);
    // The plan is worked out from the page's match at the time of the call and does not update
    // itself, which is why it is asked for again after the claim.
    auto plan = online::ItemAwardRankWidget::StartButtonPlan(*page->AwardRankInfo());
    EXPECT_EQ(plan.textId, 208);
    EXPECT_TRUE(plan.enabled);
    // Two presses without a frame between them: the second comes before the first has been
    // answered and must not send another claim.
    c->ShowDetail();
    c->ShowDetail();
    ASSERT_TRUE(Settle());
    Step(2);
    EXPECT_EQ(CallsTo("getAward"), 1u);
    EXPECT_EQ(GameSettings::CountCoin(), 500);
    plan = online::ItemAwardRankWidget::StartButtonPlan(*page->AwardRankInfo());
    EXPECT_EQ(plan.textId, 207);
    EXPECT_FALSE(plan.enabled);
    c->ShowDetail();  // a recorded claim is not sent again
    ASSERT_TRUE(Settle());
    EXPECT_EQ(CallsTo("getAward"), 1u);
    EXPECT_EQ(GameSettings::CountCoin(), 500);
}

// The count of match requests tells the two ways back apart: 1 after the first visit, still 1
// after returning from the car screen, and 2 after leaving with Back, which clears IsLoaded.
TEST_F(PrizeList, LeavingWithBackLoadsAFreshListNextTimeAndComingBackFromTheCarScreenDoesNot) {
    AddMatch(1201, 1, 0, 0);
    auto* c = OpenList();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(CallsTo("match"), 1u);
    ASSERT_TRUE(AwardRankManager::IsLoaded);
    c->ShowDetail();
    ASSERT_TRUE(Settle());
    Step(3);
    ASSERT_EQ(SceneConstant::SceneCurrent(), SceneConstant::Car);
    // Back from the car screen: the kept list, no request.
    SceneConstant::ShowCommonScene(SceneConstant::Award);
    Step(3);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(CallsTo("match"), 1u);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->PageCount(), 1);

    // Back leads to the main menu's scene, so an empty one is registered before it is called.
    engine::SceneManager::Register(Constant::SCENE_NAME_MAIN, [] {});
    AwardRankController::instance.Get()->Back(nullptr);
    EXPECT_FALSE(AwardRankManager::IsLoaded);
    // Gives the scene change time to finish before the list is opened again.
    StepSeconds(0.2f);
    OpenList();
    EXPECT_EQ(CallsTo("match"), 2u);
}

TEST_F(PrizeList, AFailedListOffersARetryAndItsCancelLeadsToTheMainMenu) {
    AddMatch(1201, 1, 0, 0);
    // The fault must be in place before OpenList, because the list request goes out during that
    // call.
    server->InjectFault("match", {ringroad::server::Fault::Kind::Http500});
    bool mainLoaded = false;
    engine::SceneManager::Register(Constant::SCENE_NAME_MAIN, [&] { mainLoaded = true; });
    ASSERT_NE(OpenList(), nullptr);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_TRUE(dialogs->shown[0].confirm);
    EXPECT_EQ(View()->PageCount(), 0);
    dialogs->shown[0].ok(nullptr);
    ASSERT_TRUE(Settle());
    Step(2);
    EXPECT_EQ(View()->PageCount(), 1);

    // The record keeps a dialog's delegates after one of them was used, so the cancel of the same
    // dialog can still be pressed although its retry has succeeded.
    dialogs->shown[0].cancel(nullptr);
    Step(2);
    EXPECT_TRUE(mainLoaded);
}

TEST_F(PrizeList, SwipesPageTheCarouselButNotFromTheTopSixthOfTheScreen) {
    for (int id = 1201; id <= 1203; ++id) AddMatch(id, 1, 0, 0);
    ASSERT_NE(OpenList(), nullptr);
    ASSERT_EQ(AwardRankManager::Instance().CurrentItem(), 0);
    // Touch heights count from the bottom of the screen. The top sixth starts at about 0.83 of the
    // height, so 0.9 lies inside it and 0.3 well below.
    const float low = static_cast<float>(engine::Screen::height()) * 0.3f;
    const float top = static_cast<float>(engine::Screen::height()) * 0.9f;
    // A frame runs after each phase of the touch, so that press, move and release are each seen on
    // their own instead of collapsing into one frame.
    auto swipe = [&](float y, float x0, float x1) {
        TouchDown(0, {x0, y});
        Step();
        TouchMove(0, {x1, y});
        Step();
        TouchUp(0, {x1, y});
        Step(2);
    };
    swipe(low, 1200, 600);
    EXPECT_EQ(AwardRankManager::Instance().CurrentItem(), 1);
    swipe(top, 1200, 600);
    EXPECT_EQ(AwardRankManager::Instance().CurrentItem(), 1);
    // Exactly a hundred design pixels, which is not yet a swipe, so the page stays. The 700 pixels
    // to the right that follow do go back a page.
    swipe(low, 600, 600 + Constant::ratioWidth * 100.f);
    EXPECT_EQ(AwardRankManager::Instance().CurrentItem(), 1);
    swipe(low, 600, 1300);
    EXPECT_EQ(AwardRankManager::Instance().CurrentItem(), 0);
}

// The rows form a chain and cannot be reordered: each starts on the page where the one before it
// settled, 0 to 0 to 1 to 0 to 4 and back to 0.
TEST_F(PrizeList, TheCarouselFollowsADragAndSettlesOnAPageWhenLetGo) {
    for (int id = 1201; id <= 1205; ++id) AddMatch(id, 1, 0, 0);
    ASSERT_NE(OpenList(), nullptr);
    online::AwardRankView* v = View();
    ASSERT_EQ(v->PageCount(), 5);
    const float w = static_cast<float>(engine::Screen::width());
    const float y = static_cast<float>(engine::Screen::height()) * 0.4f;  // over the pages
    // Touches are in screen pixels but the carousel in panel units, with 1080 units to the
    // screen's height. On a screen 720 pixels high, one pixel is 1.5 units.
    const float unitsPerPixel = 1080.f / static_cast<float>(engine::Screen::height());
    const float pageWidth = static_cast<float>(v->ItemWidth());
    auto page = [&](int i) { return Page(i); };
    // How far the carousel stands from centring page i (panel units).
    auto offCentre = [&](int i) { return v->ScrollX() + v->PageX(*page(i)); };
    const struct {
        const char* what;
        float drag;  // of the screen's width; negative is to the left
        int from, to;
    } cases[] = {
        {"a nudge springs back", -0.02f, 0, 0},
        {"a swipe to the left shows the next page", -0.25f, 0, 1},
        {"a swipe to the right shows the previous page", 0.25f, 1, 0},
        {"with five matches the first page's left neighbour is the last", 0.25f, 0, 4},
        {"past half a page the next page is the nearest", -0.6f, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(AwardRankManager::Instance().CurrentItem(), c.from);
        ASSERT_NEAR(offCentre(c.from), 0.f, 1.f);
        const float x0 = w * 0.5f, x1 = x0 + c.drag * w;
        TouchDown(0, {x0, y});
        Step();
        // The drag is spread over four frames, a quarter of the way in each, so the strip has to
        // follow the finger and not just react to the release.
        for (int k = 1; k <= 4; ++k) {
            TouchMove(0, {x0 + (x1 - x0) * static_cast<float>(k) / 4.f, y});
            Step();
        }
        // Mid-slide the strip has moved with the finger, and the neighbour it uncovers is in the window.
        EXPECT_NEAR(offCentre(c.from), (x1 - x0) * unitsPerPixel, 2.f);
        // The nudge is left out, as it uncovers too little of a neighbour. Adding n - 1 steps back
        // one page without going negative: from page 0 of 5, a drag to the right gives (0 + 4) % 5
        // = 4, and from page 4 a drag to the left gives (4 + 1) % 5 = 0.
        if (std::abs(c.drag) >= 0.25f) {
            const int n = v->PageCount();
            const int neighbour = (c.from + (c.drag < 0 ? 1 : n - 1)) % n;
            ASSERT_TRUE(page(neighbour)->gameObject()->activeInHierarchy());
            EXPECT_LT(std::abs(offCentre(neighbour)), pageWidth);
        }
        TouchUp(0, {x1, y});
        // Waits for both the index and the strip, as the strip may still be sliding when the index
        // has changed. The next row requires it to stand centred.
        ASSERT_TRUE(StepUntil(
            [&] { return AwardRankManager::Instance().CurrentItem() == c.to && std::abs(offCentre(c.to)) < 0.5f; },
            600));
        // The dots and the arrows follow the page it settled on.
        const auto& dots = v->itemIndex->indexList;
        EXPECT_EQ(dots[static_cast<std::size_t>(c.to)]->spriteName, v->itemIndex->imgDotSelected);
        // Both arrows are expected on every page, the first and last included, because five
        // matches wrap around.
        EXPECT_TRUE(v->imgPrev->gameObject()->activeSelf());
        EXPECT_TRUE(v->imgNext->gameObject()->activeSelf());
        EXPECT_TRUE(v->imgNext->GetComponent<engine::TweenPosition>()->enabled());
        EXPECT_TRUE(v->imgNext->GetComponent<engine::TweenAlpha>()->enabled());
    }
}

TEST_F(PrizeList, TheArrowsSlideTheCarouselAPageAtATime) {
    for (int id = 1201; id <= 1203; ++id) AddMatch(id, 1, 0, 0);
    auto* c = OpenList();
    ASSERT_NE(c, nullptr);
    online::AwardRankView* v = View();
    c->SelectNext();
    Step();
    // On its way: neither on the first page nor yet on the second.
    const float between = v->ScrollX() + v->PageX(*Page(1));
    // After a single frame the second page must be off centre by more than a unit but less than a
    // whole page, which rules out both a jump to the end and a strip that has not moved.
    EXPECT_GT(std::abs(between), 1.f);
    EXPECT_LT(std::abs(between), static_cast<float>(v->ItemWidth()));
    ASSERT_TRUE(StepUntil([&] { return std::abs(v->ScrollX() + v->PageX(*Page(1))) < 0.5f; }, 600));
    EXPECT_EQ(AwardRankManager::Instance().CurrentItem(), 1);
}

TEST_F(PrizeList, TheWayToTheCarScreenPlaysTheContinueSoundWhileTheWaitingSpinnersTurn) {
    AddMatch(1201, 1, 0, 0);
    GameSettings::SetSoundSwitch(1);
    auto* c = OpenList();
    ASSERT_NE(c, nullptr);
    // The click voice the menus leave behind (it survives scene loads in the game).
    engine::GameObject* voice = engine::GameObject::Create("SoundEffect");
    voice->tag = Constant::TAG_SOUND_EFFECT;
    // Held through a Ref because the scene content changes before the clip is read; the check near
    // the end makes sure the source still exists by then.
    const engine::Ref<engine::AudioSource> source = voice->AddComponent<engine::AudioSource>();
    // Both waiting boxes of the prize screens turn their spinner.
    engine::Transform* spinner = View()->panWaiting->transform().Find("Spinner");
    ASSERT_NE(spinner, nullptr);
    EXPECT_NE(spinner->gameObject()->GetComponent<Waiting>(), nullptr);
    c->ShowAwardRank();
    Step(2);
    auto* detail = c->awardRankView.Get();
    ASSERT_NE(detail, nullptr);
    engine::Transform* tabSpinner = detail->tblAwarkRank->panWaiting->transform().Find("Spinner");
    ASSERT_NE(tabSpinner, nullptr);
    EXPECT_NE(tabSpinner->gameObject()->GetComponent<Waiting>(), nullptr);
    // The detailed ranking is allowed to finish its requests and is closed again before the start,
    // so the start is pressed from the list itself.
    ASSERT_TRUE(Settle());
    detail->OnBackButtomClicked(nullptr);
    Step(2);

    c->ShowDetail();
    ASSERT_TRUE(Settle());
    Step(3);
    ASSERT_EQ(SceneConstant::SceneCurrent(), SceneConstant::Car);
    ASSERT_TRUE(source);
    ASSERT_NE(source->clip, nullptr);
    // The clip left on the source is what shows which sound was chosen, so nothing has to be heard
    // or timed here.
    EXPECT_EQ(source->clip->name(), assets::SOUND_MENU_CONTINUE);
}

}  // namespace
