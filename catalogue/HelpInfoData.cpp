/*
 * Builds the help pages from two parallel runs of text ids and joins them into one text. Page i
 * pairs question 329 + i with answer 339 + i, so the last page uses 338 and 348.
 */
#include "catalogue/HelpInfoData.h"

#include <vector>

#include "catalogue/CatalogueText.h"
#include "catalogue/ContentTable.h"

namespace {
constexpr int FIRST_QUESTION_ID = 329;
// The answers start right after the tenth question, so an eleventh page would take 339, the first
// answer, as its question.
constexpr int FIRST_ANSWER_ID = 339;

void Build(std::vector<HelpInfo>& rows) {
    rows.reserve(HelpInfoData::_ID_MAX);
    for (int i = 0; i < HelpInfoData::_ID_MAX; ++i) rows.emplace_back(i, FIRST_QUESTION_ID + i, FIRST_ANSWER_ID + i);
}

content::LazyTable<HelpInfo>& Table() {
    static content::LazyTable<HelpInfo> table(&Build);
    return table;
}
}  // namespace

std::span<HelpInfo> HelpInfoData::datas() {
    return Table().Rows();
}

// Looks the texts up on every call, so the result follows the current language.
std::string HelpInfoData::JoinedText() {
    std::string text;
    for (const auto& page : datas()) {
        text += content::Text(page.TxtQuestionId());
        text += '\n';
        text += content::Text(page.TxtAnswerId());
        text += '\n';
    }
    return text;
}
