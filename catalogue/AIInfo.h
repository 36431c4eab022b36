// One computer opponent of one level: its driver, car and paint, and the numbers the race drives it by
// (top speed, acceleration, strategy group, nitro rhythm and stock, steering, compensation).
#pragma once

#include <memory>
#include <string>

#include "catalogue/ContentRecord.h"

class CarInfo;
class PaintInfo;
class RoleInfo;

class AIInfo : public content::ContentRecord {
public:
    // Every number 0 and no rhythm.
    AIInfo() : ContentRecord(0, 0) {}
    // The arguments come in this order, not the field order.
    AIInfo(int id, int gid, int levelId, int roleInfoId, int aiLevel, int carId, int carPaintId, int aiGroup,
           int aiCompensate, int aiRotate, int ain2oAmount, std::string aiRhythmType, int aiCrush, int aiBlock,
           int aiUnfollow, int maxSpeed, int accele);
    virtual ~AIInfo() = default;
    AIInfo(const AIInfo&) = default;
    AIInfo& operator=(const AIInfo&) = default;
    AIInfo(AIInfo&&) = default;
    AIInfo& operator=(AIInfo&&) = default;

    int ID() const { return mId; }
    int LevelId() const { return mLevelId; }
    // The driver's skill-rank index; nothing reads it.
    int AILevel() const { return mAILevel; }
    // Top speed, km/h.
    int MaxSpeed() const { return mMaxSpeed; }
    // Seconds from 0 to 100 km/h: 75 / acceleration number in 32-bit floats (infinite for 0).
    float RealAccele() const { return 75.0f / static_cast<float>(mAccele); }
    // Strategy group: 0 low, 1 middle, 2 hard; the race runs one speed rubber band per group.
    int AIGroup() const { return mAIGroup; }
    // The car loses speed while drifting by 11 minus this factor (2..10).
    int AIRotate() const { return mAIRotate; }
    // When stock nitro is fired: "Lead", "Stale" or "Surpass"; empty for an opponent built without one.
    const std::string& AIRhythmType() const { return mAIRhythmType; }
    // -1: top speed and 0-100 time are pulled toward the player's car at set-up; 0: used as they stand.
    int AICompensate() const { return mAICompensate; }
    // Nitro stock at the start; -1 starts empty and gains one each time the player fires one.
    int AIN2OAmount() const { return mAIN2OAmount; }
    int AICrush() const { return mAICrush; }
    int AIBlock() const { return mAIBlock; }
    int AIUnfollow() const { return mAIUnfollow; }
    int RoleInfoId() const { return mRoleInfoId; }
    int CarId() const { return mCarId; }
    int CarPaintId() const { return mCarPaintId; }
    int Accele() const { return mAccele; }

    // The driver (a table row; an opponent of one race answers the driver it was given).
    virtual const ::RoleInfo* RoleInfo() const;
    // The car and the paint, or null when the managers know none.
    ::CarInfo* CarInfo() const;
    ::PaintInfo* PaintInfo() const;

protected:
    int mLevelId = 0;
    int mRoleInfoId = 0;
    int mAILevel = 0;
    int mCarId = 0;
    int mCarPaintId = 0;
    int mAIGroup = 0;
    std::string mAIRhythmType;
    int mAIRotate = 0;
    int mAICompensate = 0;
    int mAIN2OAmount = 0;
    int mAIUnfollow = 0;
    int mAICrush = 0;
    int mAIBlock = 0;
    int mMaxSpeed = 0;
    int mAccele = 0;
};

// An opponent built for one race from outside data: a prize race's server-chosen opponent or a car of a
// downloaded recording. Its ids continue behind the table: the opponent at race position i has id
// FIRST_ID + i and GID FIRST_GID + i, level 0 and driver rank MATCH_AI_LEVEL.
class AIInfoMatch : public AIInfo {
public:
    static constexpr int FIRST_ID = 441;
    static constexpr int FIRST_GID = 23442;
    static constexpr int MATCH_AI_LEVEL = 8;

    AIInfoMatch() = default;
    // The table arguments without the driver id, which stays 0.
    AIInfoMatch(int id, int gid, int levelId, int aiLevel, int carId, int carPaintId, int aiGroup, int aiCompensate,
                int aiRotate, int ain2oAmount, std::string aiRhythmType, int aiCrush, int aiBlock, int aiUnfollow,
                int maxSpeed, int accele)
        : AIInfo(id, gid, levelId, 0, aiLevel, carId, carPaintId, aiGroup, aiCompensate, aiRotate, ain2oAmount,
                 std::move(aiRhythmType), aiCrush, aiBlock, aiUnfollow, maxSpeed, accele) {}

    // The driver of this race (a RoleInfoMatch as its builders make it), owned by the opponent.
    void SetRoleInfo(std::shared_ptr<::RoleInfo> info) { roleInfo = std::move(info); }
    // The given driver; null until SetRoleInfo.
    const ::RoleInfo* RoleInfo() const override { return roleInfo.get(); }

private:
    std::shared_ptr<::RoleInfo> roleInfo;
};
