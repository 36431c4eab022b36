// Wheels held on the ground by rays: ground-ray spheres keep a simulated body on the static surfaces below them,
// touch nothing else and report nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

using namespace engine::physics;

namespace {

constexpr float STEP = 0.018f;
constexpr int LAYER_GROUND = 10, LAYER_ROAD = 11, LAYER_PROP = 12, LAYER_CAR = 14, LAYER_WALL = 21, LAYER_WHEEL = 22;
constexpr float WHEEL = 0.3f;

// A flat or sloped strip along +x: height rises by `slope` metres per metre.
std::shared_ptr<TriangleMesh> Strip(float slope) {
    auto m = std::make_shared<TriangleMesh>();
    const int segments = 40;
    for (int i = 0; i <= segments; ++i) {
        const float x = -50.f + 100.f * static_cast<float>(i) / segments;
        m->vertices.push_back({x, x * slope, -10.f});
        m->vertices.push_back({x, x * slope, 10.f});
    }
    for (int i = 0; i < segments; ++i) {
        const int a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        m->triangles.insert(m->triangles.end(), {a, b, c, c, b, d});
    }
    return m;
}

ShapeDesc MeshShape(std::shared_ptr<TriangleMesh> mesh, int layer) {
    ShapeDesc s;
    s.kind = ShapeKind::Mesh;
    s.mesh = std::move(mesh);
    s.layer = layer;
    return s;
}

ShapeDesc BoxShape(Vec3 half, Vec3 at, int layer) {
    ShapeDesc s;
    s.kind = ShapeKind::Box;
    s.halfExtents = half;
    s.local.position = at;
    s.layer = layer;
    return s;
}

BodyId AddStatic(PhysicsWorld& w, ShapeDesc shape, Vec3 at = {}) {
    BodyDesc d;
    d.pose.position = at;
    d.shapes = {std::move(shape)};
    return w.AddBody(d);
}

// The race's car: four ground-ray wheels on their own layer and a body box on the car layer; the wheels meet the
// road and the ground only, the box walls and other cars.
void RaceLayers(PhysicsWorld& w) {
    for (int l = 0; l < 32; ++l) {
        if (l != LAYER_ROAD && l != LAYER_GROUND) w.IgnoreLayerCollision(LAYER_WHEEL, l, true);
        if (l != LAYER_WALL && l != LAYER_CAR) w.IgnoreLayerCollision(LAYER_CAR, l, true);
    }
}

BodyDesc Car(Vec3 at, BodyKind kind = BodyKind::Dynamic) {
    BodyDesc d;
    d.kind = kind;
    d.mass = 1500.f;
    d.maxAngularVelocity = 0.f;
    d.pose.position = at;
    // Pointing along +x, the way it is driven.
    for (Vec3 wheel :
         {Vec3{1.3f, WHEEL, -0.8f}, Vec3{1.3f, WHEEL, 0.8f}, Vec3{-1.3f, WHEEL, -0.8f}, Vec3{-1.3f, WHEEL, 0.8f}}) {
        ShapeDesc s;
        s.radius = WHEEL;
        s.local.position = wheel;
        s.layer = LAYER_WHEEL;
        s.groundRay = true;
        s.surface.friction = 0.f;
        d.shapes.push_back(s);
    }
    d.shapes.push_back(BoxShape({2.f, 0.3f, 0.9f}, {0.f, 0.9f, 0.f}, LAYER_CAR));
    return d;
}

constexpr int CAR_BOX = 4;  // the box's index among the car's shapes

// Drives the car the race's way: every step a velocity along x and pressed down at 10 m/s.
void Drive(PhysicsWorld& w, BodyId car, float speed, int steps) {
    for (int i = 0; i < steps; ++i) {
        w.SetVelocity(car, {speed, -10.f, 0.f});
        w.Step(STEP);
    }
}

}  // namespace

TEST(GroundRays, ACarRestsOnItsWheelsOnEachKindOfGround) {
    struct Case {
        const char* ground;
        float slope;   // of a mesh road; ignored for the box
        bool box;      // the ground is a static box instead of a mesh
        int layer;     // the ground's layer
        bool holds;    // the wheels meet that layer
        float startY;  // where the car's origin starts above the ground at x = 0
    };
    const Case cases[] = {
        {"flat road", 0.f, false, LAYER_ROAD, true, 0.2f},
        {"road sloping up", 0.1f, false, LAYER_ROAD, true, 0.2f},
        {"road sloping down", -0.1f, false, LAYER_ROAD, true, 0.2f},
        {"off-road ground box", 0.f, true, LAYER_GROUND, true, 0.2f},
        {"car sunk into the road", 0.f, false, LAYER_ROAD, true, -0.2f},
        {"a floor on a layer the car does not meet", 0.f, false, LAYER_PROP, false, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ground);
        PhysicsWorld w;
        RaceLayers(w);
        if (c.box) {
            AddStatic(w, BoxShape({60.f, 0.5f, 10.f}, {}, c.layer), {0.f, -0.5f, 0.f});
        } else {
            AddStatic(w, MeshShape(Strip(c.slope), c.layer));
        }
        const BodyId car = w.AddBody(Car({0.f, c.startY, 0.f}));
        Drive(w, car, 5.f, 100);
        const Pose p = w.GetPose(car);
        if (!c.holds) {
            EXPECT_LT(p.position.y, -1.f) << "nothing holds the wheels up";
            continue;
        }
        // Each wheel rests with its centre one radius above the surface, measured along the surface's normal.
        // The car cannot tilt, so it rests on its uphill wheels.
        const float groundY = p.position.x * c.slope + 1.3f * std::fabs(c.slope);
        const float cosine = 1.f / std::sqrt(1.f + c.slope * c.slope);
        const float wheelCentreY = groundY + WHEEL / cosine;
        EXPECT_NEAR(p.position.y + WHEEL, wheelCentreY, 0.01f);
        if (c.slope == 0.f) {
            EXPECT_NEAR(p.position.x, 5.f * 100 * STEP, 0.3f) << "the wheels hold the car without slowing it";
        }
        const Vec3 v = w.GetVelocity(car);
        EXPECT_NEAR((v.y - v.x * c.slope) * cosine, 0.f, 0.05f) << "no speed left into the ground";
    }
}

TEST(GroundRays, WheelsTouchNothingAndReportNothingWhileTheBoxMeetsCarsAndWalls) {
    PhysicsWorld w;
    RaceLayers(w);
    AddStatic(w, MeshShape(Strip(0.f), LAYER_ROAD));
    // A wall across the road a little ahead of the first car, tall enough for its box to hit.
    AddStatic(w, BoxShape({0.2f, 2.f, 10.f}, {}, LAYER_WALL), {6.f, 1.f, 0.f});
    const BodyId first = w.AddBody(Car({0.f, 0.f, 0.f}));
    const BodyId second = w.AddBody(Car({0.f, 0.f, 1.9f}));  // side by side, the boxes 0.1 m apart
    bool carsMet = false, wallMet = false;
    for (int i = 0; i < 80; ++i) {
        w.SetVelocity(first, {5.f, -10.f, 1.f});
        w.SetVelocity(second, {5.f, -10.f, -1.f});
        w.Step(STEP);
        for (const PairEvent& e : w.Events()) {
            for (const ContactPointData& p : e.points) {
                if (e.a.body == first || e.a.body == second) {
                    EXPECT_EQ(p.shapeA, CAR_BOX);
                }
                if (e.b.body == first || e.b.body == second) {
                    EXPECT_EQ(p.shapeB, CAR_BOX);
                }
            }
            const bool bothCars =
                (e.a.body == first || e.a.body == second) && (e.b.body == first || e.b.body == second);
            carsMet = carsMet || bothCars;
            wallMet = wallMet || !bothCars;
        }
    }
    EXPECT_TRUE(carsMet) << "the boxes of two cars side by side still push each other";
    EXPECT_TRUE(wallMet) << "a box still meets the wall";
    EXPECT_LT(w.GetPose(first).position.x, 6.f) << "the wall stops the car";
    EXPECT_NEAR(w.GetPose(first).position.y, 0.f, 0.01f) << "and its wheels still hold it on the road";
}

TEST(GroundRays, RaysPassThroughTheWheelsAndTheBoundsStillHoldThem) {
    PhysicsWorld w;
    RaceLayers(w);
    AddStatic(w, MeshShape(Strip(0.f), LAYER_ROAD));
    const BodyId car = w.AddBody(Car({0.f, 0.f, 0.f}));
    // Along the car's left side at axle height, through both left wheels and below the box: nothing is hit.
    EXPECT_FALSE(w.Raycast({-5.f, WHEEL, -0.8f}, {1.f, 0.f, 0.f}, 10.f, ~0u, true));
    // Straight down through the front-left wheel from under the box: the road is hit, not the wheel.
    const auto hit = w.Raycast({1.3f, 2.f * WHEEL - 0.01f, -0.8f}, {0.f, -1.f, 0.f}, 5.f, ~0u, true);
    ASSERT_TRUE(hit);
    EXPECT_NE(hit->hit.body, car);
    EXPECT_NEAR(hit->point.y, 0.f, 1e-4f);

    Vec3 centre, half;
    ASSERT_TRUE(w.GetBounds(car, centre, half));
    EXPECT_NEAR(centre.y - half.y, 0.f, 1e-4f) << "the bounds reach down to the bottom of the wheels";
    EXPECT_NEAR(half.z, 1.1f, 1e-4f) << "the wheels stand out of the box's sides";
}

TEST(GroundRays, OnlySimulatedBodiesAreHeldUp) {
    PhysicsWorld w;
    RaceLayers(w);
    AddStatic(w, MeshShape(Strip(0.f), LAYER_ROAD));
    // A kinematic car placed below the road stays where it was put.
    const BodyId placed = w.AddBody(Car({0.f, -0.2f, 0.f}, BodyKind::Kinematic));
    w.Step(STEP);
    EXPECT_FLOAT_EQ(w.GetPose(placed).position.y, -0.2f);
    // Made dynamic, its wheels lift it out at the next step.
    w.SetKind(placed, BodyKind::Dynamic);
    w.Step(STEP);
    EXPECT_NEAR(w.GetPose(placed).position.y, 0.f, 1e-3f);
}

TEST(GroundRays, TheSameDriveGivesTheSamePosesBitForBit) {
    auto run = [] {
        PhysicsWorld w;
        RaceLayers(w);
        AddStatic(w, MeshShape(Strip(0.05f), LAYER_ROAD));
        const BodyId a = w.AddBody(Car({0.f, 0.3f, 0.f}));
        const BodyId b = w.AddBody(Car({1.f, 0.3f, 1.9f}));
        Drive(w, a, 7.f, 60);
        Drive(w, b, 3.f, 60);
        return std::vector<Pose>{w.GetPose(a), w.GetPose(b)};
    };
    EXPECT_EQ(run(), run());
}

TEST(GroundRays, ARoadMovedByHandHoldsCarsAndAnswersRaysAsOneAddedWhereItNowIs) {
    const auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const float yaw = 0.3f;
    // Away from the identity and back, by bits that differ but turn into the identity's matrix, and by a hair.
    const struct {
        const char* name;
        Pose pose;
    } cases[] = {
        {"turned and raised", {{0.f, 0.5f, 0.f}, {0.f, std::sin(0.5f * yaw), 0.f, std::cos(0.5f * yaw)}}},
        {"back at the identity", {}},
        {"negative zeros, turned by a whole turn", {{-0.f, 0.f, -0.f}, {0.f, 0.f, 0.f, -1.f}}},
        {"rolled a little", {{}, {0.01f, 0.f, 0.f, 1.f}}},
        {"identity rotation not of unit length", {{}, {0.f, 0.f, 0.f, 2.f}}},
        {"moved by a hair", {{1e-6f, 0.f, 0.f}, {}}},
        {"identity again", {}},
    };
    PhysicsWorld moved;
    RaceLayers(moved);
    const BodyId road = AddStatic(moved, MeshShape(Strip(0.05f), LAYER_ROAD));
    for (const auto& c : cases) {
        moved.SetPose(road, c.pose);
        PhysicsWorld fresh;
        RaceLayers(fresh);
        BodyDesc d;
        d.pose = c.pose;
        d.shapes = {MeshShape(Strip(0.05f), LAYER_ROAD)};
        const BodyId freshRoad = fresh.AddBody(d);
        EXPECT_TRUE(same(moved.GetPose(road), fresh.GetPose(freshRoad))) << c.name;
        EXPECT_TRUE(same(moved.Desc(road)->pose, moved.GetPose(road))) << c.name << ": the description's pose";

        for (const Vec3 from : {Vec3{0.f, 3.f, 0.f}, Vec3{-20.f, 5.f, 3.f}, Vec3{13.7f, 2.f, -9.f}}) {
            for (const Vec3 dir : {Vec3{0.f, -1.f, 0.f}, Vec3{0.3f, -1.f, 0.2f}}) {
                const auto a = moved.Raycast(from, dir, 20.f, 1u << LAYER_ROAD, false);
                const auto b = fresh.Raycast(from, dir, 20.f, 1u << LAYER_ROAD, false);
                ASSERT_EQ(a.has_value(), b.has_value()) << c.name;
                if (a) {
                    EXPECT_TRUE(same(a->point, b->point) && same(a->normal, b->normal) &&
                                same(a->distance, b->distance))
                        << c.name;
                }
                EXPECT_EQ(moved.RaycastHits(from, dir, 20.f, 1u << LAYER_ROAD, false), a.has_value()) << c.name;
            }
        }

        const BodyId carMoved = moved.AddBody(Car({0.f, 1.f, 0.f})), carFresh = fresh.AddBody(Car({0.f, 1.f, 0.f}));
        Drive(moved, carMoved, 5.f, 40);
        Drive(fresh, carFresh, 5.f, 40);
        EXPECT_TRUE(same(moved.GetPose(carMoved), fresh.GetPose(carFresh))) << c.name << ": the held car";
        moved.RemoveBody(carMoved);
    }
}
