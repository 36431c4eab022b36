// One day of the seven-day sign-in cycle: coins or super N2O, paid as the base amount times the multiple of
// the player's wealth tier. The sign-in screen calls Obtain for the day signed in for.
#pragma once

#include <string>

#include "catalogue/ContentRecord.h"

class TypeInfo;

class DailyInfo : public content::ContentRecord {
public:
    // The icon name is not kept (AwardImg follows from the kind); the kind number is resolved at once.
    DailyInfo(int id, int gid, const std::string& icon, int goodType, int goodIdOrCount);

    // The reward's goods kind.
    TypeInfo* AwardType() const { return mGoodType; }
    // The base amount; for a car reward, the car id.
    int AwardCountOrId() const { return mGoodIdOrCount; }
    // Sprite of the reward's icon: "IconCoin", "IconN2O", or empty for any other kind.
    std::string AwardImg() const;
    // The reward text with the scaled amount; empty for a kind that is neither coins nor super N2O.
    std::string AwardHint() const;
    // The base amount times the multiple of the saved wealth tier, truncated toward zero.
    int ScaledAmount() const;

    // Pays the reward, shows its text as a toast and answers how long the toast shows (seconds).
    float Obtain();

private:
    int KindNumber() const;

    TypeInfo* mGoodType;
    int mGoodIdOrCount;
};
