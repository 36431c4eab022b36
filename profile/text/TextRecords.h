// Parsers of the data files that the text table and the nick-name filter compile in. Used by StringData and
// InvalidNames on first use; tests use them to check the data files and to show what a malformed file gives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ringroad::text {

// Text file of one language row of the table (format "ringroad-text", version 1):
//   - line 1 is "ringroad-text 1";
//   - lines that start with "#" up to the first record are comments;
//   - a record is a header line "@@ <id> <constant>" followed by the text. The text is every byte after the
//     header's line break up to, not including, the line break just before the next "@@ " line, or the line
//     break that ends the file. Spaces, ideographic spaces and inner line breaks belong to the text;
//   - ids count from 0 in steps of one; no text is empty; the file ends with a line break; no carriage returns.
// On success `texts` holds one view per record, into `file`. On a malformed file it returns false, `error` says
// where, and `texts` holds the records read before the fault.
bool ParseTextRecords(std::string_view file, std::vector<std::string_view>& texts, std::string& error);

// Word list (format "ringroad-words", version 1): line 1 is "ringroad-words 1", then one word a line, each line
// ending with a line break. A word is not empty, has no leading or trailing space and appears once.
// Same contract as ParseTextRecords for `words` and `error`.
bool ParseWordList(std::string_view file, std::vector<std::string_view>& words, std::string& error);

}  // namespace ringroad::text
