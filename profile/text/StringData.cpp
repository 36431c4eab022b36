// Loader of the text table. Each language row is a UTF-8 data file beside this source (StringsChinese.txt for
// row 0, StringsEnglish.txt for row 1) that the build compiles into the library byte for byte; nothing is read
// from disk at run time. The file format ("ringroad-text 1"):
//
//   ringroad-text 1
//   # comment lines, only before the first record
//   @@ 0 STR_10001
//   Back
//   @@ 1 STR_10002
//   Continue
//
// A record is its header line "@@ <id> <constant>" and the text that follows it, byte for byte, up to the line
// break just before the next "@@ " line or the line break that ends the file. Spaces at either end, ideographic
// spaces and inner line breaks all belong to the text. Ids run from 0 to 644 in order, and no text is empty.
#include "profile/text/StringData.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "profile/text/TextRecords.h"

namespace ringroad::text::embedded {
extern const unsigned char kStringsChinese[];
extern const std::size_t kStringsChineseSize;
extern const unsigned char kStringsEnglish[];
extern const std::size_t kStringsEnglishSize;
}  // namespace ringroad::text::embedded

namespace {

// Fills one row from its compiled-in file. A malformed file is a build mistake that the tests catch; should one
// slip through, the row keeps what could be read and the rest of its cells stay empty, with a log line.
void FillRow(StringData::Row& row, const unsigned char* bytes, std::size_t size, std::string_view rowName) {
    const std::string_view file(reinterpret_cast<const char*>(bytes), size);
    std::vector<std::string_view> texts;
    std::string error;
    if (!ringroad::text::ParseTextRecords(file, texts, error)) {
        engine::Log("StringData: the " + std::string(rowName) + " texts are malformed: " + error);
    } else if (texts.size() != row.size()) {
        engine::Log("StringData: the " + std::string(rowName) + " texts hold " + std::to_string(texts.size()) +
                    " records instead of " + std::to_string(row.size()));
    }
    const std::size_t count = std::min(texts.size(), row.size());
    for (std::size_t id = 0; id < count; ++id) {
        row[id] = std::string(texts[id]);
    }
}

}  // namespace

const StringData::Table& StringData::data() {
    namespace embedded = ringroad::text::embedded;
    static const Table table = [] {
        Table filled;
        FillRow(filled[LANGUAGE_Chinese], embedded::kStringsChinese, embedded::kStringsChineseSize, "Chinese");
        FillRow(filled[LANGUAGE_English], embedded::kStringsEnglish, embedded::kStringsEnglishSize, "English");
        return filled;
    }();
    return table;
}
