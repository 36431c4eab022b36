// One car make. Kept for its ids and names; no car refers to a make and no screen reads the table.
#pragma once

#include <string>

#include "catalogue/ContentRecord.h"

class BrandInfo : public content::ContentRecord {
public:
    BrandInfo(int id, int gid, int stringId) : ContentRecord(id, gid), mNameStringId(stringId) {}

    // The make's name in the current language.
    std::string Name() const;
    int NameStringId() const { return mNameStringId; }

private:
    int mNameStringId;
};
