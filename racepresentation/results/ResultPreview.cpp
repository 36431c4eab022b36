/*
 * Builds one of four fixed scenes from made-up race data, so that the result and pause screens can
 * be looked at without driving. StartPreview checks the name, loads content, registers the UI and
 * both screen templates, then registers a scene under that name and loads it. The scene's callback
 * puts up a plain camera and either creates the pause screen or hands Race() with a matching
 * report to a NewResultView. The order matters, because the callback relies on the content and
 * templates being there.
 */
#include "racepresentation/results/ResultPreview.h"

#include <cstdlib>

#include "catalogue/ChapterInfo.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "profile/text/i18n.h"
#include "race/control/RaceSession.h"
#include "racepresentation/results/NewPauseController.h"
#include "racepresentation/results/NewResultView.h"
#include "ui/UiRegistration.h"
#include "ui/UiStyle.h"

namespace ringroad::results {

namespace {

// The lap times add up to the player's total: 41.37 + 39.92 + 40.05 = 121.34 for the win, 43.55 +
// 43.16 = 86.71 for the loss. The reports below repeat these totals, so change them together.
ScreenData Race(bool win) {
    ScreenData d;
    d.modeId = kModeRank;
    d.circles = win ? 3 : 2;
    if (win) {
        // A full grid of eight over three laps: every row of both tables in use.
        d.laps = {LapData{41.37f, 2, 0}, LapData{39.92f, 1, 1}, LapData{40.05f, 0, 0}};
        d.racers = {
            {true, "Player", "Comet", 121.34f, true, "B"},   {false, "Viktor", "Hawk GT", 121.88f, true, "A"},
            {false, "Mia", "Falcon S", 122.40f, true, "S"},  {false, "Kenji", "Arrow R", 123.15f, true, "A"},
            {false, "Lena", "Falcon S", 124.02f, true, "S"}, {false, "Oskar", "Comet", 125.77f, true, "B"},
            {false, "Sara", "Pony", 127.03f, true, "C"},     {false, "Alexandra", "Hawk GT", 129.61f, true, "A"}};
    } else {
        d.laps = {LapData{43.55f, 0, 2}, LapData{43.16f, 1, 3}};
        d.racers = {{false, "Viktor", "Hawk GT", 80.64f, true, "A"}, {false, "Mia", "Falcon S", 81.02f, true, "S"},
                    {false, "Kenji", "Arrow R", 82.15f, true, "A"},  {false, "Lena", "Falcon S", 83.40f, true, "S"},
                    {false, "Oskar", "Comet", 84.77f, true, "B"},    {false, "Sara", "Comet", 86.03f, true, "B"},
                    {true, "Player", "Comet", 86.71f, true, "B"}};
    }
    d.advice = {true, "Comet", true, "Arrow R", 3};
    return d;
}

// A prior record of -1 means no stored time, which is why this run counts as a new record. The
// three rows are first pass, stars and record, as in Report.
Report WinReport() {
    Report r;
    r.outcome = {true, 3, true};
    r.total = 121.34f;
    r.priorRecord = -1.f;
    r.rows[0] = {true, 1000, 100};
    r.rows[1] = {true, 200, 50};
    r.rows[2] = {true, 100, 30};
    r.firstPassPoints = Report::FirstPassPoints::Paid;
    r.newRecord = true;
    return r;
}

// The outcome keeps its defaults, no win and no stars; 86.71 is also slower than the stored 84.10.
Report LossReport() {
    Report r;
    r.total = 86.71f;
    r.priorRecord = 84.10f;
    return r;
}

void Backdrop() {
    if (const char* lang = std::getenv("RINGROAD_LANG"); lang && std::string(lang) == "zh") i18n::SetCurrentLanguage(0);
    engine::GameObject* cameraObject = engine::GameObject::Create("Preview Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = ui::style::BACKDROP_TOP;
    // With no layer in the mask the camera draws nothing but its background colour.
    camera->cullingMask = 0;
}

}  // namespace

bool StartPreview(const std::string& name) {
    if (name != PREVIEW_WIN && name != PREVIEW_REWARDS && name != PREVIEW_LOSS && name != PREVIEW_PAUSE) return false;
    // The stored switches and texts the screens show.
    RaceSession::LoadContent();
    ui::RegisterUi();
    NewResultView::RegisterTemplate();
    NewPauseController::RegisterTemplate();
    // The name is captured by value, since the callback must not depend on the caller's string.
    engine::SceneManager::Register(name, [name] {
        Backdrop();
        if (name == PREVIEW_PAUSE) {
            NewPauseController::Create();
            return;
        }
        const bool rewards = name == PREVIEW_REWARDS;
        const bool win = name == PREVIEW_WIN || rewards;
        // A first win opens the next level, as the rules would have done.
        if (win) {
            const ChapterInfo* chapter = LevelInfoManager::GetChapterInfoById(0);
            // An unlock number of 1 or more means level 1 is open already, so a repeated preview
            // opens nothing further.
            if (chapter && chapter->CurrentUnlockLevel() < 1) LevelInfoManager::UnlockNextLevel(0);
        }
        const engine::Template* t = engine::Resources::Load(NewResultView::RES_VIEW_RESULT);
        auto* screen = engine::Instantiate(t)->GetComponent<NewResultView>();
        ScreenData data = Race(win);
        Report report = win ? WinReport() : LossReport();
        data.grades = NewResultView::GatherGrades();
        if (rewards) {
            // WinReport leaves gradeBefore at 0, so this shows a rise of one grade.
            report.gradeAfter = 1;
            if (data.grades.grades.size() > 1) data.grades.skillPoints = data.grades.grades[1].skillPoint + 20;
        }
        const LevelInfo* level0 = LevelInfoManager::GetLevelInfoByLevelId(0);
        // The place counts from 1 and agrees with the tables: first of eight, or last of seven.
        screen->UpdateResult(data, report, win ? 1 : 7, 0, level0 ? level0->GID() : 0);
        if (rewards) {
            screen->Advance(10.f);
            screen->ShowPanelBenefit();
            screen->Advance(10.f);
        }
    });
    engine::SceneManager::LoadScene(name);
    return true;
}

}  // namespace ringroad::results
