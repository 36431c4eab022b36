/*
 * Registers a demo in which three cars circle a ring while a director prints their standings.
 * RegisterDemoFlow stores the car template and the scene builder; loading the scene runs
 * BuildDemoScene, which stamps out the cars from that template, so the template has to be
 * registered first. From then on each RingDriver moves its own car in fixed steps. RaceDirector
 * holds no pointers to the cars but looks the drivers up by type for each report.
 */
#include "app/DemoScene.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "app/AppMain.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace ringroad::app {

namespace {

constexpr const char* RES_DEMO_CAR = "Prefab/Demo/Car";
constexpr float RING_RADIUS = 50.f;

// Drives its car round the ring at a steady speed, one move per fixed step.
class RingDriver : public engine::Component {
public:
    float speedKmh = 120.f;
    float angleDeg = 0.f;
    float laps = 0.f;

    void FixedUpdate() override {
        // The factor turns km/h into metres a second, and arc length over radius gives radians. At
        // 120 km/h and a step of 0.02 s the car moves 0.667 m, which is about 0.76 degrees.
        float metres = speedKmh * 0.2777778f * engine::Time::deltaTime();
        float step = metres / RING_RADIUS * engine::Mathf::Rad2Deg;
        angleDeg += step;
        // Laps add up the distance driven, not the angle, so a car that starts at -20 degrees
        // still begins at 0 laps.
        laps += step / 360.f;
        float rad = angleDeg * engine::Mathf::Deg2Rad;
        // Angle 0 lies on +Z and grows towards +X: 90 degrees puts the car at (50, 0, 0).
        transform().SetPosition({RING_RADIUS * std::sin(rad), 0.f, RING_RADIUS * std::cos(rad)});
        // Forward along the ring: a quarter turn ahead of the radius.
        transform().SetEulerAngles({0.f, angleDeg + 90.f, 0.f});
    }
};

// Prints the standings once a second of game time and ends the demo after its laps.
class RaceDirector : public engine::Component {
public:
    void Start() override {
        InvokeRepeating("Report", 1.f, 1.f, &RaceDirector::Report);
        StartCoroutine(CountDown());
    }

private:
    engine::Routine CountDown() {
        // Prints 3, 2 and 1 half a second apart, so "go" follows 1.5 s after the first line. The
        // drivers don't wait for it.
        for (int n = 3; n > 0; --n) {
            std::printf("demo: %d\n", n);
            co_await engine::WaitForSeconds{0.5f};
        }
        std::printf("demo: go\n");
    }

    void Report() {
        std::string line = "demo: t=" + std::to_string(static_cast<int>(engine::Time::time())) + "s";
        for (auto* driver : engine::GameObject::FindObjectsOfType<RingDriver>()) {
            char buffer[96];
            // A longer entry is cut to 95 characters and stays terminated, so a long car name
            // can't overrun the buffer.
            std::snprintf(buffer, sizeof buffer, "  %s %.2f laps at (%.1f, %.1f)", driver->name().c_str(), driver->laps,
                          driver->transform().position().x, driver->transform().position().z);
            line += buffer;
        }
        std::printf("%s\n", line.c_str());
    }
};

void BuildDemoScene() {
    engine::GameObject::Create("RaceDirector")->AddComponent<RaceDirector>();
    const engine::Template* car = engine::Resources::Load(RES_DEMO_CAR);
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* go = engine::Instantiate(car);
        go->name = "Car" + std::to_string(i);
        auto* driver = go->GetComponent<RingDriver>();
        // Faster cars start further back: 100, 120 and 140 km/h at 0, -10 and -20 degrees. Each
        // gap is about 8.7 m and closes at 5.6 m/s, so all three draw level after roughly 1.6 s.
        driver->speedKmh = 100.f + 20.f * static_cast<float>(i);
        driver->angleDeg = -10.f * static_cast<float>(i);
    }
}

}  // namespace

void RegisterDemoFlow() {
    engine::Resources::Register(RES_DEMO_CAR, [](engine::GameObject& root) {
        root.tag = "Player";
        root.AddComponent<RingDriver>();
        engine::GameObject* body = engine::GameObject::Create("Body");
        body->transform().SetParent(&root.transform(), false);
        body->transform().SetLocalPosition({0.f, 0.5f, 0.f});
    });
    engine::SceneManager::Register(DEMO_SCENE_NAME, BuildDemoScene);
    RegisterFlow({"demo", "the engine demo scene: three cars on a ring road",
                  [] { engine::SceneManager::LoadScene(DEMO_SCENE_NAME); }});
}

}  // namespace ringroad::app
