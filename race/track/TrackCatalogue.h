// The seven track descriptions, one per track scene of the track table, and a plain oval for tests and tools.
#pragma once

#include <span>
#include <string_view>

#include "race/track/TrackDescription.h"

class TrackCatalogue {
public:
    // "S10", "S11", "S13", "S14", "S15", "S16", "S17".
    static std::span<const TrackDescription> All();
    // Null for a name that is no track scene.
    static const TrackDescription* Find(std::string_view sceneName);
    // An oval of two straights of `straight` metres joined by half circles of `radius` metres (middle line).
    static TrackDescription Oval(float straight, float radius, float roadWidth = 16.f);
};
