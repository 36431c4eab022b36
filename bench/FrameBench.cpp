// Prints the cost of one headless frame with 10,000 objects: each has a component with FixedUpdate and Update
// (two fixed steps a frame), one in ten also runs a repeating timer and one in ten a routine resumed every frame.
// Figures: median, p99 and max in milliseconds over 500 frames, for the full mix, for moving trees whose world
// poses are read every frame, and for plain Update-only objects. The goal is under 2 ms a frame.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {

constexpr int OBJECTS = 10000;
constexpr int FRAMES = 500;

class Mover : public engine::Component {
public:
    float speed = 1.f;
    float distance = 0.f;
    int ticks = 0;
    void FixedUpdate() override { distance += speed * engine::Time::deltaTime(); }
    void Update() override { speed = speed * 0.999f + 0.001f; }
    void Tick() { ++ticks; }
};

class Plain : public engine::Component {
public:
    float value = 0.f;
    void Update() override { value += 1.f; }
};

// Moves its car root each fixed step and reads the world pose of every part each frame, as a renderer would.
class Car : public engine::Component {
public:
    float x = 0.f;
    engine::Vector3 sum;
    void FixedUpdate() override {
        x += engine::Time::deltaTime();
        transform().SetLocalPosition({x, 0.f, 0.f});
    }
    void LateUpdate() override {
        for (engine::Transform* part : transform().Children()) sum += part->position();
    }
};

engine::Routine Spin(Mover* self) {
    for (;;) {
        self->transform().SetLocalPosition({self->distance, 0.f, 0.f});
        co_await engine::NextFrame{};
    }
}

void Report(const char* label, std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("frame (%s): %d objects, %d frames, median %.3f ms, p99 %.3f ms, max %.3f ms\n", label, OBJECTS, FRAMES,
                ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back());
}

template <class Setup>
void Measure(const char* label, Setup setup) {
    engine::Engine engine;
    engine::Time::SetFixedDeltaTime(0.01f);
    setup();
    engine.Step(10);  // Starts and first allocations out of the way
    std::vector<double> ms;
    ms.reserve(FRAMES);
    for (int i = 0; i < FRAMES; ++i) {
        auto start = std::chrono::steady_clock::now();
        engine.Step();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Report(label, ms);
}

}  // namespace

int main() {
    Measure("fixed + update, 1,000 timers, 1,000 routines", [] {
        for (int i = 0; i < OBJECTS; ++i) {
            auto* m = engine::GameObject::Create("Mover")->AddComponent<Mover>();
            if (i % 10 == 0) m->InvokeRepeating("Tick", 0.1f, 0.1f, &Mover::Tick);
            if (i % 10 == 5) m->StartCoroutine(Spin(m));
        }
    });
    Measure("1,000 moving trees of 10, world poses read", [] {
        for (int i = 0; i < OBJECTS / 10; ++i) {
            auto* car = engine::GameObject::Create("Car")->AddComponent<Car>();
            for (int k = 0; k < 9; ++k) {
                auto* part = engine::GameObject::Create("Part");
                part->transform().SetParent(&car->transform(), false);
                part->transform().SetLocalPosition({0.f, 0.f, static_cast<float>(k)});
            }
        }
    });
    Measure("update only, trivial", [] {
        for (int i = 0; i < OBJECTS; ++i) engine::GameObject::Create("Plain")->AddComponent<Plain>();
    });
    return 0;
}
