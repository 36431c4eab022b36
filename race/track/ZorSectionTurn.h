// An arc section about a centre point (the section's first child, at the section's height).
#pragma once

#include "race/track/ZorSection.h"

class ZorSectionTurn : public ZorSection {
public:
    // Race-time set-up: the drift angle follows the turn, +20 clockwise, -20 counter-clockwise.
    void Initialize() override;
    void Editor_SetupIntializationData() override;
    bool GetSectionPositionInfo(const engine::Vector3& position, ZorSectionPositionInfo& info) override;
    bool GetSectionPositionInfo(float distance, ZorSectionPositionInfo& info) override;

    // The angle swept from begin to end about the centre in the arc's own turning sense, 0 to 360 degrees.
    float CacluateAngle(const engine::Vector3& begin, const engine::Vector3& end) const;
    // The arc's tangent at p (not normalised); clockwise for direction +1.
    engine::Vector3 GetPointDirection(const engine::Vector3& p) const;

    engine::Transform* center = nullptr;
    float angle = 0.f;             // degrees swept, 0 to 360
    float radius = 0.f;            // metres, of the road's lateral middle line
    int direction = 1;             // +1 clockwise seen from above (centre on the right in scene order), -1 otherwise
    float angleAndl360Half = 0.f;  // (angle + 360) / 2: places beyond it count back from the start

private:
    // CacluateAngle and GetPointDirection about the centre's place c, read once by the caller.
    float AngleAround(const engine::Vector3& begin, const engine::Vector3& end, const engine::Vector3& c) const;
    engine::Vector3 DirectionAround(const engine::Vector3& p, const engine::Vector3& c) const;
};
