/*
 * Decides whether the daemon's offered protocol versions include the one this program speaks, and
 * turns a mismatch into a readable message. check_daemon_schema returns either the accepted
 * version or a SchemaMismatch that lists both sides and has no hint. schema_mismatch_text renders
 * both lists through quoted_list and appends a hint when the caller has set one.
 */
#include "ipc/schema_check.h"

#include <algorithm>

namespace tessaloom {

namespace {

// A list as debug text: ["a", "b"], with quotes, backslashes and control
// characters escaped.
std::string quoted_list(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ", ";
        out += '"';
        const std::string& item = items[i];
        for (std::size_t k = 0; k < item.size(); ++k) {
            auto c = static_cast<unsigned char>(item[k]);
            // U+0080..U+009F are control characters too; in UTF-8 they are
            // 0xC2 followed by 0x80..0x9F.
            if (c == 0xC2 && k + 1 < item.size() && (static_cast<unsigned char>(item[k + 1]) & 0xE0) == 0x80) {
                static constexpr char kHex[] = "0123456789abcdef";
                auto cp = static_cast<unsigned char>(item[++k]);
                out += "\\u{";
                out += kHex[cp >> 4];
                out += kHex[cp & 15];
                out += '}';
                continue;
            }
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    out += "\\u{";
                    if (c >= 16) out += kHex[c >> 4];
                    out += kHex[c & 15];
                    out += '}';
                } else out += static_cast<char>(c);
            }
        }
        out += '"';
    }
    return out + "]";
}

}  // namespace

std::string schema_mismatch_text(const SchemaMismatch& m) {
    std::string text = "schema version mismatch: daemon offered " + quoted_list(m.offered) + ", app supports " +
                       quoted_list(m.supported);
    if (m.hint) text += ". " + *m.hint;
    return text;
}

std::expected<std::string, SchemaMismatch> check_daemon_schema(const std::vector<std::string>& offered) {
    // Only an exact text match counts, so "2.0.0" or " 2.0" is a mismatch.
    if (std::ranges::find(offered, kProtocolVersion) != offered.end()) return std::string(kProtocolVersion);
    return std::unexpected(SchemaMismatch{offered, {std::string(kProtocolVersion)}, std::nullopt});
}

}  // namespace tessaloom
