/*
 * Turns a camera's fields and its object's transform into matrices and pixel sizes, and maps
 * points between world, viewport and screen. Nothing is cached, so a changed field shows at the
 * next call. World points pass through the view matrix, the projection and then the rect within
 * the target; ScreenToWorldPoint walks that chain backwards. Enabling and disabling keep the
 * camera in RenderRegistry, from which allCameras and main pick.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"

namespace engine {

void Camera::OnEnable() {
    RenderRegistry::Add(this);
}
void Camera::OnDisable() {
    RenderRegistry::Remove(this);
}

int Camera::pixelWidth() const {
    const int w = targetTexture ? targetTexture->width() : Screen::width();
    // Rounds down, but to no less than 1, since aspect() and ScreenToWorldPoint divide by these
    // sizes: 1281 pixels at a rect width of 0.5 give 640.
    return std::max(1, static_cast<int>(static_cast<float>(w) * rect.width));
}

int Camera::pixelHeight() const {
    const int h = targetTexture ? targetTexture->height() : Screen::height();
    return std::max(1, static_cast<int>(static_cast<float>(h) * rect.height));
}

float Camera::aspect() const {
    if (aspectOverride > 0) return aspectOverride;
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

void Camera::SetReplacementShader(const Shader* shader, std::string tag) {
    // Only the pointer is kept, so the shader must outlive its use here.
    replacement = shader;
    replacementTagName = std::move(tag);
}

void Camera::ResetReplacementShader() {
    replacement = nullptr;
    replacementTagName.clear();
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Camera space looks down -z as GL does; our world looks down +z, so the flip lives here.
    const Matrix4x4 pose = Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one());
    Matrix4x4 flip;
    flip.m = glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f));
    // The flip comes after the inverse pose: a point 10 ahead gets view z -10. The pose takes a
    // scale of one, so the object's own scale never stretches the view.
    return flip * pose.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    Matrix4x4 p;
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    // Keeps far beyond near, as equal planes would make the projection divide by zero.
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    if (orthographic) {
        // Half extents: size 5 at aspect 2 spans 10 to each side and 5 up and down.
        const float h = orthographicSize, w = orthographicSize * aspect();
        p.m = glm::ortho(-w, w, -h, h, nearPlane, farPlane);
    } else {
        p.m = glm::perspective(glm::radians(std::clamp(fieldOfView, 1.f, 179.f)), aspect(), nearPlane, farPlane);
    }
    return p;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const glm::vec4 view = worldToCameraMatrix().m * glm::vec4(world.x, world.y, world.z, 1.f);
    const glm::vec4 clip = projectionMatrix().m * view;
    // In perspective, w is the distance ahead: 0 in the camera's plane, negative behind it, where
    // x and y come out mirrored. Callers should check z first.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    const float fullW = static_cast<float>(targetTexture ? targetTexture->width() : Screen::width());
    const float fullH = static_cast<float>(targetTexture ? targetTexture->height() : Screen::height());
    // With rect x and width 0.5 on a 1920 target, viewport x 0.5 lands at 960 + 480 = 1440.
    return {rect.x * fullW + v.x * static_cast<float>(pixelWidth()),
            rect.y * fullH + v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const float fullW = static_cast<float>(targetTexture ? targetTexture->width() : Screen::width());
    const float fullH = static_cast<float>(targetTexture ? targetTexture->height() : Screen::height());
    const float vx = (screen.x - rect.x * fullW) / static_cast<float>(pixelWidth());
    const float vy = (screen.y - rect.y * fullH) / static_cast<float>(pixelHeight());
    const glm::mat4 proj = projectionMatrix().m;
    // The point at view depth z: find its clip-space z by projecting a point at that depth.
    const glm::vec4 atDepth = proj * glm::vec4(0.f, 0.f, -screen.z, 1.f);
    // Perspective puts screen.z itself in w, so the depth must not be 0; orthographic leaves w at
    // 1.
    const float ndcZ = atDepth.z / atDepth.w;
    const glm::vec4 ndc(vx * 2.f - 1.f, vy * 2.f - 1.f, ndcZ, 1.f);
    glm::vec4 world = glm::inverse(proj * worldToCameraMatrix().m) * ndc;
    world /= world.w;
    return {world.x, world.y, world.z};
}

Camera* Camera::main() {
    // Among several tagged cameras the lowest depth wins.
    for (Camera* c : allCameras())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : RenderRegistry::cameras())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // Stable, so cameras of equal depth keep their registry order from call to call.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

}  // namespace engine
