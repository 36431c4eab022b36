// Starts the measuring of a built track: when it wakes, it runs ZorRaceWay::Editor_InitializeFromInspector through
// TrackBuilder::Measure. The track builder puts it on the track root's last child, so it wakes after every
// collider of the track (a scene wakes its objects parents first, in tree order).
#pragma once

#include "engine/core/Component.h"

class ZorRaceWayEditor : public engine::Component {
public:
    void Awake() override { Editor_InitializeFromInspector(); }
    // Measures the track this object belongs to; false when there is none or the measuring failed.
    bool Editor_InitializeFromInspector();
};
