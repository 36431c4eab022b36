// The HUD's left-turn key as the tutorial marks it: a widget that only knows the HUD it belongs to, so a step can
// find the key it points at. It has no behaviour of its own.
#pragma once

#include "ui/base/AbstractWidget.h"

class RaceUI_Screen;

namespace ringroad::tutorial {

class TurnLeft_Button : public AbstractWidget {
public:
    RaceUI_Screen* gui = nullptr;
};

}  // namespace ringroad::tutorial
