// What the screen switching and the buy flow need of the front-end screens: the common scene's root controller and
// the operations that create the level map, the car screen and the exam list. The front end's CommonController
// derives from the one here and registers FrontendServices; the default creates nothing.
#pragma once

#include "profile/services/Registered.h"
#include "profile/services/UIServices.h"

namespace services {

// The root controller of the common scene, on the object tagged "CameraBG". When it starts it plays the menu
// music and opens the common scene's start screen (SceneConstant::CreateScene with SceneConstant::sceneIndex).
// A derived Start calls this one first.
class CommonController : public AbstractController {
public:
    void Start() override;
    // Switch the 3D showroom off while a dialog covers the screen, and on again; nothing by default.
    virtual void DisableView() {}
    virtual void EnableView() {}
};

class FrontendServices {
public:
    virtual ~FrontendServices() = default;
    // Each re-initialises and shows its screen's live instance, or instantiates the screen's template
    // ("Prefab/View/ViewLevel", "Prefab/View/ViewCar", "Prefab/View/ViewExam") and keeps it as the single instance.
    virtual void CreateLevel(CommonController* commonController);
    virtual void CreateCar(CommonController* commonController);
    virtual void CreateExam(CommonController* commonController);
    // The level map's view on the object tagged "UIRoot": freeze or release its page swiping
    // (LevelView::IsMoveable), and hide or show its main panel (LevelView::HidePanMain / ShowPanMain). The
    // default does nothing, as where there is no level map.
    virtual void SetLevelViewMoveable(engine::GameObject* /*uiRoot*/, bool /*moveable*/) {}
    virtual void SetLevelPanMainShown(engine::GameObject* /*uiRoot*/, bool /*shown*/) {}
    // The result screen sends the player to the car screen after a loss: `carId` is the car to show, or -1 to
    // point at the upgrade button of the current car. The front end notes it for the car screen (CarView's
    // suggested car and entry, CarController's entry "result") before the common scene opens it; nothing by
    // default, so the car screen opens as usual.
    virtual void SuggestFromResult(int /*carId*/) {}
};

struct LevelController {
    static void Create(CommonController* c) { Registered<FrontendServices>::Get().CreateLevel(c); }
};
struct CarController {
    static void Create(CommonController* c) { Registered<FrontendServices>::Get().CreateCar(c); }
};
struct ExamController {
    static void Create(CommonController* c) { Registered<FrontendServices>::Get().CreateExam(c); }
};

}  // namespace services
