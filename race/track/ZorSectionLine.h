// A straight section: the own object looks at the next section's object; places are read in its local frame.
#pragma once

#include "race/track/ZorSection.h"

class ZorSectionLine : public ZorSection {
public:
    void Editor_SetupIntializationData() override;
    bool GetSectionPositionInfo(const engine::Vector3& position, ZorSectionPositionInfo& info) override;
    bool GetSectionPositionInfo(float distance, ZorSectionPositionInfo& info) override;
};
