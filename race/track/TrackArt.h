// What a built track scene carries besides the ring: its description and layout, the minimap picture with the
// offsets the minimap reads, and whether the ring was measured against the built walls. On the track root, beside
// ZorRaceWay; the race scene set-up reads it.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/render/Image.h"
#include "race/track/TrackDescription.h"
#include "race/track/TrackLayout.h"

class ZorRaceWay;

class TrackArt : public engine::Component {
public:
    TrackDescription description;
    std::optional<TrackLayout> layout;
    ZorRaceWay* raceWay = nullptr;  // on the same object

    // The map picture (rows bottom-up) and its offsets in metres: world x from -leftOffset to rightOffset spans the
    // picture's width less 5 pixels on each side; world z = topOffset is 5 pixels below its top.
    std::shared_ptr<engine::Image> mapPicture;
    float topOffset = 733.f;
    float leftOffset = 790.f;
    float rightOffset = 367.f;

    // True once the ring's stored values were measured with rays against the built walls.
    bool measured = false;
};
