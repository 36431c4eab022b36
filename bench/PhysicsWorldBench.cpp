// Eight car-like bodies driven round a 3 km ring road with walls, the way the race drives them: every step each car
// gets its velocity written (along the road, pressed down at -10 m/s) and its heading set, then casts one ray down
// per wheel. Prints steps per second and peak memory.
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

using namespace engine::physics;

namespace {

constexpr float PI = 3.14159265f;
constexpr float LAP = 3000.f;                  // metres
// About 477.46 m, so the lanes at -3 and +3 m run at radii of roughly 474.5 and 480.5 m.
constexpr float RADIUS = LAP / (2.f * PI);     // centre line of the ring
constexpr float HALF_WIDTH = 7.f;
constexpr int SEGMENTS = 1500;                 // 2 m pieces
constexpr int ACROSS = 4;                      // road pieces across the width
constexpr float STEP = 0.01f;
constexpr int STEPS = 10000;
constexpr int CARS = 8;
constexpr int LAYER_ROAD = 11, LAYER_ROADSIDE = 21, LAYER_CAR = 14;

// Angle 0 lies on +x and grows towards +z, so a position turns back into its angle with atan2(z,
// x), as the drive loop does.
Vec3 OnRing(float angle, float radius, float y) { return {radius * std::cos(angle), y, radius * std::sin(angle)}; }

std::shared_ptr<TriangleMesh> Road() {
    auto m = std::make_shared<TriangleMesh>();
    for (int i = 0; i <= SEGMENTS; ++i) {
        // The last row (i = 1500) wraps to angle 0 instead of using 2 pi, whose float sine is not
        // exactly zero. It therefore repeats the first row bit for bit, and the ring closes
        // without a crack.
        const float a = 2.f * PI * static_cast<float>(i % SEGMENTS) / SEGMENTS;
        for (int j = 0; j <= ACROSS; ++j) {
            const float r = RADIUS - HALF_WIDTH + 2.f * HALF_WIDTH * static_cast<float>(j) / ACROSS;
            m->vertices.push_back(OnRing(a, r, 0.f));
        }
    }
    const int row = ACROSS + 1;
    for (int i = 0; i < SEGMENTS; ++i) {
        for (int j = 0; j < ACROSS; ++j) {
            const int a = i * row + j, b = a + 1, c = a + row, d = c + 1;
            // Both triangles wind so that their normal points up: a to c runs along the road, a to
            // b outwards. 1500 pieces of 4 strips make 12000 triangles.
            m->triangles.insert(m->triangles.end(), {a, c, b, b, c, d});
        }
    }
    return m;
}

std::shared_ptr<TriangleMesh> Walls() {
    auto m = std::make_shared<TriangleMesh>();
    for (float r : {RADIUS - HALF_WIDTH, RADIUS + HALF_WIDTH}) {
        // Both walls share one vertex list, so the second strip's indices must start after the
        // first's 3002 vertices.
        const int base = static_cast<int>(m->vertices.size());
        for (int i = 0; i <= SEGMENTS; ++i) {
            const float a = 2.f * PI * static_cast<float>(i % SEGMENTS) / SEGMENTS;
            // The foot lies below the road surface at y = 0, so no gap opens where the wall meets
            // the road's edge.
            m->vertices.push_back(OnRing(a, r, -0.5f));
            m->vertices.push_back(OnRing(a, r, 1.5f));
        }
        for (int i = 0; i < SEGMENTS; ++i) {
            const int a = base + 2 * i, b = a + 1, c = a + 2, d = a + 3;
            m->triangles.insert(m->triangles.end(), {a, b, c, c, b, d});
        }
    }
    return m;
}

// Rotation about y by half-angle sine and cosine: yaw 0 faces +z, and pi/2 gives (0, 0.707, 0,
// 0.707), which faces +x.
Quat Heading(float yawRadians) { return {0.f, std::sin(yawRadians * 0.5f), 0.f, std::cos(yawRadians * 0.5f)}; }

// Expects a unit quaternion and does not normalise; another length would also scale the result.
Vec3 Rotate(Quat q, Vec3 v) {
    // v + 2w(u x v) + 2u x (u x v), u = (x, y, z)
    const Vec3 u{q.x, q.y, q.z};
    auto cross = [](Vec3 a, Vec3 b) { return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; };
    const Vec3 t = cross(u, v);
    const Vec3 t2{2.f * t.x, 2.f * t.y, 2.f * t.z};
    const Vec3 c = cross(u, t2);
    return {v.x + q.w * t2.x + c.x, v.y + q.w * t2.y + c.y, v.z + q.w * t2.z + c.z};
}

// A high-water mark that never falls; on Linux it is counted in kilobytes.
long PeakKilobytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    const int steps = argc > 1 ? std::atoi(argv[1]) : STEPS;
    // Read before the meshes are made as well as the world, so the growth reported at the end
    // includes the track geometry.
    const long before = PeakKilobytes();
    PhysicsWorld world;
    for (int l = 0; l < 32; ++l) {
        if (l != LAYER_ROAD && l != LAYER_ROADSIDE && l != LAYER_CAR) world.IgnoreLayerCollision(LAYER_CAR, l, true);
    }

    ShapeDesc road;
    road.kind = ShapeKind::Mesh;
    road.mesh = Road();
    road.layer = LAYER_ROAD;
    BodyDesc roadBody;
    roadBody.shapes = {road};
    world.AddBody(roadBody);
    ShapeDesc walls = road;
    walls.mesh = Walls();
    walls.layer = LAYER_ROADSIDE;
    BodyDesc wallBody;
    wallBody.shapes = {walls};
    world.AddBody(wallBody);

    // The car: four frictionless wheel spheres and a body box, under a model root scaled by 0.75.
    const float scale = 0.75f;
    const float wheelRadius = 0.4f * scale;
    // In unscaled model units. Scaled, a wheel centre sits at 0.4 * 0.75 = 0.3 m, which equals the
    // wheel radius, so the spheres' lowest points are level with the body's origin.
    const Vec3 wheelAt[4] = {{-0.8f, 0.4f, 1.3f}, {0.8f, 0.4f, 1.3f}, {-0.8f, 0.4f, -1.3f}, {0.8f, 0.4f, -1.3f}};
    // The wheels must come first: the ray loop takes parts 0 to 3 as the wheel positions.
    std::vector<ShapeDesc> parts;
    for (const Vec3& w : wheelAt) {
        ShapeDesc s;
        s.kind = ShapeKind::Sphere;
        s.radius = wheelRadius;
        s.local.position = {w.x * scale, w.y * scale, w.z * scale};
        s.layer = LAYER_CAR;
        s.surface.friction = 0.f;
        parts.push_back(s);
    }
    ShapeDesc box;
    box.kind = ShapeKind::Box;
    // Scaled, the box reaches from 0.4125 to 0.9375 m above the body's origin, clear of the road
    // but within the height of the walls.
    box.halfExtents = {0.9f * scale, 0.35f * scale, 2.1f * scale};
    box.local.position = {0.f, 0.9f * scale, 0.f};
    box.layer = LAYER_CAR;
    parts.push_back(box);

    struct Car {
        BodyId id;
        float lane;
        float speed;
    };
    std::vector<Car> cars;
    for (int i = 0; i < CARS; ++i) {
        BodyDesc d;
        d.kind = BodyKind::Dynamic;
        d.mass = 1500.f;
        d.maxAngularVelocity = 0.f;
        d.shapes = parts;
        const float lane = (i % 2 == 0 ? -3.f : 3.f);
        // Cars start in pairs side by side, each pair 12 m behind the last along the centre line.
        // Car 5 is in pair 5 / 2 = 2, so it starts 24 m back at about -0.05 rad, in the +3 m lane.
        const float angle = -static_cast<float>(i / 2) * 12.f / RADIUS;
        d.pose.position = OnRing(angle, RADIUS + lane, 0.02f);
        // The tangent at this angle is (-sin, 0, cos), whose yaw from +z towards +x is exactly
        // -angle.
        d.pose.rotation = Heading(-angle);
        // Speeds run from 40 to 54 m/s. Within a lane each car is 4 m/s faster than the one ahead,
        // so the gaps close as they drive.
        cars.push_back({world.AddBody(d), lane, 40.f + 2.f * static_cast<float>(i)});
    }

    long hits = 0, rays = 0, contactEvents = 0;
    double stepSeconds = 0, raySeconds = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int s = 0; s < steps; ++s) {
        for (Car& c : cars) {
            const Pose p = world.GetPose(c.id);
            const float angle = std::atan2(p.position.z, p.position.x);
            const float r = std::hypot(p.position.x, p.position.z);
            // Tangent of the ring (counter-clockwise seen from above) plus a pull back onto the car's lane.
            const Vec3 tangent{-std::sin(angle), 0.f, std::cos(angle)};
            const Vec3 inward{-std::cos(angle), 0.f, -std::sin(angle)};
            // 2 m/s of correction for each metre off the lane: 0.5 m too far out gives 1 m/s
            // inwards, and too far in turns the sign. Without it, straight steps along the tangent
            // would carry the car slowly outwards.
            const float pull = (r - (RADIUS + c.lane)) * 2.f;
            world.SetVelocity(c.id, {tangent.x * c.speed + inward.x * pull, -10.f, tangent.z * c.speed + inward.z * pull});
            // Heading: +z along the tangent (yaw measured from +z towards +x).
            world.SetPose(c.id, {p.position, Heading(std::atan2(tangent.x, tangent.z))});
        }
        const auto t0 = std::chrono::steady_clock::now();
        world.Step(STEP);
        const auto t1 = std::chrono::steady_clock::now();
        stepSeconds += std::chrono::duration<double>(t1 - t0).count();
        contactEvents += static_cast<long>(world.Events().size());
        for (Car& c : cars) {
            // Read again because the step has moved the car; the rays must start from the new
            // pose.
            const Pose p = world.GetPose(c.id);
            for (int w = 0; w < 4; ++w) {
                const Vec3 local = parts[static_cast<std::size_t>(w)].local.position;
                const Vec3 off = Rotate(p.rotation, local);
                const Vec3 from{p.position.x + off.x, p.position.y + off.y, p.position.z + off.z};
                ++rays;
                // The ray is 0.3 + 0.2 = 0.5 m long from the wheel's centre, so it still finds the
                // road with the wheel up to 0.2 m above it.
                if (world.Raycast(from, {0.f, -1.f, 0.f}, wheelRadius + 0.2f, 1u << LAYER_ROAD, true)) ++hits;
            }
        }
        // Measured from the end of the step, so counting the events falls into this share too.
        raySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // Heights of the body origins after the last step only, not extremes over the run. The
    // starting bounds lie far outside the track, so the first car replaces both.
    float lowest = 1e9f, highest = -1e9f;
    for (const Car& c : cars) {
        const float y = world.GetPose(c.id).position.y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    std::printf("physics world: %d cars, %d steps of %.3f s, %d rays per step\n", CARS, steps, STEP, CARS * 4);
    std::printf("steps per second: %.0f (target 50000)\n", steps / seconds);
    std::printf("wall time: %.3f s, simulated: %.1f s\n", seconds, steps * STEP);
    // Writes are not timed themselves: they are what remains of the total, loop and clock overhead
    // included.
    std::printf("time in steps: %.3f s, in rays: %.3f s, in writes: %.3f s\n", stepSeconds, raySeconds,
                seconds - stepSeconds - raySeconds);
    std::printf("peak memory: %.1f MiB (%.1f MiB before the world was built)\n", PeakKilobytes() / 1024.0,
                before / 1024.0);
    std::printf("wheel rays on the road: %.1f%%, pair events: %ld, car heights %.3f..%.3f m\n",
                100.0 * static_cast<double>(hits) / static_cast<double>(rays), contactEvents, lowest, highest);
    return 0;
}
