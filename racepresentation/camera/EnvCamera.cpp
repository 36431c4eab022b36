/*
 * Moves one trackside camera around the watched car and keeps its range flag. Follow binds the
 * car, SetReverse picks the motion kind, and Step refreshes the flag, then runs Motion if the lens
 * is on. The hover fields are shared by the moving kinds, so SetEnable clears them at each cut. A
 * hoverTime of zero means the wall distances are still to be read.
 */
#include "racepresentation/camera/EnvCamera.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace ringroad::racepresentation::camera {

using engine::Vector3;

void EnvCamera::Setup(RaceResource&, IRaceCar* car) {
    // The manager sets the trackside cameras up through Follow; the race's own set-up call only names the car.
    watchCar = car;
}

void EnvCamera::Follow(engine::Transform* body, engine::Transform* carRoot, std::function<Walls()> wallsOf) {
    mainCamera = gameObject()->GetComponent<engine::Camera>();
    enable = false;
    target = body;
    root = carRoot ? carRoot : body;
    walls = std::move(wallsOf);
    if (mainCamera) {
        mainCamera->farClipPlane = far;
        mainCamera->fieldOfView = fieldOfView;
        mainCamera->SetEnabled(false);
    }
    // Kept apart from the transform: the moving kinds shift the transform, while the range goes on
    // being measured from here.
    position = transform().position();
    SetEnabled(false);
}

void EnvCamera::Reset() {
    hoverTime = 0.f;
    hoverLeft = true;
    hoverStep = 0;
    hoverValue = 0.f;
}

// The lens goes on before Step, which runs the motion only for an enabled lens, and Reset comes
// before it so the shot starts from its first stage. With a car present, Step then sets the flag
// again from the range.
void EnvCamera::SetEnable(bool on) {
    enable = on;
    if (mainCamera) mainCamera->SetEnabled(on);
    Reset();
    if (on)
        Step(0.f);
    else
        currentType = priewType;
}

void EnvCamera::SetReverse(bool reverse) {
    // Both are set, because switching off restores currentType from priewType.
    currentType = priewType = reverse ? rType : type;
}

void EnvCamera::Step(float dt) {
    engine::Transform* car = root.Get();
    if (!mainCamera || !car || !target) return;
    // The range is flat: the spot rides at the car's height.
    position.y = car->position().y;
    const Vector3 d = position - car->position();
    // Being in range and being shown are separate: this flag is what the manager chooses by, the
    // lens state decides whether the motion runs.
    enable = d.magnitude() < distance;
    if (mainCamera->enabled()) Motion(dt);
}

void EnvCamera::Motion(float dt) {
    switch (currentType) {
        case EnvCameraType::ENVC_STATIC_LOOK_AT:
            if (engine::Transform* car = root.Get()) transform().LookAt(car->position());
            break;
        case EnvCameraType::ENVC_STATIC:
            break;
        case EnvCameraType::ENVC_TRAIL_HOVER:
            Hover(dt, true);
            break;
        case EnvCameraType::ENVC_FRONT_HOVER:
            Hover(dt, false);
            break;
        case EnvCameraType::ENVC_SIDE_HOVER:
            SideHover();
            // Advanced after the placement, so the first call still sees zero and reads the walls.
            hoverTime += dt;
            break;
        case EnvCameraType::ENVC_ROUND_HOVER:
            RoundHover();
            hoverTime += dt;
            break;
        case EnvCameraType::ENVC_OWNER_VIEW:
            OwnerView(dt);
            break;
    }
}

void EnvCamera::Hover(float dt, bool trail) {
    // hoverTime stays zero until the second phase, so the walls are checked on every step of the
    // opening swing, and a narrowing road can still change the shot.
    if (hoverTime == 0.f) {
        const Walls w = ReadWalls();
        // Too close to a wall to hover behind or in front: swing out to the open side instead.
        if (w.left <= kWallNear || w.right <= kWallNear) {
            priewType = currentType;
            currentType = EnvCameraType::ENVC_SIDE_HOVER;
            Motion(dt);
            return;
        }
    }
    // The sideways offset goes 0, 3, -3, 0 at 5 m/s, which takes about 2.4 s, then sways between
    // 0.8 and -0.8 as steps 3 and 4 alternate.
    float& h = hoverValue;
    switch (hoverStep) {
        case 0:
            h += 5.f * dt;
            if (h > 3.f) h = 3.f, hoverStep = 1;
            break;
        case 1:
            h -= 5.f * dt;
            if (h < -3.f) h = -3.f, hoverStep = 2;
            break;
        case 2:
            h += 5.f * dt;
            if (h > 0.f) h = 0.f, hoverStep = 3;
            break;
        case 3:
            h += 2.f * dt;
            if (h > 0.8f) h = 0.8f, hoverStep = 4;
            break;
        default:
            h -= 2.f * dt;
            if (h < -0.8f) h = -0.8f, hoverStep = 3;
            break;
    }
    // The distance bends with the swing: the trail shot is 9 m behind at the centre and 8.25 m at
    // h = 3.
    float z = trail ? h * h / 12.f - 9.f : 11.f - 3.f * h * h / 64.f;
    float y = trail ? 2.4f : 1.4f;
    if (hoverStep >= 3) {
        // The second phase: the camera lets the car go and rises.
        hoverTime += dt;
        z = trail ? std::max(z - 4.f * hoverTime, -30.f) : std::min(z + 4.f * hoverTime, 30.f);
        y = std::min(y + 2.f * hoverTime, 4.f);
    }
    // Added after the height limit and centred on zero, so it shifts the camera by at most 1.5 mm
    // either way.
    if (trail) y += 0.003f * Tremor() - 0.0015f;
    PlaceLocal({h, y, z});
}

void EnvCamera::SideHover() {
    if (hoverTime == 0.f) {
        const Walls w = ReadWalls();
        // Takes the side with more room: left 3 and right 8 go right. Equal distances stay left.
        if (w.left < w.right) hoverLeft = false;
    }
    const float a = 6.f * hoverTime;
    float x = 0.f;
    float z = 0.f;
    if (hoverLeft) {
        // Slides along a 10 m circle from straight behind to z = -8.5, x about -5.27, in a quarter
        // of a second. The right-hand branch mirrors this from the front. As z never exceeds 10 in
        // size, the root stays real.
        z = std::min(a - 10.f, -8.5f);
        x = -std::sqrt(100.f - z * z);
    } else {
        z = std::max(10.f - a, 8.5f);
        x = std::sqrt(100.f - z * z);
    }
    PlaceLocal({x, 1.5f, z});
}

void EnvCamera::RoundHover() {
    if (hoverTime == 0.f) {
        const Walls w = ReadWalls();
        if (w.left < w.right) hoverLeft = false;
    }
    // Passes the car from 10 m behind to 10 m ahead in one second, bowing out 6 m sideways as it
    // draws level. Step 1 then runs straight on and holds at 20 m ahead.
    float z = 20.f * hoverTime - 10.f;
    if (z > 20.f && hoverStep == 1) z = 20.f;
    float x = 0.f;
    if (z > 10.f) {
        if (hoverStep == 0) {
            hoverStep = 1;
            z = 10.f;
        }
    } else if (hoverStep == 0) {
        x = hoverLeft ? 0.06f * z * z - 0.06f * 100.f : 0.06f * 100.f - 0.06f * z * z;
    }
    PlaceLocal({x, 4.f, z});
}

void EnvCamera::OwnerView(float dt) {
    if (hoverTime == 0.f) {
        const Walls w = ReadWalls();
        if (w.left < w.right) hoverStep = 1;
    }
    float& h = hoverValue;
    // Sways across the car at 1 m/s, turning at 0.8 m either side; the direction is kept in
    // hoverStep.
    if (hoverStep == 0) {
        h += dt;
        if (h > 0.8f) h = 0.8f, hoverStep = 1;
    } else {
        h -= dt;
        if (h < -0.8f) h = -0.8f, hoverStep = 0;
    }
    engine::Transform* body = target.Get();
    if (body) {
        transform().SetPosition(body->TransformPoint({h, 2.f, 0.f}));
        transform().LookAt(body->TransformPoint(viewPosition));
    }
    hoverTime += dt;
}

void EnvCamera::PlaceLocal(const Vector3& offset) {
    engine::Transform* body = target.Get();
    if (!body) return;
    transform().SetPosition(body->TransformPoint(offset));
    transform().LookAt(body->position());
}

float EnvCamera::Tremor() {
    // xorshift32: enough for a tremor of a few millimetres.
    tremorState ^= tremorState << 13;
    tremorState ^= tremorState >> 17;
    tremorState ^= tremorState << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(tremorState >> 8) / 16777216.f;
}

}  // namespace ringroad::racepresentation::camera
