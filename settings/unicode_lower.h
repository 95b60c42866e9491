#pragma once
// The one full Unicode lower-casing of the program: file extensions here,
// typed answers in blocks/, the palette filter, shortcuts and library rows in
// views/.
#include <string>
#include <string_view>

namespace tessaloom {

// Full Unicode lower-case mapping of UTF-8 text in the root locale, context
// included (a capital sigma that ends a word becomes the final small sigma;
// no language's special rules such as the Turkish dotless i apply).
// Ill-formed input is lowered after replacing each bad sequence with U+FFFD,
// so a text that was not UTF-8 never equals one that was.
std::string unicode_lower(std::string_view utf8);

}  // namespace tessaloom
