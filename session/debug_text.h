#pragma once

#include <string>
#include <string_view>

namespace tessaloom {

// A text as a one-line diagnostic shows it: between double quotes, with the
// quote, the backslash, tab, carriage return, line feed and NUL escaped by a
// backslash, and other control and invisible characters and combining marks
// as \u{hex}.
std::string debug_quoted(std::string_view s);

}  // namespace tessaloom
