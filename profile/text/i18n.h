// The one text lookup of the game: a text id (0 to 644, the StringData::STR_ constants) to its text in the
// current language. Every screen, dialog, record and tip fetches its texts here.
#pragma once

#include <cstdint>
#include <string>

class i18n {
public:
    i18n() = delete;

    enum class LanguageEnum : std::int32_t { Chinese = 0, English = 1, Default = 1 };

    // The text of `id` in the current language: a reference to the table's own text, valid for the whole run
    // (the same id gives the same object every time). The first lookup chooses English. An id outside 0 to 644
    // is a caller's bug: it logs a line and answers the empty text, which no valid id ever gives.
    static const std::string& GetString(std::int32_t id);

    // The stored language row as it is, with no choice made: -1 before the first lookup, then 1 unless a screen
    // switched it. Callers treat 0 as Chinese and every other value, -1 included, as English.
    static std::int32_t CurrentLanguage();

    // Switches the row of every later lookup. Values above 1 are ignored; a negative value makes the next lookup
    // choose again (English). Nothing in the game calls it today; the language is never saved.
    static void SetCurrentLanguage(std::int32_t value);

    // Chooses English. GetString calls it on its first lookup.
    static void InitCurrentLanguage();

    // Back to the state of a fresh start (no language chosen), so tests do not leak into each other.
    static void ResetForTests();

private:
    static std::int32_t currentLanguage;
};
