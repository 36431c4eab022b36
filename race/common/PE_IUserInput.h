// The race's input source: what the drivers of the player's car read each frame. The HUD implements it (touch keys
// or tilt); the values are recomputed every frame while the race is counting down or racing. The defaults are "no
// input", which is what a driver sees before the HUD exists.
#pragma once

class PE_IUserInput {
public:
    virtual ~PE_IUserInput() = default;
    // True while the brake/drift key is held in the current frame.
    virtual bool BrakeKey() { return false; }
    // The steer request: seconds the key was held x 3 (negative for the left key) or the tilt beyond its dead zone
    // x 3; the car clamps it to -1 ... 1.
    virtual float CarSteer() { return 0.f; }
    // -1 after the left steer key went down, +1 after the right one, 0 once the key pressed last is released.
    virtual int CarSteerPressed() { return 0; }
};
