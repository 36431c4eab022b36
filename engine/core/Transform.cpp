/*
 * Stores each pose relative to the parent and derives world values by walking up the chain; the
 * world setters convert back into the local fields. A change is written locally, reported to the
 * stamps the physics follows, and then passed to MarkDirty, which invalidates the cached matrices
 * down the subtree until localToWorldMatrix rebuilds them on demand. SetParent also keeps the
 * child lists, the world's root list and the active state in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void Transform::MarkDirty() {
    // Reading a child's matrix rebuilds its parents' first, so nothing below a dirty node can be
    // up to date. Several moves without a read between them therefore cost one walk and one stamp
    // step.
    if (worldDirty) return;
    worldDirty = true;
    ++worldStampValue;
    if (watchedFlag) ++watchedStampValue;
    for (Transform* c : children) c->MarkDirty();
}

// Starts at the parent, so a body root that moves as a whole leaves its own local stamp alone. The
// walk does not stop at the first root: with nested bodies each one above is told.
void Transform::NotePoseChange() const {
    // A transform that left its body's tree stays marked and finds no root above it.
    for (const Transform* t = parentPtr; t; t = t->parentPtr) {
        if (!t->bodyRootFlag) continue;
        ++t->localStampValue;
        ++localWatchedStampValue;
    }
}

void Transform::NoteShapeChange() {
    ++localWatchedStampValue;
    ++chainStampValue;
}

Vector3 Transform::position() const {
    return parentPtr ? parentPtr->localToWorldMatrix().MultiplyPoint3x4(localPos) : localPos;
}

void Transform::SetPosition(const Vector3& p) {
    // With an unrotated parent at x = 10 and scale 2, world x = 14 becomes local x = 2.
    localPos = parentPtr ? parentPtr->worldToLocalMatrix().MultiplyPoint3x4(p) : p;
    NoteLocalPose();
    MarkDirty();
}

Quaternion Transform::rotation() const {
    return parentPtr ? parentPtr->rotation() * localRot : localRot;
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so local is inverse(parent) * q. Normalising keeps
    // rounding errors from growing over many turns.
    localRot = (parentPtr ? Quaternion::Inverse(parentPtr->rotation()) * q : q).normalized();
    NoteLocalPose();
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::lossyScale() const {
    return parentPtr ? Vector3::Scale(parentPtr->lossyScale(), localScl) : localScl;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (worldDirty) {
        Matrix4x4 local = Matrix4x4::TRS(localPos, localRot, localScl);
        worldMatrix = parentPtr ? parentPtr->localToWorldMatrix() * local : local;
        worldDirty = false;
    }
    return worldMatrix;
}

void Transform::Translate(const Vector3& offset, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const Vector3& eulerDeg, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulerDeg);
    if (relativeTo == Space::Self) {
        localRot = (localRot * q).normalized();
        NoteLocalPose();
        MarkDirty();
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float angleDeg, Space relativeTo) {
    Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    if (relativeTo == Space::Self) {
        localRot = (localRot * q).normalized();
        NoteLocalPose();
        MarkDirty();
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angleDeg) {
    Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    // The offset from the point is turned, then the object itself by the same amount: (3, 0, 0)
    // turned 180 degrees about y through (1, 0, 0) ends at (-1, 0, 0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    // Within a millionth of a unit there is no usable direction, so the rotation is kept.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parentPtr) t = t->parentPtr;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log("GetChild(" + std::to_string(index) + ") of " + gameObject()->name + ", which has " +
            std::to_string(childCount()) + " children");
        return nullptr;
    }
    return children[static_cast<std::size_t>(index)];
}

// Goes down one name at a time and takes the first child that matches. It does not back up: if the
// first "Wheels" has no "FrontLeft", a second "Wheels" is not tried. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return t == this ? nullptr : const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parentPtr)
        if (t == &ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (parentPtr) {
        auto& s = parentPtr->children;
        return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
    }
    auto& r = World::Get().Roots();
    return static_cast<int>(std::find(r.begin(), r.end(), gameObject()) - r.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // Clamped after the item is taken out, so the index counts places among the others: in a
        // list of 3, index 5 becomes 2, the end.
        auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item);
    };
    if (parentPtr) {
        move(parentPtr->children, this);
    } else {
        move(World::Get().MutableRoots(), gameObject());
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentPtr) return;
    GameObject* self = gameObject();
    if (self->gone || (newParent && newParent->gameObject()->gone)) return;
    if (newParent && newParent->IsChildOf(*this)) {
        Log("SetParent: " + self->name + " cannot go under itself or its own child " + newParent->gameObject()->name);
        return;
    }
    // Before the move, so the body roots it leaves hear of it too.
    NoteLocalPose();
    NoteLocalShape();
    Vector3 worldPos;
    Quaternion worldRot;
    Vector3 worldScale;
    if (worldPositionStays) {
        // Read while the old chain is still in place; after the move these would answer for the
        // new parent.
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    World& w = World::Get();
    if (parentPtr) {
        std::erase(parentPtr->children, this);
    } else {
        std::erase(w.MutableRoots(), self);
    }
    parentPtr = newParent;
    if (newParent) {
        newParent->children.push_back(this);
    } else {
        w.MutableRoots().push_back(self);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
        // A parent scale of 0 on an axis cannot be divided out, so the world scale is used as the
        // local one there.
        auto div = [](float a, float b) { return b != 0.f ? a / b : a; };
        localScl = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    worldDirty = false;  // force the walk: the whole subtree now hangs off another chain
    MarkDirty();
    // Last, because it can call OnEnable and OnDisable, which then see the finished pose and tree.
    w.RefreshActive(*self);
}

}  // namespace engine
