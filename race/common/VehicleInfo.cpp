/*
 * Turns catalogue records into the racer that a race builds. The player form copies the car's
 * current name, paint and numbers. The opponent form reads an opponent record and may first weaken
 * its numbers through CompensateOpponent. Both finish by packing top speed and 0-100 time into
 * engineData, not yet compressed by AdjustSpeedByGlobalRatio.
 */
#include "race/common/VehicleInfo.h"

#include <algorithm>
#include <string>

#include "catalogue/AIInfo.h"
#include "catalogue/CarInfo.h"
#include "catalogue/RoleInfo.h"
#include "engine/core/Log.h"
#include "race/common/RaceConst.h"

namespace {
// Shortens a number for the log: 224.000000 becomes 224 and 3.800000 becomes 3.8. The decimal
// point stops the trimming, so 100 does not shrink to 1.
std::string Number(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

VehicleInfo::VehicleInfo(bool isHero, std::string namePlayer, std::string imgHead, CarInfo* car)
    : isHero(isHero), namePlayer(std::move(namePlayer)), imgHead(std::move(imgHead)), carInfo(car) {
    if (!car) {
        // The parameter was already moved into the member, so the name has to be read through
        // this.
        engine::Log("VehicleInfo: no car for " + this->namePlayer);
        return;
    }
    carName = car->CarName();
    nameVehicle = car->Alias();
    carId = car->Id();
    paintInfo = car->GetCurrentSelectedPaint();
    engineData = ZorCar_EngineData(static_cast<float>(car->CurrentMaxSpeed()), car->CurrentRealAccele());
}

VehicleInfo::EngineNumbers VehicleInfo::CompensateOpponent(int opponentSpeed, float opponentAccel, int playerSpeed,
                                                           float playerAccel, int baseSpeed, float baseAccel) {
    EngineNumbers out{static_cast<float>(opponentSpeed), opponentAccel};
    // With opponent 300, player 200 and base 280, the cut gives 300 - 100 x 0.8 = 220, and the
    // floor 280 x 0.8 = 224 wins.
    if (playerSpeed < opponentSpeed)
        out.topSpeed = std::max(static_cast<float>(opponentSpeed) -
                                    static_cast<float>(opponentSpeed - playerSpeed) * RaceConst::COMPENSTATE_DOWN_RATIO,
                                static_cast<float>(baseSpeed) * RaceConst::COMPENSTATE_DOWN_LIMIT);
    // A longer time is slower, so the limit is a maximum here: opponent 3 s, player 5 s, base 3.2
    // s gives 4.6 s, held at 3.2 / 0.8 = 4 s.
    if (playerAccel > opponentAccel)
        out.accel100 = std::min(opponentAccel - (opponentAccel - playerAccel) * RaceConst::COMPENSTATE_DOWN_RATIO,
                                baseAccel / RaceConst::COMPENSTATE_DOWN_LIMIT);
    return out;
}

VehicleInfo::VehicleInfo(const AIInfo& ai, const VehicleInfo& player, std::shared_ptr<const AIInfo> owned)
    : isHero(false), aiInfo(&ai), ownedAiInfo(std::move(owned)) {
    carInfo = ai.CarInfo();
    carId = ai.CarId();
    if (const RoleInfo* role = ai.RoleInfo()) namePlayer = role->Name().value_or("");
    if (carInfo) {
        carId = carInfo->Id();
        carName = carInfo->CarName();
        nameVehicle = carInfo->Alias();
    } else {
        engine::Log("VehicleInfo: opponent " + std::to_string(ai.Id()) + " has no car " + std::to_string(ai.CarId()));
    }
    paintInfo = ai.PaintInfo();

    EngineNumbers n{static_cast<float>(ai.MaxSpeed()), ai.RealAccele()};
    // Only -1 asks for the weakening, and both cars must be known. The player's numbers come from
    // the car row, because player.engineData already carries the extra 0.1 km/h.
    if (ai.AICompensate() == -1 && carInfo && player.carInfo) {
        n = CompensateOpponent(ai.MaxSpeed(), ai.RealAccele(), player.carInfo->CurrentMaxSpeed(),
                               player.carInfo->CurrentRealAccele(), carInfo->BaseMaxSpeed(), carInfo->BaseRealAccele());
        engine::Log(namePlayer + "======== speed from: " + std::to_string(ai.MaxSpeed()) + "=>" + Number(n.topSpeed) +
                    ", accel: " + Number(ai.RealAccele()) + " => " + Number(n.accel100));
    }
    engineData = ZorCar_EngineData(n.topSpeed, n.accel100);
}
