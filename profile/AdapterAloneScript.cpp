/*
 * Rescales x and y but not z, with whatever ratios SetScreenRatios has stored by Start.
 */
#include "profile/AdapterAloneScript.h"

#include "engine/core/Transform.h"
#include "profile/Constant.h"

void AdapterAloneScript::Start() {
    const engine::Vector3 p = transform().localPosition();
    transform().SetLocalPosition(engine::Vector3(p.x * Constant::ratioWidth, p.y * Constant::ratioHeight, p.z));
}
