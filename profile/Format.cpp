/*
 * Fills numbered placeholders such as {0} or {1:F2} in a pattern. FormatList scans the pattern and
 * hands each placeholder's format to FormatArg::Write, which picks a layout by the argument's kind
 * and the format's first letter or zeros. A placeholder that cannot be filled is logged and left
 * in the output as written, so formatting does not stop. Fractional numbers go through
 * FormatNumber without a format and through FixedDigits with one.
 */
#include "profile/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"

namespace {

// The magnitude of an integer without overflowing on the most negative value.
std::uint64_t Magnitude(std::int64_t v) {
    // Adding 1 before negating keeps the lowest value in range: -2^63 becomes 2^63 - 1, and the
    // last 1 is added unsigned.
    return v < 0 ? static_cast<std::uint64_t>(-(v + 1)) + 1u : static_cast<std::uint64_t>(v);
}

// Accepts 0 to 99 and only if the whole text is used up, so "3x" fails. count may have changed
// even on failure.
bool ParseCount(std::string_view digits, int& count) {
    if (digits.empty()) return false;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    return ec == std::errc() && end == digits.data() + digits.size() && count >= 0 && count <= 99;
}

// Only ever widens; a text already longer than width is kept whole.
void PadLeft(std::string& s, std::size_t width) {
    if (s.size() < width) s.insert(0, width - s.size(), '0');
}

// A finite double as its first 15 significant decimal digits, rounded with halves away from zero at the asked
// number of decimals: what players expect of "1.25 with one decimal" (1.3), not the binary value's exact tie.
std::string FixedDigits(double v, int decimals, int minIntegerDigits) {
    const bool negative = std::signbit(v);
    std::string digits;
    int pointPos = 1;  // digits before the decimal point
    if (v != 0) {
        char buf[64];
        // 14 digits after the point plus the one before it make the 15: 1.25 becomes
        // "1.25000000000000e+00".
        auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
        std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
        auto e = sci.find('e');
        digits.push_back(sci[0]);
        digits.append(sci.substr(2, e - 2));
        int exponent = 0;
        // from_chars takes a minus sign but not a plus, so a '+' is stepped over.
        std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), exponent);
        pointPos = exponent + 1;
    } else {
        digits = "0";
    }
    // How many digits survive. 1.25 with one decimal keeps 2, and the next digit, 5, turns "12"
    // into "13". 0.06 keeps 0, and its 6 rounds up to 0.1. Below 0, as for 0.001, the value is too
    // small to round up.
    const int keep = pointPos + decimals;
    if (keep < 0) {
        digits = "0";
        pointPos = 1;
    } else if (keep < static_cast<int>(digits.size())) {
        const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[static_cast<std::size_t>(i)] == '9') {
                    digits[static_cast<std::size_t>(i)] = '0';
                } else {
                    ++digits[static_cast<std::size_t>(i)];
                    break;
                }
            }
            // The carry ran past the front: 9.99 with one decimal goes from "99" to "00" to "100",
            // and the point moves right to give 10.0.
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++pointPos;
            }
        }
    }
    // Integer and fraction parts from the digit string and the point position.
    std::string integer, fraction;
    for (int i = 0; i < pointPos; ++i) {
        integer.push_back(i < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(i)] : '0');
    }
    for (int i = 0; i < decimals; ++i) {
        // Negative while still in the zeros after the point: 0.05 has pointPos -1, so its first
        // decimal is '0' and its second '5'.
        const int at = pointPos + i;
        fraction.push_back(at >= 0 && at < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(at)]
                                                                           : '0');
    }
    auto first = integer.find_first_not_of('0');
    integer = first == std::string::npos ? std::string() : integer.substr(first);
    PadLeft(integer, static_cast<std::size_t>(std::max(minIntegerDigits, 1)));
    // A pattern without integer zeros drops the lone 0, so ".0" shows 0.5 as ".5".
    if (minIntegerDigits == 0 && integer == "0" && decimals > 0) integer.clear();
    // Decided after rounding, so -0.04 with one decimal gives "0.0" without a minus sign.
    const bool allZero =
        integer.find_first_not_of('0') == std::string::npos && fraction.find_first_not_of('0') == std::string::npos;
    std::string out = (negative && !allZero) ? "-" : "";
    out += integer;
    if (decimals > 0) out += "." + fraction;
    return out;
}

// Must run before FixedDigits, which expects digits and an exponent that these values do not have.
bool NonFinite(double v, std::string& out) {
    if (std::isnan(v)) {
        out += "NaN";
        return true;
    }
    if (std::isinf(v)) {
        out += v < 0 ? "-Infinity" : "Infinity";
        return true;
    }
    return false;
}

// "00", "000.0": returns the counts of zeros before and after the point; false for anything else.
bool ParseZeroPattern(std::string_view fmt, int& integerDigits, int& decimals) {
    auto point = fmt.find('.');
    std::string_view before = fmt.substr(0, point);
    std::string_view after = point == std::string_view::npos ? std::string_view() : fmt.substr(point + 1);
    if (before.empty() && after.empty()) return false;
    if (before.find_first_not_of('0') != std::string_view::npos) return false;
    if (after.find_first_not_of('0') != std::string_view::npos) return false;
    // A point needs zeros behind it: "0." is refused, while ".00" is accepted with no integer
    // digits.
    if (point != std::string_view::npos && after.empty()) return false;
    integerDigits = static_cast<int>(before.size());
    decimals = static_cast<int>(after.size());
    return true;
}

}  // namespace

std::string FormatNumber(double value) {
    std::string out;
    if (NonFinite(value, out)) return out;
    // Catches negative zero too, which would otherwise print as "-0".
    if (value == 0) return "0";
    char buf[48];
    // Seven significant digits hide binary noise: 0.1 + 0.2 gives "0.3". 12345678 becomes
    // "1.234568e+07", then gets a capital E.
    std::snprintf(buf, sizeof buf, "%.7g", value);
    out = buf;
    for (auto& c : out) {
        if (c == 'e') c = 'E';
    }
    return out;
}

// Nothing is appended to out when this returns false.
bool FormatArg::Write(std::string_view fmt, std::string& out) const {
    switch (kind) {
        case Kind::Text:
            out += text;  // texts take no fmt
            return true;
        case Kind::Truth:
            out += truth ? "True" : "False";
            return true;
        case Kind::Integer:
        case Kind::Number:
            break;
    }
    const bool isInteger = kind == Kind::Integer;
    if (fmt.empty()) {
        out += isInteger ? std::to_string(integer) : FormatNumber(number);
        return true;
    }
    const char letter = fmt[0];
    int count = 0;
    // A fractional number with D falls through to the zero pattern, which refuses the letter.
    if ((letter == 'D' || letter == 'd') && isInteger) {
        if (fmt.size() > 1 && !ParseCount(fmt.substr(1), count)) return false;
        std::string digits = std::to_string(Magnitude(integer));
        // The sign is not counted in the width: D3 shows -7 as "-007".
        PadLeft(digits, static_cast<std::size_t>(count));
        out += (integer < 0 ? "-" : "") + digits;
        return true;
    }
    if (letter == 'F' || letter == 'f') {
        count = 2;
        if (fmt.size() > 1 && !ParseCount(fmt.substr(1), count)) return false;
        // Integers skip FixedDigits, which would keep only 15 significant digits of a long one.
        if (isInteger) {
            out += std::to_string(integer);
            if (count > 0) out += "." + std::string(static_cast<std::size_t>(count), '0');
            return true;
        }
        if (NonFinite(number, out)) return true;
        out += FixedDigits(number, count, 1);
        return true;
    }
    int integerDigits = 0, decimals = 0;
    if (ParseZeroPattern(fmt, integerDigits, decimals)) {
        if (isInteger) {
            std::string digits = std::to_string(Magnitude(integer));
            PadLeft(digits, static_cast<std::size_t>(integerDigits));
            out += (integer < 0 ? "-" : "") + digits;
            if (decimals > 0) out += "." + std::string(static_cast<std::size_t>(decimals), '0');
            return true;
        }
        if (NonFinite(number, out)) return true;
        out += FixedDigits(number, decimals, integerDigits);
        return true;
    }
    return false;
}

std::string FormatList(std::string_view pattern, std::initializer_list<FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    const FormatArg* argv = args.begin();
    const std::size_t argc = args.size();
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '}') {
            // A doubled brace gives one, and a lone one is written as it is.
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') ++i;
            out += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        const auto close = pattern.find('}', i);
        if (close == std::string_view::npos) {
            engine::Log("Format: unclosed placeholder in \"" + std::string(pattern) + "\"");
            out.append(pattern.substr(i));
            break;
        }
        const std::string_view body = pattern.substr(i + 1, close - i - 1);
        const auto colon = body.find(':');
        const std::string_view indexText = body.substr(0, colon);
        const std::string_view fmt = colon == std::string_view::npos ? std::string_view() : body.substr(colon + 1);
        // Being unsigned, the index refuses a minus sign; spaces fail as well.
        std::size_t index = 0;
        auto [end, ec] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        const bool indexOk = !indexText.empty() && ec == std::errc() && end == indexText.data() + indexText.size();
        std::string written;
        // The order matters: index is compared with argc before argv is read.
        if (!indexOk || index >= argc || !argv[index].Write(fmt, written)) {
            engine::Log("Format: cannot fill {" + std::string(body) + "} in \"" + std::string(pattern) + "\"");
            out.append(pattern.substr(i, close - i + 1));
        } else {
            out += written;
        }
        i = close + 1;
    }
    return out;
}
