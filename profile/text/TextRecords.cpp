#include "profile/text/TextRecords.h"

#include <charconv>
#include <set>
#include <string>

namespace ringroad::text {

namespace {

constexpr std::string_view kTextMagic = "ringroad-text 1";
constexpr std::string_view kWordMagic = "ringroad-words 1";
constexpr std::string_view kRecordMark = "@@ ";

// Splits off the first line (without its line break). False when no line break is left.
bool TakeLine(std::string_view& rest, std::string_view& line) {
    const auto end = rest.find('\n');
    if (end == std::string_view::npos) {
        return false;
    }
    line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    return true;
}

bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

std::string LineNote(int lineNumber) {
    return "line " + std::to_string(lineNumber) + ": ";
}

// Parses "@@ <id> <constant>" and returns the id, or -1 when the header is malformed.
long ParseHeader(std::string_view line) {
    line.remove_prefix(kRecordMark.size());
    const auto space = line.find(' ');
    if (space == std::string_view::npos || space == 0 || space + 1 >= line.size()) {
        return -1;
    }
    long id = -1;
    const auto digits = line.substr(0, space);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (ec != std::errc() || end != digits.data() + digits.size() || id < 0) {
        return -1;
    }
    const auto name = line.substr(space + 1);
    if (name.find(' ') != std::string_view::npos) {
        return -1;
    }
    return id;
}

// Checks what both file kinds share (line breaks only, a final one, the format line) and leaves `rest` just after
// the format line.
bool OpenFile(std::string_view file, std::string_view magic, std::string_view what, std::string_view& rest,
              std::string& error) {
    if (file.find('\r') != std::string_view::npos) {
        return Fail(error, "carriage return in the " + std::string(what));
    }
    if (!file.empty() && file.back() != '\n') {
        return Fail(error, "the " + std::string(what) + " does not end with a line break");
    }
    rest = file;
    std::string_view line;
    if (!TakeLine(rest, line) || line != magic) {
        return Fail(error, "line 1: expected \"" + std::string(magic) + "\"");
    }
    return true;
}

}  // namespace

bool ParseTextRecords(std::string_view file, std::vector<std::string_view>& texts, std::string& error) {
    texts.clear();
    std::string_view rest;
    if (!OpenFile(file, kTextMagic, "text file", rest, error)) {
        return false;
    }
    std::string_view line;
    int lineNumber = 1;
    // Comments up to the first record.
    while (!rest.empty() && !rest.starts_with(kRecordMark)) {
        TakeLine(rest, line);
        ++lineNumber;
        if (!line.starts_with('#')) {
            return Fail(error, LineNote(lineNumber) + "text outside a record");
        }
    }
    while (!rest.empty()) {
        TakeLine(rest, line);  // the header; rest starts with "@@ " here
        ++lineNumber;
        const long id = ParseHeader(line);
        if (id < 0) {
            return Fail(error, LineNote(lineNumber) + "malformed record header \"" + std::string(line) + "\"");
        }
        if (id != static_cast<long>(texts.size())) {
            return Fail(error, LineNote(lineNumber) + "record " + std::to_string(id) + " where " +
                                   std::to_string(texts.size()) + " was due");
        }
        // The text runs to the line break before the next header, or to the file's last line break.
        std::size_t end = 0;
        for (;;) {
            const auto lineEnd = rest.find('\n', end);  // always found: the file ends with a line break
            ++lineNumber;
            if (lineEnd + 1 == rest.size() || rest.substr(lineEnd + 1).starts_with(kRecordMark)) {
                end = lineEnd;
                break;
            }
            end = lineEnd + 1;
        }
        const auto text = rest.substr(0, end);
        if (text.empty()) {
            return Fail(error, LineNote(lineNumber) + "record " + std::to_string(id) + " has an empty text");
        }
        texts.push_back(text);
        rest.remove_prefix(end + 1);
    }
    return true;
}

bool ParseWordList(std::string_view file, std::vector<std::string_view>& words, std::string& error) {
    words.clear();
    std::string_view rest;
    if (!OpenFile(file, kWordMagic, "word list", rest, error)) {
        return false;
    }
    std::string_view line;
    std::set<std::string_view> seen;
    int lineNumber = 1;
    while (TakeLine(rest, line)) {
        ++lineNumber;
        if (line.empty()) {
            return Fail(error, LineNote(lineNumber) + "empty word");
        }
        if (line.front() == ' ' || line.back() == ' ') {
            return Fail(error, LineNote(lineNumber) + "word with a leading or trailing space");
        }
        if (!seen.insert(line).second) {
            return Fail(error, LineNote(lineNumber) + "word \"" + std::string(line) + "\" appears twice");
        }
        words.push_back(line);
    }
    return true;
}

}  // namespace ringroad::text
