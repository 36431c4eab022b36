/*
 * Exercises the text lookup and its current-language setting, which is state shared by the whole
 * process. The setting starts at -1, meaning none chosen, and the first lookup turns it into 1,
 * English. Each test therefore starts from a reset, and the order of lookups and writes within it
 * matters.
 */
#include "profile/text/i18n.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "profile/text/StringData.h"

namespace {

class I18n : public ::testing::Test {
protected:
    void SetUp() override { i18n::ResetForTests(); }
    void TearDown() override { i18n::ResetForTests(); }
};

TEST_F(I18n, TheFirstLookupChoosesEnglish) {
    EXPECT_EQ(i18n::CurrentLanguage(), -1);
    EXPECT_EQ(i18n::GetString(0), "Back");
    EXPECT_EQ(i18n::CurrentLanguage(), 1);
    EXPECT_EQ(i18n::GetString(644), "TextLevelEn");
}

TEST_F(I18n, ALookupAnswersTheTablesOwnText) {
    // Addresses are compared, not contents, so a lookup that returned a copy would fail.
    const std::string& first = i18n::GetString(StringData::STR_10001);
    EXPECT_EQ(&first, &i18n::GetString(0));
    EXPECT_EQ(&first, &StringData::data()[StringData::LANGUAGE_English][0]);
}

TEST_F(I18n, WritesSwitchTheRowOrAreIgnored) {
    // This lookup moves the setting from -1 to 1, so the refused write of 2 has a chosen language
    // to leave untouched.
    i18n::GetString(0);
    i18n::SetCurrentLanguage(2);
    EXPECT_EQ(i18n::CurrentLanguage(), 1) << "values above 1 are refused";
    EXPECT_EQ(i18n::GetString(632), "BtnChangePaintDisabledEn");

    i18n::SetCurrentLanguage(static_cast<std::int32_t>(i18n::LanguageEnum::Chinese));
    EXPECT_EQ(i18n::CurrentLanguage(), 0);
    EXPECT_EQ(i18n::GetString(0), "返回");
    EXPECT_EQ(i18n::GetString(632), "BtnChangePaintDisabled");

    i18n::SetCurrentLanguage(-1);
    EXPECT_EQ(i18n::CurrentLanguage(), -1);
    EXPECT_EQ(i18n::GetString(0), "Back") << "a negative write makes the next lookup choose English again";
    EXPECT_EQ(i18n::CurrentLanguage(), 1);
}

TEST_F(I18n, IdsOutsideTheTableAnswerTheEmptyTextWithALogLine) {
    // Valid ids run from 0 to 644, so -1 and 645 are the nearest misses on either side.
    for (std::int32_t id : {-1, 645, INT_MIN, INT_MAX}) {
        engine::LogCapture log;
        EXPECT_EQ(i18n::GetString(id), "") << "id " << id;
        EXPECT_TRUE(log.Contains("text id " + std::to_string(id) + " is out of range")) << "id " << id;
    }
    // Neighbours of the bounds are fine and log nothing.
    engine::LogCapture log;
    EXPECT_FALSE(i18n::GetString(0).empty());
    EXPECT_FALSE(i18n::GetString(644).empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(I18n, LanguageEnumNamesTheRows) {
    // Callers cast the enum to the row number they write, so its values must match the table's
    // constants.
    EXPECT_EQ(static_cast<int>(i18n::LanguageEnum::Chinese), StringData::LANGUAGE_Chinese);
    EXPECT_EQ(static_cast<int>(i18n::LanguageEnum::English), StringData::LANGUAGE_English);
    EXPECT_EQ(i18n::LanguageEnum::Default, i18n::LanguageEnum::English);
}

}  // namespace
