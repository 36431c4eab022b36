/*
 * Keeps the ring links in scene order and translates them into race direction on request, so the
 * stored links stay the same in both directions. The direction is read from the manager each time;
 * a section without a manager counts as forward.
 */
#include "race/track/ZorSection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "race/track/ZorSectionManager.h"

void ZorSection::Initialize() {
    driftAngle = 0;
}

void ZorSection::Editor_IntializeFromInspector(ZorSectionManager* parentManager, ZorSection* prevSection,
                                               ZorSection* nextSection) {
    parent = parentManager;
    prev = prevSection;
    next = nextSection;
    // Measuring comes last because it may ask for StartPoint and EndPoint, which depend on the
    // links just stored.
    Editor_SetupIntializationData();
}

bool ZorSection::IsReverse() const {
    return parent && parent->racingReverse;
}

ZorSection* ZorSection::Next() const {
    return IsReverse() ? prev : next;
}

ZorSection* ZorSection::Prev() const {
    return IsReverse() ? next : prev;
}

engine::Transform* ZorSection::StartPoint() {
    // In reverse the section begins at its scene-order end, where the next section's object
    // stands; without a next one, the own object serves for both ends.
    if (IsReverse()) return next ? next->CachedTransform() : CachedTransform();
    return CachedTransform();
}

engine::Transform* ZorSection::EndPoint() {
    if (IsReverse()) return CachedTransform();
    return next ? next->CachedTransform() : CachedTransform();
}

engine::Transform* ZorSection::CachedTransform() {
    if (!cachedTransform) cachedTransform = &transform();
    return cachedTransform;
}

engine::GameObject* ZorSection::CachedGameObject() {
    if (!cachedGameObject) cachedGameObject = gameObject();
    return cachedGameObject;
}
