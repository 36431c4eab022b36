// Loader and check of the banned-word list. The list is the UTF-8 data file BannedWords.txt beside this source,
// compiled into the library byte for byte by the build; nothing is read from disk at run time. Its format
// ("ringroad-words 1"):
//
//   ringroad-words 1
//   <word>
//   <word>
//   ...
//
// One word a line, in list order, every line ending with a line break. A word is 1 to 12 characters of the
// Basic Multilingual Plane (Chinese ideographs and printable ASCII), with no space at either end, and appears
// only once. A word that holds a shorter word of the list never decides a result by itself; it stays for
// whoever edits the list next.
#include "profile/text/InvalidNames.h"

#include <cstddef>

#include "engine/core/Log.h"
#include "profile/text/TextRecords.h"

namespace ringroad::text::embedded {
extern const unsigned char kBannedWords[];
extern const std::size_t kBannedWordsSize;
}  // namespace ringroad::text::embedded

const std::vector<std::string>& InvalidNames::names() {
    static const std::vector<std::string> list = [] {
        namespace embedded = ringroad::text::embedded;
        const std::string_view file(reinterpret_cast<const char*>(embedded::kBannedWords), embedded::kBannedWordsSize);
        std::vector<std::string_view> words;
        std::string error;
        if (!ringroad::text::ParseWordList(file, words, error)) {
            // A build mistake the tests catch; the words read before the fault still count.
            engine::Log("InvalidNames: the banned-word list is malformed: " + error);
        }
        return std::vector<std::string>(words.begin(), words.end());
    }();
    return list;
}

bool InvalidNames::isValidName(std::string_view name) {
    // Both sides are UTF-8, whose byte sequences of whole characters cannot start or end inside another
    // character, so a byte search finds exactly the character runs that a search by character would.
    for (const std::string& word : names()) {
        if (name.find(word) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}
