// A purchase request: what is bought, for how many coins, under which name, and the message shown once it is
// bought. Every shop row owns one; records fill its name and message and hand it to BuyInfoModel::Buy.
// Shared (std::shared_ptr) because the row, the record and a pending purchase may all hold it.
#pragma once

#include <optional>
#include <string>

class BuyInfo {
public:
    // An empty request: every number 0, texts none.
    BuyInfo() = default;
    // item, itemLow and descId are -1 when absent.
    BuyInfo(int id, int gid, std::string name, int typeCurrency, int currency, int typeItem,
            std::optional<int> item = std::nullopt, std::optional<int> itemLow = std::nullopt,
            std::optional<int> descId = std::nullopt)
        : id(id),
          gid(gid),
          name(std::move(name)),
          typeCurrency(typeCurrency),
          currency(currency),
          typeItem(typeItem),
          item(item.value_or(-1)),
          itemLow(itemLow.value_or(-1)),
          descId(descId.value_or(-1)) {}

    // Catalogue row of the goods (0 in a request a screen builds itself, such as a prize-race fee).
    int Id() const { return id; }
    // Global id of the goods; the label of the exchange analytics event.
    int GID() const { return gid; }
    // Display name: the purchase event's item name and the not-enough-coins dialog's title.
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    // Goods kind of the currency (1: coins).
    int TypeCurrency() const { return typeCurrency; }
    // Price in coins.
    int Currency() const { return currency; }
    void SetCurrency(int value) { currency = value; }
    // Goods kind of what is bought.
    int TypeItem() const { return typeItem; }
    void SetTypeItem(int value) { typeItem = value; }
    // Amount, or the car index for car goods; -1 when absent.
    int Item() const { return item; }
    void SetItem(int value) { item = value; }
    int ItemLow() const { return itemLow; }
    void SetItemLow(int value) { itemLow = value; }
    // Text id of the success message; -1 when absent.
    int DescId() const { return descId; }
    void SetDescId(int value) { descId = value; }
    const std::optional<std::string>& ItemName() const { return itemName; }
    // The success message for goods other than coins and N2O; none until a row or record sets it.
    const std::optional<std::string>& Desc() const { return desc; }
    void SetDesc(std::optional<std::string> value) { desc = std::move(value); }

    // How many of the goods the purchase brings: 1 for a car or a paint, else the amount. Fixed at the first read.
    int ItemCount();

private:
    int id = 0;
    int gid = 0;
    std::string name;
    int typeCurrency = 0;
    int currency = 0;
    int typeItem = 0;
    int item = 0;
    int itemLow = 0;
    int descId = 0;
    std::optional<std::string> itemName;
    std::optional<std::string> desc;
    int itemCount = -1;  // until first read
};
