#pragma once

#include <string_view>

namespace tessaloom {

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF). Texts are checked with this before they are read.
bool is_valid_utf8(std::string_view s);

}  // namespace tessaloom
