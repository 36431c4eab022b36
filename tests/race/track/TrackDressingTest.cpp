// The track's art stays out of the race's way: in both looks, nothing drawn beside the road has a collider, it sits
// on the scenery layers, and none of its vertices comes onto the road or into the walls' solid boxes anywhere on
// the lap (the road comes close to itself on some tracks, so every stretch is checked, not only the nearest).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "race/common/RaceConst.h"
#include "race/track/TrackArt.h"
#include "race/track/TrackBuilder.h"
#include "race/track/TrackCatalogue.h"
#include "race/track/TrackDressing.h"
#include "tests/race/track/TrackTestSupport.h"

using engine::Transform;
using engine::Vector3;

namespace {

// Ground-plane distance to the middle line, through a grid of its one-metre pieces.
class MiddleLine {
public:
    explicit MiddleLine(const TrackLayout& layout) : points(layout.Sample(1.f)) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Vector3 a = points[i].position, b = points[(i + 1) % points.size()].position;
            for (const Vector3& p : {a, b}) {
                auto& list = cells[Key(p)];
                if (list.empty() || list.back() != i) list.push_back(i);
            }
        }
    }
    // Beyond `limit` metres the answer is just "at least limit".
    float Distance(const Vector3& p, float limit) const {
        const int reach = static_cast<int>(std::ceil(limit / CELL));
        const auto [cx, cz] = Key(p);
        float best = limit;
        for (int dx = -reach; dx <= reach; ++dx)
            for (int dz = -reach; dz <= reach; ++dz) {
                auto it = cells.find({cx + dx, cz + dz});
                if (it == cells.end()) continue;
                for (std::size_t i : it->second) {
                    const Vector3 a = points[i].position, b = points[(i + 1) % points.size()].position;
                    const float ex = b.x - a.x, ez = b.z - a.z;
                    const float len2 = ex * ex + ez * ez;
                    const float t =
                        len2 > 0.f ? std::clamp(((p.x - a.x) * ex + (p.z - a.z) * ez) / len2, 0.f, 1.f) : 0.f;
                    const float qx = a.x + ex * t - p.x, qz = a.z + ez * t - p.z;
                    best = std::min(best, std::sqrt(qx * qx + qz * qz));
                }
            }
        return best;
    }

private:
    static constexpr float CELL = 8.f;
    static std::pair<int, int> Key(const Vector3& p) {
        return {static_cast<int>(std::floor(p.x / CELL)), static_cast<int>(std::floor(p.z / CELL))};
    }
    std::vector<TrackPose> points;
    std::map<std::pair<int, int>, std::vector<std::size_t>> cells;
};

void Collect(Transform& t, std::vector<Transform*>& out) {
    out.push_back(&t);
    for (Transform* c : t.Children()) Collect(*c, out);
}

struct Case {
    const char* scene;
    int quality;
};

class TrackDressingLint : public TrackFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(TrackDressingLint, NothingBesideTheRoadTouchesTheRoadOrTheWalls) {
    const Case c = GetParam();
    engine::QualitySettings::SetQualityLevel(c.quality);
    const TrackDescription* desc = TrackCatalogue::Find(c.scene);
    ASSERT_NE(desc, nullptr);
    ASSERT_TRUE(BuildTrack(*desc, false));
    EXPECT_EQ(engine::RenderSettings::detailed, TrackDressing::DetailedLook());
    const MiddleLine line(*art->layout);
    // The walls' solid boxes end this far from the middle line.
    const float wallsEnd = desc->roadWidth / 2.f + TrackBuilder::WALL_THICKNESS + 0.06f;
    int checked = 0;
    bool sawDressing = false;
    for (Transform* top : art->transform().Children()) {
        const std::string& group = top->gameObject()->name;
        if (group != "Scenery" && group != "Dressing" && group != "Horizon") continue;
        sawDressing = sawDressing || group == "Dressing";
        std::vector<Transform*> all;
        Collect(*top, all);
        for (Transform* t : all) {
            SCOPED_TRACE(group + "/" + t->gameObject()->name);
            EXPECT_EQ(t->gameObject()->GetComponent<engine::Collider>(), nullptr);
            auto* filter = t->gameObject()->GetComponent<engine::MeshFilter>();
            if (!filter || !filter->mesh) continue;
            const int layer = t->gameObject()->layer;
            EXPECT_GE(layer, RaceConst::LAYER_TREE);
            EXPECT_LE(layer, RaceConst::LAYER_BUILDING);
            const engine::Matrix4x4 world = t->localToWorldMatrix();
            float nearest = 1e9f;
            for (const engine::MeshVertex& v : filter->mesh->vertices) {
                const Vector3 p = world.MultiplyPoint3x4(Vector3(v.px, v.py, v.pz));
                nearest = std::min(nearest, line.Distance(p, wallsEnd + 1.f));
                ++checked;
            }
            EXPECT_GE(nearest, wallsEnd);
        }
    }
    EXPECT_GT(checked, 0);
    EXPECT_EQ(sawDressing, c.quality >= TrackDressing::DETAILED_QUALITY);
}

// In the detailed look every street of buildings mixes its kinds of front, has shop fronts at street level and
// signs; the plain look keeps one plain box mesh.
class TrackBuildingsLook : public TrackFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(TrackBuildingsLook, StreetsMixFrontsWithShopsAndSigns) {
    const TrackDescription* desc = TrackCatalogue::Find(GetParam());
    ASSERT_NE(desc, nullptr);
    ASSERT_TRUE(BuildTrack(*desc, false));
    Transform* group = art->transform().Find("Scenery/Buildings");
    ASSERT_NE(group, nullptr);
    // Sub-meshes: four kinds of front, shop fronts, plain parts (roofs, ledges, balconies), signs.
    std::vector<std::size_t> triangles(7, 0);
    int cells = 0;
    for (Transform* t : group->Children()) {
        auto* filter = t->gameObject()->GetComponent<engine::MeshFilter>();
        ASSERT_NE(filter, nullptr);
        ASSERT_EQ(filter->mesh->subMeshCount(), 7);
        for (std::size_t i = 0; i < 7; ++i) triangles[i] += filter->mesh->submeshes[i].size() / 3;
        ++cells;
    }
    // Cut into cells, so the far ones are culled.
    EXPECT_GT(cells, 1);
    const auto fronts = std::count_if(triangles.begin(), triangles.begin() + 4, [](std::size_t n) { return n > 0; });
    EXPECT_GE(fronts, 2);
    for (std::size_t part : {4u, 5u, 6u}) EXPECT_GT(triangles[part], 0u) << part;
}

INSTANTIATE_TEST_SUITE_P(StreetTracks, TrackBuildingsLook, ::testing::Values("S10", "S13", "S14", "S16"));

std::vector<Case> Cases() {
    std::vector<Case> cases;
    // The catalogue's table lives for the whole run, so its names can be kept as pointers.
    for (const TrackDescription& d : TrackCatalogue::All()) {
        cases.push_back({d.sceneName.c_str(), engine::QualitySettings::GetQualityLevel()});
        cases.push_back({d.sceneName.c_str(), TrackDressing::DETAILED_QUALITY - 1});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AllTracks, TrackDressingLint, ::testing::ValuesIn(Cases()), [](const auto& info) {
    return std::string(info.param.scene) + "Quality" + std::to_string(info.param.quality);
});

}  // namespace
