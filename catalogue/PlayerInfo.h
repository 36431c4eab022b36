// A racer of a level as the content model once described it. Its table is empty and no part of the game makes
// or reads one; it is kept so the content model stays complete.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

class CarInfo;

class PlayerInfo {
public:
    // carPaintId is accepted but not kept: the paint stays 0.
    PlayerInfo(int levelId, int position, int carId, int nameId, std::string imgHead, float intelligent, float maxSpeed,
               float accele, float control, int crash, std::optional<int> carPaintId = std::nullopt)
        : levelId(levelId),
          position(position),
          carId(carId),
          nameId(nameId),
          imgHead(std::move(imgHead)),
          intelligent(intelligent),
          maxSpeed(maxSpeed),
          accele(accele),
          control(control),
          crash(crash) {
        (void)carPaintId;
    }

    int LevelId() const { return levelId; }
    void SetLevelId(int v) { levelId = v; }
    int Position() const { return position; }
    void SetPosition(int v) { position = v; }
    int CarId() const { return carId; }
    void SetCarId(int v) { carId = v; }
    int NameId() const { return nameId; }
    void SetNameId(int v) { nameId = v; }
    const std::string& ImgHead() const { return imgHead; }
    void SetImgHead(std::string v) { imgHead = std::move(v); }
    float Intelligent() const { return intelligent; }
    void SetIntelligent(float v) { intelligent = v; }
    float MaxSpeed() const { return maxSpeed; }
    void SetMaxSpeed(float v) { maxSpeed = v; }
    float Accele() const { return accele; }
    void SetAccele(float v) { accele = v; }
    float Control() const { return control; }
    void SetControl(float v) { control = v; }
    int Crash() const { return crash; }
    void SetCrash(int v) { crash = v; }
    int CarPaintId() const { return carPaintId; }
    ::CarInfo* CarInfo() const { return carInfo; }
    void SetCarInfo(::CarInfo* v) { carInfo = v; }
    // Does nothing.
    void UpdateCarPaint() {}

private:
    int levelId;
    int position;
    int carId;
    int nameId;
    std::string imgHead;
    float intelligent;
    float maxSpeed;
    float accele;
    float control;
    int crash;
    int carPaintId = 0;
    ::CarInfo* carInfo = nullptr;
};

// The racer table: one inner array with no rows.
class PlayerInfoData {
public:
    static const std::vector<std::vector<PlayerInfo>>& datas() {
        static const std::vector<std::vector<PlayerInfo>> rows(1);
        return rows;
    }
};
