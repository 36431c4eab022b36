// Geometry in memory: vertices with position, normal, texture coordinate and colour, and one or more triangle
// lists (sub-meshes, one a material). Built by assets/ and by the strip renderers; the GL backend uploads it on
// first draw and again whenever its version changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct MeshVertex {
    float px = 0, py = 0, pz = 0;
    float nx = 0, ny = 1, nz = 0;
    float u = 0, v = 0;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

struct MeshBounds {
    float min[3] = {0, 0, 0};
    float max[3] = {0, 0, 0};
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string meshName) : name(std::move(meshName)) {}
    static std::shared_ptr<Mesh> Create(std::string meshName = {}) {
        return std::make_shared<Mesh>(std::move(meshName));
    }

    std::string name;
    std::vector<MeshVertex> vertices;
    // Index lists, three indices a triangle; submeshes[i] is drawn with the renderer's material i.
    std::vector<std::vector<std::uint32_t>> submeshes;
    // Meshes rebuilt every frame (trails, skid marks) hint the backend to stream them, and keep the room their
    // lists grew to (others give it back in MarkChanged).
    bool dynamic = false;

    int subMeshCount() const { return static_cast<int>(submeshes.size()); }
    int triangleCount() const;
    void Clear();
    // Appends another mesh's vertices and its triangles into sub-mesh `submesh` (created when missing),
    // moved and turned by the 4x4 column-major matrix (null: as they are).
    void Append(const Mesh& other, const float* matrix = nullptr, int submesh = 0);
    // Call after changing vertices or indices (a mesh that is not dynamic trims its lists to their sizes).
    void MarkChanged();
    int version() const { return changes; }

    // Axis-aligned box around the vertices, kept up to date by MarkChanged.
    const MeshBounds& bounds() const { return box; }
    void RecalculateBounds();
    // Smooth normals from the triangles (summed face normals per vertex).
    void RecalculateNormals();
    // Keeps the bounds, the sub-mesh count and a change, but only two vertices (the box's corners) and no
    // triangles: for a game nobody sees, which asks meshes their sizes but never draws them.
    void KeepOnlyBounds();

    // The backend's GPU copy; freed with the mesh.
    mutable std::shared_ptr<void> backendData;
    mutable int backendVersion = -1;

private:
    MeshBounds box;
    int changes = 0;
};

}  // namespace engine
