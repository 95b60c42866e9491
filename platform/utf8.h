#pragma once

// The UTF-8 helpers, in one place and in standard C++ only (the content
// format's reader in schema/ uses them too): strict validation, encoding a
// code point, and repair of bytes that come from outside (child processes,
// the environment, file names).

#include <cstdint>
#include <string>
#include <string_view>

namespace tessaloom {

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF). Texts are checked with this before they are read.
bool is_valid_utf8(std::string_view s);

// Appends the UTF-8 form of the code point `cp` (at most U+10FFFF, not a
// surrogate: the caller has checked).
inline void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// `bytes` with every ill-formed sequence replaced by U+FFFD, one replacement
// per maximal ill-formed subpart.
std::string utf8_lossy(std::string_view bytes);
// The same, appended to `out`.
void append_utf8_lossy(std::string& out, std::string_view bytes);

// `s` without the Unicode White_Space characters at either end.
std::string_view trim_white_space(std::string_view s);

}  // namespace tessaloom
