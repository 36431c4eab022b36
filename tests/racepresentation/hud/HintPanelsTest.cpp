// The HUD's sliding hint panels: the level hint with the race's mode and what it still pays (filled by level kind
// and in prize matches), shown over the start's bird's-eye view and gone when racing begins; the elimination
// notice that slides in with the two places that went out and hides itself; and the slide timing they share.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "catalogue/ArchiveInfo.h"
#include "catalogue/ArchiveInfoData.h"
#include "catalogue/ArchiveInfoManager.h"
#include "catalogue/ChapterInfo.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "profile/Format.h"
#include "profile/SceneConstant.h"
#include "profile/services/OnlineServices.h"
#include "profile/text/i18n.h"
#include "race/control/DrivenCar.h"
#include "race/control/RaceManager.h"
#include "race/presentation/RacePresentation.h"
#include "racepresentation/camera/ChaseCamera.h"
#include "racepresentation/hud/AwardHintWidget.h"
#include "racepresentation/hud/RaceHud.h"
#include "tests/race/control/RaceTestSupport.h"

namespace {

// Expected labels are built from the same string table by id, so the tests hold whatever wording
// the table has.
std::string Text(int id) {
    return i18n::GetString(id);
}

// Answers the highest prize with a fixed text, so that the prize match's coin label can be
// compared word for word.
class PrizeOnline : public services::OnlineServices {
public:
    std::string CurrentPrizeHighestAward() override { return "500 coins"; }
};

class HintPanels : public RaceFixture {
protected:
    // The prize flag and the registered online service are static and outlive a test. The last
    // case of the level hint test leaves the flag true, so both are reset here, after the race
    // fixture is down.
    void TearDown() override {
        RaceFixture::TearDown();
        SceneConstant::ResetForTests();
        services::Registered<services::OnlineServices>::ResetForTests();
    }
    // Builds a HUD without starting a race. The mode sprite is set by hand to one fixed name,
    // whatever mode the level has, so a test can see that the panel takes it from the HUD.
    RaceUI_Screen* MakeHud() {
        auto* hud = engine::GameObject::Create("RaceUI")->AddComponent<RaceUI_Screen>();
        hud->spriteRaceMode = "mode_time";
        return hud;
    }
    // Tries ids 0 to 53 and skips those without a level. Returns -1 when no level has the mode, so
    // callers must check before using the result as an id.
    static int FirstLevelOfMode(int mode) {
        for (int id = 0; id < 54; ++id)
            if (LevelInfo* l = LevelInfoManager::GetLevelInfoByLevelId(id); l && l->RaceTypeId() == mode) return id;
        return -1;
    }
    // Looks at the object's own switch, not at its parents', so a row counts as shown even inside
    // an inactive window. A null object counts as hidden.
    static bool Shown(engine::GameObject* o) { return o && o->activeSelf(); }
};

TEST_F(HintPanels, TheLevelHintNamesTheModeAndTheMostTheLevelStillPays) {
    struct Case {
        const char* name;
        int levelId;
        bool prize;
        int modeText, descText;
    };
    // Index 2 is the third exam; its badge is therefore looked up as archive id 3 further down.
    const int exam = LevelInfoManager::GetExamChapter().LevelInfos().at(2)->Id();
    const Case cases[] = {
        {"rank race", FirstLevelOfMode(0), false, 374, 377},        {"time race", FirstLevelOfMode(1), false, 375, 378},
        {"elimination race", FirstLevelOfMode(2), false, 376, 379}, {"the third exam", exam, false, 383, 384},
        {"a prize match", FirstLevelOfMode(0), true, 374, 217},
    };
    services::Registered<services::OnlineServices>::Register(std::make_unique<PrizeOnline>());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GE(c.levelId, 0);
        // Written in every case and before the panel is filled, so no case inherits the flag from
        // the one before it.
        SceneConstant::isAwardRank = c.prize;
        RaceUI_Screen* hud = MakeHud();
        AwardHintWidget* panel = hud->panelAward;
        ASSERT_NE(panel, nullptr);
        const LevelInfo& level = *LevelInfoManager::GetLevelInfoByLevelId(c.levelId);
        panel->SetContent(level);
        // The mode's name stands between a yellow colour tag and its closing [-], followed by two
        // spaces and the description. A prize match on a rank level keeps mode text 374 but swaps
        // description 377 for 217.
        EXPECT_EQ(panel->labelMode->text, "[FFFF00]" + Text(c.modeText) + "[-]  " + Text(c.descText));
        EXPECT_EQ(panel->spriteMode->spriteName, "mode_time") << "the race mode's own sprite";
        if (c.prize) {
            EXPECT_FALSE(Shown(panel->widgetSkill));
            ASSERT_TRUE(Shown(panel->widgetCoins));
            EXPECT_EQ(panel->labelItem2->text, "500 coins");
            // The prize takes the skill row's place.
            EXPECT_EQ(panel->widgetCoins->transform().localPosition().y,
                      panel->widgetSkill->transform().localPosition().y);
        } else if (level.IsExam()) {
            ASSERT_TRUE(Shown(panel->widgetSkill));
            // An exam's points go through format text 116, an ordinary level's through 115.
            EXPECT_EQ(panel->labelItem1->text, Format(Text(116), level.CurrentMostSkillPoint()));
            // The badge of the rank the exam grants: one past the exam's place in the exam chapter.
            EXPECT_EQ(panel->spriteSkill->spriteName, ArchiveInfoData::GetById(3)->Icon());
            EXPECT_FALSE(Shown(panel->widgetCoins)) << "an exam pays no coins";
        } else {
            // A row with nothing to pay is hidden, so the level must still pay both points and
            // coins for the checks below to mean anything.
            ASSERT_GT(level.CurrentMostSkillPoint(), 0);
            ASSERT_GT(level.CurrentMostCoin(), 0);
            ASSERT_TRUE(Shown(panel->widgetSkill));
            EXPECT_EQ(panel->labelItem1->text, Format(Text(115), level.CurrentMostSkillPoint()));
            EXPECT_EQ(panel->spriteSkill->spriteName, ArchiveInfoManager::GetCurrentArchivement().Icon());
            ASSERT_TRUE(Shown(panel->widgetCoins));
            EXPECT_EQ(panel->labelItem2->text, Format(Text(115), level.CurrentMostCoin()));
        }
        // A frame runs after the Destroy, before the next case builds its own HUD.
        engine::Destroy(hud->gameObject());
        Step();
    }
}

// Each row follows its own amount: 0 switches it off, and a later positive amount switches it on
// again with the new text.
TEST_F(HintPanels, NothingToPayHidesItsRow) {
    RaceUI_Screen* hud = MakeHud();
    AwardHintWidget* panel = hud->panelAward;
    panel->SetAwardCoin(0);
    panel->SetAwardSkillPoint(0);
    EXPECT_FALSE(Shown(panel->widgetCoins));
    EXPECT_FALSE(Shown(panel->widgetSkill));
    panel->SetAwardCoin(300);
    EXPECT_TRUE(Shown(panel->widgetCoins));
    EXPECT_EQ(panel->labelItem2->text, Format(Text(115), 300));
}

TEST_F(HintPanels, APanelSlidesItsPartsInOneAfterAnotherHoldsThemAndHidesItselfOnRealTime) {
    auto* go = engine::GameObject::Create("Panel");
    // Kept inactive while the component, parts and steps are put together, so that the switch-on
    // below is the first one to see the full list of steps.
    go->SetActive(false);
    auto* panel = go->AddComponent<AwardHintWidget>();
    engine::Transform* parts[2];
    for (auto*& t : parts) {
        auto* o = engine::GameObject::Create("Part");
        o->transform().SetParent(&go->transform(), false);
        o->transform().SetLocalPosition({7.f, 40.f, 0.f});
        t = &o->transform();
    }
    // In: -100 -> 0, over 0.125 s from 0 s and over 0.25 s from 0.25 s; out again from 2 s and 2.25 s.
    panel->animationSteps = {{parts[0], -100.f, 0.f, 0.f, 0.125f, {}, false},
                             {parts[1], -100.f, 0.f, 0.25f, 0.25f, {}, false},
                             {parts[0], 0.f, -100.f, 2.f, 0.125f, {}, false},
                             {parts[1], 0.f, -100.f, 2.25f, 0.125f, {}, false}};
    // Switching on places the parts before any Advance: x jumps from 7 to the -100 of each part's
    // first step.
    go->SetActive(true);
    // The first half starts where it slides in from; y stays.
    EXPECT_EQ(parts[0]->localPosition().x, -100.f);
    EXPECT_EQ(parts[1]->localPosition().x, -100.f);
    EXPECT_EQ(parts[1]->localPosition().y, 40.f);

    struct Tick {
        float dt;
        int step;      // the step running afterwards
        float x0, x1;  // the parts' x afterwards
    };
    // The clock adds up the dt values. The second part slides from 0.25 s for 0.25 s: at 0.3125 s
    // it is a quarter in (-75). The 5 s stall adds 0.1 s, giving 0.4125 s, 65 % and -35; then
    // 0.475 s gives 90 % and -10, and 0.5375 s is past the end, so it rests at 0.
    const Tick ticks[] = {
        {0.f, 0, -100.f, -100.f},                             // the first step starts
        {0.0625f, 0, -50.f, -100.f},                          // half way in
        {0.0625f, 1, 0.f, -100.f},                            // at its end: placed at its goal, the next step is up
        {0.0625f, 1, 0.f, -100.f},                            // which waits for its 0.25 s
        {0.0625f, 1, 0.f, -100.f},                            // and starts then
        {0.0625f, 1, 0.f, -75.f},                             // a quarter in
        {5.f, 1, 0.f, -35.f},                                 // a long stall counts as 0.1 s only
        {0.0625f, 1, 0.f, -10.f},    {0.0625f, 2, 0.f, 0.f},  // in; the slide out waits for 2 s
    };
    for (const Tick& t : ticks) {
        panel->Advance(t.dt);
        EXPECT_EQ(panel->CurrentStep(), t.step) << panel->CurrentTime();
        EXPECT_NEAR(parts[0]->localPosition().x, t.x0, 1e-3f) << panel->CurrentTime();
        EXPECT_NEAR(parts[1]->localPosition().x, t.x1, 1e-3f) << panel->CurrentTime();
    }
    // The last step ends at 2.25 + 0.125 = 2.375 s. Sixty ticks of 0.05 s add 3 s to the 0.5375 s
    // already run, which is enough; the limit only keeps a panel that never hides from looping
    // forever.
    for (int i = 0; i < 60 && go->activeSelf(); ++i) panel->Advance(0.05f);
    EXPECT_FALSE(go->activeSelf()) << "hidden after its last step";
    EXPECT_EQ(parts[0]->localPosition().x, -100.f);
    EXPECT_EQ(parts[1]->localPosition().x, -100.f);
    // Shown again, it starts over.
    go->SetActive(true);
    // Both the step and the clock must restart, or a second showing would begin at the slide out.
    EXPECT_EQ(panel->CurrentStep(), 0);
    EXPECT_EQ(panel->CurrentTime(), 0.f);
}

TEST_F(HintPanels, TheEliminationNoticeListsTheTwoPlacesThatWentOutAndHidesItself) {
    RaceUI_Screen* hud = MakeHud();
    // The check below uses activeInHierarchy, which an inactive parent would make false, so the
    // window is switched on first.
    hud->racingWindow->SetActive(true);
    // The place passed in counts from zero and belongs to the first name; the second name gets the
    // next one. So 6 shows as "7 Ann" and "8 Bob".
    hud->OnKickout(1, 6, "Ann", "Bob");
    ASSERT_NE(hud->panelOut, nullptr);
    EXPECT_TRUE(hud->panelOut->gameObject()->activeInHierarchy());
    EXPECT_EQ(hud->panelOut->labelItem1->text, Format(Text(16), "7 Ann"));
    EXPECT_EQ(hud->panelOut->labelItem2->text, Format(Text(16), "8 Bob"));
    StepSeconds(5.f);
    // activeSelf here, not activeInHierarchy: the notice must have switched itself off, not just
    // sit under a hidden window.
    EXPECT_FALSE(hud->panelOut->gameObject()->activeSelf());
}

TEST_F(HintPanels, TheLevelHintShowsOverTheStartLineAndIsGoneWhenRacingBegins) {
    DrivenCars::Install();
    RacePresentation parts;
    // HUD and camera fill the same set of parts, which is then moved into the registry. This has
    // to be done before StartRace, since the test needs the race to come up with both.
    hud::FillParts(parts);
    ringroad::racepresentation::camera::FillParts(parts);
    RacePresentation::Register(std::move(parts));
    // A static switch, so it is set back to true once the race is under way.
    RaceUI_Screen::playerDrives = false;
    RaceSession::Options o;
    o.levelId = 3;
    o.circles = 1;
    o.opponents = 0;
    ASSERT_NE(StartRace(o), nullptr);
    ASSERT_TRUE(StepUntil([&] { return mgr->Status() == RaceStatus::Ready; }, 2000));
    auto* hud = dynamic_cast<RaceUI_Screen*>(mgr->raceUI);
    auto* cam = dynamic_cast<ringroad::racepresentation::camera::ChaseCamera*>(mgr->carCamera);
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(cam, nullptr);
    // The moments of interest pass while the race is stepping, so the condition below notes them
    // frame by frame and the checks follow after the loop.
    bool shownAtStepZero = false, slidIn = false, shownLater = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            const bool shown = hud->panelAward->gameObject()->activeInHierarchy();
            if (cam->carObserver.CurrentStep() == 0) shownAtStepZero |= shown;
            // Step 3 is reached only after the three steps before it are done, so a panel still
            // visible then has really been sliding and was not stuck at its start.
            if (shown && hud->panelAward->CurrentStep() >= 3) slidIn = true;
            if (cam->carObserver.CurrentStep() == 3) shownLater |= shown;
            return mgr->Status() == RaceStatus::Racing;
        },
        3000));
    RaceUI_Screen::playerDrives = true;
    EXPECT_TRUE(shownAtStepZero);
    EXPECT_TRUE(slidIn) << "the slow motion and the frozen frames do not hold the slide";
    EXPECT_FALSE(shownLater) << "slid out before the last close shot";
    EXPECT_FALSE(hud->panelAward->gameObject()->activeSelf());
    // The text stays readable after the panel is hidden. Level 3 gives the same pair, 374 and 377,
    // as the rank race in the table above.
    EXPECT_EQ(hud->panelAward->labelMode->text, "[FFFF00]" + Text(374) + "[-]  " + Text(377));
}

}  // namespace
