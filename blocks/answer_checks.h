#pragma once
// How the answerable blocks grade what the learner gave: pure functions,
// so every rule is tested on its own, apart from the page.
#include <string>
#include <string_view>
#include <vector>

#include "schema/json_value.h"

namespace tessaloom::blocks {

// The tolerance of a numeric question that names none.
inline constexpr double kDefaultNumericTolerance = 0.001;

// `tolerance` >= |answer - expected|, the bound included also where binary
// fractions put a decimal answer a hair outside it (9.809 against 9.81 with
// 0.001): the difference may exceed the tolerance by the rounding of the
// values compared, half a unit in the last place of each, never more (so
// 1e15 + 0.5 is no answer to 1e15 ± 0.001). A NaN anywhere, or a negative
// tolerance, makes the answer wrong.
bool within_tolerance(double answer, double expected, double tolerance);

// A typed numeric answer: the whole text read with the strict number grammar
// (an unreadable text is wrong), then compared within the tolerance.
bool numeric_answer_right(std::string_view typed, double expected, double tolerance);

// A typed expression against the expected one: the answer trimmed of white
// space at both ends, then both without any blank (U+0020), byte for byte.
bool math_answer_right(std::string_view typed, std::string_view expected);

// Every text item of the `answers` array, lower-cased, in order; other items
// are skipped; anything but an array gives none. Not trimmed.
std::vector<std::string> collect_accepted_answers(const JsonValue* answers);

// The typed answer trimmed of white space and lower-cased equals one of the
// accepted answers byte for byte.
bool fill_answer_right(std::string_view typed, const std::vector<std::string>& accepted);

// The order shown equals the right one: same length, same ids in every place.
bool order_right(const std::vector<std::string>& order, const std::vector<std::string>& correct_order);

}  // namespace tessaloom::blocks
