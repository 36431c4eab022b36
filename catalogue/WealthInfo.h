// The worth of one shop good in the wealth score (a coin, a super N2O, a car, a paint, all paints).
#pragma once

struct WealthInfo {
    WealthInfo(int goodID, int GID, int wealth) : goodID(goodID), GID(GID), wealth(wealth) {}

    int goodID;  // row of the shop catalogue
    int GID;     // that row's global id
    int wealth;  // worth of one of the goods
};
