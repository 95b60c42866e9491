/*
 * Lowers UTF-8 text through ICU with the root locale, and trims White_Space code points from both
 * ends of a UTF-8 view by decoding one code point at a time, without copying.
 */
#include "blocks/unicode_text.h"

#include <cstdint>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace tessaloom::blocks {

namespace {

// Ill-formed bytes decode to a negative c, which counts as not white space, so trimming stops at
// them.
bool white_space_at(std::string_view s, std::int32_t start, std::int32_t& next) {
    UChar32 c = 0;
    std::int32_t i = start;
    U8_NEXT(s.data(), i, static_cast<std::int32_t>(s.size()), c);
    next = i;
    return c >= 0 && u_hasBinaryProperty(c, UCHAR_WHITE_SPACE);
}

}  // namespace

std::string unicode_lower(std::string_view utf8) {
    icu::UnicodeString s =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
    // The root locale: no language's special rules (Turkish dotless i) apply.
    s.toLower(icu::Locale::getRoot());
    std::string out;
    s.toUTF8String(out);
    return out;
}

std::string_view trim_white_space(std::string_view utf8) {
    const auto size = static_cast<std::int32_t>(utf8.size());
    std::int32_t begin = 0;
    while (begin < size) {
        std::int32_t next = 0;
        if (!white_space_at(utf8, begin, next)) break;
        begin = next;
    }
    std::int32_t end = size;
    while (end > begin) {
        std::int32_t i = end;
        UChar32 c = 0;
        U8_PREV(utf8.data(), begin, i, c);
        if (c < 0 || !u_hasBinaryProperty(c, UCHAR_WHITE_SPACE)) break;
        end = i;
    }
    return utf8.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

}  // namespace tessaloom::blocks
