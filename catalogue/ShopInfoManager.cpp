/*
 * Splits the shop table into lists by shop-type key and searches those lists.
 * PrepareShopInfoDictionary must run before the lookups, which otherwise find no rows, and again
 * after a content reset. The lists hold pointers into the table and own nothing.
 */
#include "catalogue/ShopInfoManager.h"

#include "catalogue/ContentTable.h"
#include "catalogue/ShopInfoData.h"

using ShopDictionary = ShopInfoManager::ShopDictionary;

ShopDictionary& ShopInfoManager::mShopInfoDictionary() {
    static content::LazyState<ShopDictionary> state;
    return state.Get();
}

ShopDictionary& ShopInfoModel::shopInfoDictionary() {
    static content::LazyState<ShopDictionary> state;
    return state.Get();
}

const char* ShopInfoManager::ShopTypeName(ShopType type) {
    switch (type) {
        case ShopType::SHOP_COIN:
            return "SHOP_COIN";
        case ShopType::SHOP_N2O:
            return "SHOP_N2O";
        case ShopType::SHOP_CAR:
            return "SHOP_CAR";
        case ShopType::SHOP_URD:
            return "SHOP_URD";
        case ShopType::SHOP_PNT:
            return "SHOP_PNT";
        case ShopType::SHOP_CPT:
            return "SHOP_CPT";
        case ShopType::SHOP_TKT:
            return "SHOP_TKT";
        case ShopType::SHOP_GIFT:
            return "SHOP_GIFT";
        case ShopType::SHOP_HIDE:
            return "SHOP_HIDE";
    }
    // Reached only by a value outside the named members.
    return "";
}

void ShopInfoManager::PrepareShopInfoDictionary() {
    ShopDictionary& dictionary = mShopInfoDictionary();
    dictionary.clear();
    auto rows = ShopInfoData::datas();
    // Matches the key of row 0, so the first comparison does not store an empty list.
    std::string key = ShopTypeName(ShopType::SHOP_COIN);
    std::vector<ShopInfo*> list;
    // A key whose rows were not consecutive would be replaced by its last run; the table keeps them together.
    for (int i = 0; i < ShopInfoData::_ID_MAX; ++i) {
        ShopInfo& row = rows[static_cast<std::size_t>(i)];
        if (row.ShopType() != key) {
            // At row 3 the key changes to SHOP_N2O, and rows 0 to 2 are stored under SHOP_COIN.
            dictionary[key] = std::move(list);
            key = row.ShopType();
            list.clear();
        }
        list.push_back(&row);
    }
    // No key change follows the last run, so SHOP_HIDE is stored here.
    dictionary[key] = std::move(list);
}

const std::vector<ShopInfo*>& ShopInfoManager::GetShopInfoByShopType(std::string_view type) {
    const ShopDictionary& dictionary = mShopInfoDictionary();
    auto found = dictionary.find(type);
    if (found != dictionary.end()) return found->second;
    static const std::vector<ShopInfo*> empty;
    return empty;
}

ShopInfo* ShopInfoManager::GetSuitedShopInfo(std::string_view type, int lackCurrency) {
    if (lackCurrency <= 0) return nullptr;
    const auto& rows = GetShopInfoByShopType(type);
    // Takes the first match, not the closest, so amounts must rise within a key: a lack of 100000
    // coins gives the 150000 pack.
    for (ShopInfo* row : rows) {
        if (row->GoodAmountOrId() >= lackCurrency) return row;
    }
    // A lack of 600000 coins exceeds every pack and gives the last, 500000; a lack of 200 N2O
    // gives null.
    if (!rows.empty() && type == ShopTypeName(ShopType::SHOP_COIN)) return rows.back();
    return nullptr;
}

const ShopDictionary& ShopInfoManager::Dictionary() {
    return mShopInfoDictionary();
}
