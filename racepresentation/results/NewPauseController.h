// The pause screen over a paused race: its controller makes the screen from "Prefab/View/NewViewPause", reports
// the pause and the resume to the analytics, and resumes, restarts or leaves the race. The device back key
// resumes. The view (NewPauseView, on the same object) holds the buttons and the switches.
#pragma once

#include <functional>

#include "ui/base/AbstractController.h"

namespace engine {
class GameObject;
}

namespace ringroad::results {

class NewPauseView;

class NewPauseController : public AbstractController {
public:
    static constexpr const char* RES_VIEW_PAUSE = "Prefab/View/NewViewPause";
    static void RegisterTemplate();
    static NewPauseController* Create();

    // The analytics' pause and resume hooks, sent as the screen opens and as it resumes or restarts the race
    // (the platform's own do nothing on the desktop; a test listens in here).
    static std::function<void()> sendPause, sendResume;

    // What resume and restart do (the HUD gives them: they remove this screen first).
    std::function<void()> onResume;
    std::function<void()> onRestart;

    void Awake() override;
    void Start() override;
    void Back(engine::GameObject* button) override;

    // Each of the three runs once: a second tap, or the back key after a button, does nothing.
    void Resume();
    void Restart();
    // Leaves the race without a result: the exam list after an exam, else the level list.
    void Quit();

    NewPauseView* pauseView = nullptr;

private:
    bool done = false;
};

}  // namespace ringroad::results
