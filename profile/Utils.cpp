/*
 * Times are first turned into whole hundredths as an integer, and the text forms then split that
 * one number, so a carry from rounding reaches the seconds and minutes by itself. The body
 * conversions sanitise to UTF-8 before the optional cipher step in both directions. The remaining
 * helpers are independent of each other, and none keeps state between calls.
 */
#include "profile/Utils.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "profile/DesUtil.h"
#include "profile/Format.h"
#include "profile/Utf8.h"

namespace {

// Rounds to the nearest whole number, halves to even (the rounding the records and the server use).
double RoundHalfEven(double v) {
    // Follows the current floating-point rounding mode; under the default one 2.5 gives 2 and 3.5
    // gives 4.
    return std::nearbyint(v);
}

// The time rounded to two decimals, halves to even, as whole hundredths.
std::int64_t WholeHundredths(float time) {
    const double h = RoundHalfEven(static_cast<double>(time) * 100.0);
    if (!(h == h)) return 0;  // NaN shows as zero
    // Infinity ends here too; the limit fits in 64 bits, so the cast stays defined.
    if (h > 9.0e15) return static_cast<std::int64_t>(9.0e15);
    if (h < -9.0e15) return static_cast<std::int64_t>(-9.0e15);
    return static_cast<std::int64_t>(h);
}

// The parts of a time the pattern forms are filled from: whole seconds of the time rounded to two decimals, and
// the hundredths left over.
struct TimeParts {
    std::int64_t seconds;
    std::int64_t hundredths;
};

// Split from the whole hundredths, so that a time that is not a number, or too large for the clock, still gives
// digits rather than an undefined conversion.
TimeParts SplitRounded(float time) {
    const std::int64_t total = WholeHundredths(time);
    // Both operations truncate towards zero, so a negative time gives two negative parts: -1.5
    // becomes -1 and -50.
    return {total / 100, total % 100};
}

std::string TwoDigits(std::int64_t v) {
    return Format("{0:00}", v);
}

}  // namespace

std::string Utils::ConvertTime2String(float time) {
    const std::int64_t total = WholeHundredths(time);
    // 6000 hundredths make a minute: 83.456 s is 8346 hundredths, giving 1 minute, 23 seconds and
    // 46, shown as 01:23.46.
    const std::int64_t minutes = total / 6000;
    const std::int64_t seconds = (total - minutes * 6000) / 100;
    const std::int64_t hundredths = total % 100;
    return Format("{0:00}:{1:00}.{2:00}", minutes, seconds, hundredths);
}

std::string Utils::ConvertTime2String(float time, std::string_view format) {
    const TimeParts p = SplitRounded(time);
    // 3725.5 s fills the pattern with 02, 05 and 50, the full hour being dropped by the last % 60
    // on the minutes.
    return Format(format, TwoDigits(p.seconds / 60 % 60), TwoDigits(p.seconds % 60), TwoDigits(p.hundredths));
}

std::string Utils::ConvertTime2String4HMS(float time, std::string_view format) {
    const TimeParts p = SplitRounded(time);
    // 90061 s is a day, an hour, a minute and a second, and gives 01, 01, 01 and 00.
    return Format(format, TwoDigits(p.seconds / 3600 % 24), TwoDigits(p.seconds / 60 % 60), TwoDigits(p.seconds % 60),
                  TwoDigits(p.hundredths));
}

float Utils::GetPositionOfList(int index, int totalCount, int gap) {
    // Three items 100 apart land at -100, 0 and 100; four land at -150, -50, 50 and 150.
    return static_cast<float>(gap) * (static_cast<float>(index) - (static_cast<float>(totalCount) - 1.0f) * 0.5f);
}

std::string Utils::FormatDigit(int digit, std::string_view format) {
    return Format(format, digit);
}

std::string Utils::FormatDoubleDigit(int digit) {
    return FormatDigit(digit, "{0:D2}");
}

std::string Utils::FormatThreeDigit(int digit) {
    return FormatDigit(digit, "{0:D3}");
}

int Utils::LimitValue(int val, int min, int max, bool isLoop) {
    // Looping jumps to the opposite end however far val overshoots: in 0..3, 5 becomes 0, not 1.
    if (val < min) return isLoop ? max : min;
    if (val > max) return isLoop ? min : max;
    return val;
}

engine::Color Utils::String2Color(std::string_view color) {
    float channels[3] = {0.f, 0.f, 0.f};
    bool ok = true;
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        // The third part takes all that is left, so in "1_2_3_4" it is "3_4", which fails the
        // full-match test below and leaves blue at 0.
        const std::size_t end = i < 2 ? color.find('_', start) : color.size();
        const std::string_view part =
            start <= color.size() ? color.substr(start, end == std::string_view::npos ? color.npos : end - start)
                                  : std::string_view();
        int value = 0;
        auto [stop, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The number must fill the whole part; trailing characters or an int overflow count as
        // failure, yet later channels are still read.
        if (part.empty() || ec != std::errc() || stop != part.data() + part.size()) {
            ok = false;
        } else {
            channels[i] = static_cast<float>(value) / 255.f;
        }
        if (end == std::string_view::npos) {
            if (i < 2) ok = false;
            break;
        }
        start = end + 1;
    }
    if (!ok) engine::Log("Utils::String2Color: \"" + std::string(color) + "\" is not r_g_b");
    return engine::Color(channels[0], channels[1], channels[2], 1.f);
}

engine::Color Utils::Int2Color(int color) {
    // 0xFF8040 splits into 255, then the rest 0x8040 into 128 and 64.
    const int rest = color % 65536;
    return engine::Color(static_cast<float>(color / 65536) / 255.f, static_cast<float>(rest / 256) / 255.f,
                         static_cast<float>(rest % 256) / 255.f, 1.f);
}

std::optional<std::vector<std::uint8_t>> Utils::ConvertString2Bytes(std::string_view str, bool needCode) {
    std::string text = utf8::Sanitize(str);
    if (needCode) {
        auto coded = DesUtil::Encrypt(text, DesUtil::DEFAULT_KEY(), DesUtil::DEFAULT_IV());
        if (!coded) return std::nullopt;
        text = std::move(*coded);
    }
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::optional<std::string> Utils::ConvertBytes2String(const std::vector<std::uint8_t>& bytes, bool needCode,
                                                      std::string* error) {
    // Malformed bytes are replaced before Decrypt sees them, so an enciphered body has to arrive
    // as valid UTF-8 text itself.
    std::string text = utf8::Sanitize(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!needCode) return text;
    return DesUtil::Decrypt(text, DesUtil::DEFAULT_KEY(), DesUtil::DEFAULT_IV(), error);
}
