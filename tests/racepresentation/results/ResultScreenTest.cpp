// The result screen's buttons without a race: the rewarded video and the rate offer pay once, the loss's
// suggestion leads to the car screen, an exam is run again on a bought ticket, and a prize race's new best goes
// through the online client's upload with its retries and give-ups.
#include "racepresentation/results/NewResultView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/ArchiveInfo.h"
#include "catalogue/ArchiveInfoManager.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/ShopInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIEvents.h"
#include "engine/store/Prefs.h"
#include "platform/UrlOpener.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "profile/services/FrontendServices.h"
#include "profile/services/OnlineServices.h"
#include "tests/catalogue/CatalogueFixture.h"
#include "tests/support/UiTap.h"
#include "ui/UiRegistration.h"

namespace {

using namespace ringroad::results;

// Open() loads the screen, has its rules apply a made-up result and hands the report to
// UpdateResult; the tests then call the button methods and move the reveal's clock with Advance().
// The fake services record what they are asked and keep the callbacks, so a test plays the server
// or the player by calling them. Fakes, stored times and SceneConstant::isAwardRank have to be in
// place before Open(), because the rules run there and a prize race's upload starts there.
// Services, scene constants and the address launcher are global and are reset after each test.
HeroResult Hero(int standing, float lap) {
    HeroResult h;
    h.standing = standing;
    h.lapTimes = {lap, 0.f, 0.f};
    // One circle makes the single lap the whole race, so the two zero laps after it do not turn it
    // into an untimed run.
    h.circles = 1;
    h.totalTime = lap;
    return h;
}

// Holds what the screen displays beside the report. The lap should be the one given to Hero(), or
// the tables would show another time than the one the rules judged.
ScreenData Data(float lap) {
    ScreenData d;
    d.circles = 1;
    d.laps[0] = {lap, 1, 2};
    d.racers = {{true, "Player", "Comet", lap, true, ""}};
    // The upload test expects these two back as n2o 1 and crashes 2; they differ so that a swap
    // would show.
    d.n2oFireCount = 1;
    d.crashCount = 2;
    return d;
}

// The online client as the result screen sees it: each call is recorded and answered by the test.
class FakeOnline : public services::OnlineServices {
public:
    struct Upload {
        int n2o, crashes;
        float seconds;
    };
    std::vector<Upload> uploads;
    std::vector<std::string> files;
    std::vector<int> errors;
    // Empty until the first upload. A repeated upload replaces it, so after a retry the next call
    // answers the new attempt.
    std::function<void(const services::MatchUploadAnswer&)> answer;
    std::function<void(int)> fileDone;
    // The two buttons of the latest error message; calling one stands for the player's choice.
    std::function<void()> retry, cancel;
    bool black = false;
    std::vector<int> rankingsOpened;  // the level each opening names

    bool IsBlackUser() override { return black; }
    // An opening that names no level is noted as -1, so a lost level id shows up as a wrong entry.
    void OpenRankings(int, std::optional<int> levelId, std::optional<int>) override {
        rankingsOpened.push_back(levelId.value_or(-1));
    }

    // Answers nothing by itself: the screen stays in its uploading state until the test calls the
    // kept callback, which leaves room to check the waiting screen.
    void UploadMatchRecode(int n2o, int crashes, float seconds,
                           std::function<void(const services::MatchUploadAnswer&)> done) override {
        uploads.push_back({n2o, crashes, seconds});
        answer = std::move(done);
    }
    void UploadRecodeFile(const std::string& path, std::function<void(int)> done) override {
        files.push_back(path);
        fileDone = std::move(done);
    }
    void ShowErrorMessage(int code, engine::GameObject*, std::function<void()> r, std::function<void()> c) override {
        errors.push_back(code);
        retry = std::move(r);
        cancel = std::move(c);
    }
};

class FakeFrontend : public services::FrontendServices {
public:
    // The car ids asked for, in order; -1 means the car screen was opened without a particular
    // car.
    std::vector<int> suggested;
    void SuggestFromResult(int carId) override { suggested.push_back(carId); }
};

class ResultScreenTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        ui::RegisterUi();
        // Open() loads the screen by its resource name, so its template has to be registered
        // before any test body runs.
        NewResultView::RegisterTemplate();
        SceneConstant::isAwardRank = false;
    }
    void TearDown() override {
        // Done here and not at the end of a test body, because TearDown also runs after a failed
        // ASSERT has left the body early.
        SceneConstant::isAwardRank = false;
        services::Registered<services::OnlineServices>::ResetForTests();
        services::Registered<services::FrontendServices>::ResetForTests();
        // The launcher set by the video test holds a reference to a vector local to that test,
        // which no longer exists at this point.
        UrlOpener::SetLauncherForTests(nullptr);
        CatalogueFixture::TearDown();
    }
    // The screen after a race on `levelId`, its result applied to the profile.
    NewResultView* Open(int levelId, const HeroResult& hero, ScreenData data) {
        auto* screen =
            engine::Instantiate(engine::Resources::Load(NewResultView::RES_VIEW_RESULT))->GetComponent<NewResultView>();
        LevelInfo& level = *LevelInfoManager::GetLevelInfoByLevelId(levelId);
        // Gathered before the rules run, so the grades are those the race started with; only the
        // skill points are replaced afterwards by what the race left.
        data.grades = NewResultView::GatherGrades();
        // The flag chooses the rules: a prize race stores nothing, while the usual way pays coins
        // and writes stars and record into the profile.
        const Report& r =
            SceneConstant::isAwardRank ? screen->Rules().ApplyPrize(level, hero) : screen->Rules().Apply(level, hero);
        data.grades.skillPoints = ArchiveInfoManager::SkillPoint();
        // The hero's standing counts from zero and the screen's place from one. For a prize race
        // with a new best this call also starts the upload.
        screen->UpdateResult(data, r, hero.standing + 1, levelId, level.GID());
        return screen;
    }
};

TEST_F(ResultScreenTest, TheVideoAndTheRateOfferPayOnceAndNoUnknownAddressIsOpened) {
    std::vector<std::string> opened;
    UrlOpener::SetLauncherForTests([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // Level 16 is one of those that carry the rate offer, and first place makes the video pay
    // coins and not N2O.
    NewResultView* screen = Open(16, Hero(0, 60.f), Data(60.f));
    ASSERT_TRUE(screen->GetReport().rateOffer);
    int coins = GameSettings::CountCoin();
    screen->OnAdRewarded("video");
    screen->OnAdRewarded("video");  // a repeated message
    EXPECT_EQ(GameSettings::CountCoin() - coins, ResultRules::kVideoCoins);

    // Read anew, so the video's coins are not counted as part of the rating's reward.
    coins = GameSettings::CountCoin();
    const int n2o = GameSettings::CountN2O();
    screen->RateGame();
    screen->RateGame();  // a second tap
    EXPECT_EQ(GameSettings::CountCoin() - coins, ResultRules::kRateCoins);
    EXPECT_EQ(GameSettings::CountN2O() - n2o, ResultRules::kRateN2O);
    EXPECT_EQ(GameSettings::IsRated(), 1);
    // The reward is paid and the game marked as rated even though no page could be opened.
    EXPECT_TRUE(opened.empty()) << "the desktop knows no store page";
}

TEST_F(ResultScreenTest, TheRevealRunsOnItsOwnClockStarByStarThenTheTablesAndTheButtons) {
    NewResultView* screen = Open(0, Hero(0, 60.f), Data(60.f));
    ASSERT_EQ(screen->GetReport().outcome.stars, 3);
    // The order has to match the expected times below, as the two arrays are compared index by
    // index.
    const RevealStep steps[] = {RevealStep::Panel, RevealStep::Star1, RevealStep::Star2,  RevealStep::Star3,
                                RevealStep::Left,  RevealStep::Right, RevealStep::Buttons};
    std::vector<float> seen(std::size(steps), -1.f);
    // A simulated clock of eighths of a second (exact in binary), noting when each part first shows.
    for (int tick = 0; tick <= 40; ++tick) {
        // Looks before the clock moves, so the panel is seen at 0 and the first star at tick 4,
        // which is 0.5 s. The last tick stands at 5 s, one second past the buttons.
        for (std::size_t i = 0; i < std::size(steps); ++i)
            if (seen[i] < 0.f && screen->Revealed(steps[i])) seen[i] = tick * 0.125f;
        screen->Advance(0.125f);
    }
    // The stars and the left table follow each other at half a second, the right table and the
    // buttons at a full second. A part that never showed keeps its -1 and fails.
    const float expected[] = {0.f, 0.5f, 1.f, 1.5f, 2.f, 3.f, 4.f};
    for (std::size_t i = 0; i < std::size(steps); ++i) EXPECT_NEAR(seen[i], expected[i], 0.01f) << i;
}

TEST_F(ResultScreenTest, ALossSuggestionLeadsToTheCarScreenWithTheSuggestedCar) {
    struct Case {
        // The first flag advises an upgrade and goes before the next car: with it set the car
        // screen opens without a particular car, although car 3 is named in both rows.
        CarAdvice advice;
        int suggested;
    } cases[] = {
        {{true, "Comet", true, "Arrow R", 3}, -1},  // an upgrade first
        {{false, "Comet", true, "Arrow R", 3}, 3},  // then the next car
    };
    for (const Case& c : cases) {
        Fresh();
        ui::RegisterUi();
        NewResultView::RegisterTemplate();
        auto front = std::make_unique<FakeFrontend>();
        // The registry takes over the object, so this plain pointer is how the test still reaches
        // it; it is good only while the fake stays registered.
        FakeFrontend* fake = front.get();
        services::Registered<services::FrontendServices>::Register(std::move(front));
        ScreenData data = Data(70.f);
        data.advice = c.advice;
        NewResultView* screen = Open(0, Hero(5, 70.f), data);
        screen->Suggestion();
        screen->Suggestion();
        // Two taps must give one suggestion. The assertion also guards the read of the first
        // element below.
        ASSERT_EQ(fake->suggested.size(), 1u);
        EXPECT_EQ(fake->suggested[0], c.suggested);
        EXPECT_EQ(SceneConstant::sceneIndex, SceneConstant::Car);
    }
}

TEST_F(ResultScreenTest, AnExamIsRunAgainOnlyOnABoughtTicket) {
    for (bool enough : {false, true}) {
        SCOPED_TRACE(enough);
        Fresh();
        ui::RegisterUi();
        NewResultView::RegisterTemplate();
        NewResultView* screen = Open(55, Hero(1, 60.f), Data(60.f));
        EXPECT_FALSE(LevelInfoManager::IsExamBuyed(55)) << "the race used the ticket";
        const int price = LevelInfoManager::GetLevelInfoByLevelId(55)->TicketInfo().BuyInfo()->Currency();
        // The purse is emptied and then given exactly the price, so the two runs stand at no coins
        // and at just enough. Both must end at zero: one had nothing to spend, the other spent it
        // all.
        GameSettings::SubCountCoin(GameSettings::CountCoin());
        if (enough) GameSettings::AddCountCoin(price);
        int retried = 0;
        screen->onRetry = [&] { ++retried; };
        // Either the ticket is bought and the race restarted, or neither happens; a restart
        // without a ticket would be a free exam.
        screen->Retry();
        EXPECT_EQ(retried, enough ? 1 : 0);
        EXPECT_EQ(LevelInfoManager::IsExamBuyed(55), enough);
        EXPECT_EQ(GameSettings::CountCoin(), 0);
    }
}

TEST_F(ResultScreenTest, APrizeRacesNewBestIsUploadedWithItsRecordingUntilDoneOrGivenUp) {
    using Answer = services::MatchUploadAnswer;
    struct Case {
        const char* what;
        // Plays the server and the player once the upload is under way. It has to bring the upload
        // to an end, because the checks after it expect the leave button to be back.
        std::function<void(FakeOnline&)> script;
        int uploads, files;
    } cases[] = {
        {"accepted, then the recording",
         [](FakeOnline& f) {
             // The fields are the network code, the server's verdict and the recording to send.
             // Zero in the first two means accepted, and the named recording then goes out as a
             // second upload.
             f.answer(Answer{0, 0, "rec_17.bin"});
             // Calling an empty std::function throws, so a file upload that was never asked for is
             // reported here as a plain failure.
             ASSERT_TRUE(f.fileDone);
             f.fileDone(0);
         },
         1, 1},
        {"accepted without a recording",
         [](FakeOnline& f) {
             f.answer(Answer{0, 0, ""});
         },
         1, 0},
        {"a network error, retried",
         [](FakeOnline& f) {
             // A network error brings no verdict, hence the nullopt. The retry sends the whole
             // match again, which makes two uploads.
             f.answer(Answer{1, std::nullopt, ""});
             ASSERT_EQ(f.errors.size(), 1u);
             f.retry();
             f.answer(Answer{0, 0, ""});
         },
         2, 0},
        {"a network error, given up",
         [](FakeOnline& f) {
             f.answer(Answer{1, std::nullopt, ""});
             // Giving up ends the upload without another attempt, so the count stays at one and
             // the player may leave.
             f.cancel();
         },
         1, 0},
        {"refused by the server",
         [](FakeOnline& f) {
             f.answer(Answer{0, -3, ""});
             ASSERT_EQ(f.errors.size(), 1u);
             // The network code was 0, so the message has to carry the server's verdict.
             EXPECT_EQ(f.errors[0], -3);
             f.retry();  // a verdict offers no retry: both buttons give up
         },
         1, 0},
        {"the recording failed, then retried",
         [](FakeOnline& f) {
             f.answer(Answer{0, 0, "rec_17.bin"});
             // A code other than zero means the file did not arrive. The match itself was already
             // accepted, so the retry sends only the file: two files, but still one upload.
             f.fileDone(2);
             f.retry();
             f.fileDone(0);
         },
         1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        ui::RegisterUi();
        NewResultView::RegisterTemplate();
        auto online = std::make_unique<FakeOnline>();
        FakeOnline* fake = online.get();
        services::Registered<services::OnlineServices>::Register(std::move(online));
        // Set after Fresh() and before Open(), which reads it to choose the prize rules.
        SceneConstant::isAwardRank = true;
        NewResultView* screen = Open(3, Hero(0, 61.5f), Data(61.5f));
        ASSERT_EQ(fake->uploads.size(), 1u) << "no stored best: a new one";
        // 61.5 is exact in binary, so plain equality is enough here.
        EXPECT_EQ(fake->uploads[0].seconds, 61.5f);
        EXPECT_EQ(fake->uploads[0].n2o, 1);
        EXPECT_EQ(fake->uploads[0].crashes, 2);
        EXPECT_TRUE(screen->Uploading());
        EXPECT_FALSE(screen->LeaveShown()) << "the leave button waits for the upload";
        // Pressed while the upload still runs; the counts below show that it starts nothing of its
        // own.
        screen->Continue();
        c.script(*fake);
        EXPECT_EQ(static_cast<int>(fake->uploads.size()), c.uploads);
        EXPECT_EQ(static_cast<int>(fake->files.size()), c.files);
        EXPECT_FALSE(screen->Uploading());
        EXPECT_TRUE(screen->LeaveShown());
        screen->Continue();
        EXPECT_EQ(SceneConstant::sceneIndex, SceneConstant::Award);
    }
}

TEST_F(ResultScreenTest, APrizeRaceWithoutANewBestUploadsNothing) {
    auto online = std::make_unique<FakeOnline>();
    FakeOnline* fake = online.get();
    services::Registered<services::OnlineServices>::Register(std::move(online));
    SceneConstant::isAwardRank = true;
    // Level 3's match time, written before the level is looked up. The run's 61.5 is slower than
    // 55, so there is no new best and the leave button has nothing to wait for.
    engine::Prefs::SetFloat("LevelRecordTime3", 55.f);
    NewResultView* screen = Open(3, Hero(0, 61.5f), Data(61.5f));
    EXPECT_TRUE(fake->uploads.empty());
    EXPECT_TRUE(screen->LeaveShown());
}

}  // namespace

namespace {

// When each of `steps` first shows on a simulated clock of eighths of a second, -1 for never.
std::vector<float> Seen(NewResultView* screen, const std::vector<RevealStep>& steps, int ticks) {
    std::vector<float> seen(steps.size(), -1.f);
    for (int tick = 0; tick <= ticks; ++tick) {
        // A step that is already out when the count begins gets 0. The screen is left ticks + 1
        // eighths of a second further on, so a second count would not start from the same moment.
        for (std::size_t i = 0; i < steps.size(); ++i)
            if (seen[i] < 0.f && screen->Revealed(steps[i])) seen[i] = static_cast<float>(tick) * 0.125f;
        screen->Advance(0.125f);
    }
    return seen;
}

}  // namespace

TEST_F(ResultScreenTest, TheRewardPanelOpensFromTheWinsButtonAndRevealsWhatTheRulesPaidInOrder) {
    struct Case {
        const char* name;
        int priorStars;
        float priorRecord;
        // The rows are first pass, stars and record, and the value is the place each takes from
        // the top. Hidden rows leave no gap, and a single row goes to the middle place, 1.
        std::array<int, 3> slots;  // -1: the row stays hidden
    };
    const Case cases[] = {
        {"a first win with three stars and a record shows all three rows", 0, -1.f, {0, 1, 2}},
        {"a second win with a new best moves the star and record rows up", 1, 100.f, {-1, 0, 1}},
        {"a second win without a best shows the star row alone in the middle", 1, 30.f, {-1, 1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        engine::Prefs::SetInt("LevelunlockStars0", c.priorStars);
        // The run takes 60 s, so -1 (no record) and 100 make it a new best, while 30 does not.
        engine::Prefs::SetFloat("LevelRecordTime0", c.priorRecord);
        NewResultView* screen = Open(0, Hero(0, 60.f), Data(60.f));
        ASSERT_EQ(screen->GetReport().outcome.stars, 3);
        // Far past the result's own reveal, whose buttons come at 4 s, so what shows later belongs
        // to the reward panel.
        screen->Advance(10.f);
        ASSERT_TRUE(screen->Revealed(RevealStep::Buttons));
        EXPECT_FALSE(screen->BenefitOpen());
        EXPECT_FALSE(screen->Revealed(RevealStep::Benefit2)) << "nothing of the panel before the tap";

        const int coins = GameSettings::CountCoin();
        const int points = ArchiveInfoManager::SkillPoint();
        screen->ShowPanelBenefit();
        // It must neither start the panel's clock again nor pay anything; the times and balances
        // below would show both.
        screen->ShowPanelBenefit();  // a second tap
        ASSERT_TRUE(screen->BenefitOpen());
        // Whether the win raises the grade is not fixed in the table. It is taken from the screen,
        // checked against the report and then decides which timetable applies.
        const bool levelUp = screen->Texts().needShowLevelUp;
        EXPECT_EQ(levelUp, screen->GetReport().gradeAfter != screen->GetReport().gradeBefore);
        EXPECT_FALSE(screen->Texts().levelUp.empty()) << "the next grade's nitro bonus at least";

        const std::vector<RevealStep> steps = {RevealStep::Benefit1, RevealStep::Benefit2, RevealStep::Benefit3,
                                               RevealStep::Badge,    RevealStep::LevelUp,  RevealStep::BenefitButtons};
        // 64 ticks cover 8 s. The longest case ends at 5.5 s: three rows from 0.5, the badge at
        // 3.5, the grade line at 4.5 and then the buttons.
        const std::vector<float> seen = Seen(screen, steps, 64);
        // Shown rows a second apart from half a second on, then the badge, the grade line and the buttons.
        float at = 0.5f;
        for (int i = 0; i < 3; ++i) {
            if (c.slots[i] < 0) {
                // A hidden row takes no time either: the clock is not moved on, so with only the
                // star row the badge comes at 1.5 s.
                EXPECT_LT(seen[i], 0.f) << "row " << i;
                continue;
            }
            EXPECT_NEAR(seen[i], at, 0.01f) << "row " << i;
            at += 1.f;
        }
        EXPECT_NEAR(seen[3], at, 0.01f);
        at += 1.f;
        if (levelUp) {
            EXPECT_NEAR(seen[4], at, 0.01f);
            at += 1.f;
        } else {
            EXPECT_LT(seen[4], 0.f) << "the grade line waits for a grade that rose";
        }
        EXPECT_NEAR(seen[5], at, 0.01f) << "the buttons once, after everything";
        for (int i = 0; i < 3; ++i) EXPECT_EQ(screen->RewardSlotShown(i), c.slots[i]) << "row " << i;
        EXPECT_EQ(GameSettings::CountCoin(), coins) << "the panel only shows what was paid";
        EXPECT_EQ(ArchiveInfoManager::SkillPoint(), points);
    }
}

TEST_F(ResultScreenTest, AnExamWinOpensTheExamPanelWithItsGradeAndALossOpensNone) {
    struct Case {
        const char* name;
        // 5000 points put the player above the grade this exam gives, so passing it raises
        // nothing.
        int priorSkill;
        bool raised;
    };
    const Case cases[] = {
        {"an exam that raises the grade", 0, true},
        {"an exam below the grade held", 5000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        if (c.priorSkill > 0) ArchiveInfoManager::SetSkillPoint(c.priorSkill);
        // The ticket is bought before the race, since applying an exam's result uses it up.
        LevelInfoManager::BuyExam(55);
        HeroResult hero = Hero(0, 50.f);
        NewResultView* screen = Open(55, hero, Data(50.f));
        ASSERT_TRUE(screen->GetReport().exam);
        ASSERT_TRUE(screen->GetReport().outcome.win);
        screen->Advance(10.f);
        screen->ShowPanelExamBenefit();
        ASSERT_TRUE(screen->BenefitOpen());
        const ScreenTexts& t = screen->Texts();
        EXPECT_EQ(t.needShowLevelUp, c.raised);
        const std::string grade = ArchiveInfoManager::GetArchivementById(2)->ArchiveName();
        if (c.raised) {
            EXPECT_NE(t.examArchive.find(grade), std::string::npos) << t.examArchive;
        } else {
            // When the grade does not rise, a fixed text stands in place of the grade's name.
            EXPECT_EQ(t.examArchive, i18n::GetString(113));
        }
        const std::vector<float> seen = Seen(screen, {RevealStep::LevelUp, RevealStep::BenefitButtons}, 24);
        // The grade line takes a second of its own: with it the buttons come at 1.5 s, without it
        // at 0.5 s.
        EXPECT_NEAR(seen[1], c.raised ? 1.5f : 0.5f, 0.01f);
        EXPECT_EQ(seen[0] >= 0.f, c.raised);
        EXPECT_FALSE(screen->Revealed(RevealStep::Benefit2)) << "no career rows after an exam";
    }

    // A lost career race has no reward panel, so asking for it must leave the panel shut even
    // after the whole reveal has run.
    Fresh();
    NewResultView* lost = Open(0, Hero(7, 60.f), Data(60.f));
    ASSERT_FALSE(lost->GetReport().outcome.win);
    lost->Advance(10.f);
    lost->ShowPanelBenefit();
    EXPECT_FALSE(lost->BenefitOpen());
}

namespace {

// A tap off the buttons (on the screen's mask) brings what the reveal still holds at once, on the result and on
// the reward panel, so nobody waits for the buttons.
TEST_F(ResultScreenTest, ATapOffTheButtonsBringsTheRestOfTheRevealAtOnce) {
    NewResultView* screen = Open(0, Hero(0, 60.f), Data(60.f));
    ASSERT_EQ(screen->GetReport().outcome.stars, 3);
    // A quarter of a second is before the first star at 0.5 s, so everything after the panel is
    // still to come.
    screen->Advance(0.25f);
    ASSERT_FALSE(screen->Revealed(RevealStep::Buttons));
    auto* mask = screen->gameObject()->transform().Find("Mask");
    ASSERT_NE(mask, nullptr);
    auto* listener = mask->gameObject()->GetComponent<engine::UIEventListener>();
    ASSERT_NE(listener, nullptr);
    // The clock is not moved between this click and the checks, so the click alone has to bring
    // the remaining steps.
    listener->OnClick();
    for (RevealStep step : {RevealStep::Star3, RevealStep::Left, RevealStep::Right, RevealStep::Buttons})
        EXPECT_TRUE(screen->Revealed(step)) << static_cast<int>(step);

    screen->ShowPanelBenefit();
    // Again before the first row, which is due half a second after the panel opens. The same
    // listener then has to act on the panel's reveal and not on the finished one of the result.
    screen->Advance(0.25f);
    ASSERT_FALSE(screen->Revealed(RevealStep::BenefitButtons));
    listener->OnClick();
    for (RevealStep step : {RevealStep::Benefit1, RevealStep::Badge, RevealStep::BenefitButtons})
        EXPECT_TRUE(screen->Revealed(step)) << static_cast<int>(step);
    listener->OnClick();  // nothing left to bring
    EXPECT_TRUE(screen->Revealed(RevealStep::BenefitButtons));
}

}  // namespace

namespace {

// The rankings' button comes with the reward panel's last step, only after a win that set the level's record and
// only for a player who is not black-listed; it opens the rankings on the level just raced.
TEST_F(ResultScreenTest, TheRankingsAreOfferedAfterAWinThatSetTheRecordToAPlayerNotBlackListed) {
    struct Case {
        const char* what;
        int standing;
        // The level's stored best before the race: -1 for none, while 30 is faster than the run's
        // 60 and so stays the record.
        float priorRecord;
        bool black;
        bool offered;
    } cases[] = {
        {"a first win sets the record", 0, -1.f, false, true},
        {"a win slower than the record", 0, 30.f, false, false},
        {"a loss", 5, -1.f, false, false},
        {"a black-listed player", 0, -1.f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        ui::RegisterUi();
        NewResultView::RegisterTemplate();
        auto online = std::make_unique<FakeOnline>();
        FakeOnline* fake = online.get();
        fake->black = c.black;
        services::Registered<services::OnlineServices>::Register(std::move(online));
        engine::Prefs::SetFloat("LevelRecordTime0", c.priorRecord);
        NewResultView* screen = Open(0, Hero(c.standing, 60.f), Data(60.f));
        screen->Advance(10.f);
        // A loss has no reward panel, so its reveal ends with the result's own buttons; a win has
        // to go on through the panel to its last step.
        if (screen->GetReport().outcome.win) {
            screen->ShowPanelBenefit();
            screen->Advance(10.f);
        }
        ASSERT_TRUE(
            screen->Revealed(screen->GetReport().outcome.win ? RevealStep::BenefitButtons : RevealStep::Buttons));
        EXPECT_EQ(screen->OnlineButtonShown(), c.offered);
        if (!c.offered) continue;
        auto* button = screen->gameObject()->transform().Find("PanelButtons/BtnUpload");
        ASSERT_NE(button, nullptr);
        Step();
        // The tap goes to the button object and not to a method of the screen, so it also shows
        // that the button is wired up.
        Tap(button->gameObject());
        Step(2);
        // The braces give a list with the single entry 0, not an empty one: exactly one opening,
        // on level 0.
        EXPECT_EQ(fake->rankingsOpened, std::vector<int>{0});
    }
}

}  // namespace
