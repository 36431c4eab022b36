/*
 * Holds the parts shared by everything that draws: the material slots, registration while enabled,
 * and the world-space box used for bounds. Material slots start out shared and are swapped for
 * private copies the first time a caller asks for one to change. The mesh renderer finds its mesh
 * through the object's mesh filter, and bounds are taken from that same mesh.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// Starts at -2 while a renderer's own visibleFrame starts at -1, so the two never match before a
// frame is recorded.
int& Renderer::lastRenderedFrame() {
    static int frame = -2;
    return frame;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    shared = std::move(materials);
    // Every slot counts as shared again, so the next material() or materials() call copies afresh.
    owned.assign(shared.size(), false);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (shared.empty()) {
        shared.push_back(std::move(m));
        owned.push_back(false);
    } else {
        shared[0] = std::move(m);
        owned[0] = false;
    }
}

Material* Renderer::material() {
    if (shared.empty() || !shared[0]) return nullptr;
    if (!owned[0]) {
        shared[0] = std::make_shared<Material>(*shared[0]);
        owned[0] = true;
    }
    return shared[0].get();
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    for (std::size_t i = 0; i < shared.size(); ++i) {
        if (!shared[i]) {
            // A null keeps its place, so positions in the result match the material slots.
            out.push_back(nullptr);
            continue;
        }
        if (!owned[i]) {
            shared[i] = std::make_shared<Material>(*shared[i]);
            owned[i] = true;
        }
        out.push_back(shared[i].get());
    }
    return out;
}

void Renderer::OnEnable() {
    RenderRegistry::Add(this);
}
void Renderer::OnDisable() {
    RenderRegistry::Remove(this);
}

Bounds Renderer::bounds() const {
    const Mesh* m = meshForDrawing();
    // With no mesh the box has no size and sits at the object's position.
    if (!m) return {transform().position(), {}};
    return BoundsOf(*m);
}

Bounds Renderer::BoundsOf(const Mesh& mesh) const {
    const MeshBounds& b = mesh.bounds();
    if (meshInWorldSpace()) return Bounds::FromMinMax({b.min[0], b.min[1], b.min[2]}, {b.max[0], b.max[1], b.max[2]});
    const Matrix4x4 m = transform().localToWorldMatrix();
    Vector3 lo, hi;
    // The bits of i pick the corner: i = 5 (binary 101) takes max x, min y and max z. All eight
    // are transformed because rotation can make any of them the extreme.
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner((i & 1) ? b.max[0] : b.min[0], (i & 2) ? b.max[1] : b.min[1],
                             (i & 4) ? b.max[2] : b.min[2]);
        const Vector3 w = m.MultiplyPoint3x4(corner);
        lo = i == 0 ? w : Vector3::Min(lo, w);
        hi = i == 0 ? w : Vector3::Max(hi, w);
    }
    return Bounds::FromMinMax(lo, hi);
}

const Mesh* MeshRenderer::meshForDrawing() const {
    const std::uint64_t stamp = World::ObjectsStamp();
    // A missing filter is remembered too, until the stamp moves. The filter's mesh is read on each
    // call, so swapping it needs no new stamp.
    if (filterAt != stamp) {
        filter = GetComponent<MeshFilter>();
        filterAt = stamp;
    }
    return filter && filter->mesh ? filter->mesh.get() : nullptr;
}

const Mesh* MeshRenderer::meshAtDistance(float distance) const {
    if (farMesh && farDistance > 0.f && distance > farDistance && !farMesh->vertices.empty()) return farMesh.get();
    return meshForDrawing();
}

const Mesh* MeshRenderer::meshForShadow() const {
    return shadowMesh && !shadowMesh->vertices.empty() ? shadowMesh.get() : meshForDrawing();
}

Bounds MeshRenderer::bounds() const {
    return Renderer::bounds();
}

}  // namespace engine
