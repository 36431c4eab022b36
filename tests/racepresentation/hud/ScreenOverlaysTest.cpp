// The HUD's small overlays on the engine's clocks: the hurt flash's fade and turn, the tilt hint's rocking phone,
// the tutorial pointer's placements, the finish texts, the portrait message box, the text outline that follows its
// text, the camera shake, and the frame-rate sampler the HUD carries into every race.
#include "racepresentation/hud/ScreenOverlays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "engine/gui/UITexture.h"
#include "engine/render/Texture.h"
#include "profile/text/i18n.h"
#include "race/presentation/FPSCounter2.h"
#include "racepresentation/camera/CamShake.h"
#include "racepresentation/hud/RaceHud.h"
#include "racepresentation/hud/ScreenEffects.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;

// Adds two static helpers to the engine fixture, so a test can build its small object tree by hand
// and compare turns as signed angles. No object is shared between tests: each one creates what it
// needs and moves time on either through the fixture's steps or by passing times straight to the
// component.
class ScreenOverlays : public EngineFixture {
protected:
    // A null parent leaves the object at the root.
    static GameObject* Under(GameObject* parent, const char* name) {
        GameObject* o = GameObject::Create(name);
        if (parent) o->transform().SetParent(&parent->transform(), false);
        return o;
    }
    // The angle about z in -180..180.
    static float Z(const engine::Transform& t) {
        // fmod keeps the sign of its input, so one correction each way is enough: 330 becomes -30
        // and -350 becomes 10. Exactly 180 and -180 both stay as they are, so a half turn may come
        // back with either sign.
        float z = std::fmod(t.localEulerAngles().z, 360.f);
        if (z > 180.f) z -= 360.f;
        if (z < -180.f) z += 360.f;
        return z;
    }
};

TEST_F(ScreenOverlays, TheHurtFlashFadesInAThirdOfASecondOfGameTimeTurnedEitherWay) {
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        GameObject* go = GameObject::Create("Hurt");
        // The object stays off until flip is set, because the alpha and the turn are checked right
        // after it is switched on, with no frame in between.
        go->SetActive(false);
        auto* tex = go->AddComponent<engine::UITexture>();
        auto* hurt = go->AddComponent<ScreenHurtWidget>();
        // The side is captured by value: the object is not destroyed at the end of the pass, so
        // its callback can outlive the loop variable.
        hurt->flip = [side] { return side; };
        go->SetActive(true);
        EXPECT_FLOAT_EQ(tex->alpha(), 0.8f);
        EXPECT_NEAR(std::abs(Z(tex->transform())), side == 1 ? 180.f : 0.f, 1e-3f);
        // Stopped game, stopped fade.
        engine::Time::SetTimeScale(0.f);
        StepSeconds(0.2f);
        engine::Time::SetTimeScale(1.f);
        EXPECT_FLOAT_EQ(tex->alpha(), 0.8f);
        // 0.15 s falls inside the third of a second, so the alpha must lie strictly between 0 and
        // 0.8. The next 0.3 s brings the total to 0.45 s, past the end, where the alpha must be
        // exactly 0 and not slightly below.
        StepSeconds(0.15f);
        EXPECT_GT(tex->alpha(), 0.f);
        EXPECT_LT(tex->alpha(), 0.8f);
        StepSeconds(0.3f);
        EXPECT_EQ(tex->alpha(), 0.f);
        EXPECT_TRUE(go->activeSelf()) << "stays on at alpha 0";
    }
}

TEST_F(ScreenOverlays, TheTiltHintsPhoneRocksToPlusThirtyInHalfASecondAndBackByOne) {
    GameObject* go = GameObject::Create("Phone");
    go->SetActive(false);
    auto* tip = go->AddComponent<GravityInputTip>();
    go->SetActive(true);
    EXPECT_NEAR(Z(go->transform()), -30.f, 1e-3f);
    // Tick takes an absolute time, so every later reading is an offset from this one. Going from
    // -30 to 30 in half a second puts the phone upright at 0.25 s.
    const float start = engine::Time::realtimeSinceStartup();
    tip->Tick(start + 0.25f);
    EXPECT_NEAR(Z(go->transform()), 0.f, 0.5f);
    tip->Tick(start + 0.5f);
    EXPECT_NEAR(Z(go->transform()), 30.f, 0.5f);
    tip->Tick(start + 0.51f);  // the swing turns round
    // 0.76 and 1.01 are a quarter and a half second after the tick at 0.51 that turned the swing,
    // so the way back mirrors the way out: 0, then -30.
    tip->Tick(start + 0.76f);
    EXPECT_NEAR(Z(go->transform()), 0.f, 1.f);
    tip->Tick(start + 1.01f);
    EXPECT_NEAR(Z(go->transform()), -30.f, 1.f);
}

TEST_F(ScreenOverlays, ThePointersMessageGoesWhereItsPositionSays) {
    struct Case {
        int position;
        bool box;  // the box is still there
        engine::Vector3 at;
        bool background, hand, particles, labelMoved;
    };
    // (7, 7, 0) is where the box starts, so those rows expect it not to be moved. NONE expects the
    // box gone, so its position is never compared, and 9 stands for a value with no placement of
    // its own, which changes nothing but the text.
    const Case cases[] = {
        {HilightWidget::NONE, false, {}, true, true, true, false},
        {HilightWidget::TOPLEFT, true, {50, 120, 0}, true, true, true, false},
        {HilightWidget::TOPRIGHT, true, {-50, 120, 0}, true, true, true, false},
        {HilightWidget::LEFT, true, {-300, 0, 0}, true, true, true, false},
        {HilightWidget::DOWNSMALL, true, {7, 7, 0}, true, true, true, true},
        {HilightWidget::TOP, true, {0, 0, 0}, false, false, false, false},
        {HilightWidget::DOWN, true, {0, -120, 0}, true, true, true, false},
        {HilightWidget::DOWNRIGHT, true, {-60, -120, 0}, true, true, true, false},
        {9, true, {7, 7, 0}, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        GameObject* root = GameObject::Create("Hilight");
        auto* w = root->AddComponent<HilightWidget>();
        w->msgBox = Under(root, "Box");
        w->msgBox->transform().SetLocalPosition({7, 7, 0});
        w->lableMsg = Under(w->msgBox, "Label")->AddComponent<engine::UILabel>();
        w->background = Under(w->msgBox, "Back");
        w->hand = Under(root, "Hand");
        w->particles = Under(root, "Sparkles");
        w->SetMessage("Drift here", c.position);
        EXPECT_EQ(w->lableMsg->text, "Drift here");
        EXPECT_EQ(w->msgBox != nullptr, c.box);
        if (w->msgBox) {
            EXPECT_EQ(w->msgBox->transform().localPosition(), c.at);
            // DOWNSMALL keeps the box but switches it off. The label has to move up to the root,
            // checked below, or it would be hidden along with its parent.
            EXPECT_EQ(w->msgBox->activeSelf(), c.position != HilightWidget::DOWNSMALL);
        }
        EXPECT_EQ(w->background != nullptr, c.background);
        // The hand is only switched off, so its active flag is checked, while the background and
        // particles are expected to read as null.
        EXPECT_EQ(w->hand->activeSelf(), c.hand);
        EXPECT_EQ(w->particles != nullptr, c.particles);
        if (c.labelMoved) {
            EXPECT_EQ(w->lableMsg->transform().parent(), &root->transform());
            EXPECT_EQ(w->lableMsg->transform().localPosition(), engine::Vector3(0, 80, 0));
        }
        engine::Destroy(root);
        Step();
    }
}

TEST_F(ScreenOverlays, TheFinishTextsAndThePortraitBox) {
    // The texts say finish reached, time run out and car wrecked. The values just outside 0..2
    // come after real ones, so an empty label also proves that Show replaces the previous text.
    const struct {
        int status;
        const char* text;
    } cases[] = {{0, "到达终点"}, {1, "时间耗尽"}, {2, "车辆报废"}, {3, ""}, {-1, ""}};
    GameObject* finished = GameObject::Create("Finished");
    auto* ui = finished->AddComponent<FinishedUI>();
    ui->labelStatus = finished->AddComponent<engine::UILabel>();
    for (const auto& c : cases) {
        EXPECT_EQ(FinishedUI::GetStatusString(c.status), c.text) << c.status;
        ui->Show(c.status);
        EXPECT_EQ(ui->labelStatus->text, c.text);
    }

    GameObject* box = GameObject::Create("Box");
    auto* msg = box->AddComponent<ShitWidget>();
    msg->spriteRole = Under(box, "Role")->AddComponent<engine::UITexture>();
    msg->labelMsg = Under(box, "Msg")->AddComponent<engine::UILabel>();
    Step();
    // An assertion that stops the test, since the next line reads the texture's width through this
    // pointer.
    ASSERT_NE(msg->spriteRole->mainTexture, nullptr) << "the first portrait";
    EXPECT_EQ(msg->spriteRole->width, static_cast<float>(msg->spriteRole->mainTexture->width()));
    msg->ShowMsg(144);
    EXPECT_TRUE(box->activeSelf());
    // Compared with the string table's own entry, so the check holds whatever text that entry has.
    EXPECT_EQ(msg->labelMsg->text, i18n::GetString(144));
    // A pending hide is dropped by Reset, which hides at once.
    msg->Invoke(ShitWidget::HIDE_CALL, 0.5f, &ShitWidget::HideMsg);
    msg->Reset();
    EXPECT_FALSE(box->activeSelf());
    // Switched on again so that a surviving hide would show: the wait of 1 s is twice the hide's
    // 0.5 s delay.
    box->SetActive(true);
    StepSeconds(1.f);
    EXPECT_TRUE(box->activeSelf()) << "the cancelled hide never came";
}

TEST_F(ScreenOverlays, AnOutlineFollowsItsTextWithoutMarkupAndFadesWithIt) {
    auto* label = GameObject::Create("Tip")->AddComponent<engine::UILabel>();
    label->depth = 6;
    label->fontSize = 40;
    HudTextOutline* outline = HudTextOutline::Add(label);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(HudTextOutline::Add(label), outline) << "one outline per text";
    ASSERT_EQ(outline->Copies().size(), 4u);
    label->text = "[FF0000]Replay[-]";
    // An alpha below 0 checks that the copies clamp to 0 instead of taking the value over. The
    // step after it lets the outline pick up the new text and alpha.
    label->SetAlpha(-0.5f);
    Step();
    for (engine::UILabel* copy : outline->Copies()) {
        EXPECT_EQ(copy->text, "Replay");
        // The markup is already stripped from the copied text, so the copies have no codes left to
        // interpret.
        EXPECT_FALSE(copy->supportEncoding);
        EXPECT_EQ(copy->fontSize, 40);
        EXPECT_EQ(copy->depth, 5) << "under the text";
        EXPECT_EQ(copy->alpha(), 0.f) << "a text faded below 0 shows no outline";
    }
    label->SetAlpha(1.f);
    Step();
    EXPECT_GT(outline->Copies()[0]->alpha(), 0.5f);
}

TEST_F(ScreenOverlays, TheCameraShakeBobsSevenMillimetresAndPutsTheCameraBack) {
    GameObject* cam = GameObject::Create("Camera");
    // The resting place is set before the shake is added and switched on, and its three different
    // values show up any axis that is not put back.
    cam->transform().SetLocalPosition({1, 2, 3});
    cam->SetActive(false);
    auto* shake = cam->AddComponent<ringroad::racepresentation::camera::CamShake>();
    cam->SetActive(true);
    float highest = 0.f;
    // Forty advances of 5 ms cover 0.2 s, finely enough to catch the top of the bob within 0.2 mm.
    // Only the rise above the resting height of 2 is measured.
    for (int i = 0; i < 40; ++i) {
        shake->Advance(0.005f);
        highest = std::max(highest, cam->transform().localPosition().y - 2.f);
        EXPECT_EQ(cam->transform().localPosition().x, 1.f);
    }
    EXPECT_NEAR(highest, 0.007f, 2e-4f);
    shake->SetEnabled(false);
    // Compared exactly: the camera must return to its stored place, with no leftover offset.
    EXPECT_EQ(cam->transform().localPosition(), engine::Vector3(1, 2, 3));
}

TEST_F(ScreenOverlays, TheHudCarriesTheFrameRateSamplerThatTheNextLoadingReads) {
    // The figures are static and outlive a test, so samples left by earlier ones are cleared
    // first.
    FPSCounter2::ResetForTests();
    auto* hud = GameObject::Create("RaceUI")->AddComponent<RaceUI_Screen>();
    ASSERT_NE(hud->frameRateSampler, nullptr);
    StepSeconds(3.5f);
    EXPECT_GE(FPSCounter2::totalSamples, 3);
    // The expected rate comes from the fixture's own frame length; frames of 0.02 s would give 50.
    EXPECT_NEAR(FPSCounter2::averageFPS, 1.f / FrameDelta(), 1.f);
    EXPECT_TRUE(hud->frameRateSampler->HasFPS());
}

}  // namespace
