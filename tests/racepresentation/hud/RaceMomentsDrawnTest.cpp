// Moments of a real race drawn through OpenGL (Mesa under Xvfb) on the virtual clock: the level hint over the
// start's bird's-eye view, a prize match's exit question over the running race, a suspended prize match's alert,
// a time race's seconds in the position box, the stock-nitro ring of a ghost race played from a recording, and a
// fired nitro at the lowest quality level, shown by the HUD's red tint where the blur is left undrawn.
// Each is caught by a watcher that follows the race and saves the frame; the test checks that the panel, label
// or dialog is what the frame shows (drawn over the race, not a still race without it) at the three screen shapes.
// With RINGROAD_HUD_SHOTS set to a folder the frames are also written there (RINGROAD_LANG=zh: in Chinese).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "assets/GameAtlas.h"
#include "assets/GameFont.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIRoot.h"
#include "engine/gui/UISprite.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/desktop/Desktop.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "profile/text/i18n.h"
#include "race/control/DrivenCar.h"
#include "race/control/IRaceCar.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceMode.h"
#include "race/control/RaceParts.h"
#include "race/control/RaceSession.h"
#include "race/control/RaceStatics.h"
#include "race/replay/RaceGhostManager.h"
#include "racepresentation/RacePresentation.h"
#include "racepresentation/camera/ChaseCamera.h"
#include "racepresentation/hud/AwardHintWidget.h"
#include "racepresentation/hud/RaceHud.h"
#include "racepresentation/hud/ScreenEffects.h"
#include "tests/engine/render/DisplayGate.h"
#include "ui/UiRegistration.h"
#include "ui/dialogs/DialogCommon.h"

namespace {

using namespace engine;

enum class Moment { LevelHint, PrizeExit, PrizePause, TimeRace, GhostRing, NitroTint };

// Follows the race and, at the moment asked for, saves the next frame and ends the run a few frames later.
class MomentWatcher : public Component {
public:
    Moment moment = Moment::LevelHint;
    std::string path;
    bool caught = false;
    int racingFrames = 0, waitFrames = 0, quitIn = -1;

    RaceUI_Screen* Hud() const {
        return RaceManager::instance ? dynamic_cast<RaceUI_Screen*>(RaceManager::instance->raceUI) : nullptr;
    }
    void LateUpdate() override {
        if (quitIn >= 0) {
            if (quitIn-- == 0) Application::Quit();
            return;
        }
        RaceManager* mgr = RaceManager::instance;
        RaceUI_Screen* hud = Hud();
        if (!mgr || !hud) return;
        switch (moment) {
            case Moment::LevelHint: {
                auto* cam = dynamic_cast<ringroad::racepresentation::camera::ChaseCamera*>(mgr->carCamera);
                // Every row has slid in, over the slow-motion start line.
                if (cam && cam->carObserver.Playing() && cam->carObserver.CurrentStep() == 0 &&
                    hud->panelAward->gameObject()->activeInHierarchy() && hud->panelAward->CurrentStep() >= 3 &&
                    ++waitFrames > 5)
                    Catch();
                break;
            }
            case Moment::PrizeExit:
                if (mgr->Status() == RaceStatus::Racing && ++racingFrames == 60) hud->ExitRace();
                if (hud->ExitMatchDialog() && ++waitFrames > 25) Catch();
                break;
            case Moment::PrizePause:
                if (mgr->Status() == RaceStatus::Racing && ++racingFrames == 60) hud->PauseRace();
                if (hud->MatchSuspendAlert() && ++waitFrames > 25) Catch();
                break;
            case Moment::TimeRace:
                // Mid-race on the time level, the bank's seconds in the position box.
                if (mgr->Status() == RaceStatus::Racing && mgr->GetWatchCar() &&
                    mgr->GetWatchCar()->TotalTime() > 15.f && !Flashing(*hud))
                    Catch();
                break;
            case Moment::GhostRing:
                GhostRing(*mgr, *hud);
                break;
            case Moment::NitroTint:
                // A bought nitro fired once it is ready, caught while it burns.
                if (RaceManager::IsNormal() && mgr->Status() == RaceStatus::Racing && !fired &&
                    hud->itemNitro.CouldFire()) {
                    hud->NitroFire();
                    fired = true;
                }
                if (fired && hud->scrNitro->gameObject()->activeInHierarchy() && !Flashing(*hud) && ++waitFrames > 10) {
                    for (const CameraPass& cam : RenderSystem::lastFrame().cameras)
                        blurDrawn = blurDrawn || cam.radialBlur;
                    Catch();
                }
                break;
        }
    }
    // The recorded race: the player fires a bought nitro, the after-race replay is left at once; then the ghost
    // race of that recording, caught while the recorded burn drains the ring.
    void GhostRing(RaceManager& mgr, RaceUI_Screen& hud) {
        if (!ghostStarted) {
            // The bought nitro cools down from the start; it is fired once it is ready.
            if (RaceManager::IsNormal() && mgr.Status() == RaceStatus::Racing && !fired && hud.itemNitro.CouldFire()) {
                hud.NitroFire();
                fired = true;
            }
            if (RaceGhostManager::Flow().AfterGame && mgr.Status() == RaceStatus::Racing) {
                replayed = true;
                if (auto* ghost = dynamic_cast<RaceGhostManager*>(&mgr)) ghost->OnTouchBegan();
            }
            if (fired && replayed && mgr.Status() == RaceStatus::Stoped && ++waitFrames > 5) {
                engine::SceneManager::Register("GhostGameMenu", [] {});
                engine::SceneManager::LoadScene("GhostGameMenu");
                ghostStarted = true;
                waitFrames = 0;
            }
            return;
        }
        if (RaceManager::IsNormal() || mgr.Status() != RaceStatus::Racing) return;
        const float burn = RaceGhostManager::Flow().StockNitroProgress;
        if (burn > 0.3f && burn < 0.7f && !Flashing(hud)) Catch();
    }
    void Update() override {
        // The ghost race starts from the menu scene the recorded race left for.
        if (moment == Moment::GhostRing && ghostStarted && !ghostAsked && !RaceManager::instance) {
            ghostAsked = true;
            RaceGhostManager::StartGhostsGame();
        }
    }
    bool fired = false, replayed = false, ghostStarted = false, ghostAsked = false;
    // Whether the frame before the caught one had a camera with the radial blur.
    static inline bool blurDrawn = false;
    // A camera cut's fade darkens the whole picture; the moments are caught between cuts.
    static bool Flashing(const RaceUI_Screen& hud) {
        return hud.scrFlash && hud.scrFlash->gameObject()->activeInHierarchy();
    }
    void Catch() {
        if (caught) return;
        caught = true;
        SaveNextDesktopFrame(path);
        quitIn = 2;
    }
};

class RaceMomentsDrawn : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        RINGROAD_NEED_DISPLAY();
        RINGROAD_NEED(assets::GameFont(32) != nullptr, "the game font");
        RenderSystem::ResetForTests();
        UIRoot::ResetForTests();
        RaceStatics::ResetForTests();
    }
    void TearDown() override {
        SceneConstant::ResetForTests();
        QualitySettings::ResetForTests();
        RaceGhostManager::ResetForTests();
        RaceUI_Screen::playerDrives = true;
        UILabel::SetFontProvider(nullptr);
        RenderSystem::ResetForTests();
        UIRoot::ResetForTests();
        RaceStatics::ResetForTests();
    }

    // Runs level 3 on the virtual clock until the moment is caught; answers the caught frame (empty if none).
    Image Catch(Moment moment, const std::string& name) {
        const auto [w, h] = GetParam();
        const char* lang = std::getenv("RINGROAD_LANG");
        const bool chinese = lang && std::string(lang) == "zh";
        const std::string size = std::to_string(w) + "x" + std::to_string(h) + (chinese ? "-zh" : "");
        const auto path =
            std::filesystem::temp_directory_path() / ("ringroad_moment_" + std::to_string(::getpid()) + ".png");
        std::filesystem::remove(path);
        DesktopOptions o;
        o.width = w;
        o.height = h;
        o.hiddenWindow = true;
        // The run ends when the moment is caught; the frame count only bounds it.
        o.screenshotPath =
            (std::filesystem::temp_directory_path() / ("ringroad_moment_end_" + std::to_string(::getpid()) + ".png"))
                .string();
        o.frames = moment == Moment::GhostRing || moment == Moment::NitroTint ? 9000 : 2500;
        RunDesktop(o, [&](Engine& engine) {
            if (chinese) i18n::SetCurrentLanguage(0);
            UISprite::ClearAtlases();
            UISprite::RegisterAtlas(assets::SharedGameAtlas());
            UILabel::SetFontProvider([](int px) { return assets::GameFont(px); });
            Physics::Install(engine);
            RaceSession::LoadContent();
            DrivenCars::Install();
            ui::RegisterUi();
            ringroad::racepresentation::RegisterAll();
            RaceParts::Current().controller = [](GameObject& go) -> RaceManager* {
                return go.AddComponent<RaceGhostManager>();
            };
            RaceUI_Screen::playerDrives = false;
            SceneConstant::isAwardRank = moment == Moment::PrizeExit || moment == Moment::PrizePause;
            RaceSession::Options race;
            race.levelId = moment == Moment::TimeRace ? 6 : 3;
            if (moment == Moment::NitroTint) {
                GameSettings::SetCountN2O(3);
                QualitySettings::SetQualityLevel(0);
            }
            if (moment == Moment::GhostRing) {
                GameSettings::SetCountN2O(3);
                RaceGhostManager::SetNeedPlayBack(true);
                race.circles = 1;
                race.opponents = 1;
                race.countDownSeconds = 0.2f;
            }
            RaceSession::Start(race);
            auto* watcher = GameObject::Create("MomentWatcher");
            DontDestroyOnLoad(watcher);
            auto* m = watcher->AddComponent<MomentWatcher>();
            m->moment = moment;
            m->path = path.string();
        });
        Image img = Image::ReadPng(path.string());
        if (const char* dir = std::getenv("RINGROAD_HUD_SHOTS"); dir && *dir && std::filesystem::exists(path))
            std::filesystem::copy_file(path, std::filesystem::path(dir) / (name + "-" + size + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(path);
        i18n::ResetForTests();
        return img;
    }

    // Pixels of a colour kind in a box of the picture given in design units about the screen's middle (y up).
    static int Count(const Image& img, float x0, float x1, float y0, float y1, bool (*kind)(Rgba8)) {
        const float unit = static_cast<float>(img.height()) / 1080.f;
        const float cx = static_cast<float>(img.width()) / 2.f, cy = static_cast<float>(img.height()) / 2.f;
        int n = 0;
        for (float y = cy + y0 * unit; y < cy + y1 * unit; y += 2.f)
            for (float x = cx + x0 * unit; x < cx + x1 * unit; x += 2.f)
                if (kind(img.Get(static_cast<int>(x), static_cast<int>(y)))) ++n;
        return n;
    }
    // The yellow of the mode's name, the orange of a dialog's OK button, the white of the HUD's figures and the
    // cyan of the nitro ring.
    static bool Yellow(Rgba8 c) { return c.r > 200 && c.g > 200 && c.b < 90; }
    static bool Orange(Rgba8 c) { return c.r > 210 && c.g > 100 && c.g < 190 && c.b < 90; }
    static bool White(Rgba8 c) { return c.r > 235 && c.g > 235 && c.b > 235; }
    static bool Cyan(Rgba8 c) { return c.r < 150 && c.g > 170 && c.b > 200; }
    static bool Red(Rgba8 c) { return c.r > 150 && c.r > c.g + 90 && c.r > c.b + 90; }
    static float HalfWidth(const Image& img) {
        return static_cast<float>(img.width()) / (static_cast<float>(img.height()) / 1080.f) / 2.f;
    }
};

TEST_P(RaceMomentsDrawn, TheLevelHintStandsOverTheStartOnTheLeft) {
    const Image img = Catch(Moment::LevelHint, "level-hint");
    ASSERT_FALSE(img.empty()) << "the level hint never showed over the start";
    // The mode's name in yellow on the left, in its row above the middle; nothing of it in the middle of the road.
    const float halfWidth = static_cast<float>(img.width()) / (static_cast<float>(img.height()) / 1080.f) / 2.f;
    EXPECT_GT(Count(img, -halfWidth, -halfWidth + 500.f, 110.f, 190.f, Yellow), 40);
    EXPECT_EQ(Count(img, -150.f, 150.f, -100.f, 100.f, Yellow), 0);
}

TEST_P(RaceMomentsDrawn, APrizeMatchsExitQuestionStandsOverTheRace) {
    const Image img = Catch(Moment::PrizeExit, "prize-exit");
    ASSERT_FALSE(img.empty()) << "the exit question never showed";
    // Its OK button, right of the middle, below it.
    EXPECT_GT(Count(img, 0.f, 400.f, -300.f, -100.f, Orange), 200);
}

TEST_P(RaceMomentsDrawn, ASuspendedPrizeMatchShowsItsAlert) {
    const Image img = Catch(Moment::PrizePause, "prize-pause");
    ASSERT_FALSE(img.empty()) << "the suspended match showed no alert";
    // Its one button, in the middle below the message.
    EXPECT_GT(Count(img, -200.f, 200.f, -300.f, -100.f, Orange), 200);
}

TEST_P(RaceMomentsDrawn, ATimeRaceShowsTheSecondsLeftInThePositionBox) {
    const Image img = Catch(Moment::TimeRace, "time-race-seconds");
    ASSERT_FALSE(img.empty()) << "the time race never reached its middle";
    // The position figure: white digits right of the mode icon in the box at the top left.
    const float left = -HalfWidth(img) + 40.f;
    EXPECT_GT(Count(img, left + 96.f, left + 240.f, 540.f - 130.f, 540.f - 60.f, White), 30);
}

TEST_P(RaceMomentsDrawn, AGhostRaceShowsTheRecordedNitroBurnOnTheRing) {
    if (GetParam() != std::pair{1280, 720}) GTEST_SKIP() << "the ring's layout is the HUD's, drawn at every shape";
    const Image img = Catch(Moment::GhostRing, "replay-nitro-ring");
    ASSERT_FALSE(img.empty()) << "the ghost race never burned the recorded nitro";
    // The ring around the nitro button (right, above the turn key) partly drained: of its top and bottom arcs
    // one is lit and the other is not, where a full ring lights both alike.
    const float x = 768.f * HalfWidth(img) / 960.f;
    const int top = Count(img, x - 60.f, x + 60.f, 10.f + 72.f, 10.f + 100.f, Cyan);
    const int bottom = Count(img, x - 60.f, x + 60.f, 10.f - 100.f, 10.f - 72.f, Cyan);
    EXPECT_GT(std::max(top, bottom), 15);
    EXPECT_LT(std::min(top, bottom), std::max(top, bottom) / 3) << "top " << top << ", bottom " << bottom;
}

TEST_P(RaceMomentsDrawn, AFiredNitroAtTheLowestQualityTintsTheScreenInsteadOfTheBlur) {
    MomentWatcher::blurDrawn = false;
    const Image img = Catch(Moment::NitroTint, "nitro-tint-q0");
    ASSERT_FALSE(img.empty()) << "the nitro never burned";
    EXPECT_FALSE(MomentWatcher::blurDrawn) << "the blur was drawn at the lowest quality";
    // The tint reddens the screen's edges, the left and right bands top to bottom, and leaves the middle clear.
    const float half = HalfWidth(img);
    EXPECT_GT(Count(img, -half, -half + 60.f, -400.f, 400.f, Red), 300);
    EXPECT_GT(Count(img, half - 60.f, half, -400.f, 400.f, Red), 300);
    EXPECT_LT(Count(img, -100.f, 100.f, -100.f, 100.f, Red), 100);
}

INSTANTIATE_TEST_SUITE_P(ScreenShapes, RaceMomentsDrawn,
                         ::testing::Values(std::pair{1280, 720}, std::pair{2340, 1080}, std::pair{1440, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
