/*
 * Supplies the fallbacks that need engine or profile code, creating the shared host on first use
 * and looking the camera up by tag on each call.
 */
#include "race/car/RaceCarHost.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "profile/GameSettings.h"

int RaceCarHost::HeroN2OStock() const {
    return GameSettings::CountN2O();
}

RaceCarHost& RaceCarHost::Default() {
    static RaceCarHost host;
    return host;
}

engine::Transform* RaceCarHost::CurrentCamera() const {
    engine::GameObject* eye = engine::GameObject::FindWithTag("MainCamera");
    return eye ? &eye->transform() : nullptr;
}
