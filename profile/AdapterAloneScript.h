// Scales its object's local position by the screen ratios once, at start, so a layout made for 1920 x 1080 keeps
// its place on other screens. Scenes place it; nothing calls it.
#pragma once

#include "engine/core/Component.h"

class AdapterAloneScript : public engine::Component {
public:
    void Start() override;
};
