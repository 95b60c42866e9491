#pragma once
#include <string>
#include <string_view>

namespace tessaloom::views {

// Full Unicode lower-case mapping of UTF-8 text (final sigma included).
// Ill-formed input is lowered after replacing bad bytes with U+FFFD.
std::string unicode_lower(std::string_view utf8);

}  // namespace tessaloom::views
