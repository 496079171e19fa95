/*
 * Converts single and double values to the text the user sees and parses such text back. RealText
 * names NaN, the infinities and zero directly; for other values it rounds to 15 significant digits
 * and lays the digits out in plain or exponent notation. FloatText widens to double first.
 * ParseFloatText adds only the single-precision range rule to ParseDecimal, and NormalizeDecimal
 * rewrites separators in numeric-looking cells.
 */
#include "float_text.h"

#include "qprot_errors.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace qvs {

std::string FloatText(float value, char separator)
{
    return RealText(value, separator);
}

std::string RealText(double wide, char separator)
{
    if (std::isnan(wide)) return "NAN";
    if (std::isinf(wide)) return wide < 0 ? "-INF" : "INF";
    // Negative zero also compares equal to 0, so it gives "0" with no sign.
    if (wide == 0) return "0";

    // Round to 15 significant digits first: the exponent after rounding decides the notation.
    char buffer[64];
    // Precision 14 after the point gives 15 significant digits. For example, 0.1f widened prints
    // as "1.00000001490116e-01", so digits becomes "100000001490116" and the exponent is -1.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(wide),
                                      std::chars_format::scientific, 14);
    const std::string_view printed(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = printed.find('e');
    std::string digits;
    for (char c : printed.substr(0, e))
        if (c != '.') digits += c;
    int exponent = 0;
    // from_chars rejects a leading '+', which to_chars writes for non-negative exponents, so that
    // character is skipped.
    std::from_chars(printed.data() + e + 1 + (printed[e + 1] == '+' ? 1 : 0),
                    printed.data() + printed.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string text = wide < 0 ? "-" : "";
    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0) {
            text += '0';
            text += separator;
            text.append(static_cast<std::size_t>(-exponent - 1), '0');
            text += digits;
        } else {
            // Example 1234.5: digits "12345", exponent 3 and whole 4 give "1234", the separator,
            // then "5". For 1E3, digits "1" is padded to "1000".
            const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= whole) {
                text += digits;
                text.append(whole - digits.size(), '0');
            } else {
                text += digits.substr(0, whole);
                text += separator;
                text += digits.substr(whole);
            }
        }
        return text;
    }
    text += digits[0];
    if (digits.size() > 1) {
        text += separator;
        text += digits.substr(1);
    }
    text += 'E';
    text += std::to_string(exponent);
    return text;
}

float ParseFloatText(std::string_view text, char separator)
{
    const long double value = ParseDecimal(text, separator);
    constexpr float kMax = std::numeric_limits<float>::max();
    if (std::fabs(value) > kMax) {
        // Texts that round to the largest single (as its own 15-digit text does) are accepted.
        if (std::fabs(value) >= std::ldexp(1.0L, 128) - std::ldexp(1.0L, 103))
            throw FloatConversionError(std::string(text));
        return value < 0 ? -kMax : kMax;
    }
    return static_cast<float>(value);
}

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

}  // namespace

std::string NormalizeDecimal(std::string_view text, char separator)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    if (begin == end) return {};
    std::string trimmed(text.substr(begin, end - begin));
    const char first = trimmed.front();
    // Text that does not look numeric comes back untrimmed, exactly as given.
    if (first != '-' && !(first >= '0' && first <= '9')) return std::string(text);
    // Any separator other than ',' makes '.' the target character.
    const char from = separator == ',' ? '.' : ',';
    const char to = separator == ',' ? ',' : '.';
    for (char& c : trimmed)
        if (c == from) c = to;
    return trimmed;
}

}  // namespace qvs
