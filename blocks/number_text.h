#pragma once
// Numbers as the learner types them and as the blocks write them. Neither
// direction looks at the process locale: the window sets it from the
// environment, and a decimal comma there must not change what "9.81" means
// or how 9.81 is shown.
#include <optional>
#include <string>
#include <string_view>

namespace tessaloom::blocks {

// The whole text as a number, nearest representable value: an optional sign,
// then digits with at most one decimal point (at least one digit in all) and
// an optional exponent (e or E, optional sign, at least one digit), or one of
// the words inf, infinity, nan in any letter case. Nothing else is allowed:
// no blanks, separators, decimal comma or hexadecimal form. Too large a
// magnitude reads as an infinity, too small a one as zero.
std::optional<double> read_strict_number(std::string_view text);

// Fixed-point with exactly `decimals` digits after the point, rounded to the
// nearest ("9.810", "-0.50"); infinities and NaN as "inf", "-inf", "nan".
std::string fixed_decimals(double x, int decimals);

// The shortest text that reads back as the same number, never with an
// exponent; whole numbers without a point ("10", "0.25").
std::string plain_number_text(double x);

}  // namespace tessaloom::blocks
