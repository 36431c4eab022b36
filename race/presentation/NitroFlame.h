// The script on a car's exhaust flame that the car tells which nitro kinds burn, each time it shows its flames.
// The default does nothing; the presentation's flame (its tint by the burning kinds, its sheet animation, its
// fade) derives from it and sits on the first child of the race's nitro flame template.
#pragma once

#include "engine/core/Component.h"

class NitroFlame : public engine::Component {
public:
    // `activeNitros` is the bit set of the kinds whose flames burn (picked-up 1, bought 2, drift 4); `isAi` is
    // true on automatically driven cars.
    virtual void SetCurrentActiveNitros(int activeNitros, bool isAi) {
        (void)activeNitros;
        (void)isAi;
    }
    // Seconds a flame burns at full strength before it fades; computer cars' flames burn longer.
    float alphaTime = 4.f;
};
