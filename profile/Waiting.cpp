/*
 * Each update turns by rate times frame time, keeping speed independent of frame rate.
 */
#include "profile/Waiting.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void Waiting::Start() {
    myTrans = &transform();
}

void Waiting::Update() {
    if (myTrans) myTrans->Rotate(0.f, 0.f, rate * engine::Time::deltaTime());
}
