// Eight car-like bodies driven round a 3 km ring road with walls, the way the race drives them: every step each car
// gets its velocity written (along the road, pressed down at -10 m/s) and its heading set, then casts one ray down
// per wheel against the road layer. Run twice: straight on the physics world, and through the engine's headless
// loop with Rigidbody, collider components and Physics::Raycast (one frame = one fixed step of 0.01 s).
// Each run is timed three times over (as the race benchmark times its races), each time on a world built afresh:
// the fastest is printed with its split, and all three beside it, so that a moment's load from elsewhere on the host
// shows as a spread rather than as the figure. The runs must end on the same final poses, or the benchmark fails.
// Prints steps per second, a fingerprint of the final poses (a faster world must drive the cars to the same bits),
// and peak memory; without a car count, also the cost per car and step of the world run with 1, 4, 8 and 16 cars,
// which should stay flat.
//
//   bench_physics [steps] [cars] [runs]      (default 10000 steps, 8 cars, 3 runs; up to 32 cars)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/StepClock.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Quaternion;
using engine::Vector3;

constexpr float PI = 3.14159265f;
constexpr float LAP = 3000.f;               // metres
constexpr float RADIUS = LAP / (2.f * PI);  // centre line of the ring
constexpr float HALF_WIDTH = 7.f;
constexpr int SEGMENTS = 1500;  // 2 m pieces
constexpr int ACROSS = 4;       // road pieces across the width
constexpr float STEP = 0.01f;
int CARS = 8;  // set from the command line
constexpr int LAYER_ROAD = 11, LAYER_ROADSIDE = 21, LAYER_CAR = 14, LAYER_WHEEL = 22;

// The car: four frictionless wheel spheres and a body box, under a model root scaled by 0.75. As in the race, the
// wheels ride on the road by rays and meet nothing else; walls and other cars meet the box, which never meets the road.
constexpr float MODEL_SCALE = 0.75f;
constexpr float WHEEL_RADIUS = 0.4f;
const Vector3 WHEEL_AT[4] = {{-0.8f, 0.4f, 1.3f}, {0.8f, 0.4f, 1.3f}, {-0.8f, 0.4f, -1.3f}, {0.8f, 0.4f, -1.3f}};
const Vector3 BOX_SIZE{1.8f, 0.7f, 4.2f};
const Vector3 BOX_CENTRE{0.f, 1.2f, 0.f};

struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
};

Vector3 OnRing(float angle, float radius, float y) {
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

Mesh Road() {
    Mesh m;
    for (int i = 0; i <= SEGMENTS; ++i) {
        const float a = 2.f * PI * static_cast<float>(i % SEGMENTS) / SEGMENTS;
        for (int j = 0; j <= ACROSS; ++j) {
            const float r = RADIUS - HALF_WIDTH + 2.f * HALF_WIDTH * static_cast<float>(j) / ACROSS;
            m.vertices.push_back(OnRing(a, r, 0.f));
        }
    }
    const int row = ACROSS + 1;
    for (int i = 0; i < SEGMENTS; ++i) {
        for (int j = 0; j < ACROSS; ++j) {
            const int a = i * row + j, b = a + 1, c = a + row, d = c + 1;
            m.triangles.insert(m.triangles.end(), {a, c, b, b, c, d});
        }
    }
    return m;
}

Mesh Walls() {
    Mesh m;
    for (float r : {RADIUS - HALF_WIDTH, RADIUS + HALF_WIDTH}) {
        const int base = static_cast<int>(m.vertices.size());
        for (int i = 0; i <= SEGMENTS; ++i) {
            const float a = 2.f * PI * static_cast<float>(i % SEGMENTS) / SEGMENTS;
            m.vertices.push_back(OnRing(a, r, -0.5f));
            m.vertices.push_back(OnRing(a, r, 1.5f));
        }
        for (int i = 0; i < SEGMENTS; ++i) {
            const int a = base + 2 * i, b = a + 1, c = a + 2, d = a + 3;
            m.triangles.insert(m.triangles.end(), {a, b, c, c, b, d});
        }
    }
    return m;
}

// Where car i starts, its lane offset from the centre line, and its speed.
struct Start {
    Vector3 position;
    float yawDegrees;
    float lane;
    float speed;
};
Start StartOf(int i) {
    const float lane = i % 2 == 0 ? -3.f : 3.f;
    const float angle = -static_cast<float>(i / 2) * 12.f / RADIUS;
    // Counter-clockwise seen from above: the tangent is (-sin, 0, cos); yaw is measured from +z towards +x.
    return {OnRing(angle, RADIUS + lane, 0.02f), std::atan2(-std::sin(angle), std::cos(angle)) * 57.29578f, lane,
            40.f + 2.f * static_cast<float>(i)};
}

// The velocity the motion model would write: along the ring, pulled back onto the lane, pressed down.
Vector3 Drive(const Vector3& at, float lane, float speed, Vector3& forward) {
    const float angle = std::atan2(at.z, at.x);
    const float r = std::hypot(at.x, at.z);
    forward = {-std::sin(angle), 0.f, std::cos(angle)};
    const Vector3 inward{-std::cos(angle), 0.f, -std::sin(angle)};
    const float pull = (r - (RADIUS + lane)) * 2.f;
    return {forward.x * speed + inward.x * pull, -10.f, forward.z * speed + inward.z * pull};
}

long PeakKilobytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

struct Figures {
    double seconds = 0, buildSeconds = 0;
    double writeSeconds = 0, stepSeconds = 0, raySeconds = 0;  // the world run's split of `seconds`
    engine::physics::StepSplit split;                          // the physics world's own split of its steps
    long rays = 0, hits = 0;
    float lowest = 1e9f, highest = -1e9f;
    std::uint64_t fingerprint = 14695981039346656037ull;  // of every car's final pose, bit for bit

    void Fold(const float* values, int count) {
        for (int i = 0; i < count; ++i) {
            std::uint32_t bits;
            std::memcpy(&bits, &values[i], sizeof bits);
            fingerprint = (fingerprint ^ bits) * 1099511628211ull;
        }
    }
};

void Print(const char* what, int steps, const Figures& f) {
    std::printf("%s: %.0f steps per second (target 50000), %.3f s for %d steps, %.3f s to build the track\n", what,
                steps / f.seconds, f.seconds, steps, f.buildSeconds);
    std::printf("  %.2f us per car and step (%d cars)\n", 1e6 * f.seconds / steps / CARS, CARS);
    std::printf("  wheel rays on the road %.1f%% of %ld, car heights %.3f..%.3f m, final poses %016llx\n",
                100.0 * static_cast<double>(f.hits) / static_cast<double>(f.rays), f.rays, f.lowest, f.highest,
                static_cast<unsigned long long>(f.fingerprint));
    if (f.stepSeconds > 0) {
        const double us = 1e6 / steps;
        std::printf(
            "  per step: %.1f us writing velocities and poses, %.1f us in the physics step, %.1f us casting rays\n",
            f.writeSeconds * us, f.stepSeconds * us, f.raySeconds * us);
    }
    if (f.split.steps > 0) {
        const double us = 1e6 / static_cast<double>(f.split.steps);
        std::printf(
            "  physics world step: %.1f us ours, %.1f us Bullet's collision, %.1f us its solver, %.1f us the rest "
            "of its step\n",
            f.split.ours * us, f.split.collision * us, f.split.solver * us, f.split.bulletOther * us);
    }
}

// --- straight on the world ----------------------------------------------------------------------------------

namespace p = engine::physics;

p::Vec3 ToP(const Vector3& v) {
    return {v.x, v.y, v.z};
}
p::Quat ToP(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}

std::shared_ptr<p::TriangleMesh> ToP(const Mesh& m) {
    auto t = std::make_shared<p::TriangleMesh>();
    for (const Vector3& v : m.vertices) t->vertices.push_back(ToP(v));
    t->triangles = m.triangles;
    return t;
}

Figures RunWorld(int steps, const Mesh& roadMesh, const Mesh& wallMesh) {
    Figures f;
    p::PhysicsWorld world;
    for (int l = 0; l < 32; ++l) {
        if (l != LAYER_ROADSIDE && l != LAYER_CAR) world.IgnoreLayerCollision(LAYER_CAR, l, true);
        if (l != LAYER_ROAD) world.IgnoreLayerCollision(LAYER_WHEEL, l, true);
    }
    const auto built = Clock::now();
    for (auto [mesh, layer] : {std::pair{&roadMesh, LAYER_ROAD}, std::pair{&wallMesh, LAYER_ROADSIDE}}) {
        p::ShapeDesc s;
        s.kind = p::ShapeKind::Mesh;
        s.mesh = ToP(*mesh);
        s.layer = layer;
        p::BodyDesc d;
        d.shapes = {s};
        world.AddBody(d);
    }
    f.buildSeconds = std::chrono::duration<double>(Clock::now() - built).count();

    std::vector<p::ShapeDesc> parts;
    for (const Vector3& w : WHEEL_AT) {
        p::ShapeDesc s;
        s.radius = WHEEL_RADIUS * MODEL_SCALE;
        s.local.position = ToP(w * MODEL_SCALE);
        s.layer = LAYER_WHEEL;
        s.surface.friction = 0.f;
        s.groundRay = true;
        parts.push_back(s);
    }
    p::ShapeDesc box;
    box.kind = p::ShapeKind::Box;
    box.halfExtents = ToP(BOX_SIZE * (0.5f * MODEL_SCALE));
    box.local.position = ToP(BOX_CENTRE * MODEL_SCALE);
    box.layer = LAYER_CAR;
    parts.push_back(box);

    std::vector<p::BodyId> cars;
    std::vector<Start> starts;  // each car's lane and speed, read every step
    for (int i = 0; i < CARS; ++i) {
        const Start s = starts.emplace_back(StartOf(i));
        p::BodyDesc d;
        d.kind = p::BodyKind::Dynamic;
        d.mass = 1500.f;
        d.maxAngularVelocity = 0.f;
        d.shapes = parts;
        d.pose = {ToP(s.position), ToP(Quaternion::Euler(0.f, s.yawDegrees, 0.f))};
        cars.push_back(world.AddBody(d));
    }

    // The split of each step is read from the physics world's own cheap clock, the whole run from the steady one.
    const p::StepClock clock;
    p::StepClock::Ticks writeTicks = 0, stepTicks = 0, rayTicks = 0;
    const auto start = Clock::now();
    for (int step = 0; step < steps; ++step) {
        const p::StepClock::Ticks t0 = p::StepClock::Now();
        for (int i = 0; i < CARS; ++i) {
            const p::Pose pose = world.GetPose(cars[static_cast<std::size_t>(i)]);
            const Vector3 at{pose.position.x, pose.position.y, pose.position.z};
            const Start& s = starts[static_cast<std::size_t>(i)];
            Vector3 forward;
            world.SetVelocity(cars[static_cast<std::size_t>(i)], ToP(Drive(at, s.lane, s.speed, forward)));
            world.SetPose(cars[static_cast<std::size_t>(i)], {pose.position, ToP(Quaternion::LookRotation(forward))});
        }
        const p::StepClock::Ticks t1 = p::StepClock::Now();
        world.Step(STEP);
        const p::StepClock::Ticks t2 = p::StepClock::Now();
        for (p::BodyId car : cars) {
            const p::Pose pose = world.GetPose(car);
            const Quaternion q{pose.rotation.x, pose.rotation.y, pose.rotation.z, pose.rotation.w};
            const Vector3 at{pose.position.x, pose.position.y, pose.position.z};
            for (const Vector3& w : WHEEL_AT) {
                ++f.rays;
                if (world.Raycast(ToP(at + q * (w * MODEL_SCALE)), {0.f, -1.f, 0.f}, WHEEL_RADIUS * MODEL_SCALE + 0.2f,
                                  1u << LAYER_ROAD, true)) {
                    ++f.hits;
                }
            }
        }
        const p::StepClock::Ticks t3 = p::StepClock::Now();
        writeTicks += t1 - t0;
        stepTicks += t2 - t1;
        rayTicks += t3 - t2;
    }
    f.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double perTick = clock.SecondsPerTick();
    f.writeSeconds = static_cast<double>(writeTicks) * perTick;
    f.stepSeconds = static_cast<double>(stepTicks) * perTick;
    f.raySeconds = static_cast<double>(rayTicks) * perTick;
    f.split = world.Split();
    for (p::BodyId car : cars) {
        const p::Pose pose = world.GetPose(car);
        f.lowest = std::min(f.lowest, pose.position.y);
        f.highest = std::max(f.highest, pose.position.y);
        const float values[7] = {pose.position.x, pose.position.y, pose.position.z, pose.rotation.x,
                                 pose.rotation.y, pose.rotation.z, pose.rotation.w};
        f.Fold(values, 7);
    }
    return f;
}

// --- through the engine -------------------------------------------------------------------------------------

// The race's per-step car code, cut down to what touches physics.
class BenchCar : public engine::Component {
public:
    float lane = 0.f, speed = 0.f;
    engine::Rigidbody* body = nullptr;
    engine::Transform* wheels[4] = {};
    Figures* figures = nullptr;

    void FixedUpdate() override {
        Vector3 forward;
        body->SetVelocity(Drive(transform().position(), lane, speed, forward));
        transform().SetRotation(Quaternion::LookRotation(forward));
        for (engine::Transform* w : wheels) {
            ++figures->rays;
            if (engine::Physics::Raycast(w->position(), Vector3::down(), WHEEL_RADIUS * MODEL_SCALE + 0.2f,
                                         1 << LAYER_ROAD)) {
                ++figures->hits;
            }
        }
    }
};

Figures RunEngine(int steps, const Mesh& roadMesh, const Mesh& wallMesh) {
    Figures f;
    engine::Engine::Options options;
    options.headless = true;
    options.frameDelta = STEP;
    engine::Engine eng(options);
    engine::Physics::Install(eng);
    engine::Time::SetFixedDeltaTime(STEP);
    for (int l = 0; l < 32; ++l) {
        if (l != LAYER_ROADSIDE && l != LAYER_CAR) engine::Physics::IgnoreLayerCollision(LAYER_CAR, l);
        if (l != LAYER_ROAD) engine::Physics::IgnoreLayerCollision(LAYER_WHEEL, l);
    }
    const auto built = Clock::now();
    for (auto [mesh, layer, name] :
         {std::tuple{&roadMesh, LAYER_ROAD, "Road"}, std::tuple{&wallMesh, LAYER_ROADSIDE, "Walls"}}) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->layer = layer;
        o->AddComponent<engine::MeshCollider>()->SetMesh(mesh->vertices, mesh->triangles);
    }
    engine::Physics::SyncTransforms();
    f.buildSeconds = std::chrono::duration<double>(Clock::now() - built).count();

    auto frictionless = std::make_shared<engine::PhysicMaterial>();
    frictionless->dynamicFriction = frictionless->staticFriction = 0.f;
    std::vector<engine::GameObject*> cars;
    for (int i = 0; i < CARS; ++i) {
        const Start s = StartOf(i);
        engine::GameObject* root = engine::GameObject::Create("Car");
        root->layer = LAYER_CAR;
        root->transform().SetPositionAndRotation(s.position, Quaternion::Euler(0.f, s.yawDegrees, 0.f));
        engine::GameObject* model = engine::GameObject::Create("Model");
        model->transform().SetParent(&root->transform(), false);
        model->transform().SetLocalScale(Vector3::one() * MODEL_SCALE);
        auto* car = root->AddComponent<BenchCar>();
        for (int w = 0; w < 4; ++w) {
            engine::GameObject* wheel = engine::GameObject::Create("Wheel Collider");
            wheel->layer = LAYER_WHEEL;
            wheel->transform().SetParent(&model->transform(), false);
            wheel->transform().SetLocalPosition(WHEEL_AT[w]);
            auto* sphere = wheel->AddComponent<engine::SphereCollider>();
            sphere->SetRadius(WHEEL_RADIUS);
            sphere->SetMaterial(frictionless);
            sphere->SetGroundRay(true);
            car->wheels[w] = &wheel->transform();
        }
        engine::GameObject* box = engine::GameObject::Create("Body");
        box->layer = LAYER_CAR;
        box->transform().SetParent(&model->transform(), false);
        auto* b = box->AddComponent<engine::BoxCollider>();
        b->SetSize(BOX_SIZE);
        b->SetCenter(BOX_CENTRE);
        car->body = root->AddComponent<engine::Rigidbody>();
        car->body->SetMass(1500.f);
        car->body->SetMaxAngularVelocity(0.f);
        car->lane = s.lane;
        car->speed = s.speed;
        car->figures = &f;
        cars.push_back(root);
    }

    const auto start = Clock::now();
    eng.Step(steps);
    f.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (engine::PhysicsSystem* physics = engine::PhysicsSystem::Current()) f.split = physics->world().Split();
    for (engine::GameObject* car : cars) {
        const Vector3 at = car->transform().position();
        const Quaternion q = car->transform().rotation();
        f.lowest = std::min(f.lowest, at.y);
        f.highest = std::max(f.highest, at.y);
        const float values[7] = {at.x, at.y, at.z, q.x, q.y, q.z, q.w};
        f.Fold(values, 7);
    }
    return f;
}

// Runs one mode `runs` times; prints the fastest run's figures and every run's rate. False if the runs did not
// drive the cars to the same final poses.
template <typename Run>
bool Timed(const char* what, int steps, int runs, const Run& run) {
    std::vector<double> rates;
    Figures best;
    for (int i = 0; i < runs; ++i) {
        const Figures f = run();
        if (i > 0 && f.fingerprint != best.fingerprint) {
            std::printf("%s: run %d ended on poses %016llx, run 1 on %016llx: the world is not deterministic\n", what,
                        i + 1, static_cast<unsigned long long>(f.fingerprint),
                        static_cast<unsigned long long>(best.fingerprint));
            return false;
        }
        rates.push_back(steps / f.seconds);
        if (i == 0 || f.seconds < best.seconds) best = f;
    }
    Print(what, steps, best);
    if (runs > 1) {
        std::printf("  fastest of %d runs; every run (steps per second):", runs);
        for (double r : rates) std::printf(" %.0f", r);
        std::printf("\n");
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    if (argc > 2) CARS = std::clamp(std::atoi(argv[2]), 1, 32);
    const int runs = argc > 3 ? std::clamp(std::atoi(argv[3]), 1, 9) : 3;
    const Mesh road = Road(), walls = Walls();
    std::printf(
        "%d car-like bodies (4 ground-ray wheels and a box each) on a %.0f m ring: road %zu and walls %zu "
        "triangles, %d rays per step, steps of %.2f s\n",
        CARS, LAP, road.triangles.size() / 3, walls.triangles.size() / 3, CARS * 4, STEP);
    const long before = PeakKilobytes();
    if (!Timed("physics world", steps, runs, [&] { return RunWorld(steps, road, walls); })) return 1;
    if (!Timed("engine loop with components", steps, runs, [&] { return RunEngine(steps, road, walls); })) return 1;
    if (argc <= 2) {
        std::printf("cost per car and step of the physics world by the number of cars (fastest of the runs):");
        for (int cars : {1, 4, 8, 16}) {
            CARS = cars;
            double seconds = 0;
            for (int i = 0; i < runs; ++i) {
                const double s = RunWorld(steps, road, walls).seconds;
                seconds = i == 0 ? s : std::min(seconds, s);
            }
            std::printf(" %d: %.2f us", cars, 1e6 * seconds / steps / cars);
        }
        std::printf("\n");
    }
    std::printf("peak memory: %.1f MiB (%.1f MiB before the first world was built)\n", PeakKilobytes() / 1024.0,
                before / 1024.0);
    return 0;
}
