/*
 * Checks a text for valid UTF-8 by skipping ASCII, eight bytes at a time where possible, and
 * passing each maximal run of bytes at or above 0x80 to is_valid_utf8.
 */
#include "schema/text_utf8.h"

#include <cstdint>
#include <cstring>

#include "platform/utf8.h"

namespace tessaloom {

bool is_valid_utf8_text(std::string_view s) {
    const char* p = s.data();
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        while (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, p + i, 8);
            if (w & 0x8080808080808080ull) break;
            i += 8;
        }
        while (i < n && static_cast<unsigned char>(p[i]) < 0x80) ++i;
        std::size_t j = i;
        while (j < n && static_cast<unsigned char>(p[j]) >= 0x80) ++j;
        // Every byte of a multi-byte sequence is at least 0x80, so valid text always splits into
        // whole sequences at ASCII bytes.
        if (j > i && !is_valid_utf8(s.substr(i, j - i))) return false;
        i = j;
    }
    return true;
}

}  // namespace tessaloom
