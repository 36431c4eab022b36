#include "catalogue/WealthInfoData.h"

#include <array>

namespace {
// Car rows 10/11 and 13..17 carry their shop GIDs out of row order.
const std::array<WealthInfo, 24> ROWS = {{
    {0, 40001, 1},         // one coin
    {3, 40004, 2000},      // one super N2O
    {6, 40007, 0},         // car 0
    {7, 40008, 30000},     // car 1
    {8, 40009, 100000},    // car 2
    {9, 40010, 200000},    // car 3
    {10, 40012, 250000},   // car 4
    {11, 40011, 280000},   // car 5
    {12, 40013, 300000},   // car 6
    {13, 40017, 350000},   // car 7
    {14, 40014, 400000},   // car 8
    {15, 40015, 450000},   // car 9
    {16, 40016, 480000},   // car 10
    {17, 40018, 500000},   // car 11
    {18, 40019, 600000},   // car 12
    {19, 40020, 700000},   // car 13
    {20, 40021, 800000},   // car 14
    {21, 40022, 1000000},  // car 15
    {47, 40048, 0},        // a paint in first place of its car
    {48, 40049, 20000},    // second place
    {49, 40050, 30000},    // third or fourth
    {50, 40051, 100000},   // fifth or sixth
    {51, 40052, 200000},   // seventh
    {52, 40053, 500000},   // all paints
}};
}  // namespace

std::span<const WealthInfo> WealthInfoData::datas() {
    return ROWS;
}
