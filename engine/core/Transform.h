// Transform: every GameObject's position, rotation and scale, relative to its parent, and its place in the tree.
// Axes: y up, +z forward, +x right; Euler angles in degrees applied Z, then X, then Y (see Quaternion.h).
//
// World values are computed from the chain of parents when asked; the world matrix is cached per transform. Reparenting
// takes effect at once (the engine's own walks never follow the tree while calling game code, so there is nothing to
// defer).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
public:
    // Local pose.
    const Vector3& localPosition() const { return localPos; }
    void SetLocalPosition(const Vector3& p) {
        localPos = p;
        NoteLocalPose();
        MarkDirty();
    }
    const Quaternion& localRotation() const { return localRot; }
    void SetLocalRotation(const Quaternion& q) {
        localRot = q.normalized();
        NoteLocalPose();
        MarkDirty();
    }
    Vector3 localEulerAngles() const { return localRot.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& deg) {
        localRot = Quaternion::Euler(deg);
        NoteLocalPose();
        MarkDirty();
    }
    const Vector3& localScale() const { return localScl; }
    void SetLocalScale(const Vector3& s) {
        localScl = s;
        NoteLocalShape();
        MarkDirty();
    }

    // World pose.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& deg) { SetRotation(Quaternion::Euler(deg)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    // Product of the scales up the chain (exact without rotated non-uniform scales).
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    // Cached until this transform or one above it changes.
    const Matrix4x4& localToWorldMatrix() const;
    // Goes up each time the cached world matrix goes stale: this transform or one above it was moved, turned,
    // scaled or given another parent. While it stays as it was when localToWorldMatrix() was last read, none of
    // the chain up to the root has changed since.
    std::uint64_t worldStamp() const { return worldStampValue; }
    // A system that follows many transforms that seldom move (the physics' static scenery) marks them watched;
    // the watched stamp then goes up whenever any of them goes stale, so while it stands still none of their world
    // stamps has moved and none needs a look. A watched transform stays watched.
    void MarkWatched() const { watchedFlag = true; }
    static std::uint64_t WatchedStamp() { return watchedStampValue; }
    // The physics also follows the local poses along its moving bodies' collider chains, which move every step as
    // a whole but seldom inside. A transform between a collider (itself included) and its body is marked
    // pose-watched, the body's and those above it shape-watched, and the body's own transform a body root. A
    // change of a pose-watched transform's local position or rotation moves the local stamp of each body root
    // above it; a change of any watched transform's local scale or parent moves the chain stamp. Either moves the
    // local-watched stamp, so while that stands still no watched chain changed. Marks stay.
    enum class LocalWatch : std::uint8_t { None, Shape, Pose };
    void MarkLocalWatched(LocalWatch level) const {
        if (level > localWatch) localWatch = level;
    }
    void MarkBodyRoot() const { bodyRootFlag = true; }
    std::uint64_t localStamp() const { return localStampValue; }
    static std::uint64_t LocalWatchedStamp() { return localWatchedStampValue; }
    static std::uint64_t ChainStamp() { return chainStampValue; }
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    // Points go through position, rotation and scale; directions only through rotation; vectors through
    // rotation and scale.
    Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(const Vector3& v) const { return worldToLocalMatrix().MultiplyVector(v); }

    // Moves by the offset, in the object's own axes (Self) or the world's.
    void Translate(const Vector3& offset, Space relativeTo = Space::Self);
    // Turns by Euler angles (degrees) about the object's own axes (Self) or the world's.
    void Rotate(const Vector3& eulerDeg, Space relativeTo = Space::Self);
    void Rotate(float xDeg, float yDeg, float zDeg, Space relativeTo = Space::Self) {
        Rotate(Vector3(xDeg, yDeg, zDeg), relativeTo);
    }
    // Turns by angle degrees about an axis given in the object's own axes (Self) or the world's.
    void Rotate(const Vector3& axis, float angleDeg, Space relativeTo = Space::Self);
    // Turns about a world axis through a world point: both position and rotation change.
    void RotateAround(const Vector3& point, const Vector3& axis, float angleDeg);
    // Points +z at the target, +y as close to worldUp as it can. Nothing changes when the target is here.
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

    // The tree. parent() is null at the root of the scene.
    Transform* parent() const { return parentPtr; }
    // Moves under the new parent (null: to the root), at the end of its children. With worldPositionStays the
    // world pose is kept; without it the local pose is. Parenting under itself or a descendant is refused (logged).
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children.size()); }
    // Null (and a log line) out of range.
    Transform* GetChild(int index) const;
    // A child by name, or a path of names "Wheels/FrontLeft" (inactive children included); null when missing.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    const std::vector<Transform*>& Children() const { return children; }

private:
    friend class GameObject;
    friend class World;
    Transform() = default;
    // Invalidates the cached world matrix here and below (a dirty node's subtree is always dirty already).
    void MarkDirty();
    void NoteLocalPose() const {
        if (localWatch == LocalWatch::Pose) NotePoseChange();
    }
    void NoteLocalShape() const {
        if (localWatch != LocalWatch::None) NoteShapeChange();
    }
    void NotePoseChange() const;
    static void NoteShapeChange();

    Vector3 localPos;
    Quaternion localRot;
    Vector3 localScl = Vector3::one();
    Transform* parentPtr = nullptr;
    std::vector<Transform*> children;
    mutable Matrix4x4 worldMatrix;
    mutable bool worldDirty = true;
    std::uint64_t worldStampValue = 0;
    mutable bool watchedFlag = false;
    inline static std::uint64_t watchedStampValue = 1;
    mutable LocalWatch localWatch = LocalWatch::None;
    mutable bool bodyRootFlag = false;
    mutable std::uint64_t localStampValue = 0;
    inline static std::uint64_t localWatchedStampValue = 1;
    inline static std::uint64_t chainStampValue = 1;
};

}  // namespace engine
