// Starting balances of a new profile and the names of the item icon sprites.
#pragma once

class GameData {
public:
    GameData() = delete;

    // Coins of a new profile.
    static constexpr int VAL_INIT_COIN = 10000;
    // N2O bottles of a new profile.
    static constexpr int VAL_INIT_N2O = 5;
    // Seconds; nothing reads it.
    static constexpr float VAL_TIME_SOUND_BTN_CONTINUE = 1.0f;
    // Prefix of item sprite names; nothing reads it.
    static constexpr const char* ITEM_IMG_PRE = "item_";

    // Item icon sprites: each member's name is the sprite's name (ItemImgName gives it as text).
    enum ItemImgEnum {
        item_diamond = 0,
        item_coin = 1,
        item_gas = 2,
        item_CAR_ = 3,
        item_n2o = 4,
        item_dash = 5,
        item_magnet = 6,
        item_cross = 7,
        IconCoin = 8,
        IconN2O = 9,
    };
    // The sprite name of an icon ("item_coin" for item_coin); empty for a value outside the list.
    static const char* ItemImgName(int icon) {
        static constexpr const char* names[] = {"item_diamond", "item_coin",   "item_gas",   "item_CAR_", "item_n2o",
                                                "item_dash",    "item_magnet", "item_cross", "IconCoin",  "IconN2O"};
        return icon >= 0 && icon < 10 ? names[icon] : "";
    }
};
