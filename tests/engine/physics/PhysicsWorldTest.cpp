/*
 * Exercises a rigid-body physics world through its public interface, checking motion, contacts,
 * triggers, ray queries, teleports, sleeping and repeatability. Small builders make shape and body
 * descriptions; a test hands them to AddBody, then loops over writing a velocity or pose, calling
 * Step and reading the results. Events() describes the last step, so a loop that counts or
 * searches pair events has to read it after every Step, before the next one replaces it. Tests
 * share no state: worlds are built inside the test, often a new one per table row, so that no row
 * inherits another's contacts.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "engine/core/Log.h"

using namespace engine::physics;

namespace {

// Seconds per step, so 100 steps make one simulated second and a body at 10 m/s advances 0.1 m a
// step. The distances and step counts in the tests below are worked out from this value.
constexpr float STEP = 0.01f;

// The position is the shape's offset inside its body, not a place in the world; the body's own
// pose is given to Static or Dynamic. Surface values stay at their defaults, so a test that cares
// about friction or bounce sets them on the returned copy.
ShapeDesc Sphere(float radius, Vec3 at = {}, int layer = 0) {
    ShapeDesc s;
    s.kind = ShapeKind::Sphere;
    s.radius = radius;
    s.local.position = at;
    s.layer = layer;
    return s;
}

// Takes half extents: Box({5, 0.5, 5}) is 10 by 1 by 10. This is why a floor made from it is
// placed at y = -0.5, which brings its top face to y = 0.
ShapeDesc Box(Vec3 half, Vec3 at = {}, int layer = 0) {
    ShapeDesc s;
    s.kind = ShapeKind::Box;
    s.halfExtents = half;
    s.local.position = at;
    s.layer = layer;
    return s;
}

// A flat road strip along +x at y = 0, cut into many triangles so a sliding body crosses inner edges.
std::shared_ptr<TriangleMesh> RoadStrip(float length, float halfWidth, int segments) {
    auto m = std::make_shared<TriangleMesh>();
    // Runs to segments inclusive, because n segments need n + 1 pairs of vertices. Even indices
    // lie on the -z side and odd ones on the +z side, which the index arithmetic below depends on.
    // The count must be above zero, since x divides by it.
    for (int i = 0; i <= segments; ++i) {
        const float x = length * static_cast<float>(i) / static_cast<float>(segments);
        m->vertices.push_back({x, 0.f, -halfWidth});
        m->vertices.push_back({x, 0.f, halfWidth});
    }
    for (int i = 0; i < segments; ++i) {
        // Segment 1 gives a = 2, b = 3, c = 4, d = 5, hence triangles 2,3,4 and 4,3,5 sharing the
        // edge from 3 to 4. Both wind the same way, with the counter-clockwise normal along +y, so
        // the strip has one consistent upper side.
        const int a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        m->triangles.insert(m->triangles.end(), {a, b, c, c, b, d});
    }
    return m;
}

BodyDesc Static(std::vector<ShapeDesc> shapes, Vec3 at = {}) {
    BodyDesc d;
    d.kind = BodyKind::Static;
    d.pose.position = at;
    d.shapes = std::move(shapes);
    return d;
}

// Every body gets the same mass whatever its shapes, so a lone ball weighs as much as a car.
// Passing gravity = false leaves written velocities and contacts as the only things that move it.
// Tests that need a kinematic body start from this description and overwrite its kind before
// AddBody.
BodyDesc Dynamic(std::vector<ShapeDesc> shapes, Vec3 at = {}, bool gravity = true) {
    BodyDesc d;
    d.kind = BodyKind::Dynamic;
    d.pose.position = at;
    d.mass = 1500.f;
    d.useGravity = gravity;
    d.shapes = std::move(shapes);
    return d;
}

// The strip runs from 0 to 200 in x and the body sits at -100, so the road covers x from -100 to
// 100 and z from -10 to 10 in segments of 2 m. Its surface is at y = 0, so a car whose wheels
// reach down to its origin rests with that origin at y = 0.
BodyId AddRoad(PhysicsWorld& w, int layer = 11, float friction = 0.6f) {
    ShapeDesc road;
    road.kind = ShapeKind::Mesh;
    road.mesh = RoadStrip(200.f, 10.f, 100);
    road.layer = layer;
    road.surface.friction = friction;
    road.surface.frictionCombine = Combine::Average;
    return w.AddBody(Static({road}, {-100.f, 0.f, 0.f}));
}

int Count(const std::vector<PairEvent>& events, PairPhase phase) {
    int n = 0;
    for (const PairEvent& e : events) n += e.phase == phase ? 1 : 0;
    return n;
}

// A static mesh's shape on the roadside layer.
ShapeDesc Wall(std::shared_ptr<TriangleMesh> mesh) {
    ShapeDesc s;
    s.kind = ShapeKind::Mesh;
    s.mesh = std::move(mesh);
    s.layer = 21;
    return s;
}

// Whether the last step's events have the body entering or staying in a pair.
bool Touching(const PhysicsWorld& w, BodyId body) {
    for (const PairEvent& e : w.Events()) {
        // A body may stand on either side of a pair, so both are compared. Exit has to be ruled
        // out because the step on which a touch ends still lists the pair.
        if ((e.a.body == body || e.b.body == body) && e.phase != PairPhase::Exit) return true;
    }
    return false;
}

}  // namespace

// Gravity is off and nothing else is in the world, so the pose may change by velocity times dt
// alone. In the first row x goes from 1 to 1 + 200 * 12 * 0.01 = 25, and the 1 mm tolerance covers
// the drift of all 200 steps together.
TEST(PhysicsWorld, AWrittenVelocityMovesTheBodyByExactlyVelocityTimesStep) {
    struct Case {
        Vec3 velocity;
        float dt;
    };
    // The step lengths differ on purpose: a world that advanced time in fixed inner ticks could
    // match one of them but would fall behind or run ahead on another, such as 0.018.
    const Case cases[] = {{{12.f, 0.f, -3.f}, 0.01f}, {{0.f, 5.f, 40.f}, 0.018f}, {{-0.25f, -1.f, 0.125f}, 0.02f}};
    for (const Case& c : cases) {
        PhysicsWorld w;
        const BodyId car = w.AddBody(Dynamic({Box({1.f, 0.5f, 2.f})}, {1.f, 2.f, 3.f}, false));
        Vec3 expected = w.GetPose(car).position;
        for (int i = 0; i < 200; ++i) {
            w.SetVelocity(car, c.velocity);
            w.Step(c.dt);
            // Summed step by step instead of multiplied out once, so that the expected value
            // gathers float rounding in much the same way as a position advanced every step.
            expected.x += c.velocity.x * c.dt;
            expected.y += c.velocity.y * c.dt;
            expected.z += c.velocity.z * c.dt;
        }
        const Vec3 p = w.GetPose(car).position;
        EXPECT_NEAR(p.x, expected.x, 1e-3f) << "dt " << c.dt;
        EXPECT_NEAR(p.y, expected.y, 1e-3f) << "dt " << c.dt;
        EXPECT_NEAR(p.z, expected.z, 1e-3f) << "dt " << c.dt;
        const Vec3 v = w.GetVelocity(car);
        EXPECT_FLOAT_EQ(v.x, c.velocity.x);
        EXPECT_FLOAT_EQ(v.z, c.velocity.z);
    }
}

// The road has friction 0.6 and asks for Average. A frictionless sphere under Average would still
// get (0 + 0.6) / 2 = 0.3 and slow down, so the first two rows pass only if the sphere's Multiply
// or Minimum wins over the road's mode. The rubber row gets (1 + 0.6) / 2 = 0.8.
TEST(PhysicsWorld, FrictionCombineDecidesWhetherASpherePressedOntoTheRoadKeepsItsSpeed) {
    struct Case {
        const char* name;
        float friction;
        Combine combine;
        bool keepsSpeed;
    };
    const Case cases[] = {
        {"frictionless, multiply", 0.f, Combine::Multiply, true},
        {"frictionless, minimum", 0.f, Combine::Minimum, true},
        {"rubber, average", 1.f, Combine::Average, false},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        AddRoad(w);
        ShapeDesc wheel = Sphere(0.35f);
        wheel.surface.friction = c.friction;
        wheel.surface.frictionCombine = c.combine;
        const BodyId b = w.AddBody(Dynamic({wheel}, {-80.f, 0.35f, 0.f}));
        w.SetVelocity(b, {30.f, -10.f, 0.f});
        float lowest = 1.f;
        // Four seconds at up to 30 m/s cover at most 120 m, from x = -80 to 40, so the sphere is
        // still on the road when its speed is read.
        for (int i = 0; i < 400; ++i) {
            // Reads the velocity back and replaces y alone, so whatever friction has taken from x
            // and z stays taken. Writing a whole velocity here would hide the effect under test.
            Vec3 v = w.GetVelocity(b);
            v.y = -10.f;  // pressed down every step, as the race does
            w.SetVelocity(b, v);
            w.Step(STEP);
            // The centre should stay near the radius, 0.35. Pressing at 10 m/s asks for 10 cm of
            // travel into the road every step, so a contact that failed for a few steps would show
            // in this minimum even if the sphere came back up later.
            lowest = std::min(lowest, w.GetPose(b).position.y);
        }
        const Vec3 v = w.GetVelocity(b);
        const float speed = std::hypot(v.x, v.z);
        if (c.keepsSpeed) {
            EXPECT_NEAR(speed, 30.f, 0.05f) << c.name;
            EXPECT_NEAR(v.z, 0.f, 0.05f) << c.name;
        } else {
            // A solid sphere that stops sliding and starts to roll keeps 5/7 of its speed, about
            // 21.4 of 30 m/s, so friction is not expected to bring it to rest; 25 lies between
            // that and no loss at all.
            EXPECT_LT(speed, 25.f) << c.name;
        }
        EXPECT_GT(lowest, 0.2f) << c.name << ": the sphere sank into the road";
    }
}

TEST(PhysicsWorld, RaycastHitsOnlyMaskedLayersWithinMaxDistance) {
    PhysicsWorld w;
    w.AddBody(Static({Box({5.f, 0.5f, 5.f}, {}, 11)}, {0.f, -5.5f, 0.f}));  // top face 5 m below the origin
    w.AddBody(Static({Box({1.f, 0.5f, 1.f}, {}, 21)}, {0.f, -3.5f, 0.f}));  // top face 3 m below
    // The gate's top face is at -1 + 0.1 = -0.9, above both solid boxes. A query over all layers
    // therefore meets it first at 0.9 m when triggers count, and passes through to the box at 3 m
    // when they don't.
    ShapeDesc gate = Box({1.f, 0.1f, 1.f}, {}, 13);
    gate.isTrigger = true;
    w.AddBody(Static({gate}, {0.f, -1.f, 0.f}));

    struct Case {
        const char* name;
        std::uint32_t mask;
        float maxDistance;
        bool triggers;
        float distance;  // < 0: no hit
    };
    const Case cases[] = {
        {"road only", 1u << 11, 100.f, true, 5.f},
        {"road side only", 1u << 21, 100.f, true, 3.f},
        {"both: the nearer", (1u << 11) | (1u << 21), 100.f, true, 3.f},
        {"other layers", 1u << 14, 100.f, true, -1.f},
        {"too short", 1u << 11, 4.9f, true, -1.f},
        {"just long enough", 1u << 11, 5.1f, true, 5.f},
        {"trigger hit", ~0u, 100.f, true, 0.9f},
        {"trigger skipped", ~0u, 100.f, false, 3.f},
        {"zero distance", ~0u, 0.f, true, -1.f},
    };
    for (const Case& c : cases) {
        // The direction has length 2 on purpose. Distances must come out in metres along the ray,
        // not in multiples of the direction: the road is 5 m away, and an unnormalised result
        // would say 2.5.
        const auto hit = w.Raycast({0.f, 0.f, 0.f}, {0.f, -2.f, 0.f}, c.maxDistance, c.mask, c.triggers);
        // The yes-or-no query has to agree with the full one on every row, including those where
        // the mask, the length or the trigger flag rules the hit out.
        EXPECT_EQ(w.RaycastHits({0.f, 0.f, 0.f}, {0.f, -2.f, 0.f}, c.maxDistance, c.mask, c.triggers),
                  c.distance >= 0.f)
            << c.name << ": the yes-or-no query";
        if (c.distance < 0.f) {
            EXPECT_FALSE(hit) << c.name;
            // There is no hit to look into on these rows, so the checks below, which dereference
            // it, must be skipped.
            continue;
        }
        ASSERT_TRUE(hit) << c.name;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(hit->point.y, -c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(hit->normal.y, 1.f, 1e-4f) << c.name;
    }
    // A zero vector has no direction to normalise, so both queries must answer with no hit even
    // though the mask and length would allow one.
    EXPECT_FALSE(w.Raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, 100.f, ~0u, true)) << "zero direction";
    EXPECT_FALSE(w.RaycastHits({0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, 100.f, ~0u, true)) << "zero direction";
}

// The finite row is the control: it proves that a box lies under the origin, so the false rows
// fail to hit because of the bad component and not because the scene is empty. The minus infinity
// row even points towards the box, but dividing by an infinite length gives NaN.
TEST(PhysicsWorld, RaycastWithAnInfiniteOrNaNOriginOrDirectionHitsNothing) {
    PhysicsWorld w;
    w.AddBody(Static({Box({5.f, 0.5f, 5.f}, {}, 11)}, {0.f, -5.5f, 0.f}));
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Vec3 origin, direction;
        bool hits;
    };
    const Case cases[] = {
        {"finite", {0.f, 0.f, 0.f}, {0.f, -1.f, 0.f}, true},
        {"origin x infinite", {inf, 0.f, 0.f}, {0.f, -1.f, 0.f}, false},
        {"origin y NaN", {0.f, nan, 0.f}, {0.f, -1.f, 0.f}, false},
        {"origin z NaN", {0.f, 0.f, nan}, {0.f, -1.f, 0.f}, false},
        {"direction x infinite", {0.f, 0.f, 0.f}, {inf, -1.f, 0.f}, false},
        {"direction y minus infinity", {0.f, 0.f, 0.f}, {0.f, -inf, 0.f}, false},
        {"direction z NaN", {0.f, 0.f, 0.f}, {0.f, -1.f, nan}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(w.Raycast(c.origin, c.direction, 100.f, ~0u, true).has_value(), c.hits) << c.name;
        EXPECT_EQ(w.RaycastHits(c.origin, c.direction, 100.f, ~0u, true), c.hits) << c.name;
    }
}

TEST(PhysicsWorld, RaycastReportsTheShapeItHitInsideACompoundAndRespectsItsLayer) {
    PhysicsWorld w;
    // Body on layer 14 at x = 0 and a second part on layer 12 further along +x.
    const BodyId b = w.AddBody(Dynamic(
        {Sphere(0.5f, {0.f, 0.f, 0.f}, 14), Box({0.5f, 0.5f, 0.5f}, {3.f, 0.f, 0.f}, 12)}, {0.f, 0.f, 0.f}, false));
    // The ray starts at x = -5 and the sphere's near side is at -0.5, giving 4.5 m. The reported
    // shape is the index in the list given to AddBody, so the sphere is 0 and the box 1.
    const auto sphere = w.Raycast({-5.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 100.f, 1u << 14, true);
    ASSERT_TRUE(sphere);
    EXPECT_EQ(sphere->hit.body, b);
    EXPECT_EQ(sphere->hit.shape, 0);
    EXPECT_NEAR(sphere->distance, 4.5f, 1e-3f);
    // Same ray with the other layer: it has to pass through the sphere, which the mask leaves out,
    // and reach the box's near face at 3 - 0.5 = 2.5, which is 7.5 m away. Filtering by body
    // instead of by shape would stop at the sphere or miss both.
    const auto box = w.Raycast({-5.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 100.f, 1u << 12, true);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->hit.shape, 1);
    EXPECT_NEAR(box->distance, 7.5f, 1e-3f);
    EXPECT_NEAR(box->normal.x, -1.f, 1e-4f);
}

// Three shapes of the car cross the gate at different moments, yet enter and exit are expected
// once per crossing: a pair is counted per two bodies, not per two shapes.
TEST(PhysicsWorld, ATriggerReportsEnterOncePerEntryAndExitOnLeaving) {
    PhysicsWorld w;
    ShapeDesc gate = Box({0.5f, 2.f, 5.f}, {}, 13);
    gate.isTrigger = true;
    const BodyId trigger = w.AddBody(Static({gate}, {0.f, 0.f, 0.f}));
    // A car-like body: two wheels and a box, all solid, crossing the gate along x.
    const BodyId car = w.AddBody(
        Dynamic({Sphere(0.3f, {-1.f, -0.5f, 0.f}, 14), Sphere(0.3f, {1.f, -0.5f, 0.f}, 14), Box({1.5f, 0.4f, 0.8f})},
                {-5.f, 0.f, 0.f}, false));
    // The counters live outside the lambda and run on across both drives, so the second set of
    // checks expects totals of 2, not fresh counts.
    int enters = 0, exits = 0, stays = 0;
    auto drive = [&](float vx) {
        // One hundred steps at 10 m/s move the car 10 m. Its box reaches 1.5 m and the gate 0.5 m
        // from their centres, so they overlap while the car's x is between -2 and 2, about 40
        // steps, well above the 10 stays asked for.
        for (int i = 0; i < 100; ++i) {
            w.SetVelocity(car, {vx, 0.f, 0.f});
            w.Step(STEP);
            for (const PairEvent& e : w.Events()) {
                EXPECT_TRUE(e.trigger);
                const bool involvesGate = e.a.body == trigger || e.b.body == trigger;
                EXPECT_TRUE(involvesGate);
                enters += e.phase == PairPhase::Enter;
                stays += e.phase == PairPhase::Stay;
                exits += e.phase == PairPhase::Exit;
            }
        }
    };
    drive(10.f);  // from x = -5 to x = +5: through the gate once
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_GT(stays, 10);
    drive(-10.f);  // and back again: a second entry
    EXPECT_EQ(enters, 2);
    EXPECT_EQ(exits, 2);
    EXPECT_NEAR(w.GetPose(car).position.x, -5.f, 1e-3f) << "a trigger must not push";
}

// The box's underside starts 10 cm above the ground, so the first steps have no events. After that
// the test demands an unbroken sequence: one Enter, a Stay on every further step, one Exit after
// the lift, then silence.
TEST(PhysicsWorld, ContactStaysEveryStepWhileTouchingAndExitsWhenLifted) {
    PhysicsWorld w;
    const BodyId ground = w.AddBody(Static({Box({10.f, 0.5f, 10.f}, {}, 11)}, {0.f, -0.5f, 0.f}));
    const BodyId box = w.AddBody(Dynamic({Box({0.5f, 0.5f, 0.5f}, {}, 14)}, {0.f, 0.6f, 0.f}));
    int firstTouch = -1;
    for (int i = 0; i < 150; ++i) {
        w.Step(STEP);
        const auto& ev = w.Events();
        if (firstTouch < 0) {
            if (ev.empty()) continue;
            firstTouch = i;
            ASSERT_EQ(ev.size(), 1u);
            EXPECT_EQ(ev[0].phase, PairPhase::Enter);
            ASSERT_FALSE(ev[0].points.empty());
            const PairEvent& e = ev[0];
            // Which body becomes a is left to the world, so the expected partner and the sign of
            // the normal are both taken from this instead of being fixed.
            const bool groundIsA = e.a.body == ground;
            EXPECT_EQ(groundIsA ? e.b.body : e.a.body, box);
            // The normal points from b to a: up when the box is a.
            EXPECT_NEAR(e.points[0].normal.y, groundIsA ? -1.f : 1.f, 1e-3f);
            EXPECT_NEAR(e.points[0].point.y, 0.f, 0.02f);
            continue;
        }
        ASSERT_EQ(ev.size(), 1u) << "step " << i;
        EXPECT_EQ(ev[0].phase, PairPhase::Stay) << "step " << i;
        EXPECT_FALSE(ev[0].points.empty());
    }
    ASSERT_GE(firstTouch, 0);
    // Lifting the box puts its underside 4.5 m above the ground. The touch is not ended by SetPose
    // itself but reported as Exit by the next step, exactly once; one further step of falling is
    // far too short to touch again.
    w.SetPose(box, {{0.f, 5.f, 0.f}, {}});
    w.Step(STEP);
    ASSERT_EQ(w.Events().size(), 1u);
    EXPECT_EQ(w.Events()[0].phase, PairPhase::Exit);
    w.Step(STEP);
    EXPECT_TRUE(w.Events().empty());
}

TEST(PhysicsWorld, IgnoredLayerPairsNeverTouch) {
    PhysicsWorld w;
    w.IgnoreLayerCollision(8, 11, true);
    // Set as (8, 11) and read as (11, 8): the order of the two layers must not matter.
    EXPECT_TRUE(w.GetIgnoreLayerCollision(11, 8));
    EXPECT_FALSE(w.GetIgnoreLayerCollision(14, 11));
    w.AddBody(Static({Box({10.f, 0.5f, 10.f}, {}, 11)}, {0.f, -0.5f, 0.f}));
    const BodyId ghost = w.AddBody(Dynamic({Sphere(0.5f, {}, 8)}, {-2.f, 0.5f, 0.f}));
    const BodyId car = w.AddBody(Dynamic({Sphere(0.5f, {}, 14)}, {2.f, 0.5f, 0.f}));
    // One second of free fall covers almost 5 m under Earth-like gravity, so a ghost starting at
    // 0.5 ends well below the -2 checked afterwards, while the car beside it should not have
    // moved.
    for (int i = 0; i < 100; ++i) {
        w.Step(STEP);
        for (const PairEvent& e : w.Events()) {
            EXPECT_NE(e.a.body, ghost);
            EXPECT_NE(e.b.body, ghost);
        }
    }
    EXPECT_LT(w.GetPose(ghost).position.y, -2.f) << "the ignored body falls through";
    EXPECT_NEAR(w.GetPose(car).position.y, 0.5f, 0.05f) << "the other rests on the ground";

    // Ignoring the pair while it touches ends the touch at once.
    w.IgnoreLayerCollision(14, 11, true);
    w.Step(STEP);
    // Exactly one Exit, for the car. The ghost had no pair with the ground, so it has none to end.
    EXPECT_EQ(Count(w.Events(), PairPhase::Exit), 1);
    for (int i = 0; i < 50; ++i) w.Step(STEP);
    EXPECT_LT(w.GetPose(car).position.y, 0.f);

    // Must exist before the call below so that it catches the message. Layers are bits in a 32-bit
    // mask, which makes 32 the first number out of range.
    engine::LogCapture log;
    w.IgnoreLayerCollision(32, 0, true);
    EXPECT_TRUE(log.Contains("0..31"));
}

TEST(PhysicsWorld, ACarLikeCompoundRestsOnItsWheelsAndNamesThemInContacts) {
    PhysicsWorld w;
    AddRoad(w);
    const float r = 0.3f;
    std::vector<ShapeDesc> parts = {Sphere(r, {-0.8f, r, 1.3f}, 14), Sphere(r, {0.8f, r, 1.3f}, 14),
                                    Sphere(r, {-0.8f, r, -1.3f}, 14), Sphere(r, {0.8f, r, -1.3f}, 14),
                                    Box({0.9f, 0.3f, 2.f}, {0.f, 0.9f, 0.f}, 14)};
    // Parts 0 to 3 are the wheels and part 4 the body box; later checks rely on this order to tell
    // wheel contacts from box contacts.
    for (int i = 0; i < 4; ++i) parts[static_cast<std::size_t>(i)].surface.friction = 0.f;
    BodyDesc d = Dynamic(parts, {0.f, 0.05f, 0.f});
    d.maxAngularVelocity = 0.f;
    const BodyId car = w.AddBody(d);

    Vec3 centre, half;
    // In x the wheels reach furthest, 0.8 + 0.3 = 1.1. In y the shapes span 0 to 0.9 + 0.3 = 1.2,
    // half of which is 0.6. In z the box wins with 2 over the wheels' 1.6. The centre is then 0.6
    // above an origin placed at 0.05.
    ASSERT_TRUE(w.GetBounds(car, centre, half));
    EXPECT_NEAR(half.x, 1.1f, 1e-3f);
    EXPECT_NEAR(half.y, 0.6f, 1e-3f);
    EXPECT_NEAR(half.z, 2.f, 1e-3f);
    EXPECT_NEAR(centre.y, 0.05f + 0.6f, 1e-3f);
    const Vec3 com = w.GetCentreOfMass(car);
    EXPECT_GT(com.y, r) << "the body's box lifts the centre of mass above the wheel centres";

    bool sawWheels[4] = {};
    for (int i = 0; i < 100; ++i) {
        w.SetVelocity(car, {5.f, -10.f, 0.f});
        w.Step(STEP);
        for (const PairEvent& e : w.Events()) {
            for (const ContactPointData& p : e.points) {
                // shapeA belongs to the event's body a and shapeB to b, so the car's side has to
                // be picked before the index means anything. The other index would name a shape of
                // the road.
                const int carShape = e.a.body == car ? p.shapeA : p.shapeB;
                ASSERT_GE(carShape, 0);
                ASSERT_LT(carShape, 4) << "only wheels touch the road";
                sawWheels[carShape] = true;
            }
        }
    }
    for (bool saw : sawWheels) EXPECT_TRUE(saw);
    // The wheel centres are one radius above the body's origin, so with the wheels on the road the
    // origin itself should be at y = 0.
    const Pose p = w.GetPose(car);
    EXPECT_NEAR(p.position.y, 0.f, 0.03f) << "resting on the wheel spheres";
    EXPECT_NEAR(p.rotation.w, 1.f, 1e-6f) << "a body with max angular velocity 0 never turns";
}

TEST(PhysicsWorld, TeleportMovesTheBodyAtOnceAndKeepsItsVelocity) {
    PhysicsWorld w;
    const BodyId b = w.AddBody(Dynamic({Sphere(0.5f)}, {}, false));
    w.SetVelocity(b, {1.f, 0.f, 0.f});
    w.Step(STEP);
    // With y and w both 0.7071 the quaternion is a quarter turn about y. The velocity is in world
    // axes and must not turn with the body: after the next step the body has moved 1 * 0.01 along
    // x, to 50.01.
    Pose target{{50.f, 3.f, -7.f}, {0.f, 0.7071068f, 0.f, 0.7071068f}};
    w.SetPose(b, target);
    // Read before any Step, because the new pose has to be visible as soon as SetPose returns.
    const Pose now = w.GetPose(b);
    EXPECT_FLOAT_EQ(now.position.x, 50.f);
    EXPECT_NEAR(now.rotation.y, 0.7071068f, 1e-5f);
    w.Step(STEP);
    EXPECT_NEAR(w.GetPose(b).position.x, 50.01f, 1e-4f);
}

TEST(PhysicsWorld, SleepStopsTheBodyAndAVelocityWriteWakesIt) {
    PhysicsWorld w;
    const BodyId b = w.AddBody(Dynamic({Sphere(0.5f)}, {0.f, 10.f, 0.f}));
    w.SetVelocity(b, {3.f, 0.f, 0.f});
    // Sleep has to clear the 3 m/s written just before it; otherwise the body would set off again
    // with stale speed when woken.
    w.Sleep(b);
    EXPECT_TRUE(w.IsSleeping(b));
    EXPECT_FLOAT_EQ(w.GetVelocity(b).x, 0.f);
    w.Step(STEP);
    EXPECT_FLOAT_EQ(w.GetPose(b).position.y, 10.f) << "asleep: no gravity either";
    w.SetVelocity(b, {3.f, 0.f, 0.f});
    EXPECT_FALSE(w.IsSleeping(b));
    w.Step(STEP);
    EXPECT_GT(w.GetPose(b).position.x, 0.f);
}

TEST(PhysicsWorld, PointVelocityAddsTheSpinAroundTheCentreOfMass) {
    PhysicsWorld w;
    const BodyId b = w.AddBody(Dynamic({Sphere(0.5f)}, {0.f, 0.f, 0.f}, false));
    w.SetVelocity(b, {1.f, 0.f, 0.f});
    w.SetAngularVelocity(b, {0.f, 2.f, 0.f});
    // The lone sphere sits at the body's origin, so the point is 1 m from the centre of mass. The
    // spin adds 2 to the body's own 1 m/s along x, giving 3.
    const Vec3 v = w.GetPointVelocity(b, {0.f, 0.f, 1.f});  // w x r = (2*1, 0, 0)
    EXPECT_NEAR(v.x, 3.f, 1e-5f);
    EXPECT_NEAR(v.z, 0.f, 1e-5f);
    w.SetMaxAngularVelocity(b, 0.f);
    // No Step runs between this write and the read below, so a limit of 0 has to hold for the
    // written spin itself, not just for spin gained while stepping.
    w.SetAngularVelocity(b, {0.f, 2.f, 0.f});
    EXPECT_NEAR(w.GetAngularVelocity(b).y, 0.f, 1e-6f);
}

// Three bodies hang at y = 5 for different reasons: gravity switched off, movement along y
// factored out, and a kinematic kind. Undoing two of these shows that the settings can be changed
// back on a live body and take effect.
TEST(PhysicsWorld, GravityFactorsAndKindFollowTheBodySettings) {
    PhysicsWorld w;
    const BodyId ground = w.AddBody(Static({Box({10.f, 0.5f, 10.f})}, {0.f, -0.5f, 0.f}));
    (void)ground;
    const BodyId floating = w.AddBody(Dynamic({Sphere(0.5f)}, {0.f, 5.f, 0.f}, false));
    const BodyId locked = w.AddBody(Dynamic({Sphere(0.5f)}, {3.f, 5.f, 0.f}));
    w.SetFactors(locked, {1.f, 0.f, 1.f}, {1.f, 1.f, 1.f});
    const BodyId kinematic = w.AddBody(Dynamic({Sphere(0.5f)}, {-3.f, 5.f, 0.f}));
    w.SetKind(kinematic, BodyKind::Kinematic);
    for (int i = 0; i < 50; ++i) w.Step(STEP);
    EXPECT_FLOAT_EQ(w.GetPose(floating).position.y, 5.f);
    EXPECT_FLOAT_EQ(w.GetPose(locked).position.y, 5.f);
    EXPECT_FLOAT_EQ(w.GetPose(kinematic).position.y, 5.f);
    w.SetUseGravity(floating, true);
    w.SetKind(kinematic, BodyKind::Dynamic);
    // Half a second of falling is about 1.2 m under Earth-like gravity, enough to pass the 4 m
    // line from a height of 5.
    for (int i = 0; i < 50; ++i) w.Step(STEP);
    EXPECT_LT(w.GetPose(floating).position.y, 4.f);
    EXPECT_LT(w.GetPose(kinematic).position.y, 4.f);
}

TEST(PhysicsWorld, BadMeshesAreLeftOutWithALogLine) {
    engine::LogCapture log;
    PhysicsWorld w;
    ShapeDesc broken;
    broken.kind = ShapeKind::Mesh;
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {0.f, 0.f, 1.f}};
    mesh->triangles = {0, 2, 1, 0, 1, 7, 2};  // one good triangle, one out of range, one stray index
    broken.mesh = mesh;
    w.AddBody(Static({broken}));
    EXPECT_TRUE(log.Contains("bad indices"));
    // The good triangle fills the corner where x + z is at most 1, so the ray at (0.2, 0.2) goes
    // through it. A mesh dropped whole because of its bad indices would fail here.
    EXPECT_TRUE(w.Raycast({0.2f, 1.f, 0.2f}, {0.f, -1.f, 0.f}, 5.f, ~0u, true)) << "the good triangle stays";

    ShapeDesc empty;
    empty.kind = ShapeKind::Mesh;
    empty.mesh = std::make_shared<TriangleMesh>();
    // Placed 10 m away so that the ray below cannot strike the first mesh. The body still gets an
    // id, and stepping and removing it have to work although it has nothing to collide with.
    const BodyId b = w.AddBody(Static({empty}, {10.f, 0.f, 0.f}));
    EXPECT_TRUE(log.Contains("without triangles"));
    EXPECT_FALSE(w.Raycast({10.f, 1.f, 0.f}, {0.f, -1.f, 0.f}, 5.f, ~0u, true));
    w.Step(STEP);
    w.RemoveBody(b);
}

TEST(PhysicsWorld, RemovingATouchingBodyDropsItsPairsWithoutEvents) {
    PhysicsWorld w;
    w.AddBody(Static({Box({10.f, 0.5f, 10.f})}, {0.f, -0.5f, 0.f}));
    const BodyId b = w.AddBody(Dynamic({Sphere(0.5f)}, {0.f, 0.5f, 0.f}));
    for (int i = 0; i < 5; ++i) w.Step(STEP);
    // Makes sure there is a live pair to drop; without it the empty list at the end would prove
    // nothing. Unlike a body that moves away, a removed one leaves no Exit behind, so callers must
    // not wait for one.
    ASSERT_FALSE(w.Events().empty());
    w.RemoveBody(b);
    EXPECT_FALSE(w.HasBody(b));
    w.Step(STEP);
    EXPECT_TRUE(w.Events().empty());
}

TEST(PhysicsWorld, ChangingShapesKeepsThePairGoing) {
    PhysicsWorld w;
    w.AddBody(Static({Box({10.f, 0.5f, 10.f})}, {0.f, -0.5f, 0.f}));
    // Placed 1 cm into the floor so that the pair exists from the start and is well established
    // before the shapes change.
    const BodyId b = w.AddBody(Dynamic({Sphere(0.5f)}, {0.f, 0.49f, 0.f}));
    for (int i = 0; i < 5; ++i) w.Step(STEP);
    // The added box spans 0.8 to 1.2 above the centre, clear of the floor, so the sphere still
    // makes the only contact. Replacing the shapes must not show up as an Exit and a new Enter;
    // the next step has to report a single Stay.
    w.SetShapes(b, {Sphere(0.5f), Box({0.2f, 0.2f, 0.2f}, {0.f, 1.f, 0.f})});
    w.SetVelocity(b, {0.f, -10.f, 0.f});
    w.Step(STEP);
    ASSERT_EQ(w.Events().size(), 1u);
    EXPECT_EQ(w.Events()[0].phase, PairPhase::Stay);
}

// Moving a body's parts about (a car's body rolling in a drift) through MoveShapes ends the same, bit for bit, as
// handing SetShapes the whole shapes: a simulated car and a kinematic one pushing it, their boxes turning each step.
TEST(PhysicsWorld, MovingPartsGivesWhatSettingTheShapesGives) {
    struct Run {
        std::vector<Pose> poses;
        std::vector<Vec3> velocities;
        std::vector<std::size_t> events;
    };
    // Both runs see the same bodies, turns, velocities and placements in the same order and differ
    // in one call alone, so any difference in the results comes from MoveShapes or SetShapes.
    auto run = [](bool move) {
        PhysicsWorld w;
        AddRoad(w);
        auto parts = [](float turn) {
            ShapeDesc box = Box({0.9f, 0.3f, 2.f}, {0.f, 0.9f, 0.1f * turn}, 14);
            // A quaternion holds half the angle, so the box turns by twice the value passed in:
            // 0.3 gives 0.6 radians about y. Sine and cosine of one angle keep it at unit length.
            box.local.rotation = {0.f, std::sin(turn), 0.f, std::cos(turn)};
            ShapeDesc wheel = Sphere(0.3f, {-0.8f, 0.3f, 1.f}, 14);
            wheel.groundRay = true;
            return std::vector<ShapeDesc>{wheel, box, Sphere(0.2f, {0.f, 1.5f, -0.5f * turn}, 14)};
        };
        BodyDesc pusher = Dynamic(parts(0.f), {-64.f, 0.f, 0.f});
        pusher.kind = BodyKind::Kinematic;
        const BodyId cars[] = {w.AddBody(Dynamic(parts(0.f), {-60.f, 0.f, 0.f})), w.AddBody(pusher)};
        Run r;
        for (int s = 0; s < 200; ++s) {
            const float turn = 0.3f * std::sin(0.05f * static_cast<float>(s));
            for (BodyId c : cars) {
                if (move) {
                    w.MoveShapes(c, parts(turn));
                } else {
                    w.SetShapes(c, parts(turn));
                }
            }
            w.SetVelocity(cars[0], {10.f, -10.f, 0.f});
            // The pusher gains on the car by 15 cm against 10 cm a step. The 4 m between their
            // origins would be used up in 80 steps, so the two meet well within the 200.
            w.SetPose(cars[1], {{-64.f + 0.15f * static_cast<float>(s), 0.f, 0.f}, {}});
            w.Step(STEP);
            r.events.push_back(w.Events().size());
        }
        for (BodyId c : cars) {
            r.poses.push_back(w.GetPose(c));
            r.velocities.push_back(w.GetVelocity(c));
        }
        return r;
    };
    const Run set = run(false), moved = run(true);
    EXPECT_NE(std::count(set.events.begin(), set.events.end(), 0u), static_cast<std::ptrdiff_t>(set.events.size()))
        << "the pusher caught the car up";
    EXPECT_EQ(set.events, moved.events);
    ASSERT_EQ(set.poses.size(), moved.poses.size());
    for (std::size_t i = 0; i < set.poses.size(); ++i) {
        // Compares bytes, which is stricter than ==: 0 and -0 count as different, and so does the
        // last bit of every component.
        EXPECT_EQ(std::memcmp(&set.poses[i], &moved.poses[i], sizeof(Pose)), 0) << i;
        EXPECT_EQ(std::memcmp(&set.velocities[i], &moved.velocities[i], sizeof(Vec3)), 0) << i;
    }
}

// Each run builds its own world, so anything that depended on addresses, leftover state or
// iteration order would show as a difference. Collisions between the cars matter here, because
// many contacts at once are where the order of work changes the rounding.
TEST(PhysicsWorld, TheSameInputsGiveTheSamePosesBitForBit) {
    auto run = [] {
        PhysicsWorld w;
        AddRoad(w);
        std::vector<BodyId> cars;
        for (int i = 0; i < 4; ++i) {
            cars.push_back(
                w.AddBody(Dynamic({Sphere(0.3f, {-0.8f, 0.3f, 1.f}, 14), Sphere(0.3f, {0.8f, 0.3f, 1.f}, 14),
                                   Box({0.9f, 0.3f, 2.f}, {0.f, 0.9f, 0.f}, 14)},
                                  {-60.f + 3.f * static_cast<float>(i), 0.f, 0.5f * static_cast<float>(i)})));
        }
        for (int s = 0; s < 300; ++s) {
            for (std::size_t i = 0; i < cars.size(); ++i) {
                // The cars start 3 m apart with the fastest at the back, 2 m/s quicker than the
                // one ahead. Over 3 seconds that is up to 6 m of catching up, so they are bound to
                // collide.
                w.SetVelocity(cars[i], {20.f - 2.f * static_cast<float>(i), -10.f, 0.f});  // they run into each other
            }
            w.Step(STEP);
        }
        std::vector<Pose> poses;
        for (BodyId c : cars) poses.push_back(w.GetPose(c));
        return poses;
    };
    const auto first = run();
    const auto second = run();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "car " << i;
}

// With the floor at 0, a ball of 0.9 averages to 0.45. Falling 4.5 m it should rise about 0.45 *
// 0.45 * 4.5 = 0.9 m, taking its centre to roughly 1.4, above the 1 m line. Minimum gives 0, and
// the ball should stay down.
TEST(PhysicsWorld, BouncinessCombinesLikeFriction) {
    struct Case {
        const char* name;
        float bounciness;
        Combine combine;
        bool bounces;
    };
    const Case cases[] = {
        {"dead ball", 0.f, Combine::Average, false},
        {"lively ball on a dead floor, average", 0.9f, Combine::Average, true},
        {"lively ball, minimum with the floor's 0", 0.9f, Combine::Minimum, false},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        w.AddBody(Static({Box({10.f, 0.5f, 10.f})}, {0.f, -0.5f, 0.f}));
        ShapeDesc ball = Sphere(0.5f);
        ball.surface.bounciness = c.bounciness;
        ball.surface.bounceCombine = c.combine;
        const BodyId b = w.AddBody(Dynamic({ball}, {0.f, 5.f, 0.f}));
        float highestAfterTouch = 0.f;
        bool touched = false;
        for (int i = 0; i < 250; ++i) {
            w.Step(STEP);
            const float y = w.GetPose(b).position.y;
            touched = touched || y < 0.55f;
            // Heights count only after the first touch; otherwise the starting height of 5 would
            // pass for a bounce.
            if (touched) highestAfterTouch = std::max(highestAfterTouch, y);
        }
        ASSERT_TRUE(touched) << c.name;
        EXPECT_EQ(highestAfterTouch > 1.f, c.bounces) << c.name << ": rose to " << highestAfterTouch;
    }
}

TEST(PhysicsWorld, ASphereOnAMeshGetsOneContactPerSurfaceItTouches) {
    // A floor of two triangles over x, z in -2..2 with its seam along the diagonal, and a wall at x = 2.
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{-2.f, 0.f, -2.f}, {2.f, 0.f, -2.f}, {-2.f, 0.f, 2.f},
                      {2.f, 0.f, 2.f},   {2.f, 2.f, -2.f}, {2.f, 2.f, 2.f}};
    // The first two triangles make the floor and share the edge between vertices 1 and 2, which
    // runs through the origin. The last two make the wall.
    mesh->triangles = {0, 2, 1, 1, 2, 3, 1, 3, 4, 4, 3, 5};
    struct Case {
        const char* name;
        Vec3 centre;
        std::vector<Vec3> normals;  // towards the sphere, in any order
    };
    const float d = 0.7071068f;
    // At a height of 0.48 a ball of radius 0.5 is 2 cm into the floor, and at x = 1.52 it is 2 cm
    // into the wall as well. On the seam it touches two triangles but must get one contact. Over
    // the edge the nearest point is (0, 0, -2), 0.3 below and 0.3 to the side, hence the normal at
    // 45 degrees.
    const Case cases[] = {
        {"inside a triangle", {-1.f, 0.48f, -1.f}, {{0.f, 1.f, 0.f}}},
        {"on the seam", {0.f, 0.48f, 0.f}, {{0.f, 1.f, 0.f}}},
        {"in the corner with the wall", {1.52f, 0.48f, 0.f}, {{0.f, 1.f, 0.f}, {-1.f, 0.f, 0.f}}},
        {"over the open edge", {0.f, 0.3f, -2.3f}, {{0.f, d, -d}}},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        ShapeDesc floor;
        floor.kind = ShapeKind::Mesh;
        floor.mesh = mesh;
        w.AddBody(Static({floor}));
        const BodyId ball = w.AddBody(Dynamic({Sphere(0.5f)}, c.centre, false));
        w.Step(STEP);
        ASSERT_EQ(w.Events().size(), 1u) << c.name;
        const PairEvent& e = w.Events()[0];
        // The number of points is checked first, so finding every wanted normal below also means
        // that there are no extra contacts.
        ASSERT_EQ(e.points.size(), c.normals.size()) << c.name;
        const float sign = e.a.body == ball ? 1.f : -1.f;  // normals point from b to a
        for (const Vec3& want : c.normals) {
            bool found = false;
            for (const ContactPointData& p : e.points) {
                const float dot = sign * (p.normal.x * want.x + p.normal.y * want.y + p.normal.z * want.z);
                // A dot product above 0.999 allows about 2.5 degrees between the two unit normals.
                found = found || dot > 0.999f;
            }
            EXPECT_TRUE(found) << c.name << ": no contact with normal " << want.x << " " << want.y << " " << want.z;
        }
    }
}

// The order in which bodies are added may decide which one becomes a in the pair. The result must
// not depend on it: the car rests at the same height, and its contact normals point up once the
// sign is taken into account.
TEST(PhysicsWorld, ABodyRestsOnTheRoadWhicheverWasAddedFirst) {
    for (bool roadFirst : {true, false}) {
        PhysicsWorld w;
        if (roadFirst) AddRoad(w);
        const BodyId car = w.AddBody(
            Dynamic({Sphere(0.3f, {-1.f, 0.3f, 0.f}, 14), Sphere(0.3f, {1.f, 0.3f, 0.f}, 14)}, {0.f, 0.02f, 0.f}));
        if (!roadFirst) AddRoad(w);
        for (int i = 0; i < 100; ++i) w.Step(STEP);
        EXPECT_NEAR(w.GetPose(car).position.y, 0.f, 0.01f) << (roadFirst ? "road first" : "car first");
        ASSERT_FALSE(w.Events().empty());
        for (const ContactPointData& p : w.Events()[0].points) {
            const float up = w.Events()[0].a.body == car ? p.normal.y : -p.normal.y;
            EXPECT_NEAR(up, 1.f, 1e-3f) << (roadFirst ? "road first" : "car first");
        }
    }
}

TEST(PhysicsWorld, ACompoundFarFromAWallMeshStillMeetsItWhenDrivenThereAndLeavesIt) {
    // A wall mesh across the road 6 m ahead; the car (wheels and a body box) starts in the wall mesh's bounds but far
    // from its triangles, drives into it with its velocity written each step, is held by it, then backs away.
    PhysicsWorld w;
    AddRoad(w);
    auto wallMesh = std::make_shared<TriangleMesh>();
    wallMesh->vertices = {
        {6.f, -1.f, -10.f}, {6.f, -1.f, 10.f}, {6.f, 3.f, -10.f}, {6.f, 3.f, 10.f}, {-50.f, 3.f, 0.f}};
    // The vertex at x = -50 stretches the mesh's bounds over the car's starting place, so
    // overlapping bounds alone must not count as a touch.
    wallMesh->triangles = {0, 1, 2, 2, 1, 3, 2, 3, 4};  // the last one roofs the road far above the car
    const BodyId wallBody = w.AddBody(Static({Wall(wallMesh)}));
    std::vector<ShapeDesc> parts;
    for (float x : {-1.f, 1.f}) {
        for (float z : {-0.6f, 0.6f}) {
            ShapeDesc s = Sphere(0.3f, {x, 0.3f, z}, 14);
            s.surface.friction = 0.f;
            parts.push_back(s);
        }
    }
    parts.push_back(Box({1.2f, 0.3f, 0.7f}, {0.f, 0.9f, 0.f}, 14));
    BodyDesc d = Dynamic(parts, {0.f, 0.f, 0.f});
    d.maxAngularVelocity = 0.f;
    const BodyId car = w.AddBody(d);

    int firstTouch = -1;
    // The wheels reach 1 + 0.3 = 1.3 m ahead of the origin and the box 1.2 m, so the wall at x = 6
    // should stop the origin near 4.7. At 10 cm a step that takes about 47 steps, and the rest of
    // the 150 keep pushing against the wall.
    for (int i = 0; i < 150; ++i) {
        w.SetVelocity(car, {10.f, -10.f, 0.f});
        w.Step(STEP);
        if (Touching(w, wallBody) && firstTouch < 0) firstTouch = i;
    }
    ASSERT_GE(firstTouch, 0) << "the car never met the wall";
    EXPECT_GT(firstTouch, 30) << "it started 4.8 m away at 10 m/s";
    EXPECT_TRUE(Touching(w, wallBody)) << "pushing on, it keeps touching";
    EXPECT_LT(w.GetPose(car).position.x, 4.85f) << "the wall holds the car's nose (1.2 m ahead of its origin)";
    EXPECT_GT(w.GetPose(car).position.x, 4.6f);

    bool exited = false;
    for (int i = 0; i < 50; ++i) {
        w.SetVelocity(car, {-10.f, -10.f, 0.f});
        w.Step(STEP);
        for (const PairEvent& e : w.Events()) {
            // Latched, because an Exit appears in the events of a single step and is gone by the
            // end of the loop. Fifty steps back at 10 m/s cover 5 m, which takes the car well
            // behind x = 1.
            exited = exited || ((e.a.body == wallBody || e.b.body == wallBody) && e.phase == PairPhase::Exit);
        }
    }
    EXPECT_TRUE(exited);
    EXPECT_FALSE(Touching(w, wallBody));
    EXPECT_LT(w.GetPose(car).position.x, 1.f);
}

TEST(PhysicsWorld, EachPartOfABodyMeetsOnlyTheLayersItsOwnLayerMeets) {
    // A car whose wheels (layer 22) ride on the road (11) but pass through walls (21) and other cars (14, 22),
    // while its body box (14) is stopped by both.
    PhysicsWorld w;
    // Layers are ignored in pairs, so each layer the wheels should pass through needs its own
    // call, including their own layer for wheel against wheel.
    w.IgnoreLayerCollision(22, 21, true);
    w.IgnoreLayerCollision(22, 14, true);
    w.IgnoreLayerCollision(22, 22, true);
    AddRoad(w);
    const float r = 0.3f;
    auto car = [&](Vec3 at) {
        std::vector<ShapeDesc> parts = {Sphere(r, {-0.8f, r, 1.3f}, 22), Sphere(r, {0.8f, r, 1.3f}, 22),
                                        Sphere(r, {-0.8f, r, -1.3f}, 22), Sphere(r, {0.8f, r, -1.3f}, 22),
                                        Box({0.6f, 0.3f, 2.f}, {0.f, 0.9f, 0.f}, 14)};
        for (int i = 0; i < 4; ++i) parts[static_cast<std::size_t>(i)].surface.friction = 0.f;
        BodyDesc d = Dynamic(parts, at);
        d.maxAngularVelocity = 0.f;
        return w.AddBody(d);
    };
    // A low kerb the wheels reach but the box clears, and a tall wall the box hits.
    const BodyId kerb = w.AddBody(Static({Box({0.2f, 0.15f, 5.f}, {}, 21)}, {-5.f, 0.15f, 0.f}));
    const BodyId wall = w.AddBody(Static({Box({0.2f, 2.f, 5.f}, {}, 21)}, {5.f, 2.f, 0.f}));
    const BodyId a = car({0.f, 0.02f, 0.f});
    const BodyId b = car({-10.f, 0.02f, 0.f});
    bool wheelTouchedOther = false, boxTouchedWall = false;
    // In 3 seconds at 3 m/s the second car goes from -10 to about -1, past the kerb at -5. The
    // first reaches the wall after about 1.4 seconds, where its box stops it near 5 - 0.2 - 0.6 =
    // 4.2.
    for (int i = 0; i < 300; ++i) {
        w.SetVelocity(a, {3.f, -10.f, 0.f});
        w.SetVelocity(b, {3.f, -10.f, 0.f});
        w.Step(STEP);
        for (const PairEvent& e : w.Events()) {
            // Compares with the literal id 1, which relies on the road being the first body added
            // to this world. Adding anything before AddRoad would break the check.
            const bool road = e.a.body == 1 || e.b.body == 1;
            for (const ContactPointData& p : e.points) {
                const bool carA = e.a.body == a || e.a.body == b;
                const int shape = carA ? p.shapeA : p.shapeB;
                if (!road && shape < 4) wheelTouchedOther = true;
                if ((e.a.body == wall || e.b.body == wall) && shape == 4) boxTouchedWall = true;
            }
        }
    }
    EXPECT_FALSE(wheelTouchedOther) << "the wheels touch the road only";
    EXPECT_TRUE(boxTouchedWall);
    EXPECT_LT(w.GetPose(a).position.x, 5.f - 0.2f - 0.6f + 0.05f) << "the box stops at the wall";
    EXPECT_GT(w.GetPose(b).position.x, -5.f + 0.5f) << "the wheels rolled through the kerb";
    EXPECT_NEAR(w.GetPose(b).position.y, 0.f, 0.03f) << "still on its wheels";
    (void)kerb;
}

TEST(PhysicsWorld, AWorldOfPlacedBodiesOnlyStillReportsTriggersAndTheVelocitiesOfTheMoves) {
    // A replay: the cars are kinematic and placed by hand every step, nothing is simulated.
    PhysicsWorld w;
    AddRoad(w);
    ShapeDesc gate = Box({0.5f, 2.f, 5.f}, {}, 13);
    gate.isTrigger = true;
    w.AddBody(Static({gate}, {0.f, 0.f, 0.f}));
    BodyDesc d =
        Dynamic({Sphere(0.3f, {0.f, 0.3f, 0.f}, 22), Box({1.f, 0.4f, 2.f}, {0.f, 0.9f, 0.f}, 14)}, {-5.f, 0.f, 0.f});
    d.kind = BodyKind::Kinematic;
    const BodyId ghost = w.AddBody(d);
    int enters = 0, exits = 0, solid = 0;
    for (int i = 0; i <= 100; ++i) {
        w.SetPose(ghost, {{-5.f + 0.1f * static_cast<float>(i), 0.f, 0.f}, {}});
        w.Step(STEP);
        // The first placement is where the body already stands, so it has no move to measure. From
        // then on 0.1 m per 0.01 s must read as 10 m/s, although no velocity was ever written.
        if (i > 0) {
            EXPECT_NEAR(w.GetVelocity(ghost).x, 10.f, 1e-2f) << "the velocity of the move, step " << i;
        }
        for (const PairEvent& e : w.Events()) {
            // The wheel's lowest point is at road height throughout, so this would count contacts
            // with the road if a placed body reported solid ones.
            if (!e.trigger) ++solid;
            enters += e.phase == PairPhase::Enter && e.trigger;
            exits += e.phase == PairPhase::Exit && e.trigger;
        }
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(solid, 0) << "a placed body pushes nothing and is pushed by nothing";
    EXPECT_NEAR(w.GetPose(ghost).position.x, 5.f, 1e-4f);
    EXPECT_NEAR(w.GetPose(ghost).position.y, 0.f, 1e-6f);
}

TEST(PhysicsWorld, APlacedBodyReportsWallsAndOtherPlacedBodiesOnlyWhenAskedAndPushesNothing) {
    // A replayed car placed through a wall and past a parked placed car: its sparks need those touches, the
    // other replayed cars do not.
    for (const bool reports : {false, true}) {
        SCOPED_TRACE(reports ? "reporting" : "silent");
        PhysicsWorld w;
        const BodyId wall = w.AddBody(Static({Box({0.5f, 2.f, 5.f})}, {0.f, 1.f, 0.f}));
        BodyDesc parked = Dynamic({Box({1.f, 0.5f, 2.f})}, {6.f, 1.f, 0.f}, false);
        parked.kind = BodyKind::Kinematic;
        const BodyId other = w.AddBody(parked);
        BodyDesc d = Dynamic({Box({1.f, 0.5f, 2.f})}, {-5.f, 1.f, 0.f}, false);
        d.kind = BodyKind::Kinematic;
        // Set on the moving car alone. The parked car leaves it at its default, so one asking body
        // has to be enough for the pair of two kinematic cars to be reported.
        d.kinematicContacts = reports;
        const BodyId ghost = w.AddBody(d);
        int wallEnters = 0, carEnters = 0;
        // The car ends at x = 7. It overlaps the wall between x = -1.5 and 1.5 and the parked car
        // from x = 4 on, so it is still inside that one at the end; this is why entries are
        // counted and not exits.
        for (int i = 0; i <= 120; ++i) {
            w.SetPose(ghost, {{-5.f + 0.1f * static_cast<float>(i), 1.f, 0.f}, {}});
            w.Step(STEP);
            for (const PairEvent& e : w.Events()) {
                if (e.phase != PairPhase::Enter) continue;
                // Whichever side is not the moving car is what it touched.
                const BodyId touched = e.a.body == ghost ? e.b.body : e.a.body;
                wallEnters += touched == wall;
                carEnters += touched == other;
            }
        }
        EXPECT_EQ(wallEnters, reports ? 1 : 0);
        EXPECT_EQ(carEnters, reports ? 1 : 0);
        EXPECT_NEAR(w.GetPose(other).position.x, 6.f, 1e-6f) << "nothing is pushed";
        EXPECT_NEAR(w.GetPose(ghost).position.x, 7.f, 1e-4f);
    }
}

TEST(PhysicsWorld, MeetsNothingOnlyWhileNoStepCouldMoveABodyOrReportAPair) {
    // A kinematic car (layer 14) beside a road; each case adds what might meet it.
    struct Case {
        const char* what;
        bool dynamicBody, asksContacts, trigger, triggerLayerIgnored, touching;
        bool meetsNothing;
    };
    const Case cases[] = {
        {"only the car moved by hand", false, false, false, false, false, true},
        {"a simulated body", true, false, false, false, false, false},
        {"the car asks for contacts", false, true, false, false, false, false},
        {"a trigger on a layer the car meets", false, false, true, false, false, false},
        {"a trigger on a layer the car ignores", false, false, true, true, false, true},
        // Its exit is still to be reported by the next step.
        {"the car stood in a trigger it now ignores", false, false, true, true, true, false},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        AddRoad(w);
        BodyDesc car = Dynamic({Box({1.f, 0.5f, 2.f}, {}, 14)}, {0.f, 5.f, 0.f}, false);
        car.kind = BodyKind::Kinematic;
        car.kinematicContacts = c.asksContacts;
        const BodyId ghost = w.AddBody(car);
        // Put 50 m away from the car, because its mere presence has to turn the answer: gravity
        // alone will move it on the next step.
        if (c.dynamicBody) w.AddBody(Dynamic({Sphere(0.5f)}, {50.f, 5.f, 0.f}));
        if (c.trigger) {
            ShapeDesc gate = Box({1.f, 1.f, 1.f}, {}, 12);
            gate.isTrigger = true;
            // The gate is 20 m off, so the answer goes by which layers may meet and not by
            // distance. A caller may move the car into the gate at any time by SetPose.
            w.AddBody(Static({gate}, {20.f, 5.f, 0.f}));
        }
        if (c.touching) {
            // Moves the car into the gate and steps once, so that a real pair exists before the
            // layers are told to ignore each other. With the calls the other way round there would
            // be no Enter and no Exit left over.
            w.SetPose(ghost, {{20.f, 5.f, 0.f}, {}});
            w.Step(STEP);
            ASSERT_EQ(Count(w.Events(), PairPhase::Enter), 1) << c.what;
        }
        if (c.triggerLayerIgnored) w.IgnoreLayerCollision(12, 14, true);
        EXPECT_EQ(w.MeetsNothing(), c.meetsNothing) << c.what;
        if (c.touching) {
            // This step reports the pending Exit. Once it is out, nothing in this world can move
            // or report, and the answer must turn to true.
            w.Step(STEP);
            EXPECT_TRUE(w.MeetsNothing()) << c.what << ": once the exit is reported";
        }
    }
}

TEST(PhysicsWorld, APlacedBodyThatStopsHasNoVelocityUntilItMovesAgain) {
    // A replayed car that drives, turning, waits (at the start or past the line) and drives on: each step reports
    // the velocities of that step's move, however long it stood.
    PhysicsWorld w;
    AddRoad(w);
    BodyDesc d = Dynamic({Box({1.f, 0.4f, 2.f}, {0.f, 0.9f, 0.f}, 14)}, {}, false);
    d.kind = BodyKind::Kinematic;
    const BodyId ghost = w.AddBody(d);
    struct Leg {
        int steps;
        Vec3 move;   // per step
        float turn;  // radians about y per step
    };
    // Dividing by the step gives the expected readings: 0.1 m is 10 m/s and 0.01 radians is 1
    // rad/s on the first leg, and the last leg should show 10 m/s and -2 rad/s on its one step.
    // The 30 idle steps must read zero without dulling the move that follows.
    const Leg legs[] = {{5, {0.1f, 0.f, 0.f}, 0.01f},
                        {30, {}, 0.f},
                        {5, {0.f, 0.f, -0.2f}, 0.f},
                        {30, {}, 0.f},
                        {1, {0.f, 0.f, 0.1f}, -0.02f}};
    Vec3 at{};
    float yaw = 0.f;
    int step = 0;
    for (const Leg& leg : legs) {
        for (int i = 0; i < leg.steps; ++i, ++step) {
            at = {at.x + leg.move.x, at.y, at.z + leg.move.z};
            yaw += leg.turn;
            // Half the yaw goes into the quaternion. The box sits straight above the origin, so
            // turning about y does not shift its centre and adds nothing to the expected x and z
            // speeds.
            w.SetPose(ghost, {at, {0.f, std::sin(0.5f * yaw), 0.f, std::cos(0.5f * yaw)}});
            w.Step(STEP);
            const Vec3 v = w.GetVelocity(ghost), spin = w.GetAngularVelocity(ghost);
            EXPECT_NEAR(v.x, leg.move.x / STEP, 1e-2f) << "step " << step;
            EXPECT_NEAR(v.z, leg.move.z / STEP, 1e-2f) << "step " << step;
            EXPECT_NEAR(spin.y, leg.turn / STEP, 1e-2f) << "step " << step;
        }
    }
}

TEST(PhysicsWorld, AWallMeshPlacedAcrossARestingCompoundMeetsItAtOnce) {
    // A car waits inside a wall mesh's bounds but far from its triangles, long enough to know there is nothing near
    // it; the wall is then placed across its body box, and the very next step reports the touch.
    PhysicsWorld w;
    AddRoad(w);
    auto wallMesh = std::make_shared<TriangleMesh>();
    // The roof triangle reaches 50 m towards -x, so with the body at x = 30 the mesh's bounds
    // cover x from -20 to 30, and the car at 0 is inside them with the wall itself 30 m away.
    wallMesh->vertices = {{0.f, -1.f, -10.f}, {0.f, -1.f, 10.f}, {0.f, 3.f, -10.f}, {0.f, 3.f, 10.f},
                          {0.f, 8.f, -10.f},  {0.f, 8.f, 10.f},  {-50.f, 8.f, 0.f}};
    wallMesh->triangles = {0, 1, 2, 2, 1, 3, 4, 5, 6};  // the last one roofs the road far above the car
    const BodyId wallBody = w.AddBody(Static({Wall(wallMesh)}, {30.f, 0.f, 0.f}));
    BodyDesc d = Dynamic({Box({1.2f, 0.3f, 0.7f}, {0.f, 0.9f, 0.f}, 14)}, {0.f, 0.6f, 0.f}, false);
    d.maxAngularVelocity = 0.f;
    const BodyId car = w.AddBody(d);
    for (int i = 0; i < 20; ++i) {
        w.SetVelocity(car, {0.f, 0.f, 0.f});
        w.Step(STEP);
        ASSERT_FALSE(Touching(w, wallBody));
    }
    // Moves the static body, not the car. The box covers x from -1.2 to 1.2, so a wall at 0.5 cuts
    // through it. Anything remembered about the empty space around the car has to be dropped when
    // the other body is placed.
    w.SetPose(wallBody, {{0.5f, 0.f, 0.f}, {}});
    w.SetVelocity(car, {0.f, 0.f, 0.f});
    w.Step(STEP);
    EXPECT_TRUE(Touching(w, wallBody));
}

TEST(PhysicsWorld, ACompoundPlacedByHandNearAWallMeshAtTheOriginMeetsItExactlyWhenItReachesIt) {
    // A one-box car drives along a wall mesh at the origin long enough for the wall search to know the road ahead
    // is clear, then is placed by hand: straight into the wall, just clear of it, or far along the road. The very
    // next step reports the touch exactly when the box reaches the wall.
    struct Case {
        const char* name;
        Vec3 placedAt;
        bool touches;
    };
    // The box reaches 0.7 in z and the wall stands at z = 2.5. Placed at z = 2.2 it spans 1.5 to
    // 2.9 and crosses the wall; at 1.0 it ends at 1.7, still 0.8 m short.
    const Case cases[] = {
        {"into the wall", {5.f, 0.6f, 2.2f}, true},
        {"a metre short of it", {5.f, 0.6f, 1.0f}, false},
        {"far along the road", {40.f, 0.6f, 0.f}, false},
        {"back where it started", {0.f, 0.6f, 0.f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        auto wallMesh = std::make_shared<TriangleMesh>();
        wallMesh->vertices = {{-50.f, -1.f, 2.5f}, {50.f, -1.f, 2.5f}, {-50.f, 3.f, 2.5f},
                              {50.f, 3.f, 2.5f},   {-50.f, 8.f, -9.f}, {50.f, 8.f, -9.f}};
        // The last one roofs the road far above the car, so the car is inside the mesh's bounds all along.
        wallMesh->triangles = {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5};
        const BodyId wallBody = w.AddBody(Static({Wall(wallMesh)}));
        BodyDesc d = Dynamic({Box({1.2f, 0.3f, 0.7f}, {0.f, 0.f, 0.f}, 14)}, {0.f, 0.6f, 0.f}, false);
        d.maxAngularVelocity = 0.f;
        const BodyId car = w.AddBody(d);
        // Thirty steps at 20 m/s take the car 6 m along the wall, so the first two rows place it
        // beside a stretch it has just driven past without a touch.
        for (int i = 0; i < 30; ++i) {
            w.SetVelocity(car, {20.f, 0.f, 0.f});
            w.Step(STEP);
            ASSERT_FALSE(Touching(w, wallBody)) << "step " << i;
        }
        w.SetPose(car, {c.placedAt, {}});
        w.SetVelocity(car, {0.f, 0.f, 0.f});
        w.Step(STEP);
        EXPECT_EQ(Touching(w, wallBody), c.touches);
    }
}

TEST(PhysicsWorld, ACarDrivenIntoAParkedOneMeetsItWhenTheBoxesTouchAndPushesIt) {
    // Two one-box cars on a line, 3 m of air between the boxes; the rear one closes at 5 m/s (5 cm a step) with its
    // velocity written each step, from far enough back that their broadphase bounds overlap long before the boxes do.
    PhysicsWorld w;
    auto car = [&](float x) {
        BodyDesc d = Dynamic({Box({1.f, 0.5f, 0.8f}, {0.f, 0.5f, 0.f}, 14)}, {x, 0.f, 0.f}, false);
        d.maxAngularVelocity = 0.f;
        return w.AddBody(d);
    };
    const BodyId parked = car(0.f);
    const BodyId driven = car(-5.f);
    int firstTouch = -1;
    for (int i = 0; i < 120; ++i) {
        w.SetVelocity(driven, {5.f, 0.f, 0.f});
        w.Step(STEP);
        // Gravity is off and there is no road, so the two cars are the only pair this world can
        // have and any Enter must be theirs.
        if (firstTouch < 0 && Count(w.Events(), PairPhase::Enter) > 0) firstTouch = i;
    }
    ASSERT_GE(firstTouch, 0) << "the cars never met";
    EXPECT_GE(firstTouch, 57) << "3 m at 5 cm a step, less Bullet's 2 cm contact reach";
    EXPECT_LE(firstTouch, 61);
    EXPECT_GT(w.GetPose(parked).position.x, 0.5f) << "pushed along";
    // No velocity is written to the parked car, so all of its speed comes from being pushed.
    EXPECT_GT(w.GetVelocity(parked).x, 1.f);
}

TEST(PhysicsWorld, ACarPushedSquareFromBehindGoesStraightOnWithoutTurningOrSinkingIntoThePusher) {
    // Two free-turning one-box cars nose to tail without gravity; the rear one is driven at 5 m/s into the front
    // one, its velocity written each step as the motion model does. The push goes through the middle of both faces,
    // so it must not turn either box, and the boxes must not sink into each other by more than a few centimetres.
    PhysicsWorld w;
    // Rotation is left free here, so an uneven push would show as a turn instead of being
    // suppressed. The boxes are 2 m long and start 2.1 m apart, which leaves a 10 cm gap that
    // closes in two steps.
    auto car = [&](float x) { return w.AddBody(Dynamic({Box({1.f, 0.5f, 0.8f}, {}, 14)}, {x, 0.f, 0.f}, false)); };
    const BodyId pushed = car(0.f);
    const BodyId pusher = car(-2.1f);
    float closest = 1e9f;
    for (int i = 0; i < 200; ++i) {
        w.SetVelocity(pusher, {5.f, 0.f, 0.f});
        w.Step(STEP);
        // Keeps the smallest distance between the origins over the whole run, since the boxes
        // could sink into each other for a moment and be apart again by the end.
        closest = std::min(closest, w.GetPose(pushed).position.x - w.GetPose(pusher).position.x);
    }
    EXPECT_GT(w.GetPose(pushed).position.x, 5.f) << "pushed along";
    EXPECT_GT(closest, 2.f - 0.05f) << "the boxes are 2 m long together";
    for (BodyId b : {pushed, pusher}) {
        const Pose p = w.GetPose(b);
        // A quaternion and its negative describe the same rotation, so w may be 1 or -1 for a box
        // that has not turned.
        EXPECT_NEAR(std::fabs(p.rotation.w), 1.f, 1e-4f) << "body " << b << " turned";
        EXPECT_NEAR(p.position.z, 0.f, 1e-3f) << "body " << b << " went sideways";
    }
}

TEST(PhysicsWorld, ABoxRestingOnAStaticBoxStaysLevelAndStill) {
    // A box set down on a static slab, off its centre: it has to stand on its whole face, not on a line across it.
    PhysicsWorld w;
    w.AddBody(Static({Box({5.f, 0.5f, 5.f})}, {0.f, -0.5f, 0.f}));
    // Set exactly on the slab's top, with its underside covering x from 0.5 to 2.5 and z from -1.8
    // to -0.2, all within the slab. Three seconds give a slow tip or creep time to show.
    const BodyId box = w.AddBody(Dynamic({Box({1.f, 0.5f, 0.8f})}, {1.5f, 0.5f, -1.f}));
    for (int i = 0; i < 300; ++i) w.Step(STEP);
    const Pose p = w.GetPose(box);
    EXPECT_NEAR(p.position.y, 0.5f, 0.02f);
    EXPECT_NEAR(p.position.x, 1.5f, 0.01f);
    EXPECT_NEAR(std::fabs(p.rotation.w), 1.f, 1e-4f) << "tipped";
    EXPECT_LT(std::fabs(w.GetVelocity(box).y), 0.05f);
}
