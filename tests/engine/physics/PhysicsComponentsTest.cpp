// The physics components driven through the headless engine loop, the way the race uses them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Layer numbers serve two ways here: as the value of an object's layer and as a shift count in ray
// masks, so LAYER_ROAD is seen by a ray whose mask has 1 << 11 set.
constexpr int LAYER_ROAD = 11;
constexpr int LAYER_PROP = 12;
constexpr int LAYER_CHECKPOINT = 13;
constexpr int LAYER_CAR = 14;
constexpr int LAYER_ROADSIDE = 21;

// Writes the velocity every fixed step, as the race's motion model does, and counts the steps.
class Driver : public Component {
public:
    // Asked anew in each fixed step, so a test can steer a running object through variables the
    // function captures. Whatever it captures by reference has to outlive the stepping.
    std::function<Vector3()> velocity;
    // Counts fixed steps rather than frames, also when no velocity function is set. Tests use it
    // to work out exact distances and event counts without assuming how many steps a frame ran.
    int steps = 0;
    void FixedUpdate() override {
        ++steps;
        // The Rigidbody is looked up on the same object without a null check, so a Driver with a
        // velocity function belongs on the object that carries the body.
        if (velocity) GetComponent<Rigidbody>()->SetVelocity(velocity());
    }
};

// Writes down every physics callback its object gets, with the fixed step it came in.
class Recorder : public Component {
public:
    struct Event {
        std::string what;
        std::string other;  // the other collider's object
        // Stays 0 for trigger events, which are recorded without contact points.
        int contacts = 0;
        float time = 0.f;
    };
    std::vector<Event> events;
    // Holds the points of the latest collision event alone: enter, stay and exit each overwrite
    // it, and trigger events leave it as it was.
    std::vector<ContactPoint> lastContacts;
    std::function<void(const Collision&)> onEnter;

    // Counts events whose kind matches the given text exactly. A misspelt kind gives 0, which
    // would let a test that expects no events pass for the wrong reason.
    int Count(const std::string& what) const {
        int n = 0;
        for (const Event& e : events) n += e.what == what;
        return n;
    }
    void OnCollisionEnter(const Collision& c) override {
        // The event is written down before the hook runs, because the hook may destroy the other
        // object and Add still reads that object's name through the collision.
        Add("CollisionEnter", c);
        if (onEnter) onEnter(c);
    }
    void OnCollisionStay(const Collision& c) override { Add("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c); }
    void OnTriggerEnter(Collider& o) override {
        events.push_back({"TriggerEnter", o.gameObject()->name, 0, Time::fixedTime()});
    }
    void OnTriggerExit(Collider& o) override {
        events.push_back({"TriggerExit", o.gameObject()->name, 0, Time::fixedTime()});
    }

private:
    void Add(const std::string& what, const Collision& c) {
        // The name is copied as text, so the log stays readable after the other object has been
        // destroyed.
        events.push_back({what, c.collider->gameObject()->name, c.contactCount(), Time::fixedTime()});
        lastContacts = c.contacts;
    }
};

// Hears what Recorder hears, declaring none of the callbacks itself.
class RecorderHeir : public Recorder {};

// Hears one callback only.
class TriggerStays : public Component {
public:
    // Counts stays over every trigger its object touches, without telling them apart.
    int stays = 0;
    void OnTriggerStay(Collider&) override { ++stays; }
};

class PhysicsComponents : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Physics::Install(Engine());
        // A frame of 0.02 s over a fixed step of 0.01 s makes Step(1) about two physics steps and
        // Step(50) one simulated second. The distances expected in the tests below rest on this
        // ratio.
        Time::SetFixedDeltaTime(0.01f);
        SetFrameDelta(0.02f);
    }

    // A flat road strip along +x at height y, many triangles long, on the road layer.
    static GameObject* Road(float y = 0.f, float friction = 0.6f) {
        GameObject* road = GameObject::Create("Road");
        road->layer = LAYER_ROAD;
        // The vertices run from x = 0 to 200 in the road's own space, so this offset centres the
        // strip: it covers x from -100 to 100 and z from -10 to 10 in the world.
        road->transform().SetPosition({-100.f, y, 0.f});
        std::vector<Vector3> v;
        std::vector<int> t;
        // One more pair of vertices than there are segments: 101 pairs bound the 100 segments of 2
        // m built below.
        for (int i = 0; i <= 100; ++i) {
            v.push_back({2.f * static_cast<float>(i), 0.f, -10.f});
            v.push_back({2.f * static_cast<float>(i), 0.f, 10.f});
        }
        for (int i = 0; i < 100; ++i) {
            const int a = 2 * i;
            // Two triangles per segment, wound so that both face up. For i = 0 the first is 0, 1,
            // 2: its edges (0, 0, 20) and (2, 0, 0) have the cross product (0, 40, 0). The second,
            // 2, 1, 3, shares the diagonal and gives +y as well. Swapping two indices would turn a
            // triangle's face down.
            t.insert(t.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
        }
        auto* mesh = road->AddComponent<MeshCollider>();
        mesh->SetMesh(v, t);
        auto surface = std::make_shared<PhysicMaterial>();
        // Both kinds of friction get the same value, so the surface acts alike on a resting and a
        // sliding body.
        surface->dynamicFriction = surface->staticFriction = friction;
        surface->frictionCombine = PhysicMaterialCombine::Average;
        mesh->SetMaterial(surface);
        return road;
    }

    static std::shared_ptr<PhysicMaterial> Frictionless() {
        // A new material for each call, so the wheels of a car share none: editing one wheel's
        // material in place leaves the other three alone.
        auto m = std::make_shared<PhysicMaterial>();
        m->dynamicFriction = m->staticFriction = 0.f;
        m->bounciness = 0.f;
        return m;
    }

    // A car like the race builds: a root with the Rigidbody, a model root scaled by `scale` under it, four wheel
    // collider objects with frictionless spheres and a body box directly under the model root.
    struct Car {
        // Plain pointers into the object tree. The struct owns nothing, and the pointers dangle
        // once the root is destroyed.
        GameObject* root;
        GameObject* model;
        GameObject* wheels[4];
        GameObject* box;
        Rigidbody* body;
    };
    static Car MakeCar(const Vector3& at, Vector3 scale = {0.75f, 0.75f, 0.75f}, float wheelRadius = 0.4f) {
        Car car{};
        car.root = GameObject::Create("Car");
        car.root->layer = LAYER_CAR;
        car.root->transform().SetPosition(at);
        car.model = GameObject::Create("Model");
        // With false the local pose is kept instead of the world pose, so the model sits at the
        // root's origin wherever the root was placed.
        car.model->transform().SetParent(&car.root->transform(), false);
        car.model->transform().SetLocalScale(scale);
        // In model space the wheel centres are 0.4 up, the same as the default radius. Under a
        // uniform scale the wheels then touch the root's own height: at 0.75 the centre is 0.3 up
        // and the radius 0.3. A root at y = 0 therefore stands exactly on a road at 0.
        const Vector3 wheelAt[4] = {{-0.8f, 0.4f, 1.3f}, {0.8f, 0.4f, 1.3f}, {-0.8f, 0.4f, -1.3f}, {0.8f, 0.4f, -1.3f}};
        const char* names[4] = {"WheelFL Collider", "WheelFR Collider", "WheelRL Collider", "WheelRR Collider"};
        for (int i = 0; i < 4; ++i) {
            GameObject* w = GameObject::Create(names[i]);
            w->layer = LAYER_CAR;
            w->transform().SetParent(&car.model->transform(), false);
            w->transform().SetLocalPosition(wheelAt[i]);
            auto* s = w->AddComponent<SphereCollider>();
            s->SetRadius(wheelRadius);
            s->SetMaterial(Frictionless());
            car.wheels[i] = w;
        }
        car.box = GameObject::Create("Body");
        car.box->layer = LAYER_CAR;
        car.box->transform().SetParent(&car.model->transform(), false);
        auto* b = car.box->AddComponent<BoxCollider>();
        b->SetSize({1.8f, 0.6f, 4.f});
        // The box spans 0.9 to 1.5 in model space, above the wheel tops at 0.8, so on a flat road
        // the wheels carry the car and the box stays clear.
        b->SetCenter({0.f, 1.2f, 0.f});
        car.body = car.root->AddComponent<Rigidbody>();
        car.body->SetMass(1500.f);
        // With no angular velocity allowed, uneven wheel contacts cannot tip or yaw the car, which
        // keeps the expected positions simple.
        car.body->SetMaxAngularVelocity(0.f);
        car.body->SetAngularDrag(0.f);
        return car;
    }

    // The body keeps the default gravity, so a test that wants straight, level motion has to
    // switch it off itself.
    static GameObject* Ball(const std::string& name, const Vector3& at, int layer, float radius = 0.5f) {
        GameObject* o = GameObject::Create(name);
        o->layer = layer;
        o->transform().SetPosition(at);
        o->AddComponent<SphereCollider>()->SetRadius(radius);
        o->AddComponent<Rigidbody>();
        return o;
    }
};

}  // namespace

// The driver sets the velocity before each physics step, so the distance must be velocity times
// the number of steps. With 100 steps, t is 1 and the ball ends at (14, 2, 39).
TEST_F(PhysicsComponents, AVelocityWrittenEachStepMovesTheBodyByExactlyVelocityTimesStep) {
    GameObject* o = Ball("Block", {2.f, 5.f, -1.f}, LAYER_CAR);
    // Gravity would add to the velocity after the driver has written it, and both the path and the
    // final velocity would then be off.
    o->GetComponent<Rigidbody>()->SetUseGravity(false);
    auto* d = o->AddComponent<Driver>();
    d->velocity = [] { return Vector3(12.f, -3.f, 40.f); };
    Step(50);
    ASSERT_GT(d->steps, 0);
    // Time is taken from the steps that really ran, not from 50 frames times 0.02, so a rounding
    // difference of one step in the frame loop does not upset the result.
    const float t = static_cast<float>(d->steps) * 0.01f;
    const Vector3 p = o->transform().position();
    EXPECT_NEAR(p.x, 2.f + 12.f * t, 1e-3f);
    EXPECT_NEAR(p.y, 5.f - 3.f * t, 1e-3f);
    EXPECT_NEAR(p.z, -1.f + 40.f * t, 1e-3f);
    EXPECT_EQ(o->GetComponent<Rigidbody>()->velocity(), Vector3(12.f, -3.f, 40.f));
}

TEST_F(PhysicsComponents, TimeScaleZeroRunsNoPhysicsSteps) {
    GameObject* o = Ball("Faller", {0.f, 10.f, 0.f}, LAYER_CAR);
    // A short fall first shows that the body does move, so standing still later can be put down to
    // the time scale.
    Step(5);
    const float before = o->transform().position().y;
    ASSERT_LT(before, 10.f);
    Time::SetTimeScale(0.f);
    Step(20);
    // Compared exactly: a single physics step would have changed the height.
    EXPECT_EQ(o->transform().position().y, before);
    Time::SetTimeScale(1.f);
    Step(2);
    EXPECT_LT(o->transform().position().y, before);
}

TEST_F(PhysicsComponents, AFrictionlessCarPressedOntoTheRoadSlidesWithoutLosingSpeed) {
    Road();
    Car car = MakeCar({-80.f, 0.f, 0.f});
    car.body->SetVelocity({30.f, 0.f, 0.f});
    auto* d = car.root->AddComponent<Driver>();
    Rigidbody* rb = car.body;
    // Captured by reference and updated from inside the driver, so the check covers the whole run
    // and not just its last step.
    float worstVertical = 0.f;  // after each step: the road must have held the car in every one
    d->velocity = [rb, &worstVertical] {
        Vector3 v = rb->velocity();
        // The velocity read here is what the previous physics step left behind. The limit of 0.015
        // skips reads at fixed times up to 0.01, when no supported step may lie behind the car
        // yet.
        if (Time::fixedTime() > 0.015f) worstVertical = std::max(worstVertical, std::fabs(v.y));
        // Left unopposed, 10 m/s sinks the car by 0.1 m in a single step, so the road has to
        // cancel it each time. The horizontal part is handed back as read, which lets any speed
        // lost to friction or to triangle edges add up and show.
        v.y = -10.f;  // the race presses the car down every step
        return v;
    };
    // At 30 m/s the car covers 60 m, from x = -80 to about -20, and stays well inside the strip.
    Step(100);  // two simulated seconds over a hundred road triangles
    EXPECT_LT(worstVertical, 0.05f) << "a step without support lets the car fall at 10 m/s";
    const Vector3 v = rb->velocity();
    EXPECT_NEAR(std::hypot(v.x, v.z), 30.f, 0.05f);
    // The sphere's world radius is 0.4 * 0.75 = 0.3, so this is the height of the wheel's lowest
    // point.
    const float wheelBottom = car.wheels[0]->transform().position().y - 0.4f * 0.75f;
    EXPECT_NEAR(wheelBottom, 0.f, 0.02f) << "resting on the road, not sinking or hopping";
    EXPECT_EQ(car.root->transform().rotation(), Quaternion::identity()) << "max angular velocity 0: never turned";
}

TEST_F(PhysicsComponents, RaycastSeesOnlyMaskedLayersAtTheRightDistanceAndNotPastMaxDistance) {
    GameObject* road = Road(0.f);
    GameObject* wall = GameObject::Create("Wall");
    wall->layer = LAYER_ROADSIDE;
    wall->transform().SetPosition({0.f, 2.f, 0.f});
    // The wall stands in the path of the ray from y = 10, giving 7.5 to its top and 10 to the road
    // below it.
    wall->AddComponent<BoxCollider>()->SetSize({1.f, 1.f, 1.f});  // top face at 2.5
    // No frame has run yet: colliders made this frame are already there for rays.
    struct Case {
        const char* name;
        int mask;
        float maxDistance;
        float distance;  // < 0: no hit
        GameObject* hit;
    };
    // The masks decide which of the two surfaces can be met: the road alone is hit through the
    // wall, while a mask with both layers gives the nearer wall. A limit of 9.99 ends just short
    // of the road at 10.
    const Case cases[] = {
        {"road through the wall", 1 << LAYER_ROAD, 100.f, 10.f, road},
        {"wall first", (1 << LAYER_ROAD) | (1 << LAYER_ROADSIDE), 100.f, 7.5f, wall},
        {"default layers", Physics::DefaultRaycastLayers, 100.f, 7.5f, wall},
        {"car layer only", 1 << LAYER_CAR, 100.f, -1.f, nullptr},
        {"short of the road", 1 << LAYER_ROAD, 9.99f, -1.f, nullptr},
        {"no limit", 1 << LAYER_ROAD, std::numeric_limits<float>::infinity(), 10.f, road},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast({0.f, 10.f, 0.f}, Vector3::down(), hit, c.maxDistance, c.mask);
        // The overload without a hit result must agree with the full query in every case, misses
        // included.
        EXPECT_EQ(Physics::Raycast({0.f, 10.f, 0.f}, Vector3::down(), c.maxDistance, c.mask), c.distance >= 0.f)
            << c.name << ": the yes-or-no query";
        if (c.distance < 0.f) {
            EXPECT_FALSE(found) << c.name;
            // After a miss there is no hit to look at, so the field checks below are left out.
            continue;
        }
        ASSERT_TRUE(found) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(hit.point.y, 10.f - c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f) << c.name;
        ASSERT_NE(hit.collider(), nullptr) << c.name;
        EXPECT_EQ(hit.collider()->gameObject(), c.hit) << c.name;
        EXPECT_EQ(hit.transform(), &c.hit->transform()) << c.name;
        // Neither the road nor the wall has a Rigidbody above it, so a hit on them reports no
        // body.
        EXPECT_EQ(hit.rigidbody(), nullptr) << c.name;
    }
}

// The car carries five colliders that pass through the gate one after another and partly together.
// A single enter and exit per pass shows that events are counted for the body as a whole and not
// for each shape.
TEST_F(PhysicsComponents, ATriggerFiresEnterOncePerEntryOnBothObjects) {
    GameObject* gate = GameObject::Create("Gate");
    gate->layer = LAYER_CHECKPOINT;
    auto* box = gate->AddComponent<BoxCollider>();
    // The gate is 1 m thick around x = 0, while the car reaches 0.9 m to either side of its root.
    // Starting at -6 it is clear of the gate, and after 12 m it is clear again on the far side.
    box->SetSize({1.f, 4.f, 10.f});
    box->SetIsTrigger(true);
    auto* gateLog = gate->AddComponent<Recorder>();

    Car car = MakeCar({-6.f, 0.f, 0.f});
    car.body->SetUseGravity(false);
    // The recorder sits on the root, while the colliders are on its children, so the events have
    // to be passed up to the object that holds the body.
    auto* carLog = car.root->AddComponent<Recorder>();
    float speed = 10.f;
    // The speed is captured by reference, so changing the variable later turns the car round
    // without a new driver.
    car.root->AddComponent<Driver>()->velocity = [&speed] { return Vector3(speed, 0.f, 0.f); };
    Step(60);  // 1.2 s at 10 m/s: through the gate once
    EXPECT_EQ(carLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(carLog->Count("TriggerExit"), 1);
    EXPECT_EQ(gateLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(gateLog->Count("TriggerExit"), 1);
    ASSERT_FALSE(carLog->events.empty());
    EXPECT_EQ(carLog->events.front().other, "Gate");
    EXPECT_EQ(carLog->Count("CollisionEnter"), 0) << "a trigger never collides";
    speed = -10.f;
    Step(60);  // and back: a second entry
    EXPECT_EQ(carLog->Count("TriggerEnter"), 2);
    EXPECT_EQ(gateLog->Count("TriggerEnter"), 2);
    EXPECT_NEAR(car.root->transform().position().x, -6.f, 0.05f) << "a trigger pushes nothing";
}

// HearsContacts picks the components that contact events are sent to. A class judged wrongly as
// not hearing would silently lose its events, so the test checks the flag first and then that the
// calls arrive.
TEST_F(PhysicsComponents, EveryComponentWhoseClassOverridesAContactCallbackHearsIt) {
    GameObject* gate = GameObject::Create("Gate");
    gate->layer = LAYER_CHECKPOINT;
    auto* box = gate->AddComponent<BoxCollider>();
    box->SetSize({1.f, 4.f, 10.f});
    box->SetIsTrigger(true);
    Car car = MakeCar({-6.f, 0.f, 0.f});
    car.body->SetUseGravity(false);
    // Overrides nothing itself, yet has to count as hearing because it inherits the overrides of
    // Recorder.
    auto* heir = car.root->AddComponent<RecorderHeir>();
    // Overrides one callback of the set, which must be enough to count as hearing.
    auto* stays = car.root->AddComponent<TriggerStays>();
    auto* driver = car.root->AddComponent<Driver>();
    driver->velocity = [] { return Vector3(10.f, 0.f, 0.f); };
    // Only these are called for contacts and triggers; the rest would get the empty callbacks.
    const struct {
        const Component* component;
        bool hears;
    } cases[] = {{heir, true},      {stays, true}, {driver, false},
                 {car.body, false}, {box, false},  {&car.root->transform(), false}};
    // Checked before the first step: the answer depends on the component's class and not on a
    // contact having happened.
    for (const auto& c : cases) EXPECT_EQ(c.component->HearsContacts(), c.hears);
    Step(60);  // through the gate once
    EXPECT_EQ(heir->Count("TriggerEnter"), 1);
    EXPECT_EQ(heir->Count("TriggerExit"), 1);
    EXPECT_GT(stays->stays, 0);
}

TEST_F(PhysicsComponents, ContactStayArrivesEveryStepWhileTouchingWithItsContactPoints) {
    Road();
    // Starting 0.01 m too low puts the wheels into the road at once, so the first touch falls in
    // the very first step. The count of stays below relies on that.
    Car car = MakeCar({0.f, -0.01f, 0.f});
    auto* log = car.root->AddComponent<Recorder>();
    auto* d = car.root->AddComponent<Driver>();
    // The downward speed renews the contact in each step; the sideways speed makes the wheels roll
    // on to other triangles, which must not break the contact into an exit and a new enter.
    d->velocity = [] { return Vector3(5.f, -10.f, 0.f); };
    Step(30);
    ASSERT_EQ(log->Count("CollisionEnter"), 1);
    EXPECT_EQ(log->Count("CollisionExit"), 0);
    // One stay for every step after the first touch.
    EXPECT_EQ(log->Count("CollisionStay"), d->steps - 1);
    // Events following each other by one fixed step of 0.01 s prove that none was skipped and that
    // no step delivered two.
    for (std::size_t i = 1; i < log->events.size(); ++i) {
        EXPECT_NEAR(log->events[i].time - log->events[i - 1].time, 0.01f, 1e-4f);
        EXPECT_EQ(log->events[i].other, "Road");
    }
    ASSERT_FALSE(log->lastContacts.empty());
    for (const ContactPoint& p : log->lastContacts) {
        ASSERT_NE(p.thisCollider, nullptr);
        // The recorder is on the root, but each contact point still names the child collider that
        // touched.
        EXPECT_NE(p.thisCollider->gameObject()->name.find("Wheel"), std::string::npos) << "only wheels touch the road";
        ASSERT_NE(p.otherCollider, nullptr);
        EXPECT_EQ(p.otherCollider->gameObject()->name, "Road");
        EXPECT_NEAR(p.normal.y, 1.f, 1e-3f) << "normals point from the road towards the car";
        EXPECT_NEAR(p.point.y, 0.f, 0.02f);
    }
}

TEST_F(PhysicsComponents, IgnoredLayerPairsNeverTouch) {
    Road();
    // The pair is set in one order and read in the other, since ignoring must hold both ways
    // round.
    Physics::IgnoreLayerCollision(LAYER_ROAD, 8);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, LAYER_ROAD));
    GameObject* ghost = Ball("Ghost", {0.f, 0.6f, 0.f}, 8);
    // A second ball beside the first, 3 m away so that the two do not touch, shows that the road
    // still holds layers that were not ignored.
    GameObject* car = Ball("Car", {0.f, 0.6f, 3.f}, LAYER_CAR);
    auto* ghostLog = ghost->AddComponent<Recorder>();
    auto* carLog = car->AddComponent<Recorder>();
    Step(50);
    EXPECT_TRUE(ghostLog->events.empty());
    // Both balls begin 0.1 m above the surface. In one second of free fall the ghost drops about
    // 4.9 m, far below the -1 asked for.
    EXPECT_LT(ghost->transform().position().y, -1.f) << "falls through the road";
    EXPECT_GT(carLog->Count("CollisionStay"), 10);
    EXPECT_NEAR(car->transform().position().y, 0.5f, 0.05f);
}

// Each ray measures one scaled dimension of a car hanging in the air. A box scales along each
// axis, while a sphere stays round and takes the largest axis: under (1, 0.5, 1.5) the wheel
// radius becomes 0.4 * 1.5 = 0.6 and the ray from 5 m below travels 4.4.
TEST_F(PhysicsComponents, TheCompoundTakesItsShapeFromTheScaledChildren) {
    struct Case {
        const char* name;
        Vector3 scale;
        float sphereScale;  // largest axis
    };
    const Case cases[] = {{"uniform 0.75", {0.75f, 0.75f, 0.75f}, 0.75f}, {"squashed", {1.f, 0.5f, 1.5f}, 1.5f}};
    for (const Case& c : cases) {
        Car car = MakeCar({0.f, 20.f, 0.f}, c.scale, 0.4f);
        car.body->SetUseGravity(false);
        // Pushes the new objects into the physics world without running a step, so the poses that
        // the rays are compared with are exactly those set above.
        Physics::SyncTransforms();
        const Vector3 wheel = car.wheels[0]->transform().position();
        RaycastHit hit;
        // From below each wheel centre: the sphere's lowest point.
        ASSERT_TRUE(Physics::Raycast(wheel + Vector3(0.f, -5.f, 0.f), Vector3::up(), hit, 10.f, 1 << LAYER_CAR))
            << c.name;
        EXPECT_NEAR(hit.distance, 5.f - 0.4f * c.sphereScale, 1e-3f) << c.name;
        EXPECT_EQ(hit.collider()->gameObject(), car.wheels[0]) << c.name;
        EXPECT_EQ(hit.rigidbody(), car.body) << c.name;
        // From above the middle: the top of the body box, centre 1.2 up and half height 0.3, both scaled.
        ASSERT_TRUE(Physics::Raycast({0.f, 30.f, 0.f}, Vector3::down(), hit, 20.f, 1 << LAYER_CAR)) << c.name;
        // The box's top is 1.2 + 0.3 = 1.5 in model space. Under a y scale of 0.5 that is 0.75
        // above the root at 20, so the ray from 30 travels 9.25.
        EXPECT_NEAR(hit.distance, 10.f - 1.5f * c.scale.y, 1e-3f) << c.name;
        EXPECT_EQ(hit.collider()->gameObject(), car.box) << c.name;
        // From the side at the box's height: its half width.
        ASSERT_TRUE(Physics::Raycast({10.f, 20.f + 1.2f * c.scale.y, 0.f}, Vector3::left(), hit, 20.f, 1 << LAYER_CAR))
            << c.name;
        // Half of the 1.8 m width is 0.9, so an x scale of 0.75 gives 0.675 and a distance of
        // 9.325.
        EXPECT_NEAR(hit.distance, 10.f - 0.9f * c.scale.x, 1e-3f) << c.name;
        // The next car is built at the same place, and a car left behind would be hit by its rays.
        DestroyImmediate(car.root);
    }
}

TEST_F(PhysicsComponents, MovingTheTransformByHandTeleportsTheBodyAndKeepsItsVelocity) {
    GameObject* o = Ball("Ball", {0.f, 0.f, 0.f}, LAYER_CAR);
    auto* rb = o->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({1.f, 0.f, 0.f});
    // Lets the body enter the world and move first, so the new pose below has to override a
    // position that the simulation already holds.
    Step(5);
    o->transform().SetPosition({100.f, 50.f, 0.f});
    o->transform().SetRotation(Quaternion::Euler(0.f, 90.f, 0.f));
    Step(1);
    const Vector3 p = o->transform().position();
    // The extra 0.02 is the kept velocity at work: 1 m/s over the two fixed steps of one frame,
    // counted from the new place.
    EXPECT_NEAR(p.x, 100.02f, 1e-3f);
    EXPECT_NEAR(p.y, 50.f, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(o->transform().rotation(), Quaternion::Euler(0.f, 90.f, 0.f)), 0.f, 0.01f);
    EXPECT_NEAR(rb->velocity().x, 1.f, 1e-5f);
}

TEST_F(PhysicsComponents, CollidersLeaveTheWorldWhenDisabledDeactivatedOrDestroyed) {
    GameObject* road = Road();
    // Looks for the road layer alone, so moving the road to another layer counts as leaving just
    // as disabling it does.
    auto ray = [] { return Physics::Raycast({0.f, 5.f, 0.f}, Vector3::down(), 10.f, 1 << LAYER_ROAD); };
    ASSERT_TRUE(ray());
    struct Case {
        const char* name;
        std::function<void()> off, on;
    };
    // The same collider is switched off and on again in every case, so each case begins with the
    // road back in the world.
    auto* mesh = road->GetComponent<MeshCollider>();
    const Case cases[] = {
        {"disabled", [&] { mesh->SetEnabled(false); }, [&] { mesh->SetEnabled(true); }},
        {"deactivated", [&] { road->SetActive(false); }, [&] { road->SetActive(true); }},
        {"layer changed", [&] { road->layer = LAYER_PROP; }, [&] { road->layer = LAYER_ROAD; }},
    };
    for (const Case& c : cases) {
        c.off();
        // These changes are looked for after a step, when the physics world has caught up with the
        // scene.
        Step(1);
        EXPECT_FALSE(ray()) << c.name;
        c.on();
        Step(1);
        EXPECT_TRUE(ray()) << c.name;
    }
    // No step follows: destroying the collider must take it out of ray queries at once, or a ray
    // could return a collider that no longer exists.
    DestroyImmediate(mesh);
    EXPECT_FALSE(ray()) << "destroyed";
}

TEST_F(PhysicsComponents, ReparentingMovesAColliderBetweenStaticAndABody) {
    Road();
    GameObject* cart = Ball("Cart", {0.f, 0.5f, 0.f}, LAYER_CAR);
    auto* rb = cart->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    GameObject* crate = GameObject::Create("Crate");
    crate->layer = LAYER_PROP;
    crate->transform().SetPosition({0.f, 2.f, 0.f});
    crate->AddComponent<BoxCollider>();
    auto crateRay = [] {
        RaycastHit hit;
        // A miss returns a far-off number instead of failing here, so the comparison at the call
        // site fails clearly.
        return Physics::Raycast({30.f, 2.f, 0.f}, Vector3::left(), hit, 100.f, 1 << LAYER_PROP) ? hit.point.x : -1e9f;
    };
    // Without the false argument the crate keeps its world pose, so it stays at (0, 2, 0) and
    // hangs 1.5 m above the cart's centre.
    crate->transform().SetParent(&cart->transform());
    rb->SetVelocity({10.f, 0.f, 0.f});
    Step(50);  // one second: the crate rides along with the cart
    // After 10 m the crate's centre is at x = 10, and the ray coming from the right meets its face
    // half a metre further on.
    EXPECT_NEAR(crateRay(), 10.5f, 0.05f);
    EXPECT_EQ(crate->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    // Taking the crate off the cart must turn its shape from part of the body into a static one at
    // its present place.
    crate->transform().SetParent(nullptr);
    Step(50);  // static again: it stays where it was left
    EXPECT_NEAR(crateRay(), 10.5f, 0.05f);
    // Shows that the cart did drive on for the second 10 m, so the crate's standing still comes
    // from the reparenting.
    EXPECT_GT(cart->transform().position().x, 19.f);
}

TEST_F(PhysicsComponents, ConstraintsLockTheWorldAxesTheyName) {
    struct Case {
        RigidbodyConstraints constraints;
        bool movesX, movesY, movesZ;
    };
    const Case cases[] = {
        {RigidbodyConstraints::None, true, true, true},
        {RigidbodyConstraints::FreezePositionY, true, false, true},
        {static_cast<RigidbodyConstraints>(122), false, true, false},  // X, Z and all rotations
        {RigidbodyConstraints::FreezeAll, false, false, false},
    };
    // Each ball gets the same push along the three axes and a spin, and only the constraints
    // differ. An axis must move exactly when its flag is clear.
    for (const Case& c : cases) {
        GameObject* o = Ball("Ball", {0.f, 50.f, 0.f}, LAYER_CAR);
        auto* rb = o->GetComponent<Rigidbody>();
        rb->SetConstraints(c.constraints);
        rb->SetVelocity({1.f, 1.f, 1.f});
        rb->SetAngularVelocity({0.f, 3.f, 0.f});
        Step(10);
        const Vector3 p = o->transform().position();
        const int bits = static_cast<int>(c.constraints);
        EXPECT_EQ(std::fabs(p.x) > 1e-4f, c.movesX) << bits;
        // The limit has to be tiny because gravity is on: in 0.2 s the ball rises 0.2 m from its
        // launch speed and falls about 0.196 m, so it ends within millimetres of where it began.
        // Other step counts or launch speeds shift this balance.
        EXPECT_EQ(std::fabs(p.y - 50.f) > 1e-4f, c.movesY) << bits;
        EXPECT_EQ(std::fabs(p.z) > 1e-4f, c.movesZ) << bits;
        // The spin of 3 rad/s about y would show in the rotation if the lock failed. The cases
        // that leave y rotation free make no claim about it.
        if (HasConstraint(c.constraints, RigidbodyConstraints::FreezeRotationY)) {
            EXPECT_EQ(o->transform().rotation(), Quaternion::identity()) << bits;
        }
        DestroyImmediate(o);
    }
}

TEST_F(PhysicsComponents, ASleepingBodyRestsUntilItsVelocityIsWritten) {
    GameObject* o = Ball("Ball", {0.f, 10.f, 0.f}, LAYER_CAR);
    auto* rb = o->GetComponent<Rigidbody>();
    // Written before Sleep because writing a velocity wakes the body, as the second half of the
    // test relies on.
    rb->SetVelocity({0.f, 0.f, 0.f});
    rb->Sleep();
    Step(10);
    EXPECT_TRUE(rb->IsSleeping());
    // Gravity is on, so an unchanged height means that the sleeping body was really left out of
    // the simulation.
    EXPECT_EQ(o->transform().position().y, 10.f);
    rb->SetVelocity({2.f, 0.f, 0.f});
    EXPECT_FALSE(rb->IsSleeping());
    Step(10);
    // Awake again, the ball covers about 0.4 m in 0.2 s at 2 m/s, and gravity acts on it once
    // more.
    EXPECT_GT(o->transform().position().x, 0.3f);
    EXPECT_LT(o->transform().position().y, 10.f);
}

TEST_F(PhysicsComponents, PointVelocityIncludesTheSpin) {
    GameObject* o = Ball("Ball", {0.f, 10.f, 0.f}, LAYER_CAR);
    auto* rb = o->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0.f);
    rb->SetVelocity({1.f, 0.f, 0.f});
    rb->SetAngularVelocity({0.f, 2.f, 0.f});
    // Asked before the first step, so the velocities just written have to count already.
    const Vector3 v = rb->GetPointVelocity(o->transform().position() + Vector3(0.f, 0.f, 1.f));
    EXPECT_NEAR(v.x, 3.f, 1e-5f);  // 1 + (w x r).x = 1 + 2
    Step(1);
    // Measured from the centre of mass, since the body has moved by now. One metre along x under a
    // spin of 2 about y gives (0, 2, 0) x (1, 0, 0) = (0, 0, -2).
    const Vector3 w = rb->GetPointVelocity(rb->worldCenterOfMass() + Vector3(1.f, 0.f, 0.f));
    EXPECT_NEAR(w.z, -2.f, 1e-3f);
}

TEST_F(PhysicsComponents, ACallbackMayDestroyWhatItTouched) {
    GameObject* a = Ball("A", {0.f, 0.f, 0.f}, LAYER_CAR);
    // The surfaces start 0.2 m apart, so A at 5 m/s touches after about 0.04 s, well within the
    // ten frames run below.
    GameObject* b = Ball("B", {1.2f, 0.f, 0.f}, LAYER_CAR);
    a->GetComponent<Rigidbody>()->SetUseGravity(false);
    b->GetComponent<Rigidbody>()->SetUseGravity(false);
    a->GetComponent<Rigidbody>()->SetVelocity({5.f, 0.f, 0.f});
    auto* first = a->AddComponent<Recorder>();
    // Two recorders on one object: the first destroys B while the contact is still being handed
    // out, so the sender must check that B exists before it calls the next component.
    auto* second = a->AddComponent<Recorder>();
    b->AddComponent<Recorder>();  // B's own side is skipped once B is gone
    first->onEnter = [](const Collision& c) { DestroyImmediate(c.gameObject); };
    Step(10);
    ASSERT_EQ(first->Count("CollisionEnter"), 1);
    // Readable although B is gone, since the recorder kept a copy of the name.
    EXPECT_EQ(first->events[0].other, "B");
    EXPECT_EQ(second->Count("CollisionEnter"), 0) << "B was gone before the second component's turn";
    EXPECT_TRUE(a->activeInHierarchy());
}

TEST_F(PhysicsComponents, LayersOutsideTheRangeAreLoggedAndIgnored) {
    EXPECT_TRUE(Physics::installed());
    // The defaults that Install leaves in place. The falling distances used in other tests rest on
    // this gravity.
    EXPECT_EQ(Physics::gravity(), Vector3(0.f, -9.81f, 0.f));
    // Capturing has to begin before the call that is expected to log.
    LogCapture log;
    // Layer 40 lies beyond the highest layer, 31, so the call is expected to write a log line
    // naming the valid range.
    Physics::IgnoreLayerCollision(40, 1);
    EXPECT_TRUE(log.Contains("0..31"));
}

TEST_F(PhysicsComponents, ATriggerCarriedByABodyFollowsItAndMeetsStaticScenery) {
    GameObject* post = GameObject::Create("Post");
    post->layer = LAYER_ROADSIDE;
    post->transform().SetPosition({5.f, 0.f, 0.f});
    post->AddComponent<BoxCollider>()->SetSize({0.2f, 2.f, 0.2f});
    // The post has no body of its own, yet its components must hear the trigger as well.
    auto* postLog = post->AddComponent<Recorder>();

    GameObject* cart = Ball("Cart", {0.f, 0.f, 0.f}, LAYER_CAR, 0.2f);
    cart->GetComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* sensor = GameObject::Create("Sensor");
    sensor->layer = LAYER_PROP;
    sensor->transform().SetParent(&cart->transform(), false);
    sensor->transform().SetLocalPosition({2.f, 0.f, 0.f});  // reaches the post 2 m before the cart does
    auto* trigger = sensor->AddComponent<SphereCollider>();
    trigger->SetRadius(0.5f);
    trigger->SetIsTrigger(true);
    auto* cartLog = cart->AddComponent<Recorder>();
    cart->AddComponent<Driver>()->velocity = [] { return Vector3(5.f, 0.f, 0.f); };

    // Stops at the first frame in which the post hears the trigger, so the cart's position then
    // shows where the touch took place. It should come after about half a second, and 100 frames
    // leave ample room.
    EXPECT_TRUE(StepUntil([&] { return postLog->Count("TriggerEnter") > 0; }, 100));
    // The sensor's edge is 2.5 m ahead of the cart and the post's face is at 4.9, so they meet
    // with the cart at 2.4. The tolerance of 0.1 is the distance the cart covers in one frame.
    EXPECT_NEAR(cart->transform().position().x, 5.f - 2.f - 0.5f - 0.1f, 0.1f) << "the trigger moved with the cart";
    EXPECT_EQ(cartLog->Count("TriggerEnter"), 1) << "the body's object hears its child trigger too";
    EXPECT_EQ(cartLog->events.back().other, "Post");
    EXPECT_EQ(cartLog->Count("CollisionEnter"), 0);
}

TEST_F(PhysicsComponents, AKinematicBodyPushesASimulatedOneAndIsNotPushedBack) {
    GameObject* pusher = Ball("Pusher", {0.f, 0.f, 0.f}, LAYER_CAR);
    auto* kb = pusher->GetComponent<Rigidbody>();
    kb->SetIsKinematic(true);
    // Were this speed used, the pusher would be 50 m away after the half second run below, and the
    // position check would fail.
    kb->SetVelocity({100.f, 0.f, 0.f});  // ignored: a kinematic body moves by its Transform only
    GameObject* ball = Ball("Ball", {1.2f, 0.f, 0.f}, LAYER_CAR);
    ball->GetComponent<Rigidbody>()->SetUseGravity(false);
    auto* log = ball->AddComponent<Recorder>();
    for (int i = 1; i <= 25; ++i) {
        // Moves the pusher 0.04 m per frame, the same as 2 m/s. With a gap of 0.2 m between the
        // surfaces, it reaches the ball on about the fifth frame.
        pusher->transform().SetPosition({0.04f * static_cast<float>(i), 0.f, 0.f});
        Step(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 1.f, 1e-5f);
    EXPECT_EQ(pusher->transform().position().y, 0.f) << "no gravity on a kinematic body";
    // The pusher ends at x = 1 and the two radii add up to 1, so a ball that was pushed and not
    // passed through is at about 2 or beyond.
    EXPECT_GT(ball->transform().position().x, 1.9f) << "pushed ahead of the pusher";
    EXPECT_GE(log->Count("CollisionEnter"), 1);
}

TEST_F(PhysicsComponents, AMeshOnASimulatedBodyIsLeftOutWithALogLine) {
    LogCapture log;
    GameObject* o = GameObject::Create("Rock");
    // One triangle is enough: what counts is that the mesh sits on the object of a simulated body.
    o->AddComponent<MeshCollider>()->SetMesh({{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {0.f, 0.f, 1.f}}, {0, 2, 1});
    o->AddComponent<Rigidbody>();
    Step(1);
    EXPECT_TRUE(log.Contains("triangle mesh"));
    // Leaving out the shape must not take the body with it, so gravity still moves the object.
    EXPECT_LT(o->transform().position().y, 0.f) << "the body itself still falls";
}

TEST_F(PhysicsComponents, StaticCollidersFollowHandMadeChangesToTheirTree) {
    struct Case {
        const char* name;
        std::function<void(GameObject* parent, GameObject* floor)> change;
        float distance;  // of the floor's top face along a ray down from y = 10
    };
    // Each distance is 10 minus the height of the floor's top. A parent scaled by 3 lifts the top
    // from 0.5 to 1.5 and gives 8.5; a floor turned by 180 degrees is symmetric, so its top stays
    // at 0.5.
    const Case cases[] = {
        {"unchanged", [](GameObject*, GameObject*) {}, 9.5f},
        {"floor moved",
         [](GameObject*, GameObject* f) {
             f->transform().SetLocalPosition({0.f, 2.f, 0.f});
         },
         7.5f},
        {"parent moved",
         [](GameObject* p, GameObject*) {
             p->transform().SetPosition({0.f, -3.f, 0.f});
         },
         12.5f},
        {"parent scaled",
         [](GameObject* p, GameObject*) {
             p->transform().SetLocalScale({1.f, 3.f, 1.f});
         },
         8.5f},
        {"floor turned over",
         [](GameObject*, GameObject* f) {
             f->transform().SetLocalEulerAngles({180.f, 0.f, 0.f});
         },
         9.5f},
    };
    for (const Case& c : cases) {
        GameObject* parent = GameObject::Create("Parent");
        GameObject* floor = GameObject::Create("Floor");
        floor->transform().SetParent(&parent->transform(), false);
        floor->AddComponent<BoxCollider>()->SetSize({4.f, 1.f, 4.f});  // top face at 0.5
        // Lets the collider settle in the world before the change, so the test covers noticing an
        // edit and not just the first placement.
        Step(2);
        c.change(parent, floor);
        Step(1);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0.f, 10.f, 0.f}, Vector3::down(), hit, 100.f)) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
        // Destroys the floor with it, so the next case's ray meets no floor from an earlier one.
        DestroyImmediate(parent);
    }
}

// Changes made by hand anywhere up the tree between steps, one after another, each seen at the next step, and
// nothing lost on the quiet steps in between.
TEST_F(PhysicsComponents, StaticCollidersFollowChangesFarUpTheirTreeStepAfterStep) {
    GameObject* rig = GameObject::Create("Rig");
    GameObject* grand = GameObject::Create("Grand");
    GameObject* parent = GameObject::Create("Parent");
    GameObject* wall = GameObject::Create("Wall");
    // The chain is wall under parent under grand, with the rig joining on top later. The wall's
    // own transform is not touched, so each move has to reach the collider from above.
    parent->transform().SetParent(&grand->transform(), false);
    wall->transform().SetParent(&parent->transform(), false);
    wall->AddComponent<BoxCollider>()->SetSize({4.f, 1.f, 4.f});  // top face at 0.5 above the wall's origin
    struct Change {
        const char* what;
        std::function<void()> apply;
        // The changes build on one another, so their order matters. Grand at 1 puts the top at 1.5
        // and gives 8.5; under a rig raised by 2 it is 3.5 and gives 6.5; with the rig back at 0
        // and stretched by 3 it is 4.5 and gives 5.5. A negative distance means that the ray must
        // miss.
        float distance;  // of the top face along a ray down from y = 10
    } changes[] = {
        {"as built", [] {}, 9.5f},
        {"grandparent moved",
         [&] {
             grand->transform().SetPosition({0.f, -3.f, 0.f});
         },
         12.5f},
        {"grandparent moved again",
         [&] {
             grand->transform().SetPosition({0.f, 1.f, 0.f});
         },
         8.5f},
        {"grandparent put under a raised rig",
         [&] {
             rig->transform().SetPosition({0.f, 2.f, 0.f});
             // Keeps grand's local position of 1, so the rig's height is added to it instead of
             // being compensated.
             grand->transform().SetParent(&rig->transform(), false);
         },
         6.5f},
        {"the rig lowered",
         [&] {
             rig->transform().SetPosition({0.f, 0.f, 0.f});
         },
         8.5f},
        {"the rig stretched",
         [&] {
             rig->transform().SetLocalScale({1.f, 3.f, 1.f});
         },
         5.5f},
        {"the wall's layer changed", [&] { wall->layer = LAYER_PROP; }, -1.f},
        {"and back", [&] { wall->layer = 0; }, 5.5f},
        {"the rig deactivated", [&] { rig->SetActive(false); }, -1.f},
        {"and back", [&] { rig->SetActive(true); }, 5.5f},
        {"the rig marked for destruction", [&] { Destroy(rig); }, -1.f},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Quiet frames before each change: a sync that skips unmoved colliders gets the chance to
        // do so, and the next change must still be noticed.
        Step(3);
        c.apply();
        Step(1);
        RaycastHit hit;
        // A mask of 1 is layer 0 alone, the layer the wall is built on, which is why giving it
        // another layer makes the ray miss.
        const bool found = Physics::Raycast({0.f, 10.f, 0.f}, Vector3::down(), hit, 100.f, 1);
        EXPECT_EQ(found, c.distance >= 0.f);
        if (found && c.distance >= 0.f) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        }
    }
}

// The shapes of a body follow a child moved by hand between steps, while the scenery around stays as it was.
TEST_F(PhysicsComponents, ABodysShapesFollowAChildMovedByHandStepAfterStep) {
    Road(-5.f);
    GameObject* cart = GameObject::Create("Cart");
    cart->layer = LAYER_CAR;
    auto* rb = cart->AddComponent<Rigidbody>();
    // A kinematic body stays where its Transform is, so gravity does not disturb the measured
    // heights.
    rb->SetIsKinematic(true);
    GameObject* lid = GameObject::Create("Lid");
    lid->layer = LAYER_CAR;
    lid->transform().SetParent(&cart->transform(), false);
    lid->AddComponent<BoxCollider>()->SetSize({2.f, 1.f, 2.f});
    // Writes the distance only on a hit and leaves the caller's value alone otherwise.
    auto down = [](float& distance, int mask) {
        RaycastHit hit;
        if (!Physics::Raycast({0.f, 10.f, 0.f}, Vector3::down(), hit, 100.f, mask)) return false;
        distance = hit.distance;
        return true;
    };
    // The first height repeats the lid's starting place, so a step without a real change is
    // covered as well. A lid at 2 has its top at 2.5 and gives 7.5.
    const float heights[] = {0.f, 2.f, 3.f, -1.f};
    for (float h : heights) {
        SCOPED_TRACE(h);
        Step(2);
        lid->transform().SetLocalPosition({0.f, h, 0.f});
        Step(1);
        float d = 0.f;
        ASSERT_TRUE(down(d, 1 << LAYER_CAR));
        EXPECT_NEAR(d, 9.5f - h, 1e-3f);
        ASSERT_TRUE(down(d, 1 << LAYER_ROAD));
        // The road at -5 is 15 m below the ray's start. It is measured each time to show that
        // updating the body's shapes left the static scenery in place.
        EXPECT_NEAR(d, 15.f, 1e-3f);
    }
}

// Every kind of change inside a body's chain of transforms reaches its shapes at the next step: the transforms
// between the body and its collider, the collider's own, scales, a new transform the collider is moved under, and
// the collider's layer.
TEST_F(PhysicsComponents, ABodysShapesFollowEveryChangeInsideItsChain) {
    Road(-5.f);
    GameObject* cart = GameObject::Create("Cart");
    cart->layer = LAYER_CAR;
    cart->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* frame = GameObject::Create("Frame");
    frame->transform().SetParent(&cart->transform(), false);
    GameObject* lid = GameObject::Create("Lid");
    lid->layer = LAYER_CAR;
    lid->transform().SetParent(&frame->transform(), false);
    lid->AddComponent<BoxCollider>()->SetSize({2.f, 1.f, 2.f});
    // Filled in by one change and used by the next, so it lives outside the list and both capture
    // it by reference.
    GameObject* riser = nullptr;
    struct Change {
        const char* what;
        std::function<void()> apply;
        // The changes add up. With the frame at 1, turning it over puts a lid raised by 1 back at
        // 0, so its top is at 0.5. A lid grown by 3 reaches 1.5, and a cart grown by 2 doubles
        // that to 3, which gives 7. Under a riser at 1 the lid's centre is (1 + 1) * 2 = 4 and its
        // half height 3: top 7, distance 3.
        float distance;  // down to the lid's top from 10 m up; negative: the car layer is not hit
    } changes[] = {
        {"nothing", [] {}, 9.5f},
        {"the frame rises",
         [&] {
             frame->transform().SetLocalPosition({0.f, 2.f, 0.f});
         },
         7.5f},
        {"the frame is set twice, unread in between",
         [&] {
             frame->transform().SetLocalPosition({0.f, 1.f, 0.f});
             // Nothing reads the transform between the two writes, so the second must not be lost
             // because the first had already marked the frame as changed. The later value, 3,
             // counts.
             frame->transform().SetLocalPosition({0.f, 3.f, 0.f});
         },
         6.5f},
        {"the frame is placed in world space",
         [&] {
             frame->transform().SetPosition({0.f, 1.f, 0.f});
         },
         8.5f},
        {"the lid rises in the frame and the frame turns over",
         [&] {
             lid->transform().SetLocalPosition({0.f, 1.f, 0.f});
             frame->transform().Rotate(Vector3::right(), 180.f);
         },
         9.5f},
        {"the lid grows",
         [&] {
             lid->transform().SetLocalScale({1.f, 3.f, 1.f});
         },
         8.5f},
        {"the cart grows",
         [&] {
             cart->transform().SetLocalScale({2.f, 2.f, 2.f});
         },
         7.f},
        {"the lid hangs from a new riser",
         [&] {
             riser = GameObject::Create("Riser");
             riser->transform().SetParent(&cart->transform(), false);
             riser->transform().SetLocalPosition({0.f, 1.f, 0.f});
             // The lid keeps its local position of 1 and its y scale of 3 but loses the frame's
             // half turn, so its offset points up again.
             lid->transform().SetParent(&riser->transform(), false);
         },
         3.f},
        {"the riser rises",
         [&] {
             riser->transform().SetLocalPosition({0.f, 2.f, 0.f});
         },
         1.f},
        {"the lid goes to another layer", [&] { lid->layer = LAYER_ROAD; }, -1.f},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        Step(2);
        c.apply();
        Step(1);
        RaycastHit hit;
        const bool found = Physics::Raycast({0.f, 10.f, 0.f}, Vector3::down(), hit, 100.f, 1 << LAYER_CAR);
        EXPECT_EQ(found, c.distance >= 0.f);
        if (found && c.distance >= 0.f) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        }
    }
}

// A body's colliders on a child that turns every step (a car's body in a drift) are placed each step as a full
// sync of the whole tree places them, also when a collider's layer or material values or a scale up the chain
// change in the same step.
TEST_F(PhysicsComponents, CollidersOnATurningChildArePlacedAsAFullSyncPlacesThem) {
    Road(-5.f);
    Car car = MakeCar({0.f, 0.f, 0.f});
    car.body->SetIsKinematic(true);
    Step(1);
    PhysicsSystem& system = *PhysicsSystem::Current();
    // Id 0 stands for not found, so the search starts at 1 and stops at the first id that belongs
    // to the car.
    physics::BodyId id = 0;
    for (physics::BodyId i = 1; i < 100 && id == 0; ++i) {
        if (system.BodyOf(i) == car.body) id = i;
    }
    ASSERT_NE(id, 0u);
    struct Change {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"nothing", [] {}},
        {"a wheel turns alone", [&] { car.wheels[1]->transform().Rotate(0.f, 0.f, 30.f); }},
        {"the wheels' friction is edited",
         [&] { car.wheels[0]->GetComponent<Collider>()->material()->dynamicFriction = 0.4f; }},
        {"the box goes to another layer", [&] { car.box->layer = LAYER_PROP; }},
        {"the model grows",
         [&] {
             car.model->transform().SetLocalScale({0.8f, 0.8f, 0.8f});
         }},
    };
    float yaw = 0.f;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Three turning steps for each change: one before it, one together with it and one after
        // it. The last shows that the change is still held when only the rotation goes on.
        for (int s = 0; s < 3; ++s) {
            yaw += 7.f;
            car.model->transform().SetLocalRotation(Quaternion::Euler(0.f, yaw, 0.5f * yaw));
            if (s == 1) c.apply();
            Step(1);
            // A copy, not a reference: the full sync below works on the same description, and a
            // reference would end up comparing the shapes with themselves.
            const std::vector<physics::ShapeDesc> stepped = system.world().Desc(id)->shapes;
            ASSERT_EQ(stepped.size(), 5u);
            // Marks the scene as changed so that Sync goes through the whole tree. What the step
            // placed by its shorter way must equal this result exactly, without a tolerance.
            PhysicsSystem::MarkChanged();
            system.Sync();
            const std::vector<physics::ShapeDesc>& full = system.world().Desc(id)->shapes;
            ASSERT_EQ(full.size(), stepped.size());
            for (std::size_t i = 0; i < full.size(); ++i) {
                EXPECT_TRUE(full[i] == stepped[i]) << "shape " << i << " at step " << s;
            }
        }
    }
    // The box is the last of the five shapes, after the four wheels, in the order in which MakeCar
    // creates them. The layer set two changes earlier must have lasted through the later ones.
    EXPECT_EQ(system.world().Desc(id)->shapes[4].layer, LAYER_PROP);
}

// Registering, enabling or editing any collider makes the next step look at all of them again; the ones that stayed
// as they were keep their shapes. Each edit below comes with a new collider elsewhere in the same step and still
// reaches the world.
// A material edited in place reaches every body whose colliders share it at the next step, with nothing else
// changed, however often it is edited and when it goes back to earlier values.
TEST_F(PhysicsComponents, AMaterialEditedInPlaceReachesEveryBodyThatSharesIt) {
    auto surface = std::make_shared<PhysicMaterial>();
    surface->dynamicFriction = 0.25f;
    const Rigidbody* bodies[3] = {};
    for (int i = 0; i < 3; ++i) {
        GameObject* cart = GameObject::Create("Cart");
        cart->transform().SetPosition({10.f * static_cast<float>(i), 0.f, 0.f});
        auto* rb = cart->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        bodies[i] = rb;
        GameObject* lid = GameObject::Create("Lid");
        lid->transform().SetParent(&cart->transform(), false);
        auto* box = lid->AddComponent<BoxCollider>();
        // One material object is shared by the two outer carts, so a single edit has to reach both
        // bodies and leave the middle one alone.
        if (i != 1) box->SetMaterial(surface);  // the middle one keeps the default surface
    }
    Step(1);
    PhysicsSystem& system = *PhysicsSystem::Current();
    auto frictionOf = [&](const Rigidbody* rb) {
        for (physics::BodyId id = 1; id < 100; ++id) {
            // The dynamic friction is what the tests edit, and the shape's single friction value
            // is expected to follow it. A body that is not found yields -1, which matches no
            // expected value.
            if (system.BodyOf(id) == rb) return system.world().Desc(id)->shapes.at(0).surface.friction;
        }
        return -1.f;
    };
    // Each entry differs from the one before in at least one value. Going back to 0.25 must be
    // noticed too, so comparing with the very first values would not do; the last ones seen are
    // what count. The edited numbers are exact in binary, which allows the plain equality checks
    // below.
    const struct {
        const char* what;
        float friction, bounciness;
    } edits[] = {{"friction", 0.5f, 0.f},
                 {"bounciness", 0.5f, 0.25f},
                 {"back as it was", 0.25f, 0.f},
                 {"friction again", 0.125f, 0.f}};
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        surface->dynamicFriction = e.friction;
        surface->bounciness = e.bounciness;
        Step(1);
        EXPECT_EQ(frictionOf(bodies[0]), e.friction);
        EXPECT_EQ(frictionOf(bodies[1]), 0.6f);
        EXPECT_EQ(frictionOf(bodies[2]), e.friction);
    }
}

TEST_F(PhysicsComponents, EditsReachTheWorldWhenOtherCollidersAreRegisteredTheSameStep) {
    Road(-5.f);
    GameObject* block = GameObject::Create("Block");
    block->layer = LAYER_PROP;
    auto* blockBox = block->AddComponent<BoxCollider>();
    blockBox->SetSize({2.f, 2.f, 2.f});
    GameObject* cart = GameObject::Create("Cart");
    cart->layer = LAYER_CAR;
    // Far from the ray at x = 0, which measures the block. The cart's lid is checked through the
    // body's description instead.
    cart->transform().SetPosition({20.f, 0.f, 0.f});
    cart->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* lid = GameObject::Create("Lid");
    lid->layer = LAYER_CAR;
    lid->transform().SetParent(&cart->transform(), false);
    auto* lidBox = lid->AddComponent<BoxCollider>();
    lidBox->SetSize({2.f, 1.f, 2.f});
    auto surface = std::make_shared<PhysicMaterial>();
    surface->dynamicFriction = 0.25f;
    int others = 0;
    struct Change {
        const char* what;
        std::function<void()> apply;
        // The expected values describe the whole state after each change, not just the edited
        // part, so an edit that disturbs the other object fails as well. A block 4 high has its
        // top at 2 and gives 8; lifted by 1 it gives 7.
        float blockDistance;  // down to the block's top from 10 m up; negative: the block's layer is not hit
        float lidHalfHeight, lidFriction;
        bool lidTrigger;
    } changes[] = {
        {"only a collider elsewhere", [] {}, 9.f, 0.5f, 0.6f, false},
        {"the block grows",
         [&] {
             blockBox->SetSize({2.f, 4.f, 2.f});
         },
         8.f, 0.5f, 0.6f, false},
        {"the lid grows",
         [&] {
             lidBox->SetSize({2.f, 3.f, 2.f});
         },
         8.f, 1.5f, 0.6f, false},
        {"the lid gets a material", [&] { lidBox->SetMaterial(surface); }, 8.f, 1.5f, 0.25f, false},
        {"the lid's material is edited", [&] { surface->dynamicFriction = 0.125f; }, 8.f, 1.5f, 0.125f, false},
        {"the lid becomes a trigger", [&] { lidBox->SetIsTrigger(true); }, 8.f, 1.5f, 0.125f, true},
        {"the block is lifted",
         [&] {
             block->transform().SetPosition({0.f, 1.f, 0.f});
         },
         7.f, 1.5f, 0.125f, true},
        {"the block goes to another layer", [&] { block->layer = LAYER_ROAD; }, -1.f, 1.5f, 0.125f, true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        Step(1);
        c.apply();
        GameObject* other = GameObject::Create("Other");
        // Each newcomer gets its own place, at -50, -53 and so on, away from the block and the
        // cart. Registering it is the point; it should touch nothing.
        other->transform().SetPosition({-50.f - 3.f * static_cast<float>(others++), 0.f, 0.f});
        other->AddComponent<SphereCollider>();
        // One sync, as the next step starts with: a second step would also find an edited material.
        PhysicsSystem::Current()->Sync();
        RaycastHit hit;
        const bool found = Physics::Raycast({0.f, 10.f, 0.f}, Vector3::down(), hit, 100.f, 1 << LAYER_PROP);
        EXPECT_EQ(found, c.blockDistance >= 0.f);
        if (found && c.blockDistance >= 0.f) {
            EXPECT_NEAR(hit.distance, c.blockDistance, 1e-3f);
        }
        const PhysicsSystem& system = *PhysicsSystem::Current();
        const physics::BodyDesc* cartDesc = nullptr;
        // Looks the body up again for each change, so the check does not depend on the id or the
        // description staying the same after a sync.
        for (physics::BodyId i = 1; i < 1000 && !cartDesc; ++i) {
            if (system.BodyOf(i) == cart->GetComponent<Rigidbody>())
                cartDesc = PhysicsSystem::Current()->world().Desc(i);
        }
        ASSERT_NE(cartDesc, nullptr);
        ASSERT_EQ(cartDesc->shapes.size(), 1u);
        EXPECT_FLOAT_EQ(cartDesc->shapes[0].halfExtents.y, c.lidHalfHeight);
        EXPECT_FLOAT_EQ(cartDesc->shapes[0].surface.friction, c.lidFriction);
        EXPECT_EQ(cartDesc->shapes[0].isTrigger, c.lidTrigger);
    }
    // Unchanged itself, the block joins a body put on its object.
    auto* blockBody = block->AddComponent<Rigidbody>();
    // Makes the new body kinematic before the sync, which is the kind expected at the end.
    blockBody->SetIsKinematic(true);
    PhysicsSystem::Current()->Sync();
    const physics::BodyDesc* blockDesc = nullptr;
    for (physics::BodyId i = 1; i < 1000 && !blockDesc; ++i) {
        if (PhysicsSystem::Current()->BodyOf(i) == blockBody) blockDesc = PhysicsSystem::Current()->world().Desc(i);
    }
    ASSERT_NE(blockDesc, nullptr);
    // Exactly one shape: the block's collider must move from the static scenery to the body
    // without being added twice.
    ASSERT_EQ(blockDesc->shapes.size(), 1u);
    // Half of the height of 4 set earlier, so the size survived the move although the collider
    // itself was not edited in this step.
    EXPECT_FLOAT_EQ(blockDesc->shapes[0].halfExtents.y, 2.f);
    EXPECT_EQ(blockDesc->kind, physics::BodyKind::Kinematic);
}
