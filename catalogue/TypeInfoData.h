// The compiled-in table of goods kinds; kind k is row k.
#pragma once

#include <vector>

#include "catalogue/ContentTable.h"
#include "catalogue/TypeInfo.h"

class TypeInfoData : public content::ContentData<TypeInfoData, TypeInfo> {
public:
    // Kind 0 takes part in no purchase, grant or reward.
    static constexpr int T_COIN = 1;  // coins: the currency of every price, and coin rewards
    static constexpr int T_CAR = 2;   // a car; the amount field holds the car id
    static constexpr int T_N2O = 3;   // super N2O
    static constexpr int T_PNT = 4;   // a paint
    static constexpr int T_URD = 5;   // a performance upgrade
    static constexpr int T_CPT = 6;   // a chapter unlock; also the kind of a prize-race entry fee
    static constexpr int T_TKT = 7;   // an exam ticket
    static constexpr int T_GIFT = 8;  // gift bag (not sold)
    static constexpr int T_GBC = 9;   // gift bag code (not sold)
    static constexpr int _ID_MAX = 10;

private:
    friend class content::ContentData<TypeInfoData, TypeInfo>;
    static void Build(std::vector<TypeInfo>& rows);
};
