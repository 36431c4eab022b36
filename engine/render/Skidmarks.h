// The tyre marks a scene's cars leave on the road: one shared strip mesh of up to maxMarks sections, oldest
// overwritten first. A wheel calls AddSkidMark each step while it slides, passing back the index it got last time
// so the marks join up; -1 starts a new strip. The mesh holds only the pieces of strip that show, one quad a
// piece, and changes by the pieces a new section adds or overwrites: it is never rebuilt from all the sections.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

class Skidmarks : public Renderer {
public:
    explicit Skidmarks(int maxMarks = 1024);

    float markWidth = 0.3f;      // metres across
    float groundOffset = 0.02f;  // lifted off the road so it never fights the road's depth
    float minDistance = 0.1f;    // a new section only once the wheel moved this far (metres)

    // Adds a section at `point` on a surface with `normal`, darkness `intensity` (0..1, clamped), joined to
    // section `previous` (-1: none). Answers the new section's index, `previous` when the wheel has not moved
    // far enough yet, or -1 for an intensity of 0 or less (the strip ends). Unseen (Application::isUnseen) no
    // section is kept: the answer is -1 as above, else `previous`, or 0 for a new strip.
    int AddSkidMark(const Vector3& point, const Vector3& normal, float intensity, int previous);
    void Clear();
    int maxMarks() const { return static_cast<int>(sections.size()); }
    int markCount() const { return static_cast<int>(std::min<std::uint64_t>(serial, sections.size())); }

    void LateUpdate() override;
    const Mesh* meshForDrawing() const override { return mesh->vertices.empty() ? nullptr : mesh.get(); }
    bool meshInWorldSpace() const override { return true; }

private:
    struct Section {
        Vector3 position;
        Vector3 normal;
        Vector3 left, right;
        float intensity = 0;
        std::uint64_t serial = 0;      // 0: never written
        std::uint64_t joinSerial = 0;  // serial of the section it joins, 0 for none
        int join = -1;
        int follower = -1;                 // the section that joined this one, -1 for none
        std::uint64_t followerSerial = 0;  // its serial when it joined
        int quad = -1;                     // where the piece from `join` to this section sits in the mesh
    };
    // Puts section `index`'s piece of strip into the mesh (it joins a live section).
    void AddQuad(int index);
    // Takes section `index`'s piece out of the mesh: the last piece moves into its place.
    void RemoveQuad(int index);

    std::vector<Section> sections;
    std::vector<int> quadSection;  // the section of each quad of the mesh
    std::uint64_t serial = 0;
    bool dirty = false;
    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
