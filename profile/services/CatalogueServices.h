// What the profile needs of the content catalogue: the start-up of its managers at the end of the profile load,
// and the size of the exam chapter for the exam page stepping. The catalogue registers its implementation before
// the profile loads; the default starts nothing and counts the nine exams the game ships.
#pragma once

#include "profile/services/Registered.h"

namespace services {

class CatalogueServices {
public:
    virtual ~CatalogueServices() = default;
    // Runs once, after every profile key is read and before the profile counts as loaded: group the shop catalogue,
    // start the level, car, paint and skill-rank managers in that order, then recompute the wealth score.
    virtual void StartManagers() {}
    // Number of levels of the exam chapter.
    virtual int ExamLevelCount() const { return 9; }
};

}  // namespace services
