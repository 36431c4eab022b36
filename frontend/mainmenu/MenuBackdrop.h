// The main menu's scene behind its buttons: one of the race tracks, built by the race's own track builder (so the
// quality level picks its look, as in a race), with a pack of the game's cars lapping it and a camera riding
// ahead of the pack, looking back at it. Nothing in it races: the cars follow the road's middle line in their
// lanes, so the pack keeps its shape lap after lap and no physics is involved.
//
// An unseen game (headless) builds only the camera: there is nobody to show the track to.
#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}
class TrackArt;

namespace frontend {

// Drives one car round the track: ring distance, lane and a slow sway, with its wheels rolling.
class MenuLapper : public engine::Component {
public:
    engine::Ref<TrackArt> track;
    float distance = 0.f;      // metres along the middle line from the beginning of the ring
    float lane = 0.f;          // metres right of the middle line
    float speed = 22.f;        // metres a second
    float phase = 0.f;         // radians, where this car is in its sway
    float wheelRadius = 0.3f;  // metres, as drawn (the car's scale included)

    void Start() override;
    void Update() override;
    // Where the car is and which way it points at ring distance `at` (with its lane and sway at `time`).
    void Place(float at, float time);

private:
    std::array<engine::Transform*, 4> wheels{};
    std::array<engine::Quaternion, 4> wheelRest{};
    float roll = 0.f;  // degrees the wheels have turned
};

// Rides ahead of one car of the pack, a little to its side and above it, and looks back at the pack; the side
// and the distance drift slowly so the picture never stands still.
class MenuCameraRig : public engine::Component {
public:
    engine::Ref<MenuLapper> watched;
    engine::Ref<TrackArt> track;

    void LateUpdate() override;
};

class MenuBackdrop {
public:
    // The track behind the menu (a city street with buildings, stands and fences) and the size of the pack.
    static constexpr const char* TRACK = "S10";
    static constexpr int CARS = 6;
    // The share of the menu scene's build that the track's steps report (the cars and the buttons are the rest).
    static constexpr float TRACK_SHARE = 0.8f;

    // Builds the track, the cars and the camera in the running world (inside the menu scene's builder), reporting
    // the track's steps as the scene's build progress.
    static void Build();
};

}  // namespace frontend
