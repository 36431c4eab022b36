// The plumbing every compiled-in content table shares: tables built on first touch, one reset for tests,
// lookups by index id and by global id, and per-id preference keys. Used by every ...Data and ...Manager
// class of the catalogue.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// Leading digits of the five-digit global ids, one run per table. A record's GID is what leaves the program
// (online records, replay files, server answers, analytics labels). Row i usually carries first + i, but the
// car and shop tables list theirs out of row order, so lookups by GID always search.
namespace gid {
inline constexpr int CHAPTER = 10001;
inline constexpr int LEVEL = 20001;
inline constexpr int TRACK = 21001;
inline constexpr int MODE = 22001;
inline constexpr int AI = 23001;
inline constexpr int ROLE = 24001;
inline constexpr int CAR = 30001;
inline constexpr int UPGRADE = 31001;
inline constexpr int LIMIT = 32001;
inline constexpr int CLASS = 33001;
inline constexpr int PAINT = 34001;
inline constexpr int BRAND = 35001;
inline constexpr int SHOP = 40001;
inline constexpr int TYPE = 41001;
inline constexpr int ARCHIVE = 50001;
inline constexpr int WEALTH = 51001;
inline constexpr int DAILY = 60001;
}  // namespace gid

// Bumped by ResetForTests; every LazyTable and LazyState compares it on each touch.
std::uint64_t Generation();

// Drops every content table and manager state built so far; the next touch rebuilds them and so reads the
// preference store again. For tests, after the store was reopened on a fresh folder.
void ResetForTests();

// Preference key of a record's saved value: the key text followed directly by the decimal number, with no
// separator ("LevelunlockStars" + 12 -> "LevelunlockStars12").
std::string Key(std::string_view keyText, int number);

// A table's rows, built by `build` on the first touch and again on the first touch after ResetForTests.
// The rows are never added to or removed afterwards, so pointers to them stay valid until the next reset.
template <class Record>
class LazyTable {
public:
    using Builder = void (*)(std::vector<Record>&);
    explicit LazyTable(Builder build) : build(build) {}

    std::vector<Record>& Rows() {
        if (!built || builtFor != Generation()) {
            rows.clear();
            build(rows);
            built = true;
            builtFor = Generation();
        }
        return rows;
    }

private:
    Builder build;
    std::vector<Record> rows;
    bool built = false;
    std::uint64_t builtFor = 0;
};

// A manager's static state: default-constructed on first touch and again after ResetForTests.
template <class State>
class LazyState {
public:
    State& Get() {
        if (!built || builtFor != Generation()) {
            state = State{};
            built = true;
            builtFor = Generation();
        }
        return state;
    }

private:
    State state{};
    bool built = false;
    std::uint64_t builtFor = 0;
};

// Row `id` of a table, or null outside it.
template <class Record>
Record* ById(std::span<Record> rows, int id) {
    if (id < 0 || static_cast<std::size_t>(id) >= rows.size()) return nullptr;
    return &rows[static_cast<std::size_t>(id)];
}

// First row carrying `gid`, or null when none does. A linear search: the tables are small and some list
// their GIDs out of row order.
template <class Record>
Record* ByGID(std::span<Record> rows, int gid) {
    for (auto& row : rows) {
        if (row.GID() == gid) return &row;
    }
    return nullptr;
}

// The static side every ...Data class shares: its rows built on first touch by Data::Build, and the lookups by
// index id and by GID. Data derives from ContentData<Data, Record> and defines
//     static void Build(std::vector<Record>& rows);
template <class Data, class Record>
class ContentData {
public:
    // The rows; row i is the record with id i.
    static std::span<Record> datas() {
        static LazyTable<Record> table(&Data::Build);
        return table.Rows();
    }
    // Row `id`, or null outside the table.
    static Record* GetById(int id) { return ById(datas(), id); }
    // First row carrying `gid`, or null.
    static Record* GetByGID(int gid) { return ByGID(datas(), gid); }
};

}  // namespace content
