#include "platform/uuid.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "platform/clock.h"
#include "platform/random.h"

namespace tessaloom {

Uuid uuid_v7_from_parts(std::uint64_t unix_ms, const std::array<std::uint8_t, 10>& random) {
    Uuid u;
    for (int i = 0; i < 6; ++i) u.bytes[i] = static_cast<std::uint8_t>(unix_ms >> (8 * (5 - i)));
    for (int i = 0; i < 10; ++i) u.bytes[6 + i] = random[i];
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

std::string invalid_character(std::string_view whole, std::size_t index) {
    // Report the whole UTF-8 character, not a lone byte of it.
    std::size_t len = 1;
    unsigned char lead = static_cast<unsigned char>(whole[index]);
    if (lead >= 0xF0) len = 4;
    else if (lead >= 0xE0) len = 3;
    else if (lead >= 0xC0) len = 2;
    len = std::min(len, whole.size() - index);
    return "invalid character: expected an optional prefix of `urn:uuid:` followed by "
           "[0-9a-fA-F-], found `" +
           std::string(whole.substr(index, len)) + "` at " + std::to_string(index + 1);
}

}  // namespace

std::expected<Uuid, std::string> parse_uuid(std::string_view text) {
    std::string_view body = text;
    std::size_t offset = 0;  // where body starts in text, for positions
    if (body.size() >= 9 && body.substr(0, 9) == "urn:uuid:") {
        body.remove_prefix(9);
        offset = 9;
    } else if (!body.empty() && body.front() == '{') {
        if (body.back() != '}')
            return std::unexpected(invalid_character(text, text.size() - 1));
        body = body.substr(1, body.size() - 2);
        offset = 1;
    }

    Uuid u;
    if (body.find('-') == std::string_view::npos) {
        if (body.size() != 32)
            return std::unexpected("invalid length: expected length 32 for simple format, found " +
                                   std::to_string(body.size()));
        for (std::size_t i = 0; i < 32; ++i)
            if (hex_value(body[i]) < 0) return std::unexpected(invalid_character(text, offset + i));
        for (int i = 0; i < 16; ++i)
            u.bytes[i] = static_cast<std::uint8_t>(hex_value(body[2 * i]) * 16 + hex_value(body[2 * i + 1]));
        return u;
    }

    static constexpr std::size_t group_len[5] = {8, 4, 4, 4, 12};
    std::size_t groups = 1;
    for (char c : body) groups += c == '-';
    if (groups != 5)
        return std::unexpected("invalid group count: expected 5, found " + std::to_string(groups));
    std::size_t pos = 0;
    int byte = 0;
    for (std::size_t g = 0; g < 5; ++g) {
        std::size_t end = body.find('-', pos);
        if (end == std::string_view::npos) end = body.size();
        for (std::size_t i = pos; i < end; ++i)
            if (hex_value(body[i]) < 0) return std::unexpected(invalid_character(text, offset + i));
        if (end - pos != group_len[g])
            return std::unexpected("invalid group length in group " + std::to_string(g) + ": expected " +
                                   std::to_string(group_len[g]) + ", found " + std::to_string(end - pos));
        for (std::size_t i = pos; i < end; i += 2)
            u.bytes[byte++] = static_cast<std::uint8_t>(hex_value(body[i]) * 16 + hex_value(body[i + 1]));
        pos = end + 1;
    }
    return u;
}

}  // namespace tessaloom
