// The result screen's stamps and tables as filled: which stamp a race end presses (first pass or new record, the
// stars over the rewards, the exam's verdict, a prize race's end), and every lap and racer row kept inside its
// plate for every lap count and a full grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "profile/SceneConstant.h"
#include "profile/text/i18n.h"
#include "racepresentation/results/NewResultView.h"
#include "racepresentation/results/ResultStamps.h"
#include "tests/catalogue/CatalogueFixture.h"
#include "ui/UiRegistration.h"

namespace {

using namespace ringroad::results;

// Each test builds the result view from its registered template, fills it through UpdateResult and
// reads back the child objects, so the template must be registered before the first Show. The
// prize-race flag is a static that outlives a test, hence its clearing on both sides.
class ResultStampsTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        ui::RegisterUi();
        NewResultView::RegisterTemplate();
        SceneConstant::isAwardRank = false;
    }
    void TearDown() override {
        // The last row of the stamp table is a prize race and leaves this flag true; without the
        // reset the next test would start as a prize race.
        SceneConstant::isAwardRank = false;
        CatalogueFixture::TearDown();
    }
    // The level's GID comes from the catalogue, and the lookup result is dereferenced directly, so
    // levelId must be one the catalogue fixture provides. The returned screen stays alive until
    // its game object is destroyed, which the looping tests do after each case.
    NewResultView* Show(const ScreenData& data, const Report& report, int levelId) {
        auto* screen =
            engine::Instantiate(engine::Resources::Load(NewResultView::RES_VIEW_RESULT))->GetComponent<NewResultView>();
        screen->UpdateResult(data, report, 1, levelId, LevelInfoManager::GetLevelInfoByLevelId(levelId)->GID());
        return screen;
    }
    // The sprite a stamp shows with its words, or "-" while it is not pressed.
    static std::string Stamp(NewResultView* screen, const char* path) {
        auto* t = screen->transform().Find(path);
        // A path that is not found reads the same as an inactive stamp. activeSelf looks only at
        // the stamp's own flag, so a stamp counts as pressed even while a panel around it is
        // hidden.
        if (!t || !t->gameObject()->activeSelf()) return "-";
        auto* sprite = t->gameObject()->GetComponent<engine::UISprite>();
        auto* words = t->Find("Label")->gameObject()->GetComponent<engine::UILabel>();
        // Joining the two lets one comparison cover both image and wording, as in "Star3En:3
        // STARS".
        return sprite->spriteName + ":" + words->text;
    }
};

TEST_F(ResultStampsTest, EachRaceEndPressesItsStamps) {
    i18n::SetCurrentLanguage(1);
    // The rows also fix which stamp wins when several could apply. A first pass that is also a new
    // record shows only FIRST PASS, an exam shows its verdict and no record stamp even with
    // newRecord set, and a prize race shows MATCH OVER whether won or lost, with NEW RECORD beside
    // it when there is one.
    struct Case {
        const char* what;
        int level;
        bool prize;
        bool win, firstPass, newRecord;
        int stars;
        std::string record, hint, pass, matchEnd;
    } cases[] = {
        {"a first pass that sets the record", 0, false, true, true, true, 3, "TextFirstPassEn:FIRST PASS",
         "Star3En:3 STARS", "-", "-"},
        {"a later win with a new record", 0, false, true, false, true, 2, "TextNewRecordEn:NEW RECORD",
         "Star2En:2 STARS", "-", "-"},
        {"a win without a record", 0, false, true, false, false, 1, "-", "Star1En:1 STAR", "-", "-"},
        {"a loss", 0, false, false, false, false, 0, "-", "-", "-", "-"},
        {"an exam passed", LevelInfo::FIRST_EXAM_ID, false, true, false, true, 0, "-", "-", "TextPASS:PASS", "-"},
        {"an exam failed", LevelInfo::FIRST_EXAM_ID, false, false, false, false, 0, "-", "-", "TextFAIL:FAIL", "-"},
        {"a prize race's new best", 0, true, true, false, true, 0, "TextNewRecordEn:NEW RECORD", "-", "-",
         "TextMatchEnd:MATCH OVER"},
        {"a prize race without one", 0, true, false, false, false, 0, "-", "-", "-", "TextMatchEnd:MATCH OVER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The prize race is told to the screen by this static alone, not by the data or the
        // report, so it must be set before Show. Prize rows and ordinary rows both use level 0.
        SceneConstant::isAwardRank = c.prize;
        ScreenData data;
        data.circles = 1;
        data.laps[0] = {60.f, 0, 0};
        data.racers = {{true, "Player", "Comet", 60.f, true, ""}};
        Report r;
        // Level ids from FIRST_EXAM_ID upwards count as exams here, so the table needs no exam
        // column of its own.
        r.exam = c.level >= LevelInfo::FIRST_EXAM_ID;
        r.outcome = {c.win, c.stars, c.firstPass};
        r.newRecord = c.newRecord;
        r.total = 60.f;
        NewResultView* screen = Show(data, r, c.level);
        EXPECT_EQ(Stamp(screen, "PanelResult/TextRecord"), c.record);
        EXPECT_EQ(Stamp(screen, "PanelBenefit/ImgHint"), c.hint);
        EXPECT_EQ(Stamp(screen, "PanelResult/ImgPass"), c.pass);
        EXPECT_EQ(Stamp(screen, "PanelResult/ImgMatchEnd"), c.matchEnd);
        // The screen is removed at once, so that the next case does not run with this one still
        // present.
        engine::DestroyImmediate(screen->gameObject());
    }
}

TEST_F(ResultStampsTest, TheChineseRowNamesTheStampsWithoutTheEnglishEnding) {
    i18n::SetCurrentLanguage(0);
    ScreenData data;
    data.racers = {{true, "Player", "Comet", 60.f, true, ""}};
    Report r;
    // First pass and new record are both set, so the first pass must win over the record in this
    // language too.
    r.outcome = {true, 3, true};
    r.newRecord = true;
    r.total = 60.f;
    NewResultView* screen = Show(data, r, 0);
    EXPECT_EQ(Stamp(screen, "PanelResult/TextRecord"), "TextFirstPass:首次通关");
    EXPECT_EQ(Stamp(screen, "PanelBenefit/ImgHint"), "Star3:3星");
    // Every sprite a stamp may name is a plate of the stamps' atlas.
    for (const char* name :
         {"TextFirstPassEn", "TextFirstPass", "TextNewRecordEn", "TextNewRecord", "PASSEDEn", "Star1En", "Star2En",
          "Star3En", "Star1", "Star2", "Star3", "TextPASS", "TextFAIL", "TextMatchEnd"})
        EXPECT_NE(ResultStampAtlas()->Find(name), nullptr) << name;
}

TEST_F(ResultStampsTest, EveryLapRowAndEveryRacerRowStaysInsideItsPlate) {
    // The plates' vertical extent in their panel; a row's text must not reach past it.
    constexpr float kTop = 230.f, kBottom = -210.f;
    // Walks a panel two levels deep: the rows themselves and their direct children. Positions are
    // summed by hand, row y plus child y, to compare them with the plate in the panel's own
    // coordinates; labels nested deeper are not looked at.
    auto insidePlate = [&](engine::Transform* panel, int& rowsShown) {
        for (int i = 0; i < panel->childCount(); ++i) {
            engine::Transform* row = panel->GetChild(i);
            if (row->gameObject()->name == "Back" || !row->gameObject()->activeSelf()) continue;
            auto check = [&](engine::Transform* t, float baseY) {
                auto* label = t->gameObject()->GetComponent<engine::UILabel>();
                // A label that is hidden or has no text draws nothing, so its position does not
                // matter.
                if (!label || !t->gameObject()->activeSelf() || label->text.empty()) return;
                const float y = baseY + t->localPosition().y;
                // Half the font size is taken on each side of the label's y: at y 200 with font
                // size 40 the text would reach 220, still under 230.
                EXPECT_LE(y + label->fontSize / 2.f, kTop) << row->gameObject()->name << " " << label->text;
                EXPECT_GE(y - label->fontSize / 2.f, kBottom) << row->gameObject()->name << " " << label->text;
            };
            check(row, 0.f);
            for (int k = 0; k < row->childCount(); ++k) check(row->GetChild(k), row->localPosition().y);
            // Other visible rows are checked for position too, but only these two names are
            // counted.
            if (row->gameObject()->name == "Lap" || row->gameObject()->name == "Racer") ++rowsShown;
        }
    };
    for (int mode : {kModeRank, kModeTime}) {
        // Each lap count puts the total on a different row, so the whole range is run, up to the
        // largest count a race may have.
        for (int laps = 1; laps <= RaceConst::MAX_CIRCLES; ++laps) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", laps " + std::to_string(laps));
            ScreenData data;
            data.modeId = mode;
            data.circles = laps;
            data.timeLimits = {100.f, 110.f, 120.f};
            for (int c = 0; c < laps; ++c) data.laps[c] = {30.f + c, 1, 1};
            // Eight racers fill the grid, with the player in the last row.
            for (int i = 0; i < 8; ++i)
                data.racers.push_back({i == 7, "Racer " + std::to_string(i + 1), "Hawk GT", 90.f + i, true, ""});
            Report r;
            // Only the layout matters here, so the total need not equal the sum of the laps: three
            // laps give 30 + 31 + 32 = 93 against a total of 90.
            r.total = 30.f * laps;
            r.priorRecord = 100.f;
            NewResultView* screen = Show(data, r, 0);
            int lapRows = 0, racerRows = 0;
            insidePlate(screen->transform().Find("PanelResult/PanelResultLeft"), lapRows);
            insidePlate(screen->transform().Find("PanelResult/PanelResultRight"), racerRows);
            // The position checks skip hidden rows and would pass on an empty panel; the counts
            // prove that the rows were really there.
            EXPECT_EQ(lapRows, laps);
            EXPECT_EQ(racerRows, 8);
            // The total takes the place of the first lap row not raced.
            EXPECT_EQ(screen->Texts().totalRow, laps);
            engine::DestroyImmediate(screen->gameObject());
        }
    }
}

}  // namespace
