/*
 * Converts between numbers and text with fixed rules. read_strict_number checks the whole text
 * against its own grammar before handing it to std::from_chars, and the two writers format with
 * std::to_chars, so none of them depends on the locale. A reading that is out of range is settled
 * by working out the decimal exponent of the leading digit.
 */
#include "blocks/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace tessaloom::blocks {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// lower_word is expected in lower case; only the ASCII capitals A to Z in text are folded.
bool equals_ignoring_case(std::string_view text, std::string_view lower_word) {
    if (text.size() != lower_word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower_word[i]) return false;
    }
    return true;
}

// The decimal exponent of the leading non-zero digit of a checked decimal
// text (1 for "5", 0 for "0.5", -1 for "0.05"), the written exponent
// included, saturated far beyond any double; nullopt when every digit is zero.
std::optional<std::int64_t> leading_digit_exponent(std::string_view mantissa, std::string_view exponent) {
    std::int64_t place = 0;
    const std::size_t point = mantissa.find('.');
    std::string_view whole = point == std::string_view::npos ? mantissa : mantissa.substr(0, point);
    std::size_t first = whole.find_first_not_of('0');
    if (first != std::string_view::npos) {
        place = static_cast<std::int64_t>(whole.size() - first);
    } else {
        // There is no non-zero digit before the point and no point at all, as in "000", so every
        // digit is zero.
        if (point == std::string_view::npos) return std::nullopt;
        std::string_view frac = mantissa.substr(point + 1);
        const std::size_t nonzero = frac.find_first_not_of('0');
        if (nonzero == std::string_view::npos) return std::nullopt;
        place = -static_cast<std::int64_t>(nonzero);
    }
    std::int64_t e = 0;
    bool negative = false;
    std::size_t i = 0;
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
        negative = exponent[0] == '-';
        i = 1;
    }
    constexpr std::int64_t kFar = 100000;
    // Each step is capped at kFar, so an exponent of any length cannot overflow int64.
    for (; i < exponent.size(); ++i) e = std::min<std::int64_t>(e * 10 + (exponent[i] - '0'), kFar);
    return place + (negative ? -e : e);
}

}  // namespace

std::optional<double> read_strict_number(std::string_view text) {
    std::string_view rest = text;
    bool negative = false;
    // The sign is taken off here and applied at the end. A second sign, as in "--5", then fails
    // the grammar below, and "-0" yields negative zero.
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    if (equals_ignoring_case(rest, "inf") || equals_ignoring_case(rest, "infinity"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (equals_ignoring_case(rest, "nan"))
        return negative ? -std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::quiet_NaN();

    // Check the grammar ourselves: the library reader also takes forms the
    // grammar refuses, such as "nan(123)".
    std::size_t i = 0;
    // digits counts digits on both sides of the point, so ".5" and "5." pass while "." alone does
    // not; a second point ends the mantissa.
    std::size_t digits = 0;
    bool point = false;
    for (; i < rest.size(); ++i) {
        if (is_digit(rest[i])) {
            ++digits;
        } else if (rest[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return std::nullopt;
    std::string_view mantissa = rest.substr(0, i);
    std::string_view exponent;
    if (i < rest.size()) {
        if (rest[i] != 'e' && rest[i] != 'E') return std::nullopt;
        std::size_t j = i + 1;
        if (j < rest.size() && (rest[j] == '+' || rest[j] == '-')) ++j;
        std::size_t exp_digits = j;
        while (j < rest.size() && is_digit(rest[j])) ++j;
        // Rejects an exponent with no digits ("1e", "1e+") and anything after its digits ("1e5x").
        if (j == exp_digits || j != rest.size()) return std::nullopt;
        exponent = rest.substr(i + 1);
    }

    double value = 0.0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
    // from_chars leaves value untouched on a range error, so it is computed here. "1e400" leads at
    // exponent 1 + 400 = 401 and becomes infinity; "1e-400" leads at -399 and becomes zero.
    if (ec == std::errc::result_out_of_range) {
        // Out of range: an infinity when the number is too large, zero when
        // it is too small to be told from zero.
        auto lead = leading_digit_exponent(mantissa, exponent);
        value = lead && *lead > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc() || end != rest.data() + rest.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::string fixed_decimals(double x, int decimals) {
    std::array<char, 400> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, decimals);
    // Any to_chars failure, such as a result longer than the buffer, comes back as "nan".
    if (ec != std::errc()) return "nan";
    return std::string(buf.data(), end);
}

std::string plain_number_text(double x) {
    std::array<char, 400> buf{};
    // Fixed format without a precision gives the shortest digits that read back exactly, with no
    // exponent: 0.25 gives "0.25" and 10 gives "10".
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed);
    if (ec != std::errc()) return "nan";
    return std::string(buf.data(), end);
}

}  // namespace tessaloom::blocks
