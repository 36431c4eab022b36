// The replay's cuts between the trackside cameras: the camera whose range holds the watched car is wanted, and a
// change of camera happens behind a screen flash, at its black moment. A flash that never turns black cuts all the
// same after a second, so the picture never stays on a camera the car has left.
#pragma once

#include <functional>
#include <vector>

#include "race/track/TracksideCameras.h"

namespace ringroad::racepresentation::camera {

class ReplayCuts {
public:
    // Asks for a flash; the callback runs at its black moment.
    using Flash = std::function<void(std::function<void()> onBlack)>;

    void SetSpots(std::vector<TracksideCameraSpot> s);
    const std::vector<TracksideCameraSpot>& Spots() const { return spots; }
    // Forgets the camera shown (back to the chase camera at once).
    void Restart();
    // One step at real time `now` with the car at `carPosition`; answers the spot shown, -1 for the chase camera.
    int Step(const engine::Vector3& carPosition, float now, const Flash& flash);
    int Shown() const { return shown; }
    int Cuts() const { return cuts; }

    static constexpr float kFlashGrace = 1.f;

private:
    std::vector<TracksideCameraSpot> spots;
    int shown = -1;
    int pending = -2;
    float pendingSince = 0.f;
    int cuts = 0;
    // Bumped on restart so a flash asked for earlier does not cut afterwards.
    int generation = 0;
};

}  // namespace ringroad::racepresentation::camera
