// The fifteen car makes; row i has GID 35001 + i and name text 409 + i.
#pragma once

#include <span>

#include "catalogue/BrandInfo.h"

// Names the rows of the make table and gives access to them. The constants are row indexes running
// from 0 to 14 without gaps, and _ID_MAX is their count, which the builder uses as the number of
// rows. The span is a view of the shared rows, not a copy.
class BrandInfoData {
public:
    static constexpr int BRAND_CHVL = 0;
    static constexpr int BRAND_TESLA = 1;
    static constexpr int BRAND_PSCH = 2;
    static constexpr int BRAND_AUDI = 3;
    static constexpr int BRAND_MSRT = 4;
    static constexpr int BRAND_ASTN = 5;
    static constexpr int BRAND_LAMBO = 6;
    static constexpr int BRAND_BENZ = 7;
    static constexpr int BRAND_MCLAREN = 8;
    static constexpr int BRAND_FERRARI = 9;
    static constexpr int BRAND_PAGANI = 10;
    static constexpr int BRAND_KONEI = 11;
    static constexpr int BRAND_BUGATTI = 12;
    static constexpr int BRAND_LYKAN = 13;
    static constexpr int BRAND_SHELBY = 14;
    static constexpr int _ID_MAX = 15;

    static std::span<BrandInfo> datas();
};
