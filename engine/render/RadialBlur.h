// A full-screen effect for the camera on the same object: blurs outward from the centre of the screen, the
// nitro speed look. It draws while the component is enabled; cameras drawing into a render texture ignore it.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class RadialBlur : public Component {
public:
    // How far the samples reach (0.6 on, 0.7 while already on), and how fast the blur grows toward the edges.
    float sampleDist = 0.6f;
    float sampleStrength = 2.f;
    // Whether the picture shows it while it is enabled. A camera that may not pay for the full-screen pass (the
    // lowest quality level) keeps it switched on and off as usual, since replays record that, but undrawn.
    bool drawn = true;

    // Rebuilds the effect's state (nothing to rebuild in ours; kept for the callers that ask).
    void Reset() {}
    // Whether this machine can draw it. Every GL 3.3 driver can.
    static bool IsSupported() { return true; }
};

}  // namespace engine
