// One car-limit kind: which cars a level allows or advises. A level's limit id names a car (kinds 1, 3, 5) or a
// class (kinds 2, 4, 6; 0 S, 1 A, 2 B, 3 C).
#pragma once

#include <string>

#include "catalogue/ContentRecord.h"

class LimitInfo : public content::ContentRecord {
public:
    LimitInfo(int id, int gid, int stringId) : ContentRecord(id, gid), mStringId(stringId) {}

    int StringId() const { return mStringId; }
    // The hint in the current language.
    const std::string& Hint() const;

private:
    int mStringId;
};
