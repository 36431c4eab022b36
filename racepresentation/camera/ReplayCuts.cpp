/*
 * Decides which trackside spot is shown, as an index with -1 for the chase camera. Step records a
 * wanted change as pending, and the flash's callback or the grace time makes it the one shown.
 */
#include "racepresentation/camera/ReplayCuts.h"

#include <utility>

namespace ringroad::racepresentation::camera {

void ReplayCuts::SetSpots(std::vector<TracksideCameraSpot> s) {
    spots = std::move(s);
    Restart();
}

void ReplayCuts::Restart() {
    shown = -1;
    // -2 means no cut is waiting, since -1 is itself a valid target.
    pending = -2;
    ++generation;
}

int ReplayCuts::Step(const engine::Vector3& carPosition, float now, const Flash& flash) {
    if (spots.empty()) return shown;
    const int wanted = TracksideCameras::CameraFor(spots, carPosition);
    if (pending != -2) {
        // A flash that never covered the screen: cut without it.
        if (now - pendingSince > kFlashGrace) {
            shown = pending;
            pending = -2;
            ++cuts;
        }
        return shown;
    }
    if (wanted == shown) return shown;
    // Set before the flash is asked for, as the callback may run at once.
    pending = wanted;
    pendingSince = now;
    const int gen = generation;
    auto onBlack = [this, gen] {
        if (gen != generation || pending == -2) return;
        shown = pending;
        pending = -2;
        ++cuts;
    };
    if (flash)
        flash(onBlack);
    else
        onBlack();
    return shown;
}

}  // namespace ringroad::racepresentation::camera
