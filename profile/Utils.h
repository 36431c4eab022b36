// Small helpers every screen uses: the race-time text, the centred position of an item in a row, digit formats,
// colour parsing, and the two conversions of server bodies (plain or enciphered with DesUtil).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

class Utils {
public:
    Utils() = delete;

    // A race time in seconds as "mm:ss.hh". The time is rounded once to whole hundredths (halves to even), then
    // split, so 119.999 shows as 02:00.00. Minutes are not limited to two digits (6000 s is 100:00.00), and the
    // "never finished" record time -1 shows as 00:-01.00.
    static std::string ConvertTime2String(float time);
    // The pattern filled with the minutes (whole hours dropped), seconds and hundredths of the time, each written
    // with two digits.
    static std::string ConvertTime2String(float time, std::string_view format);
    // As above with four texts: hours (whole days dropped), minutes, seconds, hundredths.
    static std::string ConvertTime2String4HMS(float time, std::string_view format);

    // The coordinate of item `index` in a row of totalCount items `gap` apart, centred on 0.
    static float GetPositionOfList(int index, int totalCount, int gap);

    // The pattern applied to the number ("{0:D2}" and the like).
    static std::string FormatDigit(int digit, std::string_view format);
    // At least two digits: 7 is "07", 123 stays "123".
    static std::string FormatDoubleDigit(int digit);
    // At least three digits: 7 is "007".
    static std::string FormatThreeDigit(int digit);

    // val held to min..max; with isLoop a value past one end comes back at the other.
    static int LimitValue(int val, int min, int max, bool isLoop);

    // "r_g_b" with decimal 0..255 channels to a colour with alpha 1. A part that is missing or not a number reads
    // as 0, with a log line.
    static engine::Color String2Color(std::string_view color);
    // 0xRRGGBB as an int to a colour with alpha 1.
    static engine::Color Int2Color(int color);

    // The outgoing body: the UTF-8 bytes of str, enciphered first (the key and IV settings) when needCode is set.
    // None only when the cipher settings are unusable.
    static std::optional<std::vector<std::uint8_t>> ConvertString2Bytes(std::string_view str, bool needCode);
    // The incoming body as UTF-8 text (bad sequences become U+FFFD), deciphered when needCode is set. None when it
    // cannot be deciphered, with the reason in *error when asked.
    static std::optional<std::string> ConvertBytes2String(const std::vector<std::uint8_t>& bytes, bool needCode,
                                                          std::string* error = nullptr);
};
