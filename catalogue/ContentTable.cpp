/*
 * Keeps the generation number by which lazy tables and states notice a reset, and builds the keys
 * of saved values.
 */
#include "catalogue/ContentTable.h"

namespace content {

namespace {
std::uint64_t& GenerationCounter() {
    // Starts at 1, so it differs from the 0 a new LazyTable holds.
    static std::uint64_t generation = 1;
    return generation;
}
}  // namespace

std::uint64_t Generation() {
    return GenerationCounter();
}

void ResetForTests() {
    // Frees nothing itself: each table clears its rows on its own next touch.
    ++GenerationCounter();
}

std::string Key(std::string_view keyText, int number) {
    std::string key(keyText);
    key += std::to_string(number);
    return key;
}

}  // namespace content
