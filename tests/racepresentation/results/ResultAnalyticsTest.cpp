// What a race end tells the analytics, as the desktop writes it to the log: the frame-rate figures once, the
// race's nitro, crash, control and camera events, then the outcome's funnel, in the order the result screen sends
// them.
#include "racepresentation/results/ResultAnalytics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/ArchiveInfo.h"
#include "catalogue/ArchiveInfoManager.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "platform/PlatformEditor.h"
#include "platform/PlatformUtil.h"
#include "platform/UMengConstant.h"
#include "profile/GameSettings.h"
#include "race/control/RaceResource.h"
#include "racepresentation/results/ResultRules.h"
#include "tests/catalogue/CatalogueFixture.h"

namespace {

using ringroad::results::HeroResult;
using ringroad::results::ResultRules;

// The tests send a finished race's events through the desktop platform, which logs them, and
// compare the captured log with the expected lines. Funnel cuts the log down to analytics lines in
// a short form, so order, missing events and extra events all count. A race passes through three
// calls in a fixed order: SendRaceEvents, then ResultRules::Apply, whose report SendOutcomeEvents
// needs. What was sent or won earlier lives in the preferences, which a test seeds or lets build
// up between calls.
class ResultAnalyticsTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        PlatformUtil::SetInstanceForTests(std::make_unique<PlatformEditor>());
        UMengConstant::ResetForTests();
    }
    void TearDown() override {
        PlatformUtil::ResetForTests();
        UMengConstant::ResetForTests();
        CatalogueFixture::TearDown();
    }
    // The analytics lines of the log, in order.
    static std::vector<std::string> Funnel(const engine::LogCapture& log) {
        std::vector<std::string> out;
        for (const std::string& line : log.Lines()) {
            // An event line ending in "eventId : Pass; label : 5_Pass" comes out as "Pass 5_Pass".
            // The 10 added to sep is the length of "; label : ", so it must change with that text.
            const std::string prefix = "onEvent - eventId : ";
            if (line.rfind(prefix, 0) == 0) {
                const auto sep = line.find("; label : ");
                out.push_back(line.substr(prefix.size(), sep - prefix.size()) + " " + line.substr(sep + 10));
            } else if (line.rfind("FinishLevel", 0) == 0 || line.rfind("FailLevel", 0) == 0 ||
                       line.rfind("setPlayerLevel", 0) == 0) {
                // The level lines have no id and label to split, so they are kept whole. Any other
                // log line is dropped.
                out.push_back(line);
            }
        }
        return out;
    }
};

TEST_F(ResultAnalyticsTest, OneRaceEndSendsItsEventsInOrder) {
    struct Case {
        const char* what;
        int level;
        // Counted from zero: 2 is third place and still wins with one star, while 5 loses.
        int standing;
        int n2o, crashes;
        // KEY is expected as the label ending TS and GRAVITY as GS; STANDARD as Far and OVERLOOK
        // as Near.
        int controlWay, driveView;
        // These are the stored results from before the race. No prior stars makes a win a first
        // pass, which adds the CarUse event and the further Pass events. The failures then show in
        // the PASS label through the FailLabel steps: 2 gives PASS_02, but 7 gives PASS_10.
        int priorStars, failTimes;
        bool fpsSentBefore;
        // "{gid}" stands for the level's GID, "{q}" for the quality level, "{grade}" for the exam grade's GID.
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"a first win of the first level, third place",
         0,
         2,
         3,
         1,
         GameSettings::ControlWayEnum::KEY,
         GameSettings::DriveViewEnum::STANDARD,
         0,
         0,
         false,
         {"FPSR {gid}_FPS_2_2_{q}", "FPSC FPS_2_2_2_2_{q}", "Tool {gid}_N2_03", "Crash {gid}_Crash_01",
          "Drive {gid}_TS", "Drive {gid}_Far", "Pass {gid}_PassCnt", "FinishLevel - level : Level-0", "CarUse {gid}_7",
          "Pass {gid}_Pass", "Pass {gid}_PASS_00", "Pass {gid}_Star1"}},
        {"a second win: no first pass, counts of eleven and more written as 10, tilt and the near view",
         0,
         0,
         11,
         12,
         GameSettings::ControlWayEnum::GRAVITY,
         GameSettings::DriveViewEnum::OVERLOOK,
         3,
         0,
         true,
         {"Tool {gid}_N2_10", "Crash {gid}_Crash_10", "Drive {gid}_GS", "Drive {gid}_Near", "Pass {gid}_PassCnt",
          "FinishLevel - level : Level-0"}},
        {"a loss outside the first chapter: no frame rate per level",
         9,
         5,
         0,
         2,
         GameSettings::ControlWayEnum::KEY,
         GameSettings::DriveViewEnum::STANDARD,
         0,
         0,
         true,
         {"Tool {gid}_N2_00", "Crash {gid}_Crash_02", "Drive {gid}_TS", "Drive {gid}_Far",
          "FailLevel - level : Level-9", "Pass {gid}_FailCnt"}},
        {"a first pass of a time race after seven failures",
         7,
         0,
         0,
         0,
         GameSettings::ControlWayEnum::KEY,
         GameSettings::DriveViewEnum::STANDARD,
         0,
         7,
         true,
         {"Tool {gid}_N2_00", "Crash {gid}_Crash_00", "Drive {gid}_TS", "Drive {gid}_Far", "Pass {gid}_PassCnt",
          "FinishLevel - level : Level-7", "CarUse {gid}_7", "Pass {gid}_Pass", "Pass {gid}_PASS_10",
          "Pass {gid}_Star3"}},
        {"the first exam won: its grade is gained",
         LevelInfo::FIRST_EXAM_ID,
         0,
         1,
         0,
         GameSettings::ControlWayEnum::KEY,
         GameSettings::DriveViewEnum::STANDARD,
         0,
         2,
         false,
         {"FPSR {gid}_FPS_2_2_{q}", "FPSC FPS_2_2_2_2_{q}", "Tool {gid}_N2_01", "Crash {gid}_Crash_00",
          "Drive {gid}_TS", "Drive {gid}_Far", "Pass {gid}_PassCnt",
          "FinishLevel - level : Level-" + std::to_string(LevelInfo::FIRST_EXAM_ID), "CarUse {gid}_7",
          "Pass {gid}_Pass", "Pass {gid}_PASS_02", "Rank {grade}_{gid}", "setPlayerLevel:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh clears the stored preferences, so the row's seeds must come after it. The platform
        // and the analytics state are then set up again as in SetUp, so no row inherits anything
        // from the one before.
        Fresh();
        PlatformUtil::SetInstanceForTests(std::make_unique<PlatformEditor>());
        UMengConstant::ResetForTests();
        engine::Prefs::SetInt("LevelunlockStars" + std::to_string(c.level), c.priorStars);
        engine::Prefs::SetInt("FailTimes" + std::to_string(c.level), c.failTimes);
        // Progress is stored by chapter, six levels to each: level 9 writes 3 under
        // UnlockChapterLevel1, and level 7 writes 1 under the same key. The exam is outside this
        // scheme and gets its own permission key below.
        if (c.level < LevelInfo::FIRST_EXAM_ID)
            engine::Prefs::SetInt("UnlockChapterLevel" + std::to_string(c.level / 6), c.level % 6);
        if (c.level == LevelInfo::FIRST_EXAM_ID)
            engine::Prefs::SetInt("ExamHavePermission" + std::to_string(c.level), 1);
        // Tilt is kept only where the device has the sensor.
        GameSettings::SetGravitySensorEnable(c.controlWay == GameSettings::ControlWayEnum::GRAVITY);
        // This has to follow the sensor setting: with the sensor still off, the GRAVITY row would
        // lose its tilt choice and its GS label.
        GameSettings::SetControlWay(c.controlWay);
        GameSettings::SetDriveView(c.driveView);
        LevelInfo& level = *LevelInfoManager::GetLevelInfoByLevelId(c.level);
        // Two separate marks hold back the two frame-rate events: one per level, keyed by the GID
        // and not the level id, and one for the whole installation. Both are set here, so such a
        // row expects no FPS line.
        if (c.fpsSentBefore) {
            engine::Prefs::SetInt(std::string(ringroad::results::KEY_FPS_RACE) + std::to_string(level.GID()), 1);
            engine::Prefs::SetInt(ringroad::results::KEY_FPS_CHECK, 1);
        }
        HeroResult hero;
        hero.standing = c.standing;
        hero.circles = 1;
        hero.lapTimes = {61.5f};
        hero.totalTime = 61.5f;
        hero.n2oFireCount = c.n2o;
        hero.crashCount = c.crashes;
        // This is the 7 that ends the CarUse labels.
        hero.carGid = 7;

        // The capture starts only after the seeding, so that lines logged while preparing the row
        // stay out of the comparison.
        engine::LogCapture log;
        ringroad::results::SendRaceEvents(level, hero);
        ResultRules rules;
        const auto& report = rules.Apply(level, hero);
        ringroad::results::SendOutcomeEvents(level, report, hero.carGid);

        auto fill = [&](std::string s) {
            auto put = [&s](const std::string& key, const std::string& value) {
                // The search starts over after each replacement until the key is gone, so a value
                // must never contain its own key or the loop would not end. Plain numbers cannot.
                for (auto at = s.find(key); at != std::string::npos; at = s.find(key)) s.replace(at, key.size(), value);
            };
            put("{gid}", std::to_string(level.GID()));
            put("{q}", std::to_string(QualityManager::GetQualityLevel()));
            // Only the exam row uses {grade}. Winning the first exam gains the grade with id 1,
            // but the event carries that grade's GID, hence the lookup.
            put("{grade}", std::to_string(ArchiveInfoManager::GetArchivementById(1)->GID()));
            return s;
        };
        std::vector<std::string> expected;
        for (const auto& e : c.events) expected.push_back(fill(e));
        EXPECT_EQ(Funnel(log), expected);
    }
}

TEST_F(ResultAnalyticsTest, TheFrameRateEventsGoOncePerLevelAndOncePerInstallation) {
    LevelInfo& first = *LevelInfoManager::GetLevelInfoByLevelId(0);
    LevelInfo& second = *LevelInfoManager::GetLevelInfoByLevelId(1);
    HeroResult hero;
    // Each call has its own capture, so the count covers that call alone. The marks left in the
    // preferences carry over from one call to the next, which is what the test relies on.
    auto frameRateEvents = [&](LevelInfo& level) {
        engine::LogCapture log;
        ringroad::results::SendRaceEvents(level, hero);
        int n = 0;
        // The prefix "FPS" matches both FPSR, the level's own event, and FPSC, the one for the
        // installation.
        for (const auto& line : Funnel(log)) n += line.rfind("FPS", 0) == 0 ? 1 : 0;
        return n;
    };
    // The order of these three calls matters. The first sends both events, the repeat finds both
    // marks set, and the second level has only its own event left to send.
    EXPECT_EQ(frameRateEvents(first), 2);
    EXPECT_EQ(frameRateEvents(first), 0);
    EXPECT_EQ(frameRateEvents(second), 1) << "a new level of the first chapter: its own figure only";
}

TEST(ResultAnalyticsLabels, CountsAndFailuresAreWrittenAsTheLabelsWantThem) {
    // Counts are padded to two digits and stop at 10, so 7 gives "07" while 11 and 25 both give
    // "10".
    const std::pair<int, const char*> counts[] = {{0, "00"}, {7, "07"}, {10, "10"}, {11, "10"}, {25, "10"}};
    for (auto [n, text] : counts) EXPECT_EQ(ringroad::results::CountLabel(n), text) << n;
    // Failures are exact up to 5 and then grouped: 6 to 10 give "10", and more give "20". The
    // pairs 5 and 6, and 10 and 11, sit on either side of the two edges.
    const std::pair<int, const char*> fails[] = {{0, "00"}, {5, "05"}, {6, "10"}, {10, "10"}, {11, "20"}, {40, "20"}};
    for (auto [n, text] : fails) EXPECT_EQ(ringroad::results::FailLabel(n), text) << n;
}

}  // namespace
