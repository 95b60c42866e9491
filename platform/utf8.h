#pragma once

// Text helpers for bytes that come from outside (child processes, the
// environment); strict validation lives with the JSON reader in schema/.

#include <string>
#include <string_view>

namespace tessaloom {

// `bytes` with every ill-formed sequence replaced by U+FFFD, one replacement
// per maximal ill-formed subpart.
std::string utf8_lossy(std::string_view bytes);
// The same, appended to `out`.
void append_utf8_lossy(std::string& out, std::string_view bytes);

// `s` without the Unicode White_Space characters at either end.
std::string_view trim_white_space(std::string_view s);

}  // namespace tessaloom
