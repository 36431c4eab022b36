/*
 * Works out a purchase's item count and keeps it, so later changes to the item or its kind do not
 * alter a stored count.
 */
#include "catalogue/BuyInfo.h"

#include "catalogue/TypeInfoData.h"

int BuyInfo::ItemCount() {
    if (itemCount == -1) {
        itemCount = (typeItem == TypeInfoData::T_CAR || typeItem == TypeInfoData::T_PNT) ? 1 : item;
    }
    return itemCount;
}
