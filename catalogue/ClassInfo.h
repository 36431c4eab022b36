// One car class (S, A, B, C). A lower class id is a stronger class; the garage, the result screen and the
// race loading screen show the letter, and online matches name a class by its GID.
#pragma once

#include <string>

#include "catalogue/ContentRecord.h"

class ClassInfo : public content::ContentRecord {
public:
    ClassInfo(int id, int gid, std::string classType) : ContentRecord(id, gid), mClassType(std::move(classType)) {}

    // The class letter.
    const std::string& ClassTypeName() const { return mClassType; }

private:
    std::string mClassType;
};
