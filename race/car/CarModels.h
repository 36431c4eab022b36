// The sixteen car models, made in code from a handful of numbers each (proportions, cabin, nose, spoiler, wheel
// size, lamps, wings): a smooth painted shell with wheel arches, a glasshouse with pillars, mirrors, grille, lamps
// and a livery (stripes and the maker's mark tinted per paint, a race number on the doors), registered as templates
// under "Prefab/Vehicles/<Alias>" ("V01" ... "V16"), with the trail template "Prefab/Vehicles/Trail" and the shadow
// projector "Projectors/ProjectorShadow".
//
// Every model follows the names the cars look up: "WheelFL" (first in depth-first order, so the wheel radius is
// measured before any wheel collider is made), "WheelFR", "WheelRL", "WheelRR", "Body" (a direct child, seven
// materials: paint with "_Color"/"_Color2", trim, glass, head-lamp glass, tail-lamp glass, livery stripes and
// marks, number boards), "Nitro1"/"Nitro2" exhaust
// points, "LightF*" head lights, "LightR*" tail lights, "Shadow" and a box collider "BodyCollider" on the car layer
// under the model root.
#pragma once

#include <span>
#include <string>

namespace engine {
class GameObject;
}

struct CarModelShape {
    const char* alias;
    float length;  // metres, bumper to bumper
    float width;
    float beltHeight;   // top of the lower body above the ground
    float noseDrop;     // how far the bonnet falls toward the nose
    float tailDrop;     // how far the boot falls toward the tail
    float cabinLength;  // at the belt line
    float cabinHeight;  // roof above the belt line
    float cabinOffset;  // cabin centre forward of the car's centre
    float windscreen;   // share of the cabin length the windscreen slope takes
    float rearScreen;   // share the rear screen takes
    float spoiler;      // 0 none, otherwise the wing's height above the boot
    float wheelRadius;
    float wheelWidth;
    float wheelbase;  // share of the length between the axles
    float clearance;  // underbody above the ground
    int lamps;        // head lamps: 0 a pair on the nose, 1 slim strips wrapping round it, 2 wedges in the bonnet
    float flare;      // how far the wings swell out over the wheels
    bool scoop;       // an air scoop on the bonnet
};

class CarModels {
public:
    // How far off (as a 60 degree camera sees it) a car's body and wheels are drawn from their coarser far meshes:
    // 22 m behind the chase camera's 35 degree lens. At 1280x720 a car there is under a seventh of the screen wide,
    // and the far body's coarser curves do not show.
    static constexpr float FAR_DISTANCE = 12.f;
    // Registers the sixteen models and the two helper templates (safe to call again).
    static void Register();
    static std::span<const CarModelShape> Shapes();
    static const CarModelShape* Find(const std::string& alias);
    // Marks the player's own car so it reads at a glance from the chase camera: a light bar across the tail and
    // a small arrow riding above the roof ("PlayerMark", drawn only). Nothing for an unknown model.
    static void MarkPlayer(engine::GameObject& car, const std::string& alias);
};
