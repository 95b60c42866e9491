/*
 * Builds, prints and parses UUIDs. new_uuid_v7 takes a millisecond clock reading and ten random
 * bytes, and uuid_v7_from_parts lays them out and stamps the version and variant bits. parse_uuid
 * picks one of four shapes by length alone and decodes it with read_hex and read_hyphenated. Only
 * when that fails does reason_for rescan the text to explain the refusal.
 */
#include "platform/uuid.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "platform/clock.h"
#include "platform/random.h"

namespace tessaloom {

Uuid uuid_v7_from_parts(std::uint64_t unix_ms, const std::array<std::uint8_t, 10>& random) {
    Uuid u;
    // Only the low 48 bits of the time are kept, most significant byte first: 0x0102030405 ms
    // gives bytes 00 01 02 03 04 05.
    for (int i = 0; i < 6; ++i) u.bytes[i] = static_cast<std::uint8_t>(unix_ms >> (8 * (5 - i)));
    for (int i = 0; i < 10; ++i) u.bytes[6 + i] = random[i];
    // The high nibble of byte 6 becomes 7 and the top two bits of byte 8 become 10, so 74 of the
    // 80 random bits survive.
    u.bytes[6] = static_cast<std::uint8_t>(0x70 | (u.bytes[6] & 0x0F));
    u.bytes[8] = static_cast<std::uint8_t>(0x80 | (u.bytes[8] & 0x3F));
    return u;
}

Uuid new_uuid_v7() {
    std::array<std::uint8_t, 10> random{};
    if (!fill_os_random(std::as_writable_bytes(std::span(random)))) {
        // getrandom only fails on kernels older than 3.17 or with a bad
        // buffer; the clock alone still gives a UUID of the right form, so a
        // failure degrades uniqueness rather than stopping the caller.
        std::uint64_t mix = now_ns_since_epoch() * 0x9E3779B97F4A7C15ull;
        // One 64-bit product feeds all ten bytes; because i % 8 wraps, bytes 8 and 9 repeat bytes
        // 0 and 1.
        for (int i = 0; i < 10; ++i) random[i] = static_cast<std::uint8_t>(mix >> (8 * (i % 8)));
    }
    return uuid_v7_from_parts(now_ms(), random);
}

std::string to_string(const Uuid& uuid) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(digits[uuid.bytes[i] >> 4]);
        out.push_back(digits[uuid.bytes[i] & 0x0F]);
    }
    return out;
}

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Needs an even number of characters. Each pair, high digit first, becomes one byte, so
// digits.size() / 2 bytes are written through out.
bool read_hex(std::string_view digits, std::uint8_t* out) {
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int hi = hex_value(digits[i]), lo = hex_value(digits[i + 1]);
        if (hi < 0 || lo < 0) return false;
        *out++ = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return true;
}

// 36 characters: groups of 8, 4, 4, 4 and 12 digits joined by "-".
bool read_hyphenated(std::string_view s, Uuid& u) {
    // The caller guarantees 36 characters. Group g begins at starts[g] with its hyphen at
    // starts[g] - 1 (8, 13, 18, 23), and the groups yield 4, 2, 2, 2 and 6 bytes, 16 in all.
    static constexpr std::size_t starts[5] = {0, 9, 14, 19, 24};
    static constexpr std::size_t lengths[5] = {8, 4, 4, 4, 12};
    std::uint8_t* out = u.bytes.data();
    for (std::size_t g = 0; g < 5; ++g) {
        if (g > 0 && s[starts[g] - 1] != '-') return false;
        if (!read_hex(s.substr(starts[g], lengths[g]), out)) return false;
        out += lengths[g] / 2;
    }
    return true;
}

std::string invalid_character(std::string_view body, std::size_t index, std::size_t offset) {
    // Report the whole UTF-8 character, not a lone byte of it.
    std::size_t len = 1;
    unsigned char lead = static_cast<unsigned char>(body[index]);
    if (lead >= 0xF0) len = 4;
    else if (lead >= 0xE0) len = 3;
    else if (lead >= 0xC0) len = 2;
    len = std::min(len, body.size() - index);
    // The position is 1-based in the whole text, so a bad first character after "urn:uuid:" is
    // reported at 10.
    return "invalid character: expected an optional prefix of `urn:uuid:` followed by "
           "[0-9a-fA-F-], found `" +
           std::string(body.substr(index, len)) + "` at " + std::to_string(index + offset + 1);
}

// Why a text that has none of the accepted shapes is not a UUID: first any
// character outside the digits and "-", then the length or the groups.
std::string reason_for(std::string_view text) {
    std::string_view body = text;
    std::size_t offset = 0;
    bool simple = true;
    if (text.size() >= 2 && text.front() == '{' && text.back() == '}') {
        body = text.substr(1, text.size() - 2);
        offset = 1;
        simple = false;
    } else if (text.starts_with("urn:uuid:")) {
        body = text.substr(9);
        offset = 9;
        simple = false;
    }
    std::size_t hyphens = 0;
    std::size_t bounds[4] = {};
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '-') {
            if (hyphens < 4) bounds[hyphens] = i;
            ++hyphens;
        } else if (hex_value(body[i]) < 0) {
            return invalid_character(body, i, offset);
        }
    }
    // Only the bare shape is blamed on length, with the full text size. A braced or urn body
    // without hyphens reaches the group count and reports 1 group.
    if (hyphens == 0 && simple)
        return "invalid length: expected length 32 for simple format, found " + std::to_string(text.size());
    if (hyphens != 4) return "invalid group count: expected 5, found " + std::to_string(hyphens + 1);
    static constexpr std::size_t starts[5] = {0, 9, 14, 19, 24};
    static constexpr std::size_t lengths[5] = {8, 4, 4, 4, 12};
    // bounds holds the first four hyphen positions. Since the earlier ones matched, each later one
    // lies past its group start; a first hyphen at 7 reports group 0 as 7 long instead of 8.
    for (std::size_t g = 0; g < 4; ++g)
        if (bounds[g] != starts[g + 1] - 1)
            return "invalid group length in group " + std::to_string(g) + ": expected " + std::to_string(lengths[g]) +
                   ", found " + std::to_string(bounds[g] - starts[g]);
    return "invalid group length in group 4: expected 12, found " + std::to_string(body.size() - starts[4]);
}

}  // namespace

std::expected<Uuid, std::string> parse_uuid(std::string_view text) {
    // Exactly four shapes: 32 digits, the hyphenated 36 characters, and the
    // hyphenated form in braces or after "urn:uuid:".
    Uuid u;
    bool ok = false;
    // The length alone picks the shape, so 36 characters starting with a brace, or 45 without the
    // exact lower-case prefix, fall to reason_for.
    if (text.size() == 32) ok = read_hex(text, u.bytes.data());
    else if (text.size() == 36) ok = read_hyphenated(text, u);
    else if (text.size() == 38 && text.front() == '{' && text.back() == '}')
        ok = read_hyphenated(text.substr(1, 36), u);
    else if (text.size() == 45 && text.starts_with("urn:uuid:")) ok = read_hyphenated(text.substr(9), u);
    if (ok) return u;
    return std::unexpected(reason_for(text));
}

}  // namespace tessaloom
