#pragma once
// The texts of the reading contract: descriptions of found values ("U" in
// "invalid type: U, expected E"), key and variant lists, and the messages.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "schema/buffered_value.h"
#include "schema/json_value.h"
#include "schema/read_error.h"

namespace tessaloom {

// Text form of a finite float: "0.0", "3.0", "0.001", "1e+16", "1.5e-7".
std::string format_float(double d);

// Descriptions of a found value.
std::string describe_unsigned(std::uint64_t n);   // integer `N`
std::string describe_negative(std::int64_t n);    // integer `-N`
std::string describe_float(double d);             // floating point `F`
std::string describe_bool(bool b);                // boolean `true`
std::string describe_string(std::string_view s);  // string "…" with debug escapes
std::string describe(const JsonValue& v);         // also "null", "sequence", "map"
std::string describe(const BufferedValue& v);

// "`a`", "`a` or `b`", "one of `a`, `b`, `c`".
std::string format_name_list(std::span<const std::string_view> names);
std::string format_name_list(std::initializer_list<std::string_view> names);

// The messages (all without position).
ReadError missing_field(std::string_view key);
ReadError unknown_field(std::string_view key, std::span<const std::string_view> expected);
ReadError duplicate_field(std::string_view key);
ReadError invalid_type(std::string_view found, std::string_view expected);
ReadError invalid_value(std::string_view found, std::string_view expected);
ReadError invalid_length(std::size_t n, std::string_view expected);
ReadError unknown_variant(std::string_view name, std::span<const std::string_view> variants);
// "struct X with N elements"; "N elements in sequence" / "1 element in sequence".
std::string struct_with_elements(std::string_view record, std::size_t n);
std::string elements_in_sequence(std::size_t n);

}  // namespace tessaloom
