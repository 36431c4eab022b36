// One race mode: what wins a race (rank, time, elimination, exam). Levels refer to it by row.
#pragma once

#include <string>

#include "catalogue/ContentRecord.h"

class ModeInfo : public content::ContentRecord {
public:
    ModeInfo(int id, int gid, int nameId, int descId)
        : ContentRecord(id, gid), mNameStringId(nameId), mDescStringId(descId) {}

    int NameStringId() const { return mNameStringId; }
    int DescStringId() const { return mDescStringId; }
    // Name and description in the current language.
    const std::string& ModeName() const;
    const std::string& Desc() const;

private:
    int mNameStringId;
    int mDescStringId;
};
