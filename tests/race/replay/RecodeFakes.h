// Small stand-ins for the race the recorder reads, and a byte builder for recordings made by hand (the hostile files).
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "race/replay/Playback.h"
#include "race/replay/RecodeSource.h"

struct FakeCar : RecodeCarSource {
    int id = 0;
    RecodeCarInfo info;
    RecodeCarPose pose;
    RecodePlayerGauges gauges;
    int RecodeCarId() const override { return id; }
    RecodeCarInfo RecodeInfo() const override { return info; }
    RecodeCarPose RecodePose() const override { return pose; }
    RecodePlayerGauges RecodeGauges() const override { return gauges; }
};

// n cars on the grid, the player's car last; every car near the player (shown) unless a test moves it.
struct FakeRace : RecodeRaceSource {
    bool need = true;
    float step = 0.01f;
    RecodeRaceInfo race{1001, RaceConst::RoadDirection::Positive, 3};
    std::vector<FakeCar> cars;
    bool blur = false;
    std::vector<float> eatTimes;

    explicit FakeRace(int n = 8) : cars(static_cast<std::size_t>(n)) {
        for (int k = 0; k < n; ++k) {
            FakeCar& c = cars[static_cast<std::size_t>(k)];
            c.id = k;
            c.info = {100 + k, k % 3, 200.f + static_cast<float>(k), "Car" + std::to_string(k)};
            c.pose.isAutoDriver = k != n - 1;
            c.pose.passDistance = 10.f * static_cast<float>(k);
            c.pose.position = {static_cast<float>(k), 0.5f, 2.f * static_cast<float>(k)};
        }
    }
    FakeCar& Player() { return cars.back(); }

    bool RecodeNeedPlayBack() const override { return need; }
    float RecodeStepTime() const override { return step; }
    RecodeRaceInfo RecodeRace() const override { return race; }
    std::vector<const RecodeCarSource*> RecodeCars() const override {
        // Standing order, not grid order: the recorder must look each id up.
        std::vector<const RecodeCarSource*> out;
        for (auto it = cars.rbegin(); it != cars.rend(); ++it) {
            out.push_back(&*it);
        }
        return out;
    }
    const RecodeCarSource* RecodeRacer() const override { return cars.empty() ? nullptr : &cars.back(); }
    bool RecodeRadialBlur() const override { return blur; }
    std::vector<float> RecodeBottleEatTimes() const override { return eatTimes; }
};

// Little-endian bytes of a recording, written field by field.
struct RecodeBytes {
    std::vector<std::uint8_t> b;
    RecodeBytes& U8(int v) {
        b.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    RecodeBytes& U16(int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    RecodeBytes& I32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        return U8(static_cast<int>(u & 0xFF))
            .U8(static_cast<int>((u >> 8) & 0xFF))
            .U8(static_cast<int>((u >> 16) & 0xFF))
            .U8(static_cast<int>(u >> 24));
    }
    RecodeBytes& F32(float f) { return I32(std::bit_cast<std::int32_t>(f)); }
    RecodeBytes& Zeros(int count) {
        b.insert(b.end(), static_cast<std::size_t>(count), 0);
        return *this;
    }
    RecodeBytes& Head(int n, int gid = 1001, int dir = 1, int circles = 1, float lap0 = 0.f) {
        return U8(n).I32(gid).U8(dir).U8(circles).F32(lap0).F32(0.f).F32(0.f);
    }
    RecodeBytes& CarRecord(int gid = 100, int paint = 0, float topSpeed = 200.f) {
        return I32(gid).I32(paint).F32(topSpeed).Zeros(50);
    }
    // Head and car table for n cars.
    RecodeBytes& Table(int n, int circles = 1) {
        Head(n, 1001, 1, circles);
        for (int k = 0; k < n; ++k) {
            CarRecord(100 + k);
        }
        return *this;
    }
    RecodeBytes& ShownCar(float x, std::uint8_t flags = 0x80, int yaw = 9000, int steer = 0) {
        return U8(flags).F32(x).F32(0.f).F32(0.f).F32(0.f).F32(90.f).F32(0.f).U16(yaw).U8(steer);
    }
    RecodeBytes& HiddenCar(float x) { return U8(0).F32(x).F32(0.f).F32(0.f); }
    RecodeBytes& PlayerBlock(int bottles = 0xFF) { return U8(50).U8(0).U8(100).U16(12345).U8(bottles); }
    // A frame of n shown cars whose first position x carries a tag the tests look for.
    RecodeBytes& Frame(int n, float clock, float tag, int bottles = 0xFF) {
        F32(clock);
        for (int k = 0; k < n; ++k) {
            ShownCar(k == n - 1 ? tag : 0.f);
        }
        return PlayerBlock(bottles);
    }
    RecodeBytes& End() { return U8(0x45).U8(0).U8(0x4E).U8(0).U8(0x44).U8(0).Zeros(4); }
};
