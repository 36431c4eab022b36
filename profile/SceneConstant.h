// Which of the common scene's four screens is showing (level map, car screen, exam list, prize-race list), the
// screen to go back to, and whether the race context is a prize race. Opens the common scene on a screen and
// switches between its screens; the screens themselves are the front end's and the online client's.
// Process-wide state that survives scene loads. Main thread only.
#pragma once

#include <optional>

#include "profile/services/FrontendServices.h"
#include "profile/services/UIServices.h"

class SceneConstant {
public:
    SceneConstant() = delete;

    enum SceneEnum { Level = 0, Car = 1, Exam = 2, Award = 3 };

    // The screen the common scene opens on when it starts; set by ShowCommonScene, back to 0 after every creation.
    static inline int sceneIndex = 0;
    // The race context is a prize race: set by creating the prize-race list, cleared by creating the level map or
    // the exam list (and by the main menu's garage button), kept by the car screen.
    static inline bool isAwardRank = false;

    // Opens "CommonScene" at once on the screen; SceneLast becomes -1 (opened directly).
    static void ShowCommonScene(int scene);
    // Creates the screen in the running common scene (its root controller does this when it starts). A value
    // outside 0..3 creates nothing; sceneIndex is 0 afterwards in every case.
    static void CreateScene(int scene);
    // Leaves the controller's screen and creates sceneCurrentVal. The leaving screen is only deactivated when
    // sceneLastVal is absent or the level map (so the map keeps its state), otherwise removed at the end of the
    // frame; a none controller is skipped. SceneLast becomes sceneLastVal, or sceneCurrentVal - 1 (at least 0)
    // when it is absent.
    static void ReplaceScene(services::AbstractController* controller, std::optional<int> sceneLastVal,
                             int sceneCurrentVal);
    // ReplaceScene back to SceneLast.
    static void ReplaceLastScene(services::AbstractController* controller);

    // The CommonController on the object tagged "CameraBG", or none outside the common scene.
    static services::CommonController* CommonController();
    // The screen to go back to; -1 when the common scene was opened directly.
    static int SceneLast() { return sceneLast; }
    // The screen the last switch created.
    static int SceneCurrent() { return sceneCurrent; }

    static void ResetForTests();

private:
    static inline int sceneLast = 0;
    static inline int sceneCurrent = 0;
};
