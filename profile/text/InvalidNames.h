// The nick-name filter: a fixed list of banned words that no typed name may hold. The profile drawer and the
// personal-information dialog ask it before they store a nickname or a full name; they refuse empty names
// themselves.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class InvalidNames {
public:
    InvalidNames() = delete;

    // The banned words in list order (UTF-8), built on first use and kept for the whole run.
    static const std::vector<std::string>& names();

    // False when some banned word occurs in `name` as a contiguous run of characters, true otherwise (so the
    // empty name is valid). The match is exact: letter case counts, full-width and half-width forms differ, and
    // nothing is trimmed or normalised. `name` is UTF-8.
    static bool isValidName(std::string_view name);
};
