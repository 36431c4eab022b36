// The scripted shots of the race camera before the start and after the finish. Each step moves the rig from one
// position to another over its duration of real time (so slow motion and a stopped game do not slow it), asks the
// HUD for a full-screen flash 0.2 s before its end and ends behind the flash's black moment. The count-down's
// four steps are a slow-motion look over the start line and three close shots of the player's car with a 3D "3",
// "2", "1" beside it; the black moment of the "1" step starts the race. The finish steps loop low shots of the
// car driving past until the race moves on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace ringroad::racepresentation::camera {

// One step of a script: its number, length, space, positions and look-at point, and its state while it plays.
struct CarObserverPath {
    // The step's number in its list: 0 to 3 for the count-down.
    int viewStep = 0;
    // Real seconds.
    float duration = 1.f;
    // Positions are world positions; otherwise they are local to the look-at object.
    bool worldSpace = false;
    // The look-at point in the player's car's space (steps that look at a point beside the car).
    engine::Vector3 lookAtPosition;
    engine::Vector3 positionFrom;
    engine::Vector3 positionTo;

    // While playing.
    bool couldFinished = true;
    bool hasShowFlashScreen = false;
    engine::Transform* lookatTransform = nullptr;
    // The look-at object the step made itself (destroyed when the step is left).
    engine::GameObject* ownObject = nullptr;
};

// A count-down step: step 0 looks down on the start line in slow motion, steps 1 to 3 show the car with a 3D
// "3", "2", "1" beside it.
struct CarObserverCountDown : CarObserverPath {
    // The template names of the numbers "3", "2", "1", by number index.
    static const char* const fontsPath[3];

    // The 3D number of count-down step `lap` (1 to 3): an anchor at the position and rotation with the number
    // at numPosition / numEulerAngles under it. Answers the anchor, which the caller destroys.
    engine::GameObject* ShowCountDownNum(int lap, const engine::Vector3& position,
                                         const engine::Quaternion& rotation) const;

    // The 3D number's place under the look-at object.
    engine::Vector3 numPosition;
    engine::Vector3 numEulerAngles;
};

// A finish step: step 0 looks at the car from beside the road ahead, the others from points around the car.
struct CarObserverDynamic : CarObserverPath {};

class CarObserver {
public:
    enum class Script { CountDown, Finish };

    // Where the script reads the clock, asks for the flash, probes the road and hands back; each has a default
    // that uses the race (the real-time clock, the HUD's flash, a ray down against the road, nothing).
    std::function<float()> clock;
    std::function<void(std::function<void()> onBlack)> flash;
    // Distance from the origin (raised 0.5 m) down to the road, 0 when nothing is hit.
    std::function<float(const engine::Vector3& origin)> roadProbe;
    // Called when a script that does not loop runs past its last step.
    std::function<void()> onEnd;

    std::vector<CarObserverCountDown> countdownPaths = DefaultCountDown();
    std::vector<CarObserverDynamic> finishedPaths = DefaultFinish();

    void Play(Script script, bool loop, engine::Transform& target);
    void Stop();
    // One rendered frame.
    void Step();

    bool Playing() const { return playing; }
    int CurrentStep() const { return currentStep; }
    Script Which() const { return script; }
    const CarObserverPath* Current() const;

    // Of the count-down number of a step: "3", "2", "1" for steps 1 to 3.
    static std::string NumberText(int viewStep);

    static std::vector<CarObserverCountDown> DefaultCountDown();
    static std::vector<CarObserverDynamic> DefaultFinish();

    // A flash that never turns black (the HUD's overlay off) would hold the script forever: the step ends this
    // long after its duration all the same.
    static constexpr float kFlashGrace = 1.f;

private:
    // The steps of the script playing.
    int PathCount() const;
    CarObserverPath& PathAt(int i);
    float Now() const;
    void Enter(CarObserverPath& s);
    void Leave(CarObserverPath& s);
    void Forward(CarObserverPath& s, float t);
    void OnScreenBlack(CarObserverPath& s);

    Script script = Script::CountDown;
    bool playing = false;
    bool loopMode = false;
    int currentStep = 0;
    float startTime = 0.f;
    engine::Transform* myTarget = nullptr;
};

}  // namespace ringroad::racepresentation::camera
