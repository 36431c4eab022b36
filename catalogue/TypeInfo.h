// One goods kind: what a shop good is, or what it is paid in (coins, a car, super N2O, a paint, ...).
// Shop rows, the buy flow, upgrades and sign-in rewards name a kind by its number and reach it here.
#pragma once

#include <string>

#include "catalogue/CatalogueText.h"
#include "catalogue/ContentRecord.h"

class TypeInfo : public content::ContentRecord {
public:
    // number 0..9, GID 41001 + number, text id of the kind's name (440 + number).
    TypeInfo(int id, int gid, int nameStringId) : ContentRecord(id, gid), mNameStringId(nameStringId) {}

    int NameStringId() const { return mNameStringId; }
    // The kind's name in the current language.
    const std::string& TypeName() const { return content::Text(mNameStringId); }

private:
    int mNameStringId;
};
