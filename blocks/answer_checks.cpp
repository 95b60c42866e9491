#include "blocks/answer_checks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "blocks/number_text.h"
#include "platform/utf8.h"
#include "settings/unicode_lower.h"

namespace tessaloom::blocks {

namespace {

// The spacing of doubles just above |x|: rounding a decimal to the double
// nearest to it moves it by at most half of this.
double unit_in_last_place(double x) {
    x = std::fabs(x);
    const double above = std::nextafter(x, std::numeric_limits<double>::infinity());
    return std::isinf(above) ? x - std::nextafter(x, 0.0) : above - x;
}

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
    if (!std::isfinite(answer) || !std::isfinite(expected) || !std::isfinite(tolerance) || !std::isfinite(difference))
        return false;
    // The decimals the learner and the author wrote reach us rounded to
    // binary, and so does their difference: each rounding moves a value by at
    // most half a unit in its last place. A difference within that sum of
    // the tolerance may come from decimals within it; anything further never
    // does, so the slack widens no tolerance that the numbers can show.
    const double slack = (unit_in_last_place(answer) + unit_in_last_place(expected) + unit_in_last_place(tolerance) +
                          unit_in_last_place(difference)) /
                         2.0;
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
