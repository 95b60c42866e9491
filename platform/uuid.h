#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace tessaloom {

// A 128-bit UUID held as its 16 bytes in network order.
struct Uuid {
    std::array<std::uint8_t, 16> bytes{};

    friend bool operator==(const Uuid&, const Uuid&) = default;
};

// A fresh time-ordered version-7 UUID (RFC 9562): 48 bits of Unix time in
// milliseconds, then random bits from the operating system's random source.
Uuid new_uuid_v7();

// The UUID built from a Unix time in milliseconds and 10 random bytes (of
// which the version and variant bits are overwritten); the deterministic
// core of new_uuid_v7, open for tests.
Uuid uuid_v7_from_parts(std::uint64_t unix_ms, const std::array<std::uint8_t, 10>& random);

// 36 characters: lower-case hexadecimal digits in groups of 8-4-4-4-12.
std::string to_string(const Uuid& uuid);

// Accepts the hyphenated form, 32 digits without hyphens, the hyphenated form
// in braces and the "urn:uuid:" form, with digits of either case. The error
// is the reason, without any prefix.
[[nodiscard]] std::expected<Uuid, std::string> parse_uuid(std::string_view text);

// The version number held in bits 48-51.
inline int uuid_version(const Uuid& uuid) { return uuid.bytes[6] >> 4; }

}  // namespace tessaloom
