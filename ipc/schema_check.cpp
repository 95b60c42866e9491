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
        for (unsigned char c : items[i]) {
            switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                static constexpr char kHex[] = "0123456789abcdef";
                out += "\\u{";
                if (c >= 16) out += kHex[c >> 4];
                out += kHex[c & 15];
                out += '}';
            }
                else out += static_cast<char>(c);
            }
        }
        out += '"';
    }
    return out + "]";
}

}  // namespace

std::string schema_mismatch_text(const SchemaMismatch& m) {
    std::string text = "schema version mismatch: daemon offered " + quoted_list(m.offered) +
                       ", app supports " + quoted_list(m.supported);
    if (m.hint) text += ". " + *m.hint;
    return text;
}

std::expected<std::string, SchemaMismatch> check_daemon_schema(const std::vector<std::string>& offered) {
    if (std::ranges::find(offered, kProtocolVersion) != offered.end()) return std::string(kProtocolVersion);
    return std::unexpected(SchemaMismatch{offered, {std::string(kProtocolVersion)}, std::nullopt});
}

}  // namespace tessaloom
