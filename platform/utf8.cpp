/*
 * Decodes, checks, repairs and trims UTF-8 held in string_views. sequence_length drives the repair
 * in append_utf8_lossy. is_valid_utf8 applies the same lead-byte table and second-byte bounds as a
 * yes-or-no check. trim_white_space works on bytes alone and returns a view into its input.
 */
#include "platform/utf8.h"

namespace tessaloom {

namespace {

// Length of the well-formed sequence at the start of `s`, or the length of
// its maximal ill-formed prefix as a negative number (at least 1).
int sequence_length(std::string_view s) {
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = b(0);
    if (c < 0x80) return 1;
    int need;
    // lo and hi bound only the first continuation byte and narrow for E0, ED, F0 and F4; every
    // later continuation byte must lie in 80..BF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        need = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 2;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 3;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        // C0, C1, F5..FF and a stray continuation byte 80..BF can start nothing, so each is a
        // one-byte ill-formed part.
        return -1;
    }
    for (int k = 1; k <= need; ++k) {
        // A sequence cut short by the end of the input counts the bytes it has so far. For E2 82
        // at the end, k reaches 2 with size 2 and -2 is returned, so both bytes become one U+FFFD.
        if (static_cast<std::size_t>(k) >= s.size()) return -k;
        unsigned char x = b(static_cast<std::size_t>(k));
        unsigned char l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
        // The breaking byte is not included. For E0 80, 80 is below A0, so -1 consumes only E0;
        // the 80 is then judged on its own, giving two replacements.
        if (x < l || x > h) return -k;
    }
    return need + 1;
}

bool is_ascii_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Trims Unicode White_Space at both ends: the ASCII blanks and the few
// multi-byte ones a pasted path may carry.
}  // namespace

std::string_view trim_white_space(std::string_view s) {
    static constexpr std::string_view kWide[] = {"\xC2\x85",
                                                 "\xC2\xA0",
                                                 "\xE1\x9A\x80",
                                                 "\xE2\x80\x80",
                                                 "\xE2\x80\x81",
                                                 "\xE2\x80\x82",
                                                 "\xE2\x80\x83",
                                                 "\xE2\x80\x84",
                                                 "\xE2\x80\x85",
                                                 "\xE2\x80\x86",
                                                 "\xE2\x80\x87",
                                                 "\xE2\x80\x88",
                                                 "\xE2\x80\x89",
                                                 "\xE2\x80\x8A",
                                                 "\xE2\x80\xA8",
                                                 "\xE2\x80\xA9",
                                                 "\xE2\x80\xAF",
                                                 "\xE2\x81\x9F",
                                                 "\xE3\x80\x80"};
    // Each pass removes one blank from one end, front before back, and starts over. The loop ends
    // after a pass that removes nothing or empties the view; "  a\t" loses two spaces and the tab
    // in three passes.
    for (bool changed = true; changed && !s.empty();) {
        changed = false;
        if (is_ascii_blank(s.front())) {
            s.remove_prefix(1);
            changed = true;
            continue;
        }
        if (is_ascii_blank(s.back())) {
            s.remove_suffix(1);
            changed = true;
            continue;
        }
        // The multi-byte blanks are matched as whole byte sequences, so a lone byte of one is
        // never cut.
        for (auto w : kWide) {
            if (s.starts_with(w)) {
                s.remove_prefix(w.size());
                changed = true;
                break;
            }
            if (s.ends_with(w)) {
                s.remove_suffix(w.size());
                changed = true;
                break;
            }
        }
    }
    return s;
}

std::string utf8_lossy(std::string_view bytes) {
    std::string out;
    // Reserving the input size is only a start, since each one-byte ill-formed part grows to three
    // bytes.
    out.reserve(bytes.size());
    append_utf8_lossy(out, bytes);
    return out;
}

void append_utf8_lossy(std::string& out, std::string_view bytes) {
    while (!bytes.empty()) {
        int n = sequence_length(bytes);
        if (n > 0) {
            out.append(bytes.substr(0, static_cast<std::size_t>(n)));
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else {
            out.append("\xEF\xBF\xBD");
            bytes.remove_prefix(static_cast<std::size_t>(-n));
        }
    }
}

bool is_valid_utf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int len;
        unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0) lo = 0xA0;  // no overlong forms
            if (c == 0xED) hi = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
        } else {
            return false;
        }
        // The length is checked before p[1] is read, so a truncated sequence at the end is
        // rejected without reading past the view.
        if (end - p < len) return false;
        if (p[1] < lo || p[1] > hi) return false;
        for (int i = 2; i < len; ++i)
            if ((p[i] & 0xC0) != 0x80) return false;
        p += len;
    }
    return true;
}

}  // namespace tessaloom
