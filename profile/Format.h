// The composite formatter behind every text the game builds from a pattern: "{0}", "{1:F1}", "{0:D2}", "{2:00}".
// The text table's patterns, the race-time text, the log lines and the server's texts all go through it, so its
// output is part of what the player sees and what the server reads.
//
// Placeholders: "{index}" or "{index:fmt}"; the same index may repeat and arguments may go unused; "{{" and "}}"
// write one brace. Values print as:
//   integers    plain decimal, "-" first for negatives;
//   numbers     the shortest decimal of at most 7 significant digits, no point for whole values (0.99, 14.99, 200),
//               scientific past that range ("1E+07", "1E-05"), "NaN", "Infinity", "-Infinity";
//   yes/no      "True" / "False";
//   texts       as they are.
// Formats: "Dn" (integers, at least n digits, "-" kept in front: -5 with D2 is "-05"), "Fn" (fixed, n decimals,
// halves away from zero), and zero patterns "00", "000", "0.00" (at least that many integer digits, that many
// decimals; "-" in front). A format that does not suit the value, an unknown format, an index without an argument or an
// unclosed brace is written out unchanged, with a log line, so a bad text shows rather than vanishes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

// One argument of a pattern: an integer, a number, a yes/no or a text. Made implicitly from any of these.
class FormatArg {
public:
    enum class Kind { Integer, Number, Truth, Text };

    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) FormatArg(T v)
        : kind(Kind::Integer), integer(static_cast<std::int64_t>(v)) {
        // Unsigned values past the signed range keep their digits (they take no format then).
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            if (v > static_cast<T>(INT64_MAX)) {
                kind = Kind::Text;
                text = std::to_string(v);
            }
        }
    }
    template <class T>
    requires std::is_floating_point_v<T> FormatArg(T v) : kind(Kind::Number), number(static_cast<double>(v)) {}
    FormatArg(bool v) : kind(Kind::Truth), truth(v) {}
    FormatArg(char c) : kind(Kind::Text), text(1, c) {}
    FormatArg(const char* s) : kind(Kind::Text), text(s ? s : "") {}
    FormatArg(std::string_view s) : kind(Kind::Text), text(s) {}
    FormatArg(const std::string& s) : kind(Kind::Text), text(s) {}

    // The value written in a format ("" for none); false when the format does not suit the value.
    bool Write(std::string_view fmt, std::string& out) const;

private:
    Kind kind;
    std::int64_t integer = 0;
    double number = 0;
    bool truth = false;
    std::string text;
};

// Fills the pattern's placeholders with the arguments.
std::string FormatList(std::string_view pattern, std::initializer_list<FormatArg> args);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    return FormatList(pattern, {FormatArg(args)...});
}

// A number as the formatter writes it with no format (shortest decimal of at most 7 significant digits).
std::string FormatNumber(double value);
