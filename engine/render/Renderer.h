// What draws: the base of every component that puts triangles on screen (mesh renderers, particles, trails,
// skid marks, world text), plus MeshFilter, which holds the mesh a MeshRenderer draws (a MeshRenderer may add a
// coarser mesh for far cameras and a coarse shadow caster).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Camera;

class Renderer : public Component {
public:
    // Materials shared with other renderers: changing one changes them all.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return shared; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    std::shared_ptr<Material> sharedMaterial() const { return shared.empty() ? nullptr : shared[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of material 0 (made on first use from the shared one, so later changes reach
    // this renderer only). Null when it has no material.
    Material* material();
    // Own copies of every material.
    std::vector<Material*> materials();

    // Takes part in shadow casting (shadow cameras) and receives projected shadows.
    bool castShadows = true;
    bool receiveShadows = true;
    // A flat, opaque sheet the scene stands on, as wide as its bounds: a camera above it sees it wherever a view
    // ray falls steeply enough to meet it, so the sky is not drawn there (see CameraPass::skyFloor).
    bool groundSheet = false;

    // World-space box around what it draws.
    virtual Bounds bounds() const;
    // Drawn by some camera in the last rendered frame.
    bool isVisible() const { return visibleFrame >= 0 && visibleFrame == lastRenderedFrame(); }

    // For the render system: the mesh to draw (null: nothing now), whether its vertices are already in world
    // space, and a chance to face the camera before it is drawn.
    virtual const Mesh* meshForDrawing() const { return nullptr; }
    // The mesh drawn by a camera that sees the renderer's centre this far off (metres from a camera of 60 degrees
    // that shows it as large); the same sub-mesh layout as meshForDrawing(), which stays the mesh for bounds and
    // everything else.
    virtual const Mesh* meshAtDistance(float) const { return meshForDrawing(); }
    // The mesh the sun's shadow pass draws for this renderer.
    virtual const Mesh* meshForShadow() const { return meshForDrawing(); }
    virtual bool meshInWorldSpace() const { return false; }
    virtual void PrepareForCamera(const Camera&) {}
    void MarkVisible(int frame) { visibleFrame = frame; }
    // For the sun's kept shadow picture: the pose and mesh last seen, and the frame since which they have held.
    struct Stillness {
        std::uint64_t worldStamp = ~std::uint64_t{0};
        const Mesh* mesh = nullptr;
        int meshVersion = -1;
        int since = 0;
    };
    Stillness& stillness() const { return still; }
    static int& lastRenderedFrame();

    void OnEnable() override;
    void OnDisable() override;

protected:
    Bounds BoundsOf(const Mesh& mesh) const;

private:
    std::vector<std::shared_ptr<Material>> shared;
    std::vector<bool> owned;
    int visibleFrame = -1;
    mutable Stillness still;
};

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

class MeshRenderer : public Renderer {
public:
    // A coarse stand-in for the sun's shadow pass, cheaper to redraw every frame than the drawn mesh; every
    // sub-mesh of it casts while the renderer's first material does. Null: the drawn mesh casts.
    std::shared_ptr<Mesh> shadowMesh;
    // A coarser mesh with the drawn mesh's sub-mesh layout, drawn by cameras that see the renderer's centre
    // farther off than farDistance (as a 60 degree camera would: a zoomed lens brings it nearer). Null (or
    // farDistance <= 0): always the filter's mesh.
    std::shared_ptr<Mesh> farMesh;
    float farDistance = 0.f;

    const Mesh* meshForDrawing() const override;
    const Mesh* meshAtDistance(float distance) const override;
    const Mesh* meshForShadow() const override;
    Bounds bounds() const override;

private:
    // The object's mesh filter as last looked up, and the world's objects stamp then: the frame's culling asks
    // for the mesh several times a renderer, and a filter only comes or goes with a move of that stamp.
    mutable MeshFilter* filter = nullptr;
    mutable std::uint64_t filterAt = 0;
};

}  // namespace engine
