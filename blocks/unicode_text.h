#pragma once
// The two Unicode operations the typed answers need, on UTF-8 text.
#include <string>
#include <string_view>

namespace tessaloom::blocks {

// Full Unicode lower-case mapping, context included (a capital sigma that
// ends a word becomes the final small sigma). Ill-formed input is lowered
// after replacing its bad bytes with U+FFFD.
std::string unicode_lower(std::string_view utf8);

// The text without the characters of the Unicode White_Space property at
// either end (blank, tab, line feed, no-break space, ideographic space, ...).
std::string_view trim_white_space(std::string_view utf8);

}  // namespace tessaloom::blocks
