// The player's wealth score (coins, super N2O, owned cars and paints at fixed worths) and its tier. The score
// is saved; it is recomputed at start-up, by the online client and by the rank dialog, and read as saved by
// everyone else (the sign-in rewards scale by its tier).
#pragma once

#include "catalogue/WealthLevel.h"

class WealthManager {
public:
    static constexpr const char* KEY_WEALTH = "key_total_wealth";

    // The score: cached; the first read in the process loads the saved value (default 0).
    static int Wealth();
    // Caches and stores the score at once.
    static void SetWealth(int value);
    // Recomputes the score from the balances and the owned goods and stores it. Saturates instead of wrapping.
    static void UpdateWealth();

    // Tier index of a score: the highest tier whose lowest score it reaches; 0 below 0.
    static int GetWealthLevelByWealth(int wealth);
    // Tier index of the saved score.
    static int GetWealthLevel();
    // Tier of a score (other players' scores in the ranking).
    static const WealthLevel& GetWealthLevel(int wealth);
    // Tier of the saved score.
    static const WealthLevel& GetCurrentWealth();

    // Worth of one of the goods of a shop row, 0 when the row counts for nothing.
    static int GetGoodWealthByGoodID(int goodID);
    static int GetGoodWealthByGID(int gid);
};
