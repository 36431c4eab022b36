// The ring of sections of one track, in ring order (element 0 is the start section), and the lap length.
#pragma once

#include <vector>

#include "engine/core/Component.h"

class ZorSection;

class ZorSectionManager : public engine::Component {
public:
    // Race-time set-up: stores the direction, initialises every section and sets each one's `distance` walking the
    // ring in race direction from the start section.
    void Initalize(bool isRacingReverse);
    // Build time: collects the sections below this object sorted by their names (ring indices), links the ring,
    // measures every section and sums the lap length. False (and a log line) when there are fewer than 2 sections
    // or a name is not an integer.
    bool Editor_InitializeFromInspector();

    ZorSection* StartSection() const { return sections.empty() ? nullptr : sections.front(); }
    ZorSection* GetSection(int index) const;
    int SectionCount() const { return static_cast<int>(sections.size()); }

    // Sections of the same scene; they live as long as the manager.
    std::vector<ZorSection*> sections;
    float roadLength = 0.f;  // metres of one lap
    bool racingReverse = false;
};
