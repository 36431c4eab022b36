// A prize race's detailed ranking against the test server: the buttons, tip and own row of the match's state,
// replay buttons only on rows with a recording, a replay downloaded and raced as ghosts, and what the player sees
// when a download or the ghost race fails.
#include <gtest/gtest.h>

#include "catalogue/PaintInfoManager.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIScrollBar.h"
#include "engine/store/DataFolder.h"
#include "online/client/OnlineSettings.h"
#include "online/prize/ItemAwardRankWidget.h"
#include "online/prize/MatchDataProvider.h"
#include "online/prize/TabMatch.h"
#include "profile/text/i18n.h"
#include "race/replay/CompressAndDecompress.h"
#include "race/replay/Playback.h"
#include "race/replay/RaceGhostManager.h"
#include "tests/online/PrizeFixture.h"
#include "tests/race/replay/RecodeFakes.h"
#include "ui/widgets/ImageButtonWidget.h"
#include "ui/widgets/LabelButtonWidget.h"
#include "ui/widgets/TableWidget.h"

namespace {

using online::AwardRankController;
using online::AwardRankManager;
using online::TabMatch;
using online::ViewAwardRankOnline;

// A packed recording of a short race; with real ids it can be raced as ghosts, with the fakes' ids it cannot.
std::vector<std::uint8_t> PackedRace(bool raceable) {
    FakeRace race(3);
    if (raceable) {
        race.race.trackGid = 21002;
        race.race.circles = 1;
        for (std::size_t k = 0; k < race.cars.size(); ++k) {
            race.cars[k].info.carGid = 30001 + static_cast<int>(k);
            race.cars[k].info.carPaint = 0;
        }
    }
    race.Player().gauges.lapTimes = {40.5f, 0.f, 0.f};
    Playback playback;
    playback.Init(&race);
    for (int i = 0; i < 5; ++i) playback.UpdateRecode(true);
    playback.WriteRecodeEnd();
    const auto packed = engine::DataFolder::Path() / "test-pack.z7";
    EXPECT_TRUE(CompressAndDecompress::CompressFileLZMA(Playback::Filepath(), packed));
    auto bytes = engine::Files::ReadFile(packed);
    engine::Files::Delete(packed);
    engine::Files::Delete(Playback::Filepath());
    return bytes.value_or(std::vector<std::uint8_t>{});
}

class MatchRankTab : public PrizeFixture {
protected:
    void SetUp() override {
        PrizeFixture::SetUp();
        online::OnlineController::Create()->UpdateAll();
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(online::OnlineSettings::UserID());
    }
    void TearDown() override {
        RaceGhostManager::ResetForTests();
        PrizeFixture::TearDown();
    }
    // Seeded players' standings in every match, each with the given recording (none: no recordings).
    void SeedStandings(std::vector<std::uint8_t> replay) {
        ringroad::server::SeedOptions o;
        o.players = 20;
        o.matchesPerKind = 1;
        o.replay = std::move(replay);
        server->Seed(o);
    }
    // The player's own run in a match, as the result screen uploads it.
    void RaceMatch(int matchId, float seconds) {
        auto kept = AwardRankManager::CurrentEntity();
        auto m = std::make_shared<online::EntityAwardRank>();
        m->matchId = matchId;
        AwardRankManager::SetCurrentEntity(m);
        int code = -100;
        std::string path;
        online::OnlineController::Create()->UploadMatchRecode(
            [&](const std::any&, const std::any& rsp, int c) {
                code = c;
                if (auto r = online::OnlineController::As<online::ResponseAwardRankRecode>(rsp))
                    path = r->recordPath.value_or("");
            },
            0, 0, seconds);
        ASSERT_TRUE(Settle());
        ASSERT_EQ(code, 0);
        online::EntityAwardRank::SetUserRecode(matchId, seconds);
        if (!ownRecording.empty()) {
            ASSERT_TRUE(engine::Files::WriteFileAtomic(engine::DataFolder::Path() / "own.z7", ownRecording));
            ASSERT_TRUE(
                CompressAndDecompress::DecompressFileLZMA(engine::DataFolder::Path() / "own.z7", Playback::Filepath()));
            int up = -100;
            online::OnlineController::Create()->UploadRecodeFile(
                [&](const std::any&, const std::any&, int c) { up = c; }, path);
            ASSERT_TRUE(Settle());
            ASSERT_EQ(up, 0);
        }
        AwardRankManager::SetCurrentEntity(kept);
    }
    // Opens the list on the match and its detailed ranking, and waits for the ranking's first answer.
    TabMatch* OpenDetail(int matchId) {
        AwardRankController* c = OpenList();
        if (!c) return nullptr;
        AwardRankManager& m = AwardRankManager::Instance();
        for (int i = 0; i < m.GetEntityAwardRankNum(); ++i)
            if (m.GetEntityAwardRank(i)->matchId == matchId) m.SetCurrentItem(i);
        c->ShowAwardRank();
        Step(2);
        Settle();
        Step(2);
        auto* view = c->awardRankView.Get();
        return view ? view->tblAwarkRank.Get() : nullptr;
    }
    static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

    std::vector<std::uint8_t> ownRecording;
};

TEST_F(MatchRankTab, ARunningMatchOffersARaceAtOnceUntilThePlayerHasAResult) {
    SeedStandings({});
    TabMatch* tab = OpenDetail(1201);  // open
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->MyPosition(), -1);
    EXPECT_TRUE(Shown(tab->btnNew.Get()));
    EXPECT_FALSE(Shown(tab->btnStart.Get()));
    EXPECT_FALSE(Shown(tab->btnAward.Get()));
    EXPECT_FALSE(tab->ownRowAnchor.Get()->activeSelf());
    EXPECT_TRUE(Shown(tab->labelTip.Get()));
    EXPECT_EQ(tab->labelTip.Get()->text, i18n::GetString(211));

    RaceMatch(1201, 130.f);  // slower than every seeded standing: ranked last
    tab->RequestDatas();
    ASSERT_TRUE(Settle());
    Step(2);
    EXPECT_EQ(tab->MyPosition(), 20);
    EXPECT_FALSE(Shown(tab->btnNew.Get()));
    EXPECT_TRUE(Shown(tab->btnStart.Get()));
    EXPECT_TRUE(tab->ownRowAnchor.Get()->activeSelf());
    EXPECT_FALSE(Shown(tab->labelTip.Get()));
    ASSERT_NE(tab->recordSelf, nullptr);
    EXPECT_EQ(tab->recordSelf->matchTime, 13000);
    EXPECT_FALSE(tab->recordSelf->replayFile);  // the own row never offers a replay
}

TEST_F(MatchRankTab, TheOwnRowStandsUnderTheTableFromTheStartAndShowsThePlayersPlaceInYellow) {
    SeedStandings({});
    RaceMatch(1201, 130.f);  // ranked last, at row 20
    // The first answer is held back, so the tab can be seen before it arrives.
    server->InjectFault("matchRank", {ringroad::server::Fault::Kind::Delay, 700});
    AwardRankController* c = OpenList();
    ASSERT_NE(c, nullptr);
    AwardRankManager& m = AwardRankManager::Instance();
    for (int i = 0; i < m.GetEntityAwardRankNum(); ++i)
        if (m.GetEntityAwardRank(i)->matchId == 1201) m.SetCurrentItem(i);
    c->ShowAwardRank();
    Step(2);
    TabMatch* tab = c->awardRankView.Get()->tblAwarkRank.Get();
    ASSERT_TRUE(online::OnlineController::HasUnfinishedRequest());
    EXPECT_TRUE(tab->ownRowAnchor.Get()->activeInHierarchy());
    TableRow* row = tab->rowSelf.Get();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->transform().parent(), &tab->ownRowAnchor.Get()->transform());
    EXPECT_FALSE(row->needScale);

    ASSERT_TRUE(Settle());
    Step(2);
    ASSERT_EQ(tab->MyPosition(), 20);
    EXPECT_TRUE(tab->ownRowAnchor.Get()->activeInHierarchy());
    EXPECT_EQ(row->mCells[0]->label->text, "[FFFF00]21[-]");
    EXPECT_EQ(row->mCells[1]->label->text, "[FFFF00]" + GameSettings::HeroName() + "[-]");

    // A match that is over shows neither the own row nor a tip.
    AwardRankManager::CurrentEntity()->state = online::EntityAwardRank::MATCH_STATE_OVER;
    tab->RequestDatas();
    ASSERT_TRUE(Settle());
    Step(2);
    EXPECT_FALSE(tab->ownRowAnchor.Get()->activeSelf());
    EXPECT_FALSE(Shown(tab->labelTip.Get()));
    EXPECT_FALSE(Shown(tab->btnStart.Get()));
}

TEST_F(MatchRankTab, ReplayButtonsOnlyWhereARecordingExists) {
    SeedStandings({});
    ownRecording = PackedRace(true);
    RaceMatch(1201, 1.f);  // the fastest: the first row, the only one with a recording
    TabMatch* tab = OpenDetail(1201);
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(tab->Response() && tab->Response()->rankList);
    ASSERT_EQ(tab->Response()->rankList->size(), static_cast<std::size_t>(TabMatch::PAGE_SIZE));
    EXPECT_TRUE(tab->NeedClick(0));
    for (int row = 1; row < TabMatch::PAGE_SIZE; ++row) EXPECT_FALSE(tab->NeedClick(row)) << row;
    EXPECT_FALSE(tab->NeedClick(TabMatch::PAGE_SIZE));
    EXPECT_FALSE(tab->NeedClick(-1));
}

TEST_F(MatchRankTab, AReplayDownloadStartsAGhostRaceWithTheWaitingBoxUp) {
    SeedStandings(PackedRace(true));
    TabMatch* tab = OpenDetail(1201);
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(tab->NeedClick(2));
    const std::string file = *tab->RowItem(2)->replayFile;
    engine::Ref<TabMatch> ref(tab);
    tab->OnClickRow(2);
    EXPECT_TRUE(tab->IsWaiting());
    ASSERT_TRUE(WaitFor([] { return !RaceGhostManager::Flow().IsNormal; }));  // the ghost race is on its way
    EXPECT_EQ(server->CallsTo("/replay_fo/1201/" + file).size(), 1u);
    // The box stays up until the race's scene takes the screen.
    if (TabMatch* still = ref.Get()) {
        EXPECT_TRUE(still->IsWaiting());
    }
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(MatchRankTab, ARecordingThatCannotBeRacedEndsTheWaitWithAnAlert) {
    SeedStandings(PackedRace(false));  // a whole recording of a track the game does not have
    TabMatch* tab = OpenDetail(1201);
    ASSERT_NE(tab, nullptr);
    tab->OnClickRow(0);
    ASSERT_TRUE(Settle());
    Step(2);
    EXPECT_TRUE(RaceGhostManager::Flow().IsNormal);
    EXPECT_FALSE(tab->IsWaiting());
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_FALSE(dialogs->shown[0].confirm);
}

TEST_F(MatchRankTab, AFailedDownloadOffersARetryOfTheSameRow) {
    SeedStandings(PackedRace(true));
    TabMatch* tab = OpenDetail(1201);
    ASSERT_NE(tab, nullptr);
    for (int i = 0; i < 3; ++i) server->InjectFault("download", {ringroad::server::Fault::Kind::Http500});
    tab->OnClickRow(1);
    ASSERT_TRUE(WaitFor([&] { return !dialogs->shown.empty(); }, 15.0));
    EXPECT_FALSE(tab->IsWaiting());
    ASSERT_TRUE(dialogs->shown[0].confirm);
    const std::string file = *tab->RowItem(1)->replayFile;
    dialogs->shown[0].ok(nullptr);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server->CallsTo("/replay_fo/1201/" + file).size(), 4u);
    EXPECT_FALSE(RaceGhostManager::Flow().IsNormal);
}

TEST_F(MatchRankTab, ARowOutsideThePageDownloadsNothing) {
    SeedStandings(PackedRace(true));
    TabMatch* tab = OpenDetail(1201);
    ASSERT_NE(tab, nullptr);
    const std::size_t before = server->Calls().size();
    for (int row : {-1, TabMatch::PAGE_SIZE, 1000}) {
        dialogs->shown.clear();
        tab->OnClickRow(row);
        Settle();
        EXPECT_FALSE(tab->IsWaiting()) << row;
        EXPECT_EQ(dialogs->shown.size(), 1u) << row;
    }
    EXPECT_EQ(server->Calls().size(), before);
}

TEST_F(MatchRankTab, AClaimFromTheRankingDisablesItsButtonAndTheNextAnswerKeepsItSo) {
    SeedStandings({});
    RaceMatch(1201, 1.f);  // first place, which has a prize once they are given
    server->SetMatchState(1201, 3);
    TabMatch* tab = OpenDetail(1201);
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(Shown(tab->btnAward.Get()));
    EXPECT_EQ(tab->btnAward.Get()->label.Get()->text, i18n::GetString(208));
    const int coins = GameSettings::CountCoin();
    // Delivery details already given: the claim goes without the form.
    GameSettings::SetRealName("Li Lei");
    GameSettings::SetPhoneNumber("13800138000");
    auto* view = AwardRankController::instance.Get()->awardRankView.Get();
    view->GetAward();
    ASSERT_TRUE(Settle());
    Step(2);
    EXPECT_GT(GameSettings::CountCoin(), coins);
    EXPECT_EQ(tab->btnAward.Get()->label.Get()->text, i18n::GetString(207));
    tab->RequestDatas();
    ASSERT_TRUE(Settle());
    Step(2);
    EXPECT_EQ(tab->btnAward.Get()->label.Get()->text, i18n::GetString(207));
    view->GetAward();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(CallsTo("getAward"), 1u);
}

TEST_F(MatchRankTab, StartingFromTheRankingWithTooFewCoinsSendsNoRequest) {
    SeedStandings({});
    TabMatch* tab = OpenDetail(1203);  // a paid open match
    ASSERT_NE(tab, nullptr);
    auto match = AwardRankManager::CurrentEntity();
    ASSERT_FALSE(match->isMatchFree());
    GameSettings::SetCountCoin(*match->costValue - 1);
    AwardRankController::instance.Get()->awardRankView.Get()->StartGame();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(CallsTo("matchStart"), 0u);
    EXPECT_EQ(GameSettings::CountCoin(), *match->costValue - 1);
}

TEST_F(MatchRankTab, StartingFromTheRankingStopsOnlyForABalanceBelowANamedFee) {
    AddMatch(1401, 1, 0, 0);
    AddMatch(1402, 1, 1, 800);
    server->AddMatch(R"({"matchId":1403,"name":"Odd Cup","costType":1,"skillPoint":10,"trackId":21002,)"
                     R"("trackLap":2,"state":1})");
    const struct {
        const char* what;
        int matchId, coins;
        bool sent;  // the match start goes to the server
        int coinsAfter;
        bool race;  // the car screen opens
    } cases[] = {
        {"free", 1401, 300, true, 300, true},
        {"fee covered", 1402, 800, true, 0, true},
        {"fee not covered", 1402, 799, false, 799, false},
        // No fee named: the server is asked, and the start ends at the fee, which cannot be taken.
        {"no fee named", 1403, 5000, true, 5000, false},
    };
    for (const auto& k : cases) {
        GameSettings::SetCountCoin(k.coins);
        dialogs->shown.clear();
        // A start from the ranking reopens it on the car screen's way back; each case opens its own match.
        online::AwardRankView::FromAwardRank = false;
        AwardRankManager::CurrentAIInfo.reset();
        TabMatch* tab = OpenDetail(k.matchId);
        ASSERT_NE(tab, nullptr) << k.what;
        ASSERT_EQ(AwardRankManager::CurrentEntity()->matchId, k.matchId) << k.what;
        const std::size_t before = CallsTo("matchStart");
        AwardRankController::instance.Get()->awardRankView.Get()->StartGame();
        ASSERT_TRUE(Settle()) << k.what;
        Step(3);
        EXPECT_EQ(CallsTo("matchStart"), before + (k.sent ? 1u : 0u)) << k.what;
        EXPECT_EQ(GameSettings::CountCoin(), k.coinsAfter) << k.what;
        EXPECT_EQ(AwardRankManager::CurrentAIInfo != nullptr, k.race) << k.what;
        if (k.sent && !k.race) {
            EXPECT_EQ(dialogs->shown.size(), 1u) << k.what;
        }
        if (auto* view = AwardRankController::instance.Get() ? AwardRankController::instance.Get()->awardRankView.Get()
                                                             : nullptr)
            view->OnBackButtomClicked();
        Step(2);
    }
}

TEST_F(MatchRankTab, TheMatchArrowsReloadTheNextMatchFromItsTop) {
    SeedStandings({});
    TabMatch* tab = OpenDetail(1201);
    ASSERT_NE(tab, nullptr);
    const int n = AwardRankManager::Instance().GetEntityAwardRankNum();
    ASSERT_GE(n, 4);
    EXPECT_TRUE(Shown(tab->btnLeft.Get()));  // the list wraps
    const std::size_t before = CallsTo("matchRank");
    tab->OnMatchLeft();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(AwardRankManager::Instance().CurrentItem(), n - 1);
    EXPECT_EQ(AwardRankManager::CurrentEntity(), AwardRankManager::Instance().GetEntityAwardRank(n - 1));
    ASSERT_EQ(CallsTo("matchRank"), before + 1);
    EXPECT_NE(server->CallsTo("/vq/matchRank").back().json.find("\"pageOffset\":0"), std::string::npos);
}

TEST_F(MatchRankTab, DraggingPastThePageEndsLoadsTheNextAndThePreviousPage) {
    SeedStandings(PackedRace(true));
    RaceMatch(1201, 130.f);  // ranked last, below every seeded standing
    TabMatch* tab = OpenDetail(1201);
    ASSERT_NE(tab, nullptr);
    TableWidget* table = tab->tableWidget.Get();
    online::MatchDataProvider* provider = tab->Provider();
    ASSERT_EQ(provider->GetPageOffset(), 0);
    ASSERT_EQ(provider->GetRowCount(), 21);
    ASSERT_LT(table->rowCount, TabMatch::PAGE_SIZE);  // a page holds more rows than the screen
    const std::string top = table->GetRow(0)->mCells[0]->label->text;
    EXPECT_EQ(top, "1");

    // The bottom of the page: the next one, continuing the view.
    table->SetFirstRow(TabMatch::PAGE_SIZE - table->rowCount);
    const std::size_t before = CallsTo("matchRank");
    tab->OnTableDragFinished();
    ASSERT_TRUE(Settle());
    Step(2);
    ASSERT_EQ(CallsTo("matchRank"), before + 1);
    const int step = TabMatch::PAGE_SIZE - table->rowCount;
    EXPECT_NE(server->CallsTo("/vq/matchRank").back().json.find("\"pageOffset\":" + std::to_string(step)),
              std::string::npos);
    EXPECT_EQ(provider->GetPageOffset(), step);
    EXPECT_EQ(table->GetRow(0)->mCells[0]->label->text, std::to_string(step + 1));
    // The rows of the new page keep their replay buttons, and the own row stays under the table.
    EXPECT_TRUE(tab->NeedClick(0));
    EXPECT_TRUE(tab->ownRowAnchor.Get()->activeSelf());
    EXPECT_EQ(tab->labelShowSelf.Get()->text, i18n::GetString(online::TabContent::TEXT_SHOW_SELF));
    EXPECT_LT(tab->scrollBar.Get()->barSize, 1.f);

    // The top of the page: back to the previous one.
    table->SetFirstRow(0);
    tab->OnTableDragFinished();
    ASSERT_TRUE(Settle());
    Step(2);
    EXPECT_EQ(provider->GetPageOffset(), 0);
    EXPECT_EQ(table->GetRow(0)->mCells[0]->label->text, "1");
}

TEST_F(MatchRankTab, TheBottomBarAndAFailedPageReloadFromTheTop) {
    SeedStandings({});
    RaceMatch(1201, 130.f);
    TabMatch* tab = OpenDetail(1201);
    ASSERT_NE(tab, nullptr);
    TableWidget* table = tab->tableWidget.Get();
    table->SetFirstRow(TabMatch::PAGE_SIZE - table->rowCount);
    tab->OnTableDragFinished();
    ASSERT_TRUE(Settle());
    Step(2);
    ASSERT_GT(tab->Provider()->GetPageOffset(), 0);
    // The way to the player's row opens the match's ranking at its top, as the tab always does.
    tab->OnBottomBarClicked();
    ASSERT_TRUE(Settle());
    Step(2);
    EXPECT_EQ(tab->Provider()->GetPageOffset(), 0);
    EXPECT_NE(server->CallsTo("/vq/matchRank").back().json.find("\"pageOffset\":0"), std::string::npos);

    // A page that fails keeps the rows shown and offers the retry.
    for (int i = 0; i < 3; ++i) server->InjectFault("matchRank", {ringroad::server::Fault::Kind::Http500});
    table->SetFirstRow(TabMatch::PAGE_SIZE - table->rowCount);
    tab->OnTableDragFinished();
    ASSERT_TRUE(WaitFor([&] { return !dialogs->shown.empty(); }, 15.0));
    EXPECT_EQ(tab->Provider()->GetPageOffset(), 0);
    EXPECT_EQ(table->GetRow(0)->mCells[0]->label->text, "1");
    EXPECT_FALSE(tab->ownRowAnchor.Get()->activeSelf());
    EXPECT_FALSE(tab->IsWaiting());
    ASSERT_TRUE(dialogs->shown[0].confirm);
}

TEST_F(MatchRankTab, ClosingTheRankingTwiceLeavesOnePagePerMatch) {
    SeedStandings({});
    for (int round = 0; round < 2; ++round) {
        TabMatch* tab = OpenDetail(1201);
        ASSERT_NE(tab, nullptr);
        AwardRankController::instance.Get()->awardRankView.Get()->OnBackButtomClicked();
        Step(2);
        EXPECT_EQ(AwardRankController::instance.Get()->awardRankView.Get(), nullptr);
        EXPECT_TRUE(View()->IsMoveable());
    }
    const int n = AwardRankManager::Instance().GetEntityAwardRankNum();
    EXPECT_EQ(View()->PageCount(), n);
    EXPECT_EQ(View()->itemGrid.Get()->transform().childCount(), n);
}

}  // namespace
