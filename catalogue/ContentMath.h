// Arithmetic the catalogue must not get wrong at the edges: sums of coins and points that cannot wrap, and
// indexes read back from the preference store that cannot leave their table.
#pragma once

#include <cstdint>
#include <limits>

namespace content {

// a + b computed in 64 bits and saturated to the 32-bit range: a wrapped sum would turn a rich player poor.
inline int SaturatingAdd(std::int64_t a, std::int64_t b) {
    const std::int64_t sum = a + b;  // both come from 32-bit values or 64-bit sums of a few of them
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

// `value` when it lies in [0, count), else `fallback`. For indexes read from the store, which a damaged or
// edited profile may hold out of range.
inline int IndexOr(int value, int count, int fallback) {
    return (value >= 0 && value < count) ? value : fallback;
}

}  // namespace content
