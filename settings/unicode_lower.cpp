/*
 * Lowers UTF-8 text through ICU by decoding it to UTF-16, applying the root locale's full
 * lower-case mapping, then re-encoding to UTF-8.
 */
#include "settings/unicode_lower.h"

#include <cstdint>

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace tessaloom {

std::string unicode_lower(std::string_view utf8) {
    icu::UnicodeString s =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
    s.toLower(icu::Locale::getRoot());
    std::string out;
    s.toUTF8String(out);
    return out;
}

}  // namespace tessaloom
