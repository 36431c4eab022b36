// Holds the camera on its object to the 16:9 picture the layouts were made for, once, at start. Scenes place it;
// nothing calls it.
#pragma once

#include "engine/core/Component.h"

class AdapterScript : public engine::Component {
public:
    static constexpr float ASPECT = 16.f / 9.f;

    void Start() override;
};
