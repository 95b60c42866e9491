#pragma once

#include <string_view>

namespace tessaloom {

// Whether a whole content text is well-formed UTF-8. Lesson texts are mostly
// ASCII, so runs of ASCII are skipped a word at a time and only the stretches
// between them are decoded; a multi-byte sequence never holds an ASCII byte,
// so checking each stretch on its own gives the same answer as the whole.
bool is_valid_utf8_text(std::string_view s);

}  // namespace tessaloom
