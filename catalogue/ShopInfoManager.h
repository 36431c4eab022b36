// Groups the shop catalogue by shop-type key and answers lookups by key, including which coin pack would
// cover a shortfall. The profile load groups the rows once at start-up.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

class ShopInfo;

class ShopInfoManager {
public:
    // Used only through its member names, which are the group keys. "SHOP_TRYCAR" (rows 22-37) is no member.
    enum class ShopType {
        SHOP_COIN = 0,
        SHOP_N2O,
        SHOP_CAR,
        SHOP_URD,
        SHOP_PNT,
        SHOP_CPT,
        SHOP_TKT,
        SHOP_GIFT,
        SHOP_HIDE
    };
    static const char* ShopTypeName(ShopType type);

    // Rebuilds the grouping: runs of rows with the same key, in table order.
    static void PrepareShopInfoDictionary();

    // The stored list of that key (the same object on every call), or an empty list that is not stored.
    static const std::vector<ShopInfo*>& GetShopInfoByShopType(std::string_view type);

    // The first row of the key whose first amount covers `lackCurrency`; the key's last row when none does and
    // the key is "SHOP_COIN"; none for a shortfall of 0 or below or a key without rows.
    static ShopInfo* GetSuitedShopInfo(std::string_view type, int lackCurrency);

    using ShopDictionary = std::map<std::string, std::vector<ShopInfo*>, std::less<>>;

    // The grouping as it stands (empty before the first PrepareShopInfoDictionary).
    static const ShopDictionary& Dictionary();

private:
    // Created empty on first use (and again after a content reset).
    static ShopDictionary& mShopInfoDictionary();
};

// A second map from shop-type key to rows, kept beside the manager's grouping. The game never fills or reads it;
// it starts empty on first use like the manager's.
class ShopInfoModel {
public:
    static ShopInfoManager::ShopDictionary& shopInfoDictionary();
};
