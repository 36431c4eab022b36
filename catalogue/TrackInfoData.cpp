/*
 * Fills the track table with seven literal rows. Build is the private hook that the header opens
 * to the ContentData base by friendship, and it forwards to BuildRows. Row ids run from 0 to 6 and
 * equal the row's position; GIDs and name ids rise in step with them.
 */
#include "catalogue/TrackInfoData.h"

#include <vector>

#include "catalogue/ContentTable.h"

namespace {
using Lanes = std::optional<std::string>;
// Marks a place without bottles; its distance in the same row is 0.
const Lanes NONE = std::nullopt;

void BuildRows(std::vector<TrackInfo>& rows) {
    using content::gid::TRACK;
    rows.reserve(TrackInfoData::_ID_MAX);
    rows.emplace_back(0, TRACK + 0, 386, "S14", "track_1", 1790, std::array{750, 1650, 0, 0, 0},
                      std::array<Lanes, 5>{"LMR", "LMR", NONE, NONE, NONE}, std::array{500, 1100, 0, 0, 0});
    rows.emplace_back(1, TRACK + 1, 387, "S10", "track_2", 2208, std::array{200, 1300, 0, 0, 0},
                      std::array<Lanes, 5>{"LMR", "LMR", NONE, NONE, NONE}, std::array{700, 1440, 0, 0, 0});
    rows.emplace_back(2, TRACK + 2, 388, "S11", "track_3", 2362, std::array{200, 1900, 0, 0, 0},
                      std::array<Lanes, 5>{"LMR", "MR", NONE, NONE, NONE}, std::array{750, 1540, 0, 0, 0});
    rows.emplace_back(3, TRACK + 3, 389, "S13", "track_4", 2388, std::array{1000, 1800, 0, 0, 0},
                      std::array<Lanes, 5>{"LMR", "LR", NONE, NONE, NONE}, std::array{760, 1560, 0, 0, 0});
    // Lane texts pair with distances by position: three bottles at 500 m, one in lane R at 1100,
    // two (L and R) at 2400 and one in R at 3075.
    rows.emplace_back(4, TRACK + 4, 390, "S16", "track_5", 3910, std::array{500, 1100, 2400, 3075, 0},
                      std::array<Lanes, 5>{"LMR", "R", "LR", "R", NONE}, std::array{940, 1910, 2900, 0, 0});
    rows.emplace_back(5, TRACK + 5, 391, "S17", "track_6", 4389, std::array{900, 1800, 2700, 3800, 0},
                      std::array<Lanes, 5>{"LR", "L", "R", "LMR", NONE}, std::array{1060, 2150, 3260, 0, 0});
    rows.emplace_back(6, TRACK + 6, 392, "S15", "track_7", 3458, std::array{1100, 2540, 3190, 0, 0},
                      std::array<Lanes, 5>{"LMR", "L", "R", NONE, NONE}, std::array{830, 1690, 2570, 0, 0});
}
}  // namespace

void TrackInfoData::Build(std::vector<TrackInfo>& rows) {
    BuildRows(rows);
}
