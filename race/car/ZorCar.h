// The race car: what every racing car shares on top of the body and the motion model. It keeps the racer's
// identity and result (laps, lap times, total time, standing), installs the driver, owns the car's three nitro
// props and turns their state into motion-model power and exhaust flames, draws skid marks and smoke while
// drifting, shows brake lights and trails, reacts to pick-up and checkpoint triggers, puts a car that has had a
// wheel off the road for 4 s back on the track, and answers the race controller's lap, elimination and stop calls.
//
// Lifecycle: CarFacotry::CreateRaceCar -> AddComponent<ZorCar_AI / ZorCar_Hero> (body set-up) -> Setup ->
// (OnPauseGame when the race is paused) -> Restart on every restart -> OnRaceStoped when the race ends.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "profile/services/RaceServices.h"
#include "race/car/RaceCarHost.h"
#include "race/car/ZorH1.h"
#include "race/common/RaceConst.h"
#include "race/common/RandomProp.h"

namespace engine {
class GameObject;
class MeshFilter;
class ParticleSystem;
class Quaternion;
class Skidmarks;
class TrailRenderer;
}  // namespace engine

class RaceRegister;
class VehicleInfo;

class NitroFlame;

class ZorCar : public ZorH1, public RandomPropCar {
public:
    using CarType = services::ZorCar::CarType;
    enum class FollowMode : int { NONE = 0, BEHIND = 1, FRONT = 2 };

    static constexpr float RESET_TIMER = 4.f;
    static constexpr int NITRO_COUNT_MAX = 4;
    static constexpr int LIGHT_COUNT_MAX = 6;
    static constexpr const char* NAME_Nitro1 = "Nitro1";
    static constexpr const char* NAME_Nitro2 = "Nitro2";
    static constexpr const char* NAME_Nitro3 = "Nitro3";
    static constexpr const char* NAME_Nitro4 = "Nitro4";
    // The four exhaust points' names, in slot order.
    static constexpr const char* NAME_Nitro[NITRO_COUNT_MAX] = {NAME_Nitro1, NAME_Nitro2, NAME_Nitro3, NAME_Nitro4};
    static constexpr const char* NAME_LightF = "LightF";
    static constexpr const char* NAME_LightR = "LightR";
    static constexpr const char* NAME_Shadow = "Shadow";
    static constexpr const char* NAME_WheelReal = "W_";
    static constexpr const char* PATH_TRAIL = "Prefab/Vehicles/Trail";
    static inline const engine::Vector3 rightPosition{1.2f, 0.5f, 1.f};
    static inline const engine::Vector3 leftPosition{-1.2f, 0.5f, 1.f};
    static inline const engine::Vector3 blackLightsPositionAdjust{0.f, 0.1f, -0.15f};

    ZorCar();
    ~ZorCar() override;

    // Set-up by the race controller right after the component was added. `raceMgr` may be null (no race around).
    virtual void Setup(int id, std::shared_ptr<VehicleInfo> info, RaceCarHost* raceMgr, bool autoDrive);
    void SetDriver(RaceConst::DriverMode mode, PE_IUserInput* input);
    virtual void Restart(const engine::Vector3& position, const engine::Quaternion& rotation);
    void Reset() override;
    void UpdateStanding(int position);
    // The standings comparator: true when this car is behind `other`.
    bool Behind(const ZorCar& other) const;

    void OnSetupComponent(engine::Transform& t) override;
    void RotateTireGraphic(engine::Transform& tyre, const engine::Vector3& groundSpeed) override;
    void SteerTireGraphic(engine::Transform& steerColumn, float degrees) override;
    void OnWheelGrounded(Wheel& wheel, int index, const engine::RaycastHit& hit) override;
    void CalculateState() override;
    void OnDriftStart() override;
    void OnDriftStop() override;
    void OnTriggerEnter(engine::Collider& other) override;

    virtual void OnNewLap(bool finished);
    virtual void OnKickout();
    virtual void OnRaceStoped();
    virtual void CreateVisualObjects();
    virtual void CreateNitroProp();
    void RepositionCar();

    // Nitro: power is what the motion model feels, the flame what is shown. The props call these.
    void PowerNitro(int id) override;
    void PowerOffNitro(int id) override;
    void FireNitro(int id) override;
    void StopNitro(int id) override;
    RaceRegister::LapInfo* CurrentLapInfo() override;
    virtual void OnFireNitro(int /*id*/, bool /*fired*/) {}
    void TireFireStart();
    void TireFireStop();
    void ShowNitroEffect(bool fire);
    void SetPowerNitro(int id) { currentPowerNitros |= id; }
    void ClearPowerNitro(int id) { currentPowerNitros &= ~id; }
    bool IsPowerNtroActived(int id) const { return (id & currentPowerNitros) > 0; }
    void SetEffectNitro(int id) { currentEffectNitros |= id; }
    void ClearEffectNitro(int id) { currentEffectNitros &= ~id; }

    void TurnOnBlackLights(bool on);
    void TurnOnBlackTrail(bool on);
    void HideRaceCard(bool hide);
    void DestroyRacerCard();

    void FollowCar(ZorCar* other);
    virtual void OnFollowChanged(FollowMode mode);
    virtual void OnBeFollowed(ZorCar* other);
    virtual void HitCar(ZorCar& /*other*/) {}
    virtual void BlockCar(ZorCar& /*other*/) {}
    virtual void AutoN2O() {}

    bool RaceFinished() const { return isRaceFinished; }
    float PassDistance() const;
    int LapDistance() const;
    RaceCarHost& host() const { return raceMgr ? *raceMgr : RaceCarHost::Default(); }

    // Identity.
    int carId = 0;
    int carGid = 0;
    int carPaint = 0;
    std::string playerName;
    CarType carType = CarType::NONE;
    // Links.
    RaceCarHost* raceMgr = nullptr;
    std::shared_ptr<VehicleInfo> vehicle;
    std::shared_ptr<RaceRegister> registerInfo;  // this racer's result record ("register" in the race's terms)
    RaceCarSound* sound = nullptr;
    engine::Ref<engine::GameObject> mapIndicator;  // set by the minimap; may be absent
    engine::Transform* viewPoint = nullptr;
    // Result.
    bool isRaceFinished = false;
    int currentLap = 0;
    std::array<float, RaceConst::MAX_CIRCLES> timeRecords{};
    float totalTime = 0.f;
    int standing = 0;
    // Nitro.
    std::unique_ptr<RandomProp> stockNitro;
    std::unique_ptr<RandomProp> tempNitro;
    std::unique_ptr<Prop_NitroDrift> driftNitro;
    int currentPowerNitros = 0;
    int currentEffectNitros = 0;
    std::array<engine::Transform*, NITRO_COUNT_MAX> nitroTransforms{};
    std::array<engine::GameObject*, NITRO_COUNT_MAX> nitroEmitters{};
    // The flame script of each flame instance's first child (null where there is none).
    std::array<NitroFlame*, NITRO_COUNT_MAX> scriptNitroFile{};
    std::array<engine::GameObject*, NITRO_COUNT_MAX> tireEmitters{};
    bool nitroEffectShown = false;
    bool tireFireShown = false;
    // Lights and trails.
    std::vector<engine::GameObject*> blackLights;
    int blackLightsCount() const { return static_cast<int>(blackLights.size()); }
    bool IsBlackLightOn = false;
    std::vector<engine::Transform*> blackTrail;
    std::vector<engine::TrailRenderer*> blackTrailRenderer;
    int blackTrailCount() const { return static_cast<int>(blackTrail.size()); }
    // Effects.
    engine::Skidmarks* skidmarks = nullptr;
    engine::ParticleSystem* skidSmoke = nullptr;
    std::array<float, 4> skidmarkTime{};
    engine::GameObject* ringsEmiiter = nullptr;
    engine::Transform* shadowTransform = nullptr;
    engine::GameObject* racerCard = nullptr;
    engine::MeshFilter* positionMat = nullptr;
    // Times the car was put back on the track after 4 s with a wheel off the road (diagnostics).
    int repositionCount = 0;
    // Drifts begun since set-up (diagnostics).
    int driftStartCount = 0;
    // Follow.
    FollowMode followMode = FollowMode::NONE;
    ZorCar* followCar = nullptr;

protected:
    void OnLapChanged(int lap);
    void UpdateNitroPower();
    // The race's skid-mark renderer (made by the first car, found by the others) and its smoke.
    void SetupSkidmarks();
    void SetupNitro();
    // The rings shown when a bottle is picked up, under the model, off.
    void SetupEatNitro();
    void SetTrailRenderer();
    void SetupRacerCard(bool forAutoDriven);
    void StopNitroEatParticle();
    // What the race's stop writes into the register.
    void UpdateRegister();

private:
    // The roll all four tyres take in a frame, and the angle it was made for.
    bool tyreRollKnown = false;
    float tyreRollAngle = 0.f;
    engine::Quaternion tyreRoll;
    // The body's local yaw as its local Euler angles give it, and the local turn it was read off: the wheels
    // that mark the road in a frame all ask for the same one.
    float BodyLocalYaw();
    bool bodyYawKnown = false;
    engine::Quaternion bodyYawTurn;
    float bodyYaw = 0.f;
};
