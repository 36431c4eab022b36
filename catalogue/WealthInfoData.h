// The worth of the goods the wealth score counts, keyed by shop row.
#pragma once

#include <span>

#include "catalogue/WealthInfo.h"

class WealthInfoData {
public:
    static std::span<const WealthInfo> datas();
};
