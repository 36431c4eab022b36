// The result screen's buttons without a race: the rewarded video and the rate offer pay once, the loss's
// suggestion leads to the car screen, an exam is run again on a bought ticket, and a prize race's new best goes
// through the online client's upload with its retries and give-ups.
#include "racepresentation/results/ResultScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/ShopInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/store/Prefs.h"
#include "platform/UrlOpener.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "profile/services/FrontendServices.h"
#include "profile/services/OnlineServices.h"
#include "tests/catalogue/CatalogueFixture.h"
#include "ui/UiRegistration.h"

namespace {

using namespace ringroad::results;

HeroResult Hero(int standing, float lap) {
    HeroResult h;
    h.standing = standing;
    h.lapTimes = {lap, 0.f, 0.f};
    h.circles = 1;
    h.totalTime = lap;
    return h;
}

ScreenData Data(float lap) {
    ScreenData d;
    d.circles = 1;
    d.laps[0] = {lap, 1, 2};
    d.racers = {{true, "Player", "Comet", lap, true}};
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
    std::function<void(const services::MatchUploadAnswer&)> answer;
    std::function<void(int)> fileDone;
    std::function<void()> retry, cancel;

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
    std::vector<int> suggested;
    void SuggestFromResult(int carId) override { suggested.push_back(carId); }
};

class ResultScreenTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        ui::RegisterUi();
        ResultScreen::RegisterTemplate();
        SceneConstant::isAwardRank = false;
    }
    void TearDown() override {
        SceneConstant::isAwardRank = false;
        services::Registered<services::OnlineServices>::ResetForTests();
        services::Registered<services::FrontendServices>::ResetForTests();
        UrlOpener::SetLauncherForTests(nullptr);
        CatalogueFixture::TearDown();
    }
    // The screen after a race on `levelId`, its result applied to the profile.
    ResultScreen* Open(int levelId, const HeroResult& hero, ScreenData data) {
        auto* screen =
            engine::Instantiate(engine::Resources::Load(ResultScreen::RES_VIEW_RESULT))->GetComponent<ResultScreen>();
        LevelInfo& level = *LevelInfoManager::GetLevelInfoByLevelId(levelId);
        const Report& r =
            SceneConstant::isAwardRank ? screen->Rules().ApplyPrize(level, hero) : screen->Rules().Apply(level, hero);
        screen->Fill(data, r, hero.standing + 1, levelId);
        return screen;
    }
};

TEST_F(ResultScreenTest, TheVideoAndTheRateOfferPayOnceAndNoUnknownAddressIsOpened) {
    std::vector<std::string> opened;
    UrlOpener::SetLauncherForTests([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    ResultScreen* screen = Open(16, Hero(0, 60.f), Data(60.f));
    ASSERT_TRUE(screen->GetReport().rateOffer);
    int coins = GameSettings::CountCoin();
    screen->OnAdRewarded("video");
    screen->OnAdRewarded("video");  // a repeated message
    EXPECT_EQ(GameSettings::CountCoin() - coins, ResultRules::kVideoCoins);

    coins = GameSettings::CountCoin();
    const int n2o = GameSettings::CountN2O();
    screen->RateGame();
    screen->RateGame();  // a second tap
    EXPECT_EQ(GameSettings::CountCoin() - coins, ResultRules::kRateCoins);
    EXPECT_EQ(GameSettings::CountN2O() - n2o, ResultRules::kRateN2O);
    EXPECT_EQ(GameSettings::IsRated(), 1);
    EXPECT_TRUE(opened.empty()) << "the desktop knows no store page";
}

TEST_F(ResultScreenTest, ALossSuggestionLeadsToTheCarScreenWithTheSuggestedCar) {
    struct Case {
        CarAdvice advice;
        int suggested;
    } cases[] = {
        {{true, "Comet", true, "Arrow R", 3}, -1},  // an upgrade first
        {{false, "Comet", true, "Arrow R", 3}, 3},  // then the next car
    };
    for (const Case& c : cases) {
        Fresh();
        ui::RegisterUi();
        ResultScreen::RegisterTemplate();
        auto front = std::make_unique<FakeFrontend>();
        FakeFrontend* fake = front.get();
        services::Registered<services::FrontendServices>::Register(std::move(front));
        ScreenData data = Data(70.f);
        data.advice = c.advice;
        ResultScreen* screen = Open(0, Hero(5, 70.f), data);
        screen->Suggestion();
        screen->Suggestion();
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
        ResultScreen::RegisterTemplate();
        ResultScreen* screen = Open(55, Hero(1, 60.f), Data(60.f));
        EXPECT_FALSE(LevelInfoManager::IsExamBuyed(55)) << "the race used the ticket";
        const int price = LevelInfoManager::GetLevelInfoByLevelId(55)->TicketInfo().BuyInfo()->Currency();
        GameSettings::SubCountCoin(GameSettings::CountCoin());
        if (enough) GameSettings::AddCountCoin(price);
        int retried = 0;
        screen->onRetry = [&] { ++retried; };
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
        std::function<void(FakeOnline&)> script;
        int uploads, files;
    } cases[] = {
        {"accepted, then the recording",
         [](FakeOnline& f) {
             f.answer(Answer{0, 0, "rec_17.bin"});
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
             f.answer(Answer{1, std::nullopt, ""});
             ASSERT_EQ(f.errors.size(), 1u);
             f.retry();
             f.answer(Answer{0, 0, ""});
         },
         2, 0},
        {"a network error, given up",
         [](FakeOnline& f) {
             f.answer(Answer{1, std::nullopt, ""});
             f.cancel();
         },
         1, 0},
        {"refused by the server",
         [](FakeOnline& f) {
             f.answer(Answer{0, -3, ""});
             ASSERT_EQ(f.errors.size(), 1u);
             EXPECT_EQ(f.errors[0], -3);
             f.retry();  // a verdict offers no retry: both buttons give up
         },
         1, 0},
        {"the recording failed, then retried",
         [](FakeOnline& f) {
             f.answer(Answer{0, 0, "rec_17.bin"});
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
        ResultScreen::RegisterTemplate();
        auto online = std::make_unique<FakeOnline>();
        FakeOnline* fake = online.get();
        services::Registered<services::OnlineServices>::Register(std::move(online));
        SceneConstant::isAwardRank = true;
        ResultScreen* screen = Open(3, Hero(0, 61.5f), Data(61.5f));
        ASSERT_EQ(fake->uploads.size(), 1u) << "no stored best: a new one";
        EXPECT_EQ(fake->uploads[0].seconds, 61.5f);
        EXPECT_EQ(fake->uploads[0].n2o, 1);
        EXPECT_EQ(fake->uploads[0].crashes, 2);
        EXPECT_TRUE(screen->Uploading());
        EXPECT_FALSE(screen->LeaveShown()) << "the leave button waits for the upload";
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
    engine::Prefs::SetFloat("LevelRecordTime3", 55.f);
    ResultScreen* screen = Open(3, Hero(0, 61.5f), Data(61.5f));
    EXPECT_TRUE(fake->uploads.empty());
    EXPECT_TRUE(screen->LeaveShown());
}

}  // namespace
