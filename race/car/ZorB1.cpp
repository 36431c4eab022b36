#include "race/car/ZorB1.h"

#include <utility>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "race/car/AbstractDriver.h"
#include "race/common/RaceConst.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {
std::string Describe(const Vector3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// Depth first below `t` (t excluded), children in order.
void Descendants(Transform& t, std::vector<Transform*>& out) {
    for (Transform* c : t.Children()) {
        out.push_back(c);
        Descendants(*c, out);
    }
}

Transform* FindInSubtree(Transform& t, const std::string& name) {
    if (t.gameObject()->name == name) return &t;
    for (Transform* c : t.Children())
        if (Transform* f = FindInSubtree(*c, name)) return f;
    return nullptr;
}

// True when `t` and every transform above it scale alike along their three axes.
bool UniformlyScaledChain(const Transform& t) {
    for (const Transform* p = &t; p; p = p->parent()) {
        const Vector3& s = p->localScale();
        if (s.x != s.y || s.y != s.z) return false;
    }
    return true;
}

float SignedYaw(float degrees) {
    return degrees > 180.f ? degrees - 360.f : degrees;
}
}  // namespace

ZorB1::ZorB1() = default;
ZorB1::~ZorB1() = default;

void ZorB1::SetCarDriver(std::unique_ptr<AbstractDriver> driver) {
    carDriver = std::move(driver);
}
std::unique_ptr<AbstractDriver> ZorB1::TakeDriver() {
    return std::move(carDriver);
}

void ZorB1::Awake() {
    carObject = gameObject();
    carTransform = &transform();
    bodyTransform = carTransform->childCount() > 0 ? carTransform->GetChild(0) : nullptr;
    carRigidbody = carObject->AddComponent<engine::Rigidbody>();
    carRigidbody->SetMass(MASS);
    carRigidbody->SetMaxAngularVelocity(0.f);
    carRigidbody->SetAngularDrag(0.f);
    // The wheels carry the car over the road and the ground; against walls and other cars the body's box answers
    // alone, so a touch between two cars is one box against another instead of every wheel against every part. The
    // car never turns over (physics does not turn it), so its box never needs to meet the ground under it.
    const std::pair<int, int> apart[] = {{RaceConst::LAYER_WHEEL, RaceConst::LAYER_CAR},
                                         {RaceConst::LAYER_WHEEL, RaceConst::LAYER_WHEEL},
                                         {RaceConst::LAYER_WHEEL, RaceConst::LAYER_ROADSIDE},
                                         {RaceConst::LAYER_CAR, RaceConst::LAYER_ROAD},
                                         {RaceConst::LAYER_CAR, RaceConst::LAYER_GROUND}};
    for (const auto& [a, b] : apart) {
        if (!engine::Physics::GetIgnoreLayerCollision(a, b)) engine::Physics::IgnoreLayerCollision(a, b, true);
    }
    if (!bodyTransform) {
        engine::Log("car " + carObject->name + " has no model below its root");
        return;
    }
    std::vector<Transform*> all;
    Descendants(*carTransform, all);
    for (Transform* t : all) OnSetupComponent(*t);
    Wheel& fl = wheels[INDEX_WheelFL];
    Wheel& fr = wheels[INDEX_WheelFR];
    Wheel& rl = wheels[INDEX_WheelRL];
    Wheel& rr = wheels[INDEX_WheelRR];
    if (fl.steerColumn && fr.steerColumn)
        frontWheelCenter = (fl.steerColumn->localPosition() + fr.steerColumn->localPosition()) * 0.5f;
    if (rl.steerColumn && rr.steerColumn)
        rearWheelCenter = (rl.steerColumn->localPosition() + rr.steerColumn->localPosition()) * 0.5f;
    engine::Log("Center of Mass:" + Describe(carRigidbody->centerOfMass()));
}

void ZorB1::OnSetupComponent(Transform& t) {
    const std::string& n = t.gameObject()->name;
    if (n == "WheelFL")
        SetupWheel(t, INDEX_WheelFL, true);
    else if (n == "WheelFR")
        SetupWheel(t, INDEX_WheelFR, true);
    else if (n == "WheelRL")
        SetupWheel(t, INDEX_WheelRL, false);
    else if (n == "WheelRR")
        SetupWheel(t, INDEX_WheelRR, false);
    else if (n == "Body")
        carBody = &t;
}

void ZorB1::SetupWheel(Transform& tyre, int index, bool front) {
    const std::string& n = tyre.gameObject()->name;
    engine::GameObject* holder = engine::GameObject::Create(n + " Collider");
    holder->layer = RaceConst::LAYER_WHEEL;
    holder->transform().SetParent(bodyTransform, true);
    holder->transform().SetPositionAndRotation(tyre.position(), tyre.rotation());
    Wheel& w = wheels[static_cast<std::size_t>(index)];
    w = Wheel{};
    w.wheelGraphic = &tyre;
    w.lastEmitTime = engine::Time::time();
    if (wheelRadius == 0.f) {
        if (Transform* measured = FindInSubtree(tyre, "WheelFL"))
            if (auto* r = measured->gameObject()->GetComponent<engine::Renderer>())
                wheelRadius = r->bounds().size().y * 0.5f;
    }
    auto material = std::make_shared<engine::PhysicMaterial>();
    material->dynamicFriction = 0.f;
    material->staticFriction = 0.f;
    material->bounciness = 0.f;
    w.spcollider = holder->AddComponent<engine::SphereCollider>();
    w.spcollider->SetMaterial(material);
    w.spcollider->SetRadius(wheelRadius);
    // The wheel holds the car on the road by a ray, not a contact: it touches nothing else anyway.
    w.spcollider->SetGroundRay(true);
    w.driveWheel = !front;
    engine::GameObject* column = engine::GameObject::Create(n + " Steer Column");
    column->layer = carObject->layer;
    column->transform().SetPositionAndRotation(tyre.position(), tyre.rotation());
    column->transform().SetParent(bodyTransform, true);
    tyre.SetParent(&column->transform(), true);
    w.steerColumn = &column->transform();
}

void ZorB1::Update() {
    if (paused) return;
    CalculateState();
    UpdateWheelGraphics();
    if (carDriver) carDriver->Update();
}

void ZorB1::CalculateState() {
    velocity = carRigidbody->velocity();
    relativeVelocity = carTransform->InverseTransformDirection(velocity);
    carSpeedM = velocity.magnitude();
    carSpeedKM = carSpeedM * 3.6f;
    isGrounded = true;
    for (Wheel& w : wheels) {
        if (!w.spcollider || !CastsGroundRay(w)) {
            w.onGrounded = false;
            isGrounded = false;
            continue;
        }
        const Vector3 origin = w.spcollider->transform().position();
        w.onGrounded = engine::Physics::Raycast(origin, Vector3(0.f, -1.f, 0.f), w.hit,
                                                w.spcollider->radius() + GROUND_RAY_EXTRA, RaceConst::LAYER_ROAD_MASK);
        if (!w.onGrounded) isGrounded = false;
    }
    flyTime = isGrounded ? 0.f : flyTime + engine::Time::deltaTime();
}

void ZorB1::UpdateWheelGraphics() {
    const float dt = engine::Time::deltaTime();
    // Unseen, the tyres, steer columns and body lean are not posed: only the picture shows them, and so are the
    // wheels' speeds, which only roll the tyres and push the smoke. The grounded callbacks (marks, smoke, skid
    // sound and the random numbers they draw) run all the same.
    const bool posed = !engine::Application::isUnseen();
    if (!posed) {
        for (int i = 0; i < 4; ++i) {
            Wheel& w = wheels[static_cast<std::size_t>(i)];
            if (w.spcollider && w.wheelGraphic && w.onGrounded) OnWheelGrounded(w, i, w.hit);
        }
        bodySwiftAngels.z = carSpeedKM > 10.f ? engine::Mathf::Lerp(bodySwiftAngels.z, carSteer, dt * 20.f) : 0.f;
        return;
    }
    // The holders hang off the body, so each one's world turn is the body's times its own, just as
    // Transform::rotation() multiplies it out; the body's is worked out once for the four.
    const Quaternion bodyRotation = bodyTransform ? bodyTransform->rotation() : Quaternion::identity();
    const bool uniform = bodyTransform && UniformlyScaledChain(*bodyTransform);
    const Vector3 bodyScale = uniform ? bodyTransform->lossyScale() : Vector3::one();
    // carTransform->InverseTransformDirection's turn, for the four wheels' ground speeds.
    const Quaternion toCar = Quaternion::Inverse(carTransform->rotation());
    // Nothing below turns the car or its body, so both front wheels take the same steering angle.
    const float steerAngle =
        driftState && bodyTransform ? -SignedYaw(bodyTransform->localEulerAngles().y) : carSteer * 15.f;
    for (int i = 0; i < 4; ++i) {
        Wheel& w = wheels[static_cast<std::size_t>(i)];
        if (!w.spcollider || !w.wheelGraphic) continue;
        Transform& holder = w.spcollider->transform();
        const bool onBody = bodyTransform && holder.parent() == bodyTransform;
        const Vector3 up =
            onBody ? bodyRotation * holder.localRotation() * Vector3::up() : holder.rotation() * Vector3::up();
        if (w.onGrounded) {
            // The ground point's height in the holder's frame. With only uniform scales up the chain that frame
            // is a turn, one scale and a shift, so a dot product with its up axis gives the height without
            // inverting the world matrix.
            const Vector3& own = holder.localScale();
            const float h = onBody && uniform && own.x == own.y && own.y == own.z
                                ? Vector3::Dot(w.hit.point - holder.position(), up) / (bodyScale.y * own.y)
                                : holder.InverseTransformPoint(w.hit.point).y;
            w.wheelGraphic->SetLocalPosition(up * (wheelRadius + h));
            w.wheelVelo = carRigidbody->GetPointVelocity(w.hit.point);
            w.groundSpeed = toCar * w.wheelVelo;
            OnWheelGrounded(w, i, w.hit);
        } else {
            w.wheelGraphic->SetPosition(holder.position() - up * 0.1f);
            w.wheelVelo *= 0.9f;
            w.groundSpeed *= 0.9f;
        }
        if (!w.driveWheel && w.steerColumn) SteerTireGraphic(*w.steerColumn, steerAngle);
        RotateTireGraphic(*w.wheelGraphic, w.groundSpeed);
    }
    if (carSpeedKM > 10.f)
        bodySwiftAngels.z = engine::Mathf::Lerp(bodySwiftAngels.z, carSteer, dt * 20.f);
    else
        bodySwiftAngels.z = 0.f;
    if (carBody) bodyRollTurn.Set(*carBody, bodySwiftAngels * 2.f);
}

void ZorB1::RotateTireGraphic(Transform& tyre, const Vector3& groundSpeed) {
    if (wheelRadius <= 0.f) return;
    tyre.Rotate(engine::Time::deltaTime() * (groundSpeed.z / wheelRadius) * engine::Mathf::Rad2Deg, 0.f, 0.f);
}

void ZorB1::SteerTireGraphic(Transform& steerColumn, float degrees) {
    for (Wheel& w : wheels) {
        if (w.steerColumn == &steerColumn) {
            w.steerTurn.SetYaw(steerColumn, degrees);
            return;
        }
    }
    Vector3 e = steerColumn.localEulerAngles();
    e.y = degrees;
    steerColumn.SetLocalEulerAngles(e);
}

void ZorB1::OnPauseGame() {
    paused = true;
}
void ZorB1::OnResumeGame() {
    paused = false;
}

void ZorB1::Freeze() {
    carRigidbody->SetConstraints(engine::RigidbodyConstraints::FreezeRotationY);
}

void ZorB1::FlipCar() {
    Vector3 f = carTransform->forward();
    carTransform->SetRotation(engine::Quaternion::LookRotation(f, Vector3::up()));
    carTransform->SetPosition(carTransform->position() + Vector3::up() * 0.5f);
    carRigidbody->SetVelocity(Vector3::zero());
    carRigidbody->SetAngularVelocity(Vector3::zero());
}
