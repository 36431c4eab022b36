// AbstractDialogController: the base of the modal dialogs' controllers. A dialog closes once: the first confirm,
// cancel, close or back starts its close (and runs that button's caller callback); every later tap and back key
// is ignored, so a double tap cannot buy or pay twice. A dialog that freezes the level map takes a hold on it and
// gives it back whenever it goes, by any path (AbstractController::HoldLevelView).
#pragma once

#include "ui/base/AbstractController.h"

class AbstractDialogController : public AbstractController {
public:
    // True from the first close on.
    bool IsClosing() const { return closing; }

protected:
    // Marks the dialog closing; false when it already was (the caller then does nothing).
    bool BeginClosing() {
        if (closing) return false;
        closing = true;
        return true;
    }

private:
    bool closing = false;
};
