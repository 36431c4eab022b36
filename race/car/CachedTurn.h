// A transform's local rotation written from Euler angles, skipped when the transform still holds exactly what the
// same angles gave it the last time. The cars write their body's turn on every physics step and their steering and
// body-roll graphics on every frame, and most of those writes repeat the previous one; a skipped write is bit for bit
// the write it replaces (the transform is only not marked as moved), so nothing a race records changes.
//
// One instance serves one transform and one of the two writes below; it holds no reference to the transform.
#pragma once

#include <cstring>

#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

class CachedTurn {
public:
    // As t.SetLocalEulerAngles(degrees).
    void Set(engine::Transform& t, const engine::Vector3& degrees) {
        if (known && SameBits(degrees, lastDegrees) && SameBits(t.localRotation(), lastRotation)) return;
        t.SetLocalEulerAngles(degrees);
        Remember(degrees, t.localRotation());
    }

    // As writing back t's own local Euler angles with y replaced by `degrees` (a steering column keeps its turns
    // about x and z). Reading the angles back need not give them exactly, so this is skipped only once a write has
    // left the rotation exactly as it found it.
    void SetYaw(engine::Transform& t, float degrees) {
        if (known && settled && SameBits(degrees, lastDegrees.y) && SameBits(t.localRotation(), lastRotation)) return;
        const engine::Quaternion before = t.localRotation();
        engine::Vector3 e = t.localEulerAngles();
        e.y = degrees;
        t.SetLocalEulerAngles(e);
        Remember(e, t.localRotation());
        settled = SameBits(before, lastRotation);
    }

    // Equal to the bit: unlike ==, tells -0 from +0 (and takes a NaN as equal to itself).
    template <class T>
    static bool SameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }

private:
    void Remember(const engine::Vector3& degrees, const engine::Quaternion& rotation) {
        lastDegrees = degrees;
        lastRotation = rotation;
        known = true;
    }

    bool known = false;
    bool settled = false;  // SetYaw: the last write changed nothing
    engine::Vector3 lastDegrees;
    engine::Quaternion lastRotation;
};
