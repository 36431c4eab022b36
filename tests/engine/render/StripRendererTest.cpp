/*
 * Exercises the geometry behind skid marks and trails, and the splitting of colour markup into
 * runs. The skid tests feed the index each AddSkidMark call returns into the next call, since that
 * index is what joins sections into a strip, and then inspect the mesh built from them. The trail
 * tests move an object, step the engine so points are dropped and age, and build the strip for a
 * given camera before reading it. The markup test needs no engine fixture and compares parsed runs
 * with a table.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Skidmarks.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

class SkidmarksTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Four slots are few enough for a test to wrap the ring with its fifth mark.
        skids = GameObject::Create("Skidmarks(Clone)")->AddComponent<Skidmarks>(4);
    }
    // Runs LateUpdate by hand so the mesh catches up with the marks laid so far; tests call this
    // before reading meshForDrawing. Each piece has four vertices of its own, so 12 vertices count
    // as 3, and a null mesh counts as 0.
    int Quads() {
        skids->LateUpdate();
        const Mesh* m = skids->meshForDrawing();
        return m ? static_cast<int>(m->vertices.size() / 4) : 0;
    }
    Skidmarks* skids = nullptr;
};

TEST_F(SkidmarksTest, JoinsSectionsIntoAStripAndEndsItWithoutIntensity) {
    int last = skids->AddSkidMark({0, 0, 0}, Vector3::up(), 1.f, -1);
    EXPECT_GE(last, 0);
    EXPECT_EQ(Quads(), 0) << "one section is not a strip yet";
    last = skids->AddSkidMark({0, 0, 1}, Vector3::up(), 0.5f, last);
    EXPECT_EQ(Quads(), 1);
    // Zero intensity lays no section and returns -1, the same value that starts a fresh strip when
    // passed in as the last index. The piece already laid stays.
    EXPECT_EQ(skids->AddSkidMark({0, 0, 2}, Vector3::up(), 0.f, last), -1);
    EXPECT_EQ(Quads(), 1);
}

TEST_F(SkidmarksTest, TooShortAStepKeepsThePreviousIndex) {
    const int first = skids->AddSkidMark({0, 0, 0}, Vector3::up(), 1.f, -1);
    // A step of 0.05 adds no section and hands back the index it was given, so the caller's chain
    // is not broken.
    EXPECT_EQ(skids->AddSkidMark({0, 0, 0.05f}, Vector3::up(), 1.f, first), first);
    EXPECT_EQ(skids->markCount(), 1);
}

TEST_F(SkidmarksTest, StripsAreAsWideAsTheMarkAndLiftedOffTheRoad) {
    skids->markWidth = 0.4f;
    int last = skids->AddSkidMark({0, 0, 0}, Vector3::up(), 2.f, -1);
    skids->AddSkidMark({0, 0, 1}, Vector3::up(), 2.f, last);
    Quads();
    const Mesh* m = skids->meshForDrawing();
    ASSERT_NE(m, nullptr);
    // The strip runs along z, so its extent in x is the mark's width.
    EXPECT_NEAR(m->bounds().max[0] - m->bounds().min[0], 0.4f, 1e-5f);
    EXPECT_NEAR(m->bounds().min[1], skids->groundOffset, 1e-6f);
    EXPECT_EQ(m->vertices[0].a, 255) << "intensity is clamped to 1";
}

TEST_F(SkidmarksTest, OverwrittenSectionsBreakTheirJoins) {
    // Four slots: the fifth mark overwrites the first, so the piece from the first to the second goes.
    int last = -1;
    for (int i = 0; i < 4; ++i) last = skids->AddSkidMark({0, 0, static_cast<float>(i)}, Vector3::up(), 1.f, last);
    EXPECT_EQ(Quads(), 3);
    // The fifth mark lands in slot 0. The piece from z 0 to 1 goes and the one from 3 to 4 comes,
    // so the count stays at 3.
    last = skids->AddSkidMark({0, 0, 4}, Vector3::up(), 1.f, last);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(Quads(), 3);
    skids->Clear();
    EXPECT_EQ(Quads(), 0);
}

TEST_F(SkidmarksTest, UnseenKeepsNoMarksButEndsAStripWhereTheSeenOneEnds) {
    // A slide with a pause (no intensity), a step too short for a section, a reverse intensity and a new slide.
    const float intensities[] = {1.f, 0.5f, 0.f, 0.8f, 0.8f, -0.3f, 0.2f, 1.f};
    const float along[] = {0.f, 1.f, 2.f, 3.f, 3.05f, 4.f, 5.f, 6.f};
    auto ends = [&] {
        std::vector<bool> out;
        int last = -1;
        for (std::size_t i = 0; i < std::size(intensities); ++i) {
            last = skids->AddSkidMark({0, 0, along[i]}, Vector3::up(), intensities[i], last);
            // Records just whether the strip ended at each step, because the indices themselves
            // need not agree between the two runs.
            out.push_back(last == -1);
        }
        return out;
    };
    const std::vector<bool> seen = ends();
    // Empties the ring first, so that the zero counts below speak for the unseen run alone.
    skids->Clear();
    Application::SetUnseen(true);
    const std::vector<bool> unseen = ends();
    EXPECT_EQ(skids->markCount(), 0);
    EXPECT_EQ(Quads(), 0);
    Application::SetUnseen(false);
    EXPECT_EQ(unseen, seen);
}

TEST_F(SkidmarksTest, TheMeshHoldsEveryPieceBetweenLiveMarksOfAStripAndNoOther) {
    // Three wheels lay strips side by side, their marks interleaved on a ring of eight, through several wraps;
    // one wheel lifts now and then. After every mark the mesh must hold one piece for each two neighbouring marks
    // of a strip that are both among the eight newest, and nothing else.
    skids = GameObject::Create("Skidmarks(Clone)")->AddComponent<Skidmarks>(8);
    struct Mark {
        // A wheel gets a new number each time it lifts, so marks from before and after the lift
        // are not expected to join.
        int strip;
        Vector3 at;
    };
    std::vector<Mark> laid;  // every section made, oldest first
    int last[3] = {-1, -1, -1};
    int strips[3] = {0, 1, 2};
    int nextStrip = 3;
    for (int step = 0; step < 40; ++step) {
        for (int w = 0; w < 3; ++w) {
            const bool lifts = w == 1 && step % 7 == 6;
            // Wheels are 3 apart in x and steps 1 apart in z, so no two pieces share a middle and
            // a match within 1e-3 is unambiguous.
            const Vector3 at(static_cast<float>(w) * 3.f, 0.f, static_cast<float>(step));
            last[w] = skids->AddSkidMark(at, Vector3::up(), lifts ? 0.f : 1.f, last[w]);
            if (lifts) {
                strips[w] = nextStrip++;
            } else {
                laid.push_back({strips[w], at});
            }
        }
        std::vector<Vector3> expected;  // the middle of each piece
        // Start of the eight newest marks. After step 3 there are 12 laid, so this is 4: wheel 0
        // has two live marks and the others three each, giving 1 + 2 + 2 = 5 pieces.
        const std::size_t from = laid.size() > 8 ? laid.size() - 8 : 0;
        for (std::size_t i = from; i < laid.size(); ++i)
            for (std::size_t j = i + 1; j < laid.size(); ++j)
                if (laid[j].strip == laid[i].strip) {
                    expected.push_back((laid[i].at + laid[j].at) * 0.5f);
                    // The first later mark of the same strip is the direct neighbour; going on
                    // would expect pieces that skip a mark.
                    break;
                }
        const int quads = Quads();
        ASSERT_EQ(quads, static_cast<int>(expected.size())) << "after step " << step;
        const Mesh* m = skids->meshForDrawing();
        for (int q = 0; q < quads; ++q) {
            Vector3 mid;
            for (int k = 0; k < 4; ++k) {
                const MeshVertex& v = m->vertices[static_cast<std::size_t>(q * 4 + k)];
                // Averages the four corners into the piece's middle. Height is dropped because the
                // mesh is lifted by groundOffset while the expected points lie at 0.
                mid = mid + Vector3(v.px, 0.f, v.pz) * 0.25f;
            }
            bool found = false;
            for (const Vector3& e : expected) found = found || Vector3::Distance(e, mid) < 1e-3f;
            EXPECT_TRUE(found) << "a piece that should be gone, after step " << step;
        }
    }
}

class TrailTest : public EngineFixture {};

TEST_F(TrailTest, DropsPointsAsItMovesAndForgetsThemAfterItsTime) {
    GameObject* go = GameObject::Create("Tail");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.1f;
    trail->minVertexDistance = 0.5f;
    for (int i = 0; i < 4; ++i) {
        go->transform().SetPosition({0, 0, static_cast<float>(i)});
        Step();
    }
    // Four dropped points and the head riding on the object.
    EXPECT_EQ(trail->positionCount(), 5);
    Step();  // standing still adds nothing
    EXPECT_EQ(trail->positionCount(), 5);
    // Ten more steps outlast the 0.1 lifetime, so the dropped points expire while the head stays
    // as long as the trail is emitting.
    Step(10);
    EXPECT_EQ(trail->positionCount(), 1) << "only the head is left";
    trail->emitting = false;
    Step(10);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailTest, TheStripFacesTheCameraAndNarrowsToTheTail) {
    GameObject* go = GameObject::Create("Tail");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->startWidth = 1.f;
    trail->endWidth = 0.f;
    trail->time = 1.f;
    for (int i = 0; i < 3; ++i) {
        go->transform().SetPosition({0, 0, static_cast<float>(i) * 2});
        Step(10);
    }
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->transform().SetPosition({0, 10, 2});
    // The strip is turned towards the camera passed in, so this has to come after the camera is
    // placed and before the mesh is read.
    trail->PrepareForCamera(*cam);
    const Mesh* m = trail->meshForDrawing();
    ASSERT_NE(m, nullptr);
    // Seen from above, the strip spreads along x; the head (last pair) is the widest.
    const auto& v = m->vertices;
    // Vertices come in pairs across the strip, tail first: 0 and 1 are the tail's edges, the last
    // two the head's.
    const std::size_t head = v.size() - 2;
    const float tailWidth = std::abs(v[0].px - v[1].px);
    const float headWidth = std::abs(v[head].px - v[head + 1].px);
    EXPECT_GT(headWidth, tailWidth);
    EXPECT_NEAR(headWidth, 1.f, 0.05f);
    EXPECT_NEAR(v[head].py, v[head + 1].py, 1e-5f);
}

TEST(TextMarkup, ColourTagsSplitTheTextIntoRuns) {
    struct Case {
        std::string text;
        std::vector<std::pair<std::string, Color>> runs;
    };
    const Color base = Color::white();
    const Color red = Color::FromBytes(255, 0, 0);
    const Color green = Color::FromBytes(0, 255, 0);
    // Colours nest: in the third case red is opened, then green, the first [-] returns to red and
    // the second to the base. A [-] with nothing open is swallowed, while a tag that is not six
    // hex digits stays in the text as written.
    const Case cases[] = {
        {"plain", {{"plain", base}}},
        {"[ff0000]P1[-] Bob", {{"P1", red}, {" Bob", base}}},
        {"[FF0000]a[00ff00]b[-]c[-]d", {{"a", red}, {"b", green}, {"c", red}, {"d", base}}},
        {"[-]x", {{"x", base}}},
        {"[zz0000]x", {{"[zz0000]x", base}}},
        {"[ff00]x", {{"[ff00]x", base}}},
    };
    for (const auto& c : cases) {
        const auto runs = TextMesh::ParseMarkup(c.text, base);
        // Stops here on a mismatch, as the loop below indexes both lists by the same count.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].first) << c.text;
            EXPECT_EQ(runs[i].color, c.runs[i].second) << c.text;
        }
    }
}

}  // namespace
