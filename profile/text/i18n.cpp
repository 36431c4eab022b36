#include "profile/text/i18n.h"

#include "engine/core/Log.h"
#include "profile/text/StringData.h"

std::int32_t i18n::currentLanguage = -1;

namespace {

// What a failed lookup answers. No valid id has an empty text, so callers can tell it apart.
const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

}  // namespace

const std::string& i18n::GetString(std::int32_t id) {
    if (currentLanguage < 0) {
        InitCurrentLanguage();
    }
    // Unsigned tests, so negative values fail them as well.
    const auto row = static_cast<std::uint32_t>(currentLanguage);
    const auto index = static_cast<std::uint32_t>(id);
    if (row >= static_cast<std::uint32_t>(StringData::_LANGUAGE_COUNT)) {
        engine::Log("i18n::GetString: language row " + std::to_string(currentLanguage) + " is out of range");
        return EmptyText();
    }
    if (index >= static_cast<std::uint32_t>(StringData::_ID_MAX)) {
        engine::Log("i18n::GetString: text id " + std::to_string(id) + " is out of range (0 to " +
                    std::to_string(StringData::_ID_MAX - 1) + ")");
        return EmptyText();
    }
    return StringData::data()[row][index];
}

std::int32_t i18n::CurrentLanguage() {
    return currentLanguage;
}

void i18n::SetCurrentLanguage(std::int32_t value) {
    if (value <= static_cast<std::int32_t>(LanguageEnum::English)) {
        currentLanguage = value;
    }
}

void i18n::InitCurrentLanguage() {
    currentLanguage = static_cast<std::int32_t>(LanguageEnum::English);
}

void i18n::ResetForTests() {
    currentLanguage = -1;
}
