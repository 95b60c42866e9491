#include "session/slugify.h"

namespace tessaloom {

std::string slugify(std::string_view title) {
    std::string out;
    bool pending_separator = false;
    // Every byte of a non-ASCII character maps to a separator, and runs of
    // separators collapse, so a multi-byte character gives one "-" without
    // decoding it.
    for (char ch : title) {
        char c = ch;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        const bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!keep) {
            pending_separator = true;
            continue;
        }
        if (pending_separator && !out.empty()) out.push_back('-');
        pending_separator = false;
        out.push_back(c);
    }
    return out;
}

}  // namespace tessaloom
