// A ribbon left behind a moving object (tail lights, nitro streaks): points dropped as the object moves, each
// fading over `time` seconds of game time, drawn as a strip facing the camera.
#pragma once

#include <deque>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    TrailRenderer();

    float time = 1.f;  // seconds a point lives
    float startWidth = 0.5f;
    float endWidth = 0.f;
    Color startColor = Color::white();
    Color endColor{1.f, 1.f, 1.f, 0.f};
    // A new point is dropped once the object has moved this far from the last one (metres).
    float minVertexDistance = 0.1f;
    // Off: no new points, the old ones still fade.
    bool emitting = true;

    void Clear() { points.clear(); }
    // Points of the ribbon, the head on the object included.
    int positionCount() const { return static_cast<int>(points.size()); }

    void OnEnable() override;
    void LateUpdate() override;

    const Mesh* meshForDrawing() const override { return points.size() >= 2 ? mesh.get() : nullptr; }
    bool meshInWorldSpace() const override { return true; }
    void PrepareForCamera(const Camera& camera) override;
    Bounds bounds() const override;

private:
    struct Point {
        Vector3 position;
        float born;
    };
    std::deque<Point> points;
    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
