/*
 * Builds the closed ring of track sections and prepares it for a race. The build sorts the child
 * sections by the number in their names, links and measures them, and adds up the lap length. The
 * race-time step relies on those links and lengths: it walks from element 0 and gives each section
 * it reaches its distance from the start.
 */
#include "race/track/ZorSectionManager.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "race/track/ZorSection.h"

void ZorSectionManager::Initalize(bool isRacingReverse) {
    racingReverse = isRacingReverse;
    ZorSection* start = StartSection();
    if (!start) return;
    start->distance = 0.f;
    start->Initialize();
    ZorSection* previous = start;
    // The walk ends on coming back to the start or at a missing link. Lengths of 10, 20 and 30
    // give the distances 0, 10 and 30.
    for (ZorSection* s = start->Next(); s && s != start; s = s->Next()) {
        s->Initialize();
        s->distance = previous->distance + previous->length;
        previous = s;
    }
}

ZorSection* ZorSectionManager::GetSection(int index) const {
    if (index < 0 || index >= SectionCount()) return nullptr;
    return sections[index];
}

namespace {
bool ReadIndex(const std::string& name, long& value) {
    const char* first = name.data();
    const char* last = first + name.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    // The whole name must be one number: "007" reads as 7, while "12a", " 5" and an empty name
    // fail.
    return !name.empty() && ec == std::errc() && ptr == last;
}
}  // namespace

bool ZorSectionManager::Editor_InitializeFromInspector() {
    std::vector<std::pair<long, ZorSection*>> numbered;
    for (ZorSection* s : gameObject()->GetComponentsInChildren<ZorSection>(true)) {
        long index = 0;
        if (!ReadIndex(s->gameObject()->name, index)) {
            engine::Log("ZorSectionManager: section name is not a ring index: " + s->gameObject()->name);
            // Failing here leaves the earlier `sections` list untouched, whereas the check for
            // fewer than two sections comes after the list has been replaced.
            return false;
        }
        numbered.emplace_back(index, s);
    }
    // Comparing numbers puts 9 before 10, which sorting the names as text would not. Sections with
    // equal numbers keep the order in which they were collected.
    std::stable_sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    sections.clear();
    for (auto& [index, s] : numbered) sections.push_back(s);
    const int n = SectionCount();
    if (n < 2) {
        engine::Log("ZorSectionManager: a ring needs at least two sections, found " + std::to_string(n));
        return false;
    }
    racingReverse = false;
    // The two ends are linked separately because their neighbours wrap round. With two sections
    // this loop does not run, and each becomes both previous and next of the other.
    for (int i = 1; i <= n - 2; ++i) sections[i]->Editor_IntializeFromInspector(this, sections[i - 1], sections[i + 1]);
    sections[0]->Editor_IntializeFromInspector(this, sections[n - 1], sections[1]);
    sections[n - 1]->Editor_IntializeFromInspector(this, sections[n - 2], sections[0]);
    roadLength = 0.f;
    for (ZorSection* s : sections) roadLength += s->length;
    return true;
}
