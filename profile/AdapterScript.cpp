/*
 * Sets the aspect of the camera beside it; without one it does nothing.
 */
#include "profile/AdapterScript.h"

#include "engine/render/Camera.h"

void AdapterScript::Start() {
    if (auto* camera = GetComponent<engine::Camera>()) camera->SetAspect(ASPECT);
}
