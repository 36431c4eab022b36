// The rankings screen against the seeded game server on a loopback port.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIMarkup.h"
#include "engine/store/Prefs.h"
#include "online/Online.h"
#include "online/client/OnlineSettings.h"
#include "online/rankings/RankingsFlow.h"
#include "online/rankings/ViewOnline.h"
#include "profile/Format.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "profile/services/OnlineServices.h"
#include "profile/text/i18n.h"
#include "tests/online/OnlineFixture.h"
#include "ui/UiRegistration.h"
#include "ui/base/AbstractController.h"
#include "ui/base/AbstractView.h"
#include "ui/dialogs/DialogCommon.h"

namespace {

using online::TabRecord;
using online::ViewOnline;
using Json = nlohmann::json;

// Each test gets the catalogue and screens registered and a server seeded with 300 players. The
// open screen is held in `view`, an engine reference that the tests also use to see whether the
// screen still exists.
class RankingsScreen : public OnlineFixture {
protected:
    void SetUp() override {
        // The base comes first because `server`, seeded at the end of this method, belongs to it.
        OnlineFixture::SetUp();
        ui::RegisterUi();
        online::RegisterAll();
        ringroad::server::SeedOptions seed;
        seed.players = 300;
        server->Seed(seed);
    }
    void TearDown() override {
        // These resets clear state held in statics, which would otherwise outlive the fixture
        // object and reach the next test. They run before the base tears down what lies beneath
        // them.
        ViewOnline::ResetForTests();
        AbstractController::ResetForTests();
        AbstractView::ResetForTests();
        services::Registered<services::OnlineServices>::ResetForTests();
        OnlineFixture::TearDown();
    }
    // The level and the exam are both passed whichever tab is opened, since the two record tabs
    // each hold an id of their own. The screen stays in `view`, so callers may ignore the result.
    ViewOnline* Open(ViewOnline::TabEnum tab, int level, int exam) {
        view = ViewOnline::Show(nullptr, tab, level, exam);
        return view.Get();
    }
    // Frames until the tab has an answer loaded and nothing is in flight.
    bool Loaded(online::TabContent* tab) {
        // Both halves are needed: nothing is in flight before the first request either, and a tab
        // that loads a second time may still hold its previous answer while the new one is on its
        // way.
        return WaitFor([tab] {
            return tab->dataProvider->GetResponse() != nullptr && !online::OnlineController::HasUnfinishedRequest();
        });
    }
    // Parses every record query so far, in the order of arrival, so `back()` is the latest one.
    // The result is a copy: it has to be fetched again after each action.
    std::vector<Json> RecordQueries() const {
        std::vector<Json> out;
        for (const auto& c : server->CallsTo("/vq/recordQuery")) out.push_back(Json::parse(c.json));
        return out;
    }
    static std::string Text(const engine::Ref<engine::UILabel>& l) { return l ? l->text : std::string("<none>"); }
    engine::Ref<ViewOnline> view;
};

TEST_F(RankingsScreen, OpenedAfterALevelItShowsThatLevelAndItsNeighbours) {
    // The result screen's rankings button after level 9, with no exam won yet.
    services::Registered<services::OnlineServices>::Get().ShowRanking(nullptr, ViewOnline::Level, 9, 0);
    view = engine::GameObject::FindObjectOfType<ViewOnline>();
    ASSERT_TRUE(view);
    Step();
    EXPECT_EQ(view->tabWidget->pageIndex, ViewOnline::Level);
    TabRecord* level = view->tblLevel.Get();
    EXPECT_EQ(level->localLevelID, 9);
    // Level ids count from 0 and a chapter has six levels. Level 9 is 6 + 3, the fourth of chapter
    // 2, and stands in the middle between its neighbours 8 (2, 3) and 10 (2, 5).
    EXPECT_EQ(Text(level->btnLevels[0]), Format(i18n::GetString(313), 2, 3));
    EXPECT_EQ(Text(level->btnLevels[1]), Format(i18n::GetString(315), 2, 4));
    EXPECT_EQ(Text(level->btnLevels[2]), Format(i18n::GetString(314), 2, 5));
    // The exam 0 passed above is not among the exam ids 54 to 62, so the tab holds the first of
    // them.
    EXPECT_EQ(view->tblExam->localLevelID, 54);
    EXPECT_FALSE(view->tblExam->gameObject()->activeSelf());
}

TEST_F(RankingsScreen, WithoutALevelTheRecordTabsHoldTheLastLevelAndExamWon) {
    // The main menu's button opens on the last level and exam won, as the result screen stored them.
    ViewOnline::SetCurrentLevel(12);
    ViewOnline::SetCurrentExam(57);
    // Without ids of its own the call has to fall back on the two stored just before. Both tabs
    // are filled, not only the one it opens on.
    services::Registered<services::OnlineServices>::Get().OpenRankings(ViewOnline::Exam, std::nullopt, std::nullopt);
    view = engine::GameObject::FindObjectOfType<ViewOnline>();
    ASSERT_TRUE(view);
    // The ids are already in place before the first frame; the selected page is checked after one.
    EXPECT_EQ(view->tblExam->localLevelID, 57);
    EXPECT_EQ(view->tblLevel->localLevelID, 12);
    Step();
    EXPECT_EQ(view->tabWidget->pageIndex, ViewOnline::Exam);
}

// One row of the paging table. `move` is a plain function pointer, which works because the
// TabRecord functions are static. `to` is a level id in the rows that move and a chapter number,
// counted from 1, in the three "number" rows.
struct PagingCase {
    const char* what;
    int (*move)(int);
    int from, to;
};

// There are two separate rings, levels 0 to 53 and exams 54 to 62, and stepping off one end comes
// back at the other end of the same ring. Chapter moves go to the first of six levels: 9 / 6 is
// chapter index 1, so right gives 2 * 6 = 12 and left gives 0. Level 50 lies in the ninth and last
// chapter, so its right neighbour is number 1. No server is involved, hence no fixture.
TEST(RankingsLevelPaging, LevelsWrapInsideTheCareerAndTheExamsAndChaptersMoveToTheirFirstLevel) {
    const PagingCase cases[] = {
        {"left from the first level", &TabRecord::PreviousLevel, 0, 53},
        {"right from the last level", &TabRecord::NextLevel, 53, 0},
        {"left inside the career", &TabRecord::PreviousLevel, 9, 8},
        {"left from the first exam", &TabRecord::PreviousLevel, 54, 62},
        {"right from the last exam", &TabRecord::NextLevel, 62, 54},
        {"right inside the exams", &TabRecord::NextLevel, 57, 58},
        {"chapter left from the first chapter", &TabRecord::ChapterLeftLevel, 3, 48},
        {"chapter right from the last chapter", &TabRecord::ChapterRightLevel, 50, 0},
        {"chapter right from level 9", &TabRecord::ChapterRightLevel, 9, 12},
        {"chapter left from level 9", &TabRecord::ChapterLeftLevel, 9, 0},
        {"chapter left number from level 3", &TabRecord::GetChapterLeft, 3, 9},
        {"chapter right number from level 50", &TabRecord::GetChapterRight, 50, 1},
        {"chapter right number from level 9", &TabRecord::GetChapterRight, 9, 3},
    };
    for (const PagingCase& c : cases) EXPECT_EQ(c.move(c.from), c.to) << c.what;
}

TEST_F(RankingsScreen, ALevelOpensOnItsCarsRankingAndTheSwitchShowsAllCars) {
    Open(ViewOnline::Level, 9, 54);
    TabRecord* tab = view->tblLevel.Get();
    ASSERT_TRUE(Loaded(tab));
    LevelInfo* nine = LevelInfoManager::GetLevelInfoByLevelId(9);
    const CarInfo* car = CarInfoManager::GetCarInfoById(TabRecord::FindCarID(*nine));
    ASSERT_NE(car, nullptr);
    // The queries name levels and cars by their GID, not by the ids the catalogue is searched
    // with, so the expected values go through GID() too.
    const int carGid = car->GID();
    auto queries = RecordQueries();
    ASSERT_FALSE(queries.empty());
    EXPECT_EQ(queries.back()["levelId"], nine->GID());
    EXPECT_EQ(queries.back()["carId"], carGid);
    EXPECT_FALSE(tab->switchWidget->leftSelected);
    // Kept as the measure for the switch: the list of all cars must be longer than that of this
    // one car.
    const int carRows = tab->dataProvider->GetRowCount();

    tab->switchWidget->OnBtnLeftClicked();
    ASSERT_TRUE(Loaded(tab));
    queries = RecordQueries();
    // All cars is asked for by leaving `carId` out, not by sending a special value.
    EXPECT_FALSE(queries.back().contains("carId"));
    EXPECT_GT(tab->dataProvider->GetRowCount(), carRows);
    EXPECT_TRUE(tab->switchWidget->leftSelected);
    const std::size_t sent = queries.size();
    tab->switchWidget->OnBtnLeftClicked();  // already on all cars
    // The frames give a repeated query time to show up before the count is compared.
    Step(3);
    EXPECT_EQ(RecordQueries().size(), sent);

    // Another level goes back to that level's car.
    tab->OnLevelRight();
    ASSERT_TRUE(Loaded(tab));
    LevelInfo* ten = LevelInfoManager::GetLevelInfoByLevelId(10);
    queries = RecordQueries();
    EXPECT_EQ(queries.back()["levelId"], ten->GID());
    EXPECT_EQ(queries.back()["carId"], CarInfoManager::GetCarInfoById(TabRecord::FindCarID(*ten))->GID());
    EXPECT_FALSE(tab->switchWidget->leftSelected);
}

TEST_F(RankingsScreen, ALevelWhoseRecordTheServerRejectedShowsNoRaceButtonAndNoOwnRow) {
    // Set before the screen opens, and for level 9 alone, so that the step to level 10 below
    // reaches a level without this status.
    LevelInfoManager::GetLevelInfoByLevelId(9)->SetProperty(LevelInfo::PROPERTY_STATUS, -1);
    Open(ViewOnline::Level, 9, 54);
    TabRecord* tab = view->tblLevel.Get();
    ASSERT_TRUE(Loaded(tab));
    EXPECT_FALSE(tab->btnNew->activeSelf());
    EXPECT_FALSE(tab->btnStart->activeSelf());
    EXPECT_FALSE(tab->self->gameObject()->activeSelf());
    // Without a verdict the player is offered a first run.
    tab->OnLevelRight();
    ASSERT_TRUE(Loaded(tab));
    EXPECT_TRUE(tab->btnNew->activeSelf());
    EXPECT_FALSE(tab->btnStart->activeSelf());
}

TEST_F(RankingsScreen, StartingALockedLevelOpensTheMapAtItsChapter) {
    Open(ViewOnline::Level, 14, 54);
    TabRecord* tab = view->tblLevel.Get();
    Step();
    // A precondition, not the subject: with the level open, StartGame would have no reason to turn
    // to the map.
    ASSERT_TRUE(LevelInfoManager::IsLevelLocked(2, 14));
    tab->StartGame();
    // The page counts chapters from 0: 14 / 6 = 2, the same index IsLevelLocked takes above, while
    // the labels would call it chapter 3.
    EXPECT_EQ(GameSettings::IndexLevelPage(), 2);
    EXPECT_EQ(SceneConstant::sceneIndex, SceneConstant::Level);
}

TEST_F(RankingsScreen, StartingAnExamWithoutItsTicketOpensTheExamList) {
    Open(ViewOnline::Exam, 0, 57);
    Step();
    view->tblExam->StartGame();
    // The exam page is the distance from the first exam: 57 - 54 = 3.
    EXPECT_EQ(GameSettings::IndexExamPage(), 3);
    EXPECT_EQ(SceneConstant::sceneIndex, SceneConstant::Exam);
}

TEST_F(RankingsScreen, TabsQueuedBehindTheProfileUpdateAllLoad) {
    // A fresh installation: opening the screen sends the registration, and both tabs ask while it is on its way.
    Open(ViewOnline::Skill, 0, 54);
    Step();
    // The second tab is chosen after a single frame and without waiting for the first to load,
    // which is what puts both behind the same registration.
    view->tabWidget->SetSelected(ViewOnline::Wealth);
    Step();
    auto* skill = view->tabWidget->Page(ViewOnline::Skill)->tabContent.Get();
    auto* wealth = view->tabWidget->Page(ViewOnline::Wealth)->tabContent.Get();
    ASSERT_TRUE(Loaded(static_cast<online::TabContent*>(skill)));
    ASSERT_TRUE(Loaded(static_cast<online::TabContent*>(wealth)));
    // One query for each of the two tabs but a single update: the second tab waits for the one
    // under way and does not start another.
    EXPECT_EQ(server->CallsTo("/vq/userQuery").size(), 2u);
    EXPECT_EQ(server->CallsTo("/vq/update").size(), 1u);
}

TEST_F(RankingsScreen, ThePlayersOwnRowIsYellowAndCarriesTheirRank) {
    Open(ViewOnline::Skill, 0, 54);
    auto* skill = static_cast<online::TabSkill*>(view->tabWidget->Page(ViewOnline::Skill)->tabContent.Get());
    ASSERT_TRUE(Loaded(skill));
    const int own = skill->dataProvider->MyPosition();
    // -1 stands for a player who is not in the ranking, so this makes sure the row checked below
    // shows a real rank.
    ASSERT_GE(own, 0);
    TableRow* row = skill->rowSelf.Get();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(skill->self->gameObject()->activeSelf());
    // The position counts from 0 and the rank from 1: position 41 would read 42. The [FFFF00] and
    // [-] around it are the label's colour markup.
    EXPECT_EQ(row->mCells[0]->label->text, "[FFFF00]" + std::to_string(own + 1) + "[-]");
    EXPECT_EQ(row->mCells[1]->label->text, "[FFFF00]" + GameSettings::HeroName() + "[-]");
    EXPECT_TRUE(skill->btnChangeName->activeSelf());
    // The player's row in the table is highlighted too.
    EXPECT_TRUE(skill->tableWidget->IsSelfVisiable());
}

TEST_F(RankingsScreen, APlayerWithoutRankStillSeesTheOwnRowWithRankZero) {
    // A black-listed player sends no update, so the server never knows them.
    engine::Prefs::SetInt(online::OnlineSettings::KEY_USER_STATUS, -1);
    Open(ViewOnline::Skill, 0, 54);
    auto* skill = static_cast<online::TabSkill*>(view->tabWidget->Page(ViewOnline::Skill)->tabContent.Get());
    ASSERT_TRUE(Loaded(skill));
    EXPECT_EQ(skill->dataProvider->MyPosition(), -1);
    // Rank 0 fits the usual position plus one, with -1 as the position. The row is still filled,
    // and the label beside it carries its own text for this case.
    EXPECT_EQ(skill->rowSelf->mCells[0]->label->text, "[FFFF00]0[-]");
    EXPECT_EQ(skill->labelShowSelf->text, i18n::GetString(321));
}

TEST_F(RankingsScreen, AllPaintsShowAsTheirOwnTextInTheWealthRanking) {
    // The provider is tested alone on an empty object; it needs neither the screen nor an answer
    // from the server.
    auto* provider = engine::GameObject::Create("Wealth")->AddComponent<online::WealthDataProvider>();
    provider->columns = 8;
    online::EntityUserInfo u;
    u.name = "[FF0000]Red[-]";
    u.paint = 1000;
    u.wealth = 123456;
    u.coin = 9999;
    const auto& row = provider->SetRowData(4, u);
    // Row index 4 is shown as rank 5.
    EXPECT_EQ(row[0].text, "5");
    // A name may itself look like markup. After stripping, the brackets must still be there, which
    // shows that the cell escaped them and did not let the player colour the name.
    EXPECT_EQ(engine::UIMarkup::Strip(*row[1].text), "[FF0000]Red[-]");
    // Large amounts are cut to whole ten thousands: 123456 / 10000 gives 12, and the rest is
    // dropped. The 9999 coins below stay under that limit and are written out.
    EXPECT_EQ(row[3].text, "12W");
    // A paint count of 1000 is replaced by a text, while an ordinary count such as the 7 below is
    // printed as a number.
    EXPECT_EQ(row[5].text, i18n::GetString(326));
    EXPECT_EQ(row[7].text, "9999");
    u.paint = 7;
    EXPECT_EQ(provider->SetRowData(4, u)[5].text, "7");
}

TEST_F(RankingsScreen, TheBackKeyClosesTheScreen) {
    Open(ViewOnline::Skill, 0, 54);
    ASSERT_TRUE(Loaded(static_cast<online::TabContent*>(view->tabWidget->Page(0)->tabContent.Get())));
    PressKey(engine::KeyCode::Escape);
    Step(3);
    // Nobody cleared `view`: the reference turns false because the screen it points to was
    // destroyed.
    EXPECT_FALSE(view);
}

TEST_F(RankingsScreen, AServerThatTricklesShowsTheNetworkErrorAfterOneDeadlineNotTwo) {
    // The server trickles one byte every 200 ms, to the screen's first update and to the page behind it: only
    // a deadline ends either.
    online::OnlineController::SetRequestDeadlineMs(1500);
    server->InjectFault("update", {ringroad::server::Fault::Kind::Drip, 200});
    server->InjectFault("userQuery", {ringroad::server::Fault::Kind::Drip, 200});
    // The capture has to exist before the screen opens, since the update is sent from there.
    engine::LogCapture log;
    Open(ViewOnline::Skill, 0, 54);
    DialogCommonController* dialog = nullptr;
    // The 20 seconds only bound the wait. That a single deadline passed is shown by the log line
    // and by the missing userQuery below.
    ASSERT_TRUE(WaitFor(
        [&] {
            auto* object = engine::GameObject::FindWithTag("DialogCommon");
            dialog = object ? object->GetComponent<DialogCommonController>() : nullptr;
            return dialog != nullptr;
        },
        20.0));
    // The dialog came with the update's deadline: the page that waited behind it was not sent to wait out a
    // deadline of its own.
    EXPECT_TRUE(log.Contains("OnUpdateAllCallback error!"));
    EXPECT_TRUE(server->CallsTo("/vq/userQuery").empty());
    EXPECT_EQ(dialog->View()->title->text, i18n::GetString(23));
    EXPECT_EQ(dialog->View()->content->text, i18n::GetString(25));
    // Its retry asks for the page, which the server now answers.
    server->ClearFaults();
    Step();
    dialog->Confirm(nullptr);
    ASSERT_TRUE(Loaded(static_cast<online::TabContent*>(view->tabWidget->Page(ViewOnline::Skill)->tabContent.Get())));
    EXPECT_EQ(server->CallsTo("/vq/userQuery").size(), 1u);
}

TEST_F(RankingsScreen, StandingAloneTheScreenLeadsToTheMainMenuOnceClosed) {
    online::StartRankings();
    Step(3);
    view = engine::GameObject::FindObjectOfType<ViewOnline>();
    ASSERT_TRUE(view);
    // The opening requests are allowed to finish first, so that closing is tested on a screen at
    // rest.
    ASSERT_TRUE(Settle());
    Step(2);
    view->OnBackButtomClicked(nullptr);
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveSceneName() == Constant::SCENE_NAME_MAIN; }, 60));
    // The scene's name alone would not show that anything was built in it; the panel root does.
    EXPECT_NE(engine::GameObject::FindWithTag(Constant::TAG_PANEL_ROOT), nullptr);
}

}  // namespace
