// One wealth tier: its name, the lowest score in it, and the multiple of the daily sign-in rewards.
#pragma once

#include <string>

struct WealthLevel {
    WealthLevel(int id, int GID, int name, int wealthBegin, float multiples)
        : id(id), GID(GID), name(name), wealthBegin(wealthBegin), multiples(multiples) {}

    // The tier's name in the current language.
    std::string GetWealthName() const;

    int id;           // tier 0..9
    int GID;          // 51001 + tier
    int name;         // text id of the name
    int wealthBegin;  // lowest score of the tier
    float multiples;  // sign-in reward multiple
};
