// What the loading scene tells of the race about to start: the rule and track line, the rewards per race mode,
// the direction mark, and for an exam the rank it grants.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/ArchiveInfo.h"
#include "catalogue/ArchiveInfoData.h"
#include "catalogue/ArchiveInfoManager.h"
#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoData.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/ClassInfo.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/ModeInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIMarkup.h"
#include "engine/gui/UISprite.h"
#include "frontend/loading/LoadingScene.h"
#include "profile/Format.h"
#include "profile/SceneConstant.h"
#include "profile/Utils.h"
#include "profile/services/OnlineServices.h"
#include "profile/services/Registered.h"
#include "profile/text/i18n.h"
#include "tests/frontend/common/CommonSceneFixture.h"

namespace {

using frontend::Briefing;

// Checks the loading scene at two depths. Some tests call Briefing::Of or PrizeRow::Of and compare
// the plain values they return; the others build the scene with LoadingController::BuildScene,
// look up the LoadingView and read its widgets after ShowBriefing. Expected texts mostly come from
// the same catalogue and text table the scene uses. What a scene shows depends on shared static
// state (selected level, isAwardRank, registered online service, language), so a test sets that
// state before it builds and puts back what would change the next test.
class LoadingBriefing : public CommonSceneTest {
protected:
    // Walks the ids upwards from 0 and stops short of FIRST_EXAM_ID, so the result is the lowest
    // matching career level and an exam is not returned. Ids without a level are skipped before
    // the test runs on them. With no match the result is nullptr, which callers assert against.
    static LevelInfo* FirstLevel(const std::function<bool(const LevelInfo&)>& test) {
        for (int id = 0; id < LevelInfo::FIRST_EXAM_ID; ++id)
            if (LevelInfo* l = LevelInfoManager::GetLevelInfoByLevelId(id); l && test(*l)) return l;
        return nullptr;
    }
    // The length is compared first because the sizes are unsigned: with a shorter s the
    // subtraction would wrap round to a huge offset. An empty end matches every string.
    static bool EndsWith(const std::string& s, const std::string& end) {
        return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
    }
};

TEST_F(LoadingBriefing, EachRaceModeListsItsOwnStandings) {
    // The mode is matched against RaceType().Id(). The times flag picks how a row is labelled: by
    // its time limit, or by its place.
    struct Case {
        int mode;
        int shownStandings;
        bool times;
    };
    for (const Case c : {Case{0, 3, false}, Case{1, 3, true}, Case{2, 2, false}}) {
        SCOPED_TRACE(c.mode);
        LevelInfo* level = FirstLevel([&](const LevelInfo& l) { return l.RaceType().Id() == c.mode; });
        ASSERT_NE(level, nullptr);
        // This test hands over a car; the following ones pass nullptr, so Of has to work without
        // one as well.
        const Briefing b = Briefing::Of(*level, CarInfoManager::GetCurrentCarInfo());
        EXPECT_FALSE(b.exam);
        int shown = 0;
        // Hidden rows are checked too: mode 2 shows only two standings, yet the label, coins and
        // points of each entry must still match the level's arrays at the same index.
        for (std::size_t i = 0; i < b.standings.size(); ++i) {
            const Briefing::Reward& r = b.standings[i];
            shown += r.shown ? 1 : 0;
            // The index counts from 0 and the places from 1, so row 0 in modes 0 and 2 formats
            // text 16 with 1. Mode 1 shows the row's time limit instead.
            const std::string label = c.times ? Utils::ConvertTime2String(level->TimeLimitPassStandard()[i])
                                              : Format(i18n::GetString(16), static_cast<int>(i) + 1);
            EXPECT_EQ(r.label, label) << i;
            EXPECT_EQ(r.coin, level->StarRewardCoin()[i]) << i;
            EXPECT_EQ(r.skillPoint, level->StarRewardSkillPoint()[i]) << i;
        }
        EXPECT_EQ(shown, c.shownStandings);
        EXPECT_EQ(b.newRecord.coin, level->RecordRewardCoin());
        EXPECT_EQ(b.rule, Format(i18n::GetString(107), level->RaceType().Desc()));
    }
}

TEST_F(LoadingBriefing, TheTrackLineEndsInTheDirectionMark) {
    // Both directions are tried on a real level each: text 91 marks a reverse track and 92 a
    // forward one. Only the end of the line is compared, so the wording before the mark is free to
    // change.
    for (const bool reverse : {true, false}) {
        LevelInfo* level = FirstLevel([&](const LevelInfo& l) { return l.IsReverse() == reverse; });
        ASSERT_NE(level, nullptr) << reverse;
        EXPECT_TRUE(EndsWith(Briefing::Of(*level, nullptr).track, i18n::GetString(reverse ? 91 : 92))) << reverse;
    }
}

TEST_F(LoadingBriefing, TheFirstPassRowGivesWayToANoteOnceItsPointsWereGranted) {
    LevelInfo* level = LevelInfoManager::GetLevelInfoByLevelId(0);
    ASSERT_NE(level, nullptr);
    Briefing b = Briefing::Of(*level, nullptr);
    EXPECT_TRUE(b.firstPass.shown);
    EXPECT_FALSE(b.firstPassObtained);
    EXPECT_EQ(b.firstPass.coin, level->FirstPassRewardCoin());
    // Both flags are set together, so this test does not tell which of them hides the row.
    level->SetIsSkillPointObtained(true);
    level->SetIsSkillPointObtainedByPlay(true);
    // A Briefing is a value filled in by Of, so the one taken earlier does not follow the level's
    // flags and has to be made again.
    b = Briefing::Of(*level, nullptr);
    EXPECT_FALSE(b.firstPass.shown);
    EXPECT_EQ(b.firstPassObtainedHint, i18n::GetString(112));
}

TEST_F(LoadingBriefing, AnExamNamesItsRankAndWhetherItStillPays) {
    const int n = 3;
    // Exam ids run on from FIRST_EXAM_ID while ranks count from 1, hence the minus one: rank 3 is
    // the level FIRST_EXAM_ID + 2.
    LevelInfo* exam = LevelInfoManager::GetLevelInfoByLevelId(LevelInfo::FIRST_EXAM_ID + n - 1);
    const ArchiveInfo* rank = ArchiveInfoData::GetById(n);
    ASSERT_NE(exam, nullptr);
    ASSERT_NE(rank, nullptr);
    Briefing b = Briefing::Of(*exam, nullptr);
    EXPECT_TRUE(b.exam);
    EXPECT_EQ(b.rule, Format(i18n::GetString(107), i18n::GetString(384)));
    // The inner Format turns the rank's name into a phrase, which then becomes the last argument
    // of the title, after "L" and 3.
    EXPECT_EQ(b.title, Format(i18n::GetString(79), "L", n, Format(i18n::GetString(170), rank->ArchiveName())));
    EXPECT_EQ(b.examHint, Format(i18n::GetString(16), 1) + Format(i18n::GetString(114), rank->SkillPoint()));
    EXPECT_EQ(b.examBadge, rank->IconLarge());
    // Holding the rank already, the exam pays no skill points.
    ArchiveInfoManager::SetSkillPoint(rank->SkillPoint());
    // The player now has exactly the rank's own number of points, so this also pins the boundary:
    // reaching the figure is enough to hold the rank.
    b = Briefing::Of(*exam, nullptr);
    EXPECT_EQ(b.examHint, i18n::GetString(113));
}

TEST_F(LoadingBriefing, APrizeOpponentsRowShowsNothingAsTheServerSentIt) {
    const CarInfo& knownCar = CarInfoData::datas().front();
    // The rank of a player with zero points, which is also what a row must show when no skill was
    // sent.
    const std::string firstRank = ArchiveInfoManager::GetArchivementBySkillPoint(0).ArchiveName();
    struct Case {
        const char* what;
        std::string name;
        // An empty optional stands for a value the server left out.
        std::optional<int> carGid, skill, icon;
        std::string shownName, shownCar, avatar;
    };
    // Avatars 0, 1, 3 and 9 are kept as sent, while 42 and -1 both fall back to Avatar_0. An
    // unknown or absent car and an empty name each show as "-".
    const Case cases[] = {
        {"plain", "Ace", knownCar.GID(), 0, 3, "Ace", knownCar.CarName(), "Avatar_3"},
        {"mark-up in the name", "[FF0000]Red[-]", knownCar.GID(), 0, 0, engine::UIMarkup::Escape("[FF0000]Red[-]"),
         knownCar.CarName(), "Avatar_0"},
        {"empty name", "", knownCar.GID(), 0, 9, "-", knownCar.CarName(), "Avatar_9"},
        {"car the game does not have", "Ace", 99999, 0, 1, "Ace", "-", "Avatar_1"},
        {"no car, no skill, avatar out of range", "Ace", std::nullopt, std::nullopt, 42, "Ace", "-", "Avatar_0"},
        {"negative avatar", "Ace", knownCar.GID(), std::nullopt, -1, "Ace", knownCar.CarName(), "Avatar_0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order here is skill, icon, car, unlike in Case, where the car comes first. All three
        // are optional ints, so swapping them would still compile.
        const frontend::PrizeRow r = frontend::PrizeRow::Of({nullptr, c.name, c.skill, c.icon, c.carGid});
        EXPECT_EQ(r.name, c.shownName);
        // What the label draws is the nickname exactly as typed, brackets included.
        if (!c.name.empty()) {
            EXPECT_EQ(engine::UIMarkup::Strip(r.name), c.name);
        }
        EXPECT_EQ(r.car, c.shownCar);
        EXPECT_EQ(r.avatar, c.avatar);
        // Each case in the table has a skill of 0 or none, so the check runs for all of them; a
        // case with more points would need an expected rank of its own.
        if (!c.skill || *c.skill == 0) {
            EXPECT_EQ(r.rank, firstRank);
        }
    }
}

// Stands in for the online service with fixed answers: three opponents without skill points, all
// in the catalogue's first car, and a race name with a colour code in it.
class ThreeOpponents : public services::OnlineServices {
public:
    std::vector<services::PrizeOpponent> PrizeRaceOpponents() override {
        const int car = CarInfoData::datas().front().GID();
        return {{nullptr, "One", 0, 1, car}, {nullptr, "Two", 0, 2, car}, {nullptr, "Three", 0, 3, car}};
    }
    std::string PrizeRaceName() override { return "Winter [FF0000]Cup"; }
};

// The match's own track, laps and direction, whichever level the event was set up on.
TEST_F(LoadingBriefing, APrizeRaceNamesTheMatchsTrackLapsAndDirection) {
    class Match : public services::EntityAwardRank {
    public:
        int direction = 0;
        std::string MatchTrackName() const override { return "London"; }
        int MatchLaps() const override { return 3; }
        int MatchTrackDirection() const override { return direction; }
    };
    services::Registered<services::OnlineServices>::Register(std::make_unique<ThreeOpponents>());
    SceneConstant::isAwardRank = true;
    LevelInfoManager::SetSelectedLevelInfo(0);
    // Zero is forward and any other value counts as reverse: 1 and 2 must both end in text 91.
    // Level 0 stays selected throughout, so the changing mark can only come from the match.
    for (const int direction : {0, 1, 2}) {
        SCOPED_TRACE(direction);
        auto match = std::make_shared<Match>();
        match->direction = direction;
        // The match must be in place before the scene is built and the briefing shown, as the
        // track line is read from it.
        services::AwardRankManager::CurrentEntity = match;
        frontend::LoadingController::BuildScene();
        auto* view = engine::GameObject::FindObjectOfType<frontend::LoadingView>();
        ASSERT_NE(view, nullptr);
        view->ShowBriefing();
        EXPECT_EQ(view->labelTrack->text,
                  Format(i18n::GetString(108), "London", 3) + " " + i18n::GetString(direction != 0 ? 91 : 92));
        // Destroyed at once, root and all, so that FindObjectOfType in the next pass cannot find
        // this pass's view.
        engine::DestroyImmediate(view->gameObject()->transform().root()->gameObject());
    }
    services::AwardRankManager::ResetForTests();
    SceneConstant::isAwardRank = false;
    services::Registered<services::OnlineServices>::ResetForTests();
}

TEST_F(LoadingBriefing, APrizeRaceListsItsOpponentsAndHidesTheSurplusRows) {
    services::Registered<services::OnlineServices>::Register(std::make_unique<ThreeOpponents>());
    SceneConstant::isAwardRank = true;
    frontend::LoadingController::BuildScene();
    auto* view = engine::GameObject::FindObjectOfType<frontend::LoadingView>();
    ASSERT_NE(view, nullptr);
    view->ShowBriefing();
    EXPECT_TRUE(view->panelAward->activeSelf());
    EXPECT_FALSE(view->panelRegular->activeSelf());
    EXPECT_FALSE(view->panelExam->activeSelf());
    EXPECT_EQ(view->labelRule->text, Format(i18n::GetString(107), i18n::GetString(385)));
    // The match's title, as the server sent it: its brackets show, they colour nothing.
    EXPECT_TRUE(view->labelTitle->gameObject()->activeSelf());
    // The label holds the escaped form; stripping the mark-up from it must give back the name
    // exactly as it was sent.
    EXPECT_EQ(view->labelTitle->text, engine::UIMarkup::Escape("Winter [FF0000]Cup"));
    EXPECT_EQ(engine::UIMarkup::Strip(view->labelTitle->text), "Winter [FF0000]Cup");
    const char* names[] = {"One", "Two", "Three"};
    // Goes over every row the panel has, not just the filled ones: rows from index 3 on must be
    // switched off. Their texts are not looked at, and names has only three entries, so it is read
    // for k below 3 alone.
    for (std::size_t k = 0; k < view->panelAwardItems.size(); ++k) {
        SCOPED_TRACE(k);
        const frontend::PrizeRowWidgets& w = view->panelAwardItems[k];
        EXPECT_EQ(w.root->activeSelf(), k < 3);
        if (k < 3) {
            EXPECT_EQ(w.name->text, names[k]);
            EXPECT_EQ(w.car->text, CarInfoData::datas().front().CarName());
        }
    }
    services::Registered<services::OnlineServices>::ResetForTests();
}

// The reward panel, the race line's pictures and the plates, as each kind of race shows them.
TEST_F(LoadingBriefing, EachKindOfRaceShowsItsPanelWithItsHintsPicturesAndPlates) {
    services::Registered<services::OnlineServices>::Register(std::make_unique<ThreeOpponents>());
    const CarInfo* car = CarInfoManager::GetCurrentCarInfo();
    ASSERT_NE(car, nullptr);
    // Exactly one of the last three flags is true per row, so each pass also proves the other two
    // panels are off. Career and prize race both use level 0; isAwardRank alone tells them apart.
    const struct {
        const char* what;
        int level;
        bool prize;
        bool regular, exam, award;
    } kinds[] = {
        {"career", 0, false, true, false, false},
        {"exam", LevelInfo::FIRST_EXAM_ID + 2, false, false, true, false},
        {"prize race", 0, true, false, false, true},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.what);
        SceneConstant::isAwardRank = k.prize;
        LevelInfoManager::SetSelectedLevelInfo(k.level);
        frontend::LoadingController::BuildScene();
        auto* view = engine::GameObject::FindObjectOfType<frontend::LoadingView>();
        ASSERT_NE(view, nullptr);
        view->Awake();
        view->ShowBriefing();
        EXPECT_EQ(view->panelRegular->activeSelf(), k.regular);
        EXPECT_EQ(view->panelExam->activeSelf(), k.exam);
        EXPECT_EQ(view->panelAward->activeSelf(), k.award);
        // Every kind names the car's class with its badge.
        EXPECT_EQ(view->imgCarClass->spriteName,
                  std::string(frontend::LoadingView::STR_ICON_RANK) + car->ClassType()->ClassTypeName());
        EXPECT_TRUE(view->imgCarClass->gameObject()->activeSelf());
        // The car line names class and car; the label under it the car alone.
        EXPECT_EQ(view->labelCarNameHint->text,
                  Format(i18n::GetString(109), car->ClassType()->ClassTypeName(), car->CarName()));
        EXPECT_EQ(view->labelCarName->text, car->CarName());
        EXPECT_TRUE(view->imgTrack->gameObject()->activeSelf());
        if (k.regular) {
            EXPECT_EQ(view->panelInfoLabelTitle->text, i18n::GetString(8));
            EXPECT_EQ(view->panelInfoLabelRankHint->text, i18n::GetString(12));
            EXPECT_EQ(view->panelInfoLabelStarHint->text, i18n::GetString(13));
            EXPECT_EQ(view->panelInfoLabelCoinBenefitHint->text, i18n::GetString(14));
            EXPECT_EQ(view->panelInfoLabelSkillPointBenefitHint->text, i18n::GetString(15));
        }
        if (k.exam) {
            // Rank 3 belongs to the exam chosen in the table, FIRST_EXAM_ID + 2; the two have to
            // be changed together.
            const ArchiveInfo* rank = ArchiveInfoData::GetById(3);
            EXPECT_EQ(view->panelExamBargeBackground->spriteName, rank->IconLarge());
            EXPECT_EQ(view->panelExamBargeForeground->spriteName, rank->IconForeground());
        }
        // The plates carry the sprites the text table names, in whichever panel is up.
        EXPECT_EQ(view->spriteFirstPlay->spriteName, i18n::GetString(640));
        EXPECT_EQ(view->spriteFirstPlayNew->spriteName, i18n::GetString(640));
        EXPECT_EQ(view->spriteNewRecord->spriteName, i18n::GetString(641));
        engine::DestroyImmediate(view->gameObject()->transform().root()->gameObject());
    }
    SceneConstant::isAwardRank = false;
    services::Registered<services::OnlineServices>::ResetForTests();
}

TEST_F(LoadingBriefing, TheHintsTitleIsTheTextTablesInEitherLanguage) {
    // The language is shared by all tests, so the current one is kept here and set again after the
    // loop.
    const int language = i18n::CurrentLanguage();
    for (const int lang : {0, 1}) {
        SCOPED_TRACE(lang);
        i18n::SetCurrentLanguage(lang);
        LevelInfoManager::SetSelectedLevelInfo(0);
        frontend::LoadingController::BuildScene();
        auto* view = engine::GameObject::FindObjectOfType<frontend::LoadingView>();
        ASSERT_NE(view, nullptr);
        view->ShowBriefing();
        // Spelled out rather than read from the text table, so a wrong table entry or a label left
        // in the other language fails here.
        EXPECT_EQ(view->panelInfoLabelTitle->text, lang == 0 ? "奖励" : "Prize");
        engine::DestroyImmediate(view->gameObject()->transform().root()->gameObject());
    }
    i18n::SetCurrentLanguage(language);
}

TEST_F(LoadingBriefing, TapToContinueCountsDownAndGoesOnByItself) {
    // Nothing is loaded meanwhile: only the countdown runs.
    frontend::LoadingController::holdForScreenshots = true;
    LevelInfoManager::SetSelectedLevelInfo(0);
    frontend::LoadingController::BuildScene();
    auto* view = engine::GameObject::FindObjectOfType<frontend::LoadingView>();
    ASSERT_NE(view, nullptr);
    int calls = 0;
    // The callback only counts its calls, which shows both that the scene does not go on early and
    // that it goes on just once.
    view->RefreshProgress([&](engine::GameObject*) { ++calls; });
    EXPECT_EQ(view->labelProgress->text, i18n::GetString(111) + " 10");
    EXPECT_TRUE(view->waitForCountdown);
    EXPECT_TRUE(view->container->activeSelf());
    // After 3.5 of the 10 seconds, 6.5 are left and the label shows 6. The starting text has the
    // bare number, the running countdown puts it in brackets.
    StepSeconds(3.5f);
    EXPECT_EQ(view->labelProgress->text, i18n::GetString(111) + " (6)");
    EXPECT_EQ(calls, 0);
    // Makes 10.5 seconds in all, just past the end of the countdown. No touch was fed, so the
    // single call comes from the countdown itself.
    StepSeconds(7.f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(view->waitForCountdown);
    // The flag is static and would otherwise hold back the loading in later tests too.
    frontend::LoadingController::holdForScreenshots = false;
}

}  // namespace
