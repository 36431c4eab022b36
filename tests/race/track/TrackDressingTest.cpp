// The track's art stays out of the race's way: in both looks, nothing drawn beside the road has a collider, it sits
// on the scenery layers, and none of its vertices comes onto the road or into the walls' solid boxes anywhere on
// the lap (the road comes close to itself on some tracks, so every stretch is checked, not only the nearest).
// The stands of spectators at the corners sit behind the fence facing the road, clear of every building, and are
// never built for a game nobody sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "assets/CrowdTexture.h"
#include "engine/core/Application.h"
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

// Where a point lies on a stand: metres along its front from its middle, and back from its front.
struct OnStand {
    float along, back;
};
OnStand Local(const StandSite& s, const Vector3& p) {
    const Vector3 out = -s.facing, f = Vector3::Cross(Vector3(0.f, 1.f, 0.f), out).normalized();
    const Vector3 d(p.x - s.at.x, 0.f, p.z - s.at.z);
    return {Vector3::Dot(d, f), Vector3::Dot(d, out)};
}
bool Inside(const StandSite& s, const Vector3& p, float margin = 0.f) {
    const OnStand l = Local(s, p);
    return std::fabs(l.along) <= s.width / 2.f + margin && l.back >= -margin && l.back <= s.depth + margin;
}

// Every point of every triangle of the meshes under t, a quarter metre apart in plan, in the world.
template <class Visit>
void EachSurfacePoint(Transform& t, const Visit& visit) {
    std::vector<Transform*> all;
    Collect(t, all);
    for (Transform* c : all) {
        auto* filter = c->gameObject()->GetComponent<engine::MeshFilter>();
        if (!filter || !filter->mesh) continue;
        const engine::Matrix4x4 world = c->localToWorldMatrix();
        const engine::Mesh& m = *filter->mesh;
        auto at = [&](std::uint32_t i) {
            const engine::MeshVertex& v = m.vertices[i];
            return world.MultiplyPoint3x4(Vector3(v.px, v.py, v.pz));
        };
        for (const auto& list : m.submeshes)
            for (std::size_t k = 0; k + 2 < list.size(); k += 3) {
                const Vector3 a = at(list[k]), b = at(list[k + 1]), d = at(list[k + 2]);
                // Spaced on the ground: only where a point lies in plan matters, so a tall wall is a line.
                auto flat = [](const Vector3& p, const Vector3& q) { return std::hypot(p.x - q.x, p.z - q.z); };
                const float longest = std::max({flat(a, b), flat(b, d), flat(d, a)});
                const int n = std::max(1, static_cast<int>(std::ceil(longest / 0.25f)));
                for (int i = 0; i <= n; ++i)
                    for (int j = 0; i + j <= n; ++j)
                        visit(a + (b - a) * (static_cast<float>(i) / n) + (d - a) * (static_cast<float>(j) / n));
            }
    }
}

class CornerStandsPlace : public TrackFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(CornerStandsPlace, BesideCornersBehindTheFenceFacingTheRoadAndClearOfBuildings) {
    engine::QualitySettings::SetQualityLevel(5);
    const TrackDescription* desc = TrackCatalogue::Find(GetParam());
    ASSERT_NE(desc, nullptr);
    ASSERT_TRUE(BuildTrack(*desc, false));
    ASSERT_TRUE(TrackDressing::DetailedLook());
    const TrackLayout& layout = *art->layout;
    const std::vector<StandSite> sites =
        TrackDressing::CornerStands(*art->gameObject(), *desc, layout, layout.Sample(4.f));
    // Every corner stand the look asks for finds a place; tracks in the open have none.
    ASSERT_EQ(static_cast<int>(sites.size()), desc->theme.cornerStands);

    const MiddleLine line(layout);
    const std::vector<TrackPose> poses = layout.Sample(1.f);
    const float fence = desc->roadWidth / 2.f + TrackBuilder::WALL_THICKNESS + 0.1f + 1.8f;
    std::vector<float> bendsFrom, bendsTo;
    for (std::size_t i = 0; i < layout.Pieces().size(); ++i)
        if (layout.Pieces()[i].arc) {
            bendsFrom.push_back(layout.PieceStart(static_cast<int>(i)));
            bendsTo.push_back(bendsFrom.back() + layout.Pieces()[i].length);
        }
    for (const StandSite& s : sites) {
        SCOPED_TRACE("stand at " + std::to_string(s.bend) + " m");
        // It looks at a corner, from beside it.
        bool onBend = false;
        for (std::size_t i = 0; i < bendsFrom.size(); ++i)
            onBend = onBend || (s.bend >= bendsFrom[i] && s.bend <= bendsTo[i]);
        EXPECT_TRUE(onBend);
        EXPECT_LT(line.Distance(s.at, 40.f), fence + 6.f);
        // Its front faces the nearest road.
        const TrackPose* near = &poses.front();
        for (const TrackPose& p : poses)
            if ((p.position - s.at).sqrMagnitude() < (near->position - s.at).sqrMagnitude()) near = &p;
        const Vector3 toRoad = Vector3(near->position.x - s.at.x, 0.f, near->position.z - s.at.z).normalized();
        EXPECT_GT(Vector3::Dot(toRoad, s.facing), 0.95f);
        // Nothing of it comes in front of the fence, on any stretch of the road.
        for (float u = -s.width / 2.f; u <= s.width / 2.f + 0.01f; u += 0.5f)
            for (float v = 0.f; v <= s.depth + 0.01f; v += 0.5f) {
                const Vector3 out = -s.facing, f = Vector3::Cross(Vector3(0.f, 1.f, 0.f), out).normalized();
                EXPECT_GE(line.Distance(s.at + f * u + out * v, fence + 2.f), fence + 1.f);
            }
    }
    // No building, board or rock reaches into a stand, nor any stand into another; trees keep off them too.
    Transform* scenery = art->transform().Find("Scenery");
    ASSERT_NE(scenery, nullptr);
    int intruding = 0;
    EachSurfacePoint(*scenery, [&](const Vector3& p) {
        for (const StandSite& s : sites) intruding += Inside(s, p, 0.2f) ? 1 : 0;
    });
    EXPECT_EQ(intruding, 0);
    for (std::size_t i = 0; i < sites.size(); ++i)
        for (std::size_t j = i + 1; j < sites.size(); ++j)
            EXPECT_GT((sites[i].at - sites[j].at).magnitude(), (sites[i].width + sites[j].width) / 2.f);

    // What is built matches: the crowd's quads lie on the stands or on the start grandstand, and every stand has
    // its crowd.
    Transform* dressing = art->transform().Find("Dressing");
    ASSERT_NE(dressing, nullptr);
    const Vector3 start = layout.PoseAt(layout.Pieces().front().length * 0.5f).position;
    std::vector<int> crowdOn(sites.size(), 0);
    int stray = 0;
    for (Transform* t : dressing->Children()) {
        if (t->gameObject()->name.rfind("Crowd", 0) != 0) continue;
        for (const engine::MeshVertex& v : t->gameObject()->GetComponent<engine::MeshFilter>()->mesh->vertices) {
            const Vector3 p(v.px, v.py, v.pz);
            bool counted = false;
            for (std::size_t i = 0; i < sites.size(); ++i)
                if (Inside(sites[i], p, 0.01f)) ++crowdOn[i], counted = true;
            if (!counted && (p - start).magnitude() > 80.f) ++stray;
        }
    }
    EXPECT_EQ(stray, 0);
    for (std::size_t i = 0; i < sites.size(); ++i) EXPECT_GE(crowdOn[i], 8) << "stand " << i;
}

INSTANTIATE_TEST_SUITE_P(AllTracks, CornerStandsPlace, ::testing::ValuesIn([] {
                             std::vector<const char*> scenes;
                             for (const TrackDescription& d : TrackCatalogue::All())
                                 scenes.push_back(d.sceneName.c_str());
                             return scenes;
                         }()));

// A game nobody sees builds no stands, no crowd and paints no crowd picture, even at the highest quality.
class UnseenTrack : public TrackFixture {
protected:
    engine::Engine::Options MakeOptions() override {
        engine::Engine::Options o = TrackFixture::MakeOptions();
        o.unseen = true;
        return o;
    }
};

TEST_F(UnseenTrack, BuildsNoStandsAndPaintsNoCrowd) {
    engine::QualitySettings::SetQualityLevel(5);
    ASSERT_TRUE(engine::Application::isUnseen());
    ASSERT_TRUE(BuildTrack(*TrackCatalogue::Find("S14"), false));
    EXPECT_EQ(art->transform().Find("Dressing"), nullptr);
    std::vector<Transform*> all;
    Collect(art->transform(), all);
    for (Transform* t : all) {
        const std::string& name = t->gameObject()->name;
        EXPECT_NE(name.rfind("Crowd", 0), 0u) << name;
        EXPECT_NE(name.rfind("Grandstand", 0), 0u) << name;
    }
    EXPECT_EQ(assets::CrowdTexture()->width(), 1);
}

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
