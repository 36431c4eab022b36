// One driver under whose name computer opponents race. Lower driver ids carry the higher skill ranks.
#pragma once

#include <optional>
#include <string>

#include "catalogue/ContentRecord.h"

class ArchiveInfo;

class RoleInfo : public content::ContentRecord {
public:
    RoleInfo() : ContentRecord(0, 0) {}
    RoleInfo(int id, int gid, int nameStringId, int rankId)
        : ContentRecord(id, gid), mNameStringId(nameStringId), mRankId(rankId) {}
    virtual ~RoleInfo() = default;
    RoleInfo(const RoleInfo&) = default;
    RoleInfo& operator=(const RoleInfo&) = default;
    RoleInfo(RoleInfo&&) = default;
    RoleInfo& operator=(RoleInfo&&) = default;

    // The driver's name in the current language (a driver of one race answers the name it was given).
    virtual std::optional<std::string> Name() const;
    // What the card above the car shows: the name.
    std::optional<std::string> ColorName() const { return Name(); }
    // The driver's skill rank, or null for a rank outside the table.
    ::ArchiveInfo* ArchiveInfo() const;
    int NameStringId() const { return mNameStringId; }
    int RankId() const { return mRankId; }

protected:
    int mNameStringId = 0;
    int mRankId = 0;
};

// A driver who exists for one race under a name given from outside (a prize race's server-chosen opponent,
// or the owner of a downloaded recording). Its numbers stay 0.
class RoleInfoMatch : public RoleInfo {
public:
    void SetName(std::string value) { name = std::move(value); }
    // The given name; none until SetName.
    std::optional<std::string> Name() const override { return name; }

private:
    std::optional<std::string> name;
};
