#include "blocks/answer_checks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "blocks/number_text.h"
#include "platform/utf8.h"
#include "settings/unicode_lower.h"

namespace tessaloom::blocks {

namespace {

// How far past the tolerance a difference may lie and still count as within
// it: the rounding of the answer, the expected value and the tolerance to
// binary, and of the subtraction, each at most one unit in the last place of
// the largest of them.
constexpr double kSlackUlps = 4.0;

std::string without_blanks(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != ' ') out.push_back(c);
    return out;
}

}  // namespace

bool within_tolerance(double answer, double expected, double tolerance) {
    if (!(tolerance >= 0.0)) return false;
    const double difference = std::fabs(answer - expected);
    if (tolerance >= difference) return true;
    if (!std::isfinite(answer) || !std::isfinite(expected) || !std::isfinite(tolerance)) return false;
    const double largest = std::max({std::fabs(answer), std::fabs(expected), tolerance});
    const double slack = kSlackUlps * std::numeric_limits<double>::epsilon() * largest;
    return difference - tolerance <= slack;
}

bool numeric_answer_right(std::string_view typed, double expected, double tolerance) {
    auto answer = read_strict_number(typed);
    return answer && within_tolerance(*answer, expected, tolerance);
}

bool math_answer_right(std::string_view typed, std::string_view expected) {
    return without_blanks(trim_white_space(typed)) == without_blanks(expected);
}

std::vector<std::string> collect_accepted_answers(const JsonValue* answers) {
    std::vector<std::string> out;
    if (answers == nullptr || !answers->is_array()) return out;
    for (const auto& item : answers->as_array())
        if (item.is_string()) out.push_back(unicode_lower(item.as_string()));
    return out;
}

bool fill_answer_right(std::string_view typed, const std::vector<std::string>& accepted) {
    const std::string answer = unicode_lower(trim_white_space(typed));
    return std::find(accepted.begin(), accepted.end(), answer) != accepted.end();
}

bool order_right(const std::vector<std::string>& order, const std::vector<std::string>& correct_order) {
    return order == correct_order;
}

}  // namespace tessaloom::blocks
