// A camera: draws the layers in its culling mask from its object's point of view, into the window or a render
// texture. Cameras draw in depth order, lowest first. The camera tagged "MainCamera" is Camera::main().
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector3.h"
#include "engine/render/Texture.h"

namespace engine {

class Shader;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    // Degrees, vertical. Usual values 30-60.
    float fieldOfView = 60.f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    // Lower depth draws first; the scene camera usually 0, shadow cameras -100.
    float depth = 0.f;
    // Bit i set: layer i is drawn.
    int cullingMask = -1;
    // Per layer, metres: objects on that layer farther than this are skipped. 0 means "far clip only".
    std::array<float, 32> layerCullDistances{};
    bool orthographic = false;
    // Half the view's height in world units, for orthographic cameras.
    float orthographicSize = 5.f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    // The sky colour too: we have no sky box, Skybox clears to this.
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};
    // Normalised viewport, 0..1 of the target, from the bottom-left.
    Rect rect{0.f, 0.f, 1.f, 1.f};
    // Null: the window.
    std::shared_ptr<RenderTexture> targetTexture;

    // Width over height; follows the target unless set.
    float aspect() const;
    void SetAspect(float a) { aspectOverride = a; }
    void ResetAspect() { aspectOverride = 0.f; }

    // Draws every object whose shader has the same tag value as `replacement` with `replacement` instead, and
    // skips objects whose shader lacks the tag. We know one tag, "RenderType"; an empty tag replaces everything.
    void SetReplacementShader(const Shader* replacement, std::string tag);
    void ResetReplacementShader();
    const Shader* replacementShader() const { return replacement; }
    const std::string& replacementTag() const { return replacementTagName; }

    // The view (world to camera, z flipped to GL's convention) and projection matrices.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;
    // Pixel size of what the camera draws into (the window's size, or the render texture's).
    int pixelWidth() const;
    int pixelHeight() const;
    // World point to screen pixels (y from the bottom), z = metres in front of the camera.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // Screen pixels (y from the bottom) and z metres in front of the camera to a world point.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // Every enabled camera on an active object, in depth order.
    static std::vector<Camera*> allCameras();

    void OnEnable() override;
    void OnDisable() override;

private:
    float aspectOverride = 0.f;
    const Shader* replacement = nullptr;
    std::string replacementTagName;
};

}  // namespace engine
