// The small HUD widgets: digits of a number, the fading status text and the typewriter label with its mark-up.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "racepresentation/hud/HudWidgets.h"
#include "racepresentation/hud/RaceHud.h"
#include "tests/support/EngineFixture.h"

namespace {

// Checks the HUD's small parts without running a race: a widget is built or a whole HUD screen is
// added, frames are stepped, and the sprite names, alphas, texts, scales and active flags left
// behind are compared. The widget tests put single components on bare objects, while the light and
// layout tests read the parts of a full RaceUI_Screen. The typewriter helpers share the label
// field, so a writer has to be made before any frames are typed.
class HudWidgets : public EngineFixture {
protected:
    // The digits sit on three sprites, and the object Show turns on is a separate one that starts
    // hidden, so its active flag alone tells whether a number was drawn.
    RaceUI_Num* MakeNum() {
        auto* go = engine::GameObject::Create("Num");
        auto* num = go->AddComponent<RaceUI_Num>();
        for (int i = 0; i < 3; ++i) num->spriteNums.push_back(go->AddComponent<engine::UISprite>());
        num->objCached = engine::GameObject::Create("Digits");
        num->objCached->SetActive(false);
        return num;
    }
    // A place without a digit comes out as an empty string, so the result has one entry per
    // sprite.
    static std::vector<std::string> Names(const RaceUI_Num& n) {
        std::vector<std::string> out;
        for (auto* s : n.spriteNums) out.push_back(s->spriteName);
        return out;
    }
    // A writer on a label, and the label's texts as they change frame by frame.
    RaceUI_LabelWriter* MakeWriter() {
        // The writer is never handed its label; the two share one object. Each call points the
        // field at the newest label, so Type follows the latest writer only.
        auto* go = engine::GameObject::Create("Writer");
        label = go->AddComponent<engine::UILabel>();
        return go->AddComponent<RaceUI_LabelWriter>();
    }
    // Records a text only when it differs from the one before, so the result gives the order of
    // the texts and not how many frames each stood.
    std::vector<std::string> Type(int frames) {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            Step();
            if (seen.empty() || seen.back() != label->text) seen.push_back(label->text);
        }
        return seen;
    }
    engine::UILabel* label = nullptr;
};

TEST_F(HudWidgets, NumbersPutTheirDigitsOnTheSpritesFromTheLeftAndStopAt999) {
    struct Case {
        int num;
        std::vector<std::string> names;
    };
    // 40 fills the first two places and leaves the third empty, its zero still drawn; 5000 is held
    // at 999 and so shows three nines.
    for (const Case& c : {Case{7, {"efx_7", "", ""}}, Case{123, {"efx_1", "efx_2", "efx_3"}},
                          Case{5000, {"efx_9", "efx_9", "efx_9"}}, Case{40, {"efx_4", "efx_0", ""}}}) {
        RaceUI_Num* n = MakeNum();
        n->Show(c.num, false);
        EXPECT_EQ(Names(*n), c.names) << c.num;
        EXPECT_TRUE(n->objCached->activeSelf());
    }
}

TEST_F(HudWidgets, ZeroOnAFreshNumberOrTheSameNumberAgainChangesNothing) {
    RaceUI_Num* n = MakeNum();
    n->Show(0, false);
    EXPECT_FALSE(n->objCached->activeSelf());
    n->Show(-5, false);
    EXPECT_FALSE(n->objCached->activeSelf());
    n->Show(12, false);
    // The name is spoilt by hand so that a redraw would show: were 12 drawn a second time, the
    // first sprite would be back at efx_1.
    n->spriteNums[0]->spriteName = "drawn over";
    n->Show(12, false);
    EXPECT_EQ(n->spriteNums[0]->spriteName, "drawn over");
}

TEST_F(HudWidgets, ANumberShownWithAutoCloseHidesASecondLater) {
    RaceUI_Num* n = MakeNum();
    n->Show(3, true);
    // The checks stand at 0.9 s and 1.1 s, either side of the one second, so a frame of rounding
    // does not matter.
    StepSeconds(0.9f);
    EXPECT_TRUE(n->objCached->activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(n->objCached->activeSelf());
}

TEST_F(HudWidgets, AStatusTextShowsForASecondThenFadesOutAndIsCleared) {
    auto* go = engine::GameObject::Create("Status");
    auto* status = go->AddComponent<RaceUI_Status>();
    status->labelStatus = go->AddComponent<engine::UILabel>();
    status->ShowText("Perfect");
    StepSeconds(0.9f);
    EXPECT_EQ(status->labelStatus->alpha(), 1.f);
    // This is 1.16 s after the text appeared, part of the way through the fade; 0.2 s later, at
    // 1.36 s, it must be over.
    StepSeconds(0.26f);
    EXPECT_GT(status->labelStatus->alpha(), 0.f);
    EXPECT_LT(status->labelStatus->alpha(), 1.f);
    StepSeconds(0.2f);
    EXPECT_EQ(status->labelStatus->alpha(), 0.f);
    EXPECT_TRUE(status->labelStatus->text.empty());
}

TEST_F(HudWidgets, TheTypewriterShowsColourTagsWholeWithTheCharacterAfterThem) {
    RaceUI_LabelWriter* w = MakeWriter();
    int notified = 0;
    w->Setup("[FFFF00]AB[-]C", [&](engine::GameObject*) { ++notified; });
    // Only A, B and C count; the two tags add nothing to the length.
    EXPECT_EQ(w->contentLength(), 3);
    // Frames of 0.02 s, a character each 0.03 s.
    EXPECT_EQ(Type(10), (std::vector<std::string>{"", "[FFFF00]A", "[FFFF00]AB", "[FFFF00]AB[-]C"}));
    // Three characters take about 0.09 s of the 0.2 s stepped, so frames after the end must not
    // notify again.
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(w->Finished());
}

TEST_F(HudWidgets, TheTypewriterReadsABracketThatStartsNoTagAsACharacterAndNeverReadsPastTheText) {
    struct Case {
        std::string text;
        int visible;
        std::string shown;  // the whole text once typed out
    };
    // The lengths show what counts as a tag: [12] is too short and G is no hex digit, so every
    // character of both is typed, and [FFFFFF lacks its closing bracket. The Chinese text counts
    // two characters although each takes several bytes.
    for (const Case& c : {Case{"A[", 2, "A["}, Case{"[", 1, "["}, Case{"[-", 2, "[-"}, Case{"[12]x", 5, "[12]x"},
                          Case{"[GGGGGG]y", 9, "[GGGGGG]y"}, Case{"[FFFFFF", 7, "[FFFFFF"},
                          // A closing tag with no character after it has nothing to show with.
                          Case{"ok[-]", 2, "ok"}, Case{"赛车", 2, "赛车"}}) {
        SCOPED_TRACE(c.text);
        RaceUI_LabelWriter* w = MakeWriter();
        int notified = 0;
        w->Setup(c.text, [&](engine::GameObject*) { ++notified; });
        EXPECT_EQ(w->contentLength(), c.visible);
        // An index may equal the length in bytes, which is the end of the text, but not exceed it.
        for (std::size_t k : w->SubIndexs()) EXPECT_LE(k, c.text.size());
        // 40 frames are 0.8 s, while the longest case needs about 0.27 s. The callback must come
        // within them, as it refers to a counter that ends with this pass of the loop.
        Type(40);
        EXPECT_EQ(label->text, c.shown);
        EXPECT_EQ(notified, 1);
    }
}

TEST_F(HudWidgets, TheTypewriterGoesOnWhereItStoppedAfterASuspension) {
    RaceUI_LabelWriter* w = MakeWriter();
    w->Setup("ABCDEFGH", nullptr);
    Type(4);  // 0.06 s typed after the first frame: "AB" or "ABC"
    const std::string before = label->text;
    w->Suspend();
    // Two seconds would be enough to type all eight characters, so an unchanged text shows that
    // the suspension holds.
    StepSeconds(2.f);
    EXPECT_EQ(label->text, before);
    w->Continue();
    Step();
    // One frame is shorter than one character's time, so at most one more may appear: the
    // suspended time is not caught up.
    EXPECT_LE(label->text.size(), before.size() + 1);
    Type(40);
    EXPECT_EQ(label->text, "ABCDEFGH");
}

}  // namespace

namespace {

TEST(MiniMap, TheTrackSpansThePictureInsideAFivePixelMargin) {
    MiniMap map;
    // The width less both margins is 266 - 10 = 256 pixels for 200 units of track, which gives
    // 1.28. So x = -100 lands on 5 and x = 100 on 5 + 200 * 1.28 = 261.
    map.Setup(266.f, 200.f, 100.f, 100.f, 80.f);
    EXPECT_NEAR(map.texScale, 1.28f, 1e-5f);
    EXPECT_NEAR(map.MapPosition(-100.f, 0.f).x, 5.f, 1e-3f);
    EXPECT_NEAR(map.MapPosition(100.f, 0.f).x, 261.f, 1e-3f);
    EXPECT_NEAR(map.MapPosition(0.f, 80.f).y, 195.f, 1e-3f);
    // A track without extent gets a usable scale rather than a division by zero.
    map.Setup(266.f, 200.f, 0.f, 0.f, 0.f);
    // A float divided by zero gives infinity or NaN instead of stopping the program, so the test
    // asks for a finite position.
    EXPECT_TRUE(std::isfinite(map.MapPosition(3.f, 4.f).x));
}

class HudLight : public EngineFixture {};

TEST_F(HudLight, TheResumeLightPopsEachNewNumberAndANumberPastThreeShowsThree) {
    auto* hud = engine::GameObject::Create("RaceUI")->AddComponent<RaceUI_Screen>();
    engine::UISprite* light = hud->resumeLight;
    // Stops here if adding the component made no light, as the lines below read through the
    // pointer.
    ASSERT_NE(light, nullptr);
    // The resume count-down's first frame can ask for 4.
    hud->resumeCountdown->ShowNum(4);
    EXPECT_TRUE(light->gameObject()->activeSelf());
    EXPECT_EQ(light->spriteName, "light_3");
    EXPECT_NEAR(light->transform().localScale().x, 2.f, 1e-5f);
    // The pop starts at double size and has settled just under full size after 0.4 s.
    StepSeconds(0.4f);
    EXPECT_LT(light->transform().localScale().x, 1.f);
    EXPECT_GT(light->transform().localScale().x, 0.95f);
    hud->resumeCountdown->ShowNum(3);
    // The 4 was shown as 3, so asking for 3 now is the same number; a new pop would put the scale
    // back to 2.
    EXPECT_LT(light->transform().localScale().x, 1.f) << "the number shown does not pop again";
    hud->resumeCountdown->ShowNum(2);
    EXPECT_EQ(light->spriteName, "light_2");
    hud->resumeCountdown->ShowNum(0);
    EXPECT_FALSE(light->gameObject()->activeSelf());
    // A 0 for a hidden light keeps it hidden, with nothing stale shown.
    hud->resumeCountdown->ShowNum(0);
    EXPECT_FALSE(light->gameObject()->activeSelf());
}

}  // namespace

namespace {

class HudLayout : public EngineFixture {
protected:
    RaceUI_Screen* hud = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        hud = engine::GameObject::Create("RaceUI")->AddComponent<RaceUI_Screen>();
        hud->UpdateControlWay(true);
    }
    // A missing object counts as hidden. The object's own flag is read, so a hidden parent makes
    // no difference.
    bool Shown(engine::GameObject* o) const { return o && o->activeSelf(); }
};

TEST_F(HudLayout, ARaceAReplayAndTheReplayAfterARaceShowWhatEachNeeds) {
    // The first three flags are the arguments of ResetRaceGui in order; the other seven are what
    // must then be visible.
    struct Case {
        const char* name;
        bool isNormal, afterGame, isMatch;
        bool keys, camera, pause, exit, panels, tapTip, replay;
    };
    const Case cases[] = {
        {"race", true, false, false, true, true, true, false, true, false, false},
        {"prize match", true, false, true, true, true, false, true, true, false, false},
        {"ghost replay", false, false, false, false, false, false, true, true, false, true},
        {"after-race replay", false, true, false, false, false, false, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases run on one HUD, so each reset also has to undo the last: the prize match swaps
        // the race's pause button for exit, and the ghost replay takes the keys away again.
        hud->ResetRaceGui(c.isNormal, c.afterGame, c.isMatch);
        for (const RaceUI_ButtonX& b : hud->keys.buttons) EXPECT_EQ(Shown(b.spriteTarget->gameObject()), c.keys);
        EXPECT_EQ(Shown(hud->btnCamera), c.camera);
        EXPECT_EQ(Shown(hud->btnPause), c.pause);
        EXPECT_EQ(Shown(hud->btnExit), c.exit);
        EXPECT_EQ(Shown(hud->showTitlePanel), c.panels);
        EXPECT_EQ(Shown(hud->controlNitro), c.panels);
        EXPECT_EQ(Shown(hud->touchTipLabel->gameObject()), c.tapTip);
        EXPECT_EQ(Shown(hud->replayLabel->gameObject()), c.replay);
    }
}

TEST_F(HudLayout, TheTapTipAfterARaceBlinksElevenTimesAndGoes) {
    hud->ResetRaceGui(false, true, false);
    int fadeIns = 0;
    float last = hud->touchTipLabel->alpha();
    int frames = 0;
    // The limit of 1000 frames makes a tip that never goes fail the checks below instead of
    // looping for ever.
    while (hud->touchTipLabel->gameObject()->activeSelf() && frames < 1000) {
        Step();
        hud->UpdateControls();
        const float a = hud->touchTipLabel->alpha();
        // Counts the frame in which alpha arrives at full, so a tip that stays there for several
        // frames is counted once per blink.
        if (a == 1.f && last < 1.f) ++fadeIns;
        last = a;
        ++frames;
    }
    EXPECT_EQ(fadeIns, 11);
    EXPECT_FALSE(hud->touchTipLabel->gameObject()->activeSelf());
    // About 0.2 s down and 0.2 s up each time (a frame more where the sums land just short of the ends).
    EXPECT_NEAR(static_cast<float>(frames) * FrameDelta(), 11 * 0.4f, 0.5f);
}

}  // namespace
