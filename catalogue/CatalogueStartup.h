// The catalogue's part of the profile load. The profile sits below the catalogue and cannot call it, so the
// catalogue registers this implementation of the profile's catalogue seam at start-up, before the profile
// loads; the load then runs StartManagers once, after every profile key is read.
#pragma once

#include "profile/services/CatalogueServices.h"

class CatalogueStartup : public services::CatalogueServices {
public:
    // Installs the start-up steps and the global-id lookups that prize races use for their car limits. The
    // game calls it once before GameSettings::LoadData; tests call it after each reset of the services.
    static void Register();

    // In this order: group the shop catalogue, start the level manager (opens chapter 0), the car manager
    // (grants the cars owned from the first launch, restores the current car), the paint manager (owns every
    // paint) and the skill-rank manager, then recompute and save the wealth score.
    void StartManagers() override;
    // Levels of the exam chapter.
    int ExamLevelCount() const override;
};
