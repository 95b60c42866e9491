/*
 * Implements the kind readers declared in value_readers.h on three inputs: JSON text through
 * TextReader, a parsed JsonValue and a BufferedValue. Each public reader forwards to a shared
 * template or to a text-only helper, so the rules (integer range, pair length, enum shapes) raise
 * the same messages on every path. The text readers peek before consuming, so a wrong-typed value
 * is reported at the current position, and errors raised inside a container body go through settle
 * for positioning. Enum and variant names are resolved to an index into the caller's list by
 * match_variant.
 */
#include "schema/value_readers.h"

namespace tessaloom {

namespace {

// A JSON number can only begin with '-' or a digit, so any other peeked character is reported as
// an invalid type before anything is read.
bool starts_number(int c) { return c == '-' || (c >= '0' && c <= '9'); }

// The integer rules shared by every path: an unsigned integer up to `max`
// is taken; larger or negative integers are invalid values; floats and
// anything else are invalid types.
template <class Number>
[[nodiscard]] ReadResult<std::uint64_t> check_unsigned(const Number& kind_of, std::uint64_t u, std::int64_t i, double f,
                                                       std::uint64_t max, std::string_view name) {
    // Only the argument matching kind_of is meaningful; callers pass zeros in the other two.
    switch (kind_of) {
    case JsonValue::Kind::Unsigned:
        // For example, read_u8 on 300 is Unsigned with 300 > 255 and fails as an invalid value,
        // while 255 is taken.
        if (u <= max) return u;
        return std::unexpected(invalid_value(describe_unsigned(u), name));
    case JsonValue::Kind::Negative:
        return std::unexpected(invalid_value(describe_negative(i), name));
    default:
        return std::unexpected(invalid_type(describe_float(f), name));
    }
}

[[nodiscard]] ReadResult<std::uint64_t> unsigned_from_text(TextReader& r, std::uint64_t max, std::string_view name) {
    if (!starts_number(r.peek())) return std::unexpected(r.invalid_type_here(name));
    TextNumber n = TRY(r.read_number());
    auto v = check_unsigned(n.kind, n.u, n.i, n.f, max, name);
    // The range check yields an unpositioned error, so its message is raised again at the reader's
    // position, which is now just past the number.
    if (!v) return std::unexpected(r.error_here(std::move(v.error().message)));
    return *v;
}

template <class V>
[[nodiscard]] ReadResult<std::uint64_t> unsigned_from(const V& v, std::uint64_t max, std::string_view name) {
    if (v.is_unsigned()) return check_unsigned(v.kind(), v.as_unsigned(), 0, 0.0, max, name);
    if (v.is_negative()) return check_unsigned(v.kind(), 0, v.as_negative(), 0.0, max, name);
    if (v.is_float()) return check_unsigned(v.kind(), 0, 0, v.as_float(), max, name);
    // Strings, booleans, null, arrays and objects all end here as invalid types.
    return std::unexpected(invalid_type(describe(v), name));
}

template <class V>
[[nodiscard]] ReadResult<std::string> string_from(const V& v, std::string_view expected) {
    if (v.is_string()) return v.as_string();
    return std::unexpected(invalid_type(describe(v), expected));
}

template <class V>
[[nodiscard]] ReadResult<double> f64_from(const V& v) {
    // Any number kind is accepted, so an integer such as 3 reads as 3.0.
    if (v.is_number()) return v.number_as_double();
    return std::unexpected(invalid_type(describe(v), "f64"));
}

// too_long carries the overlong-array message, which differs between the JsonValue and
// BufferedValue callers.
template <class V>
[[nodiscard]] ReadResult<std::array<double, 2>> pair_from(const V& v, std::string too_long) {
    constexpr std::string_view expected = "an array of length 2";
    if (!v.is_array()) return std::unexpected(invalid_type(describe(v), expected));
    const auto& a = v.as_array();
    std::array<double, 2> out{};
    for (std::size_t i = 0; i < 2; ++i) {
        // A one-element array fails at i = 1 with invalid_length(1, ...), and an empty one at i =
        // 0.
        if (i >= a.size()) return std::unexpected(invalid_length(i, expected));
        out[i] = TRY(f64_from(a[i]));
    }
    // The length is checked only after both elements are read, so [1, "x", 3] fails on "x" rather
    // than on its length.
    if (a.size() > 2) return std::unexpected(invalid_length(a.size(), too_long));
    return out;
}

// Enum on the value and buffered paths. The buffered path also takes an
// empty object as the unit value of the single entry.
template <class V>
[[nodiscard]] ReadResult<std::size_t> enum_from(const V& v, std::span<const std::string_view> variants,
                                                bool empty_map_is_unit) {
    // A bare string is the short form of a unit variant.
    if (v.is_string()) return match_variant(v.as_string(), variants);
    if (!v.is_object()) return std::unexpected(invalid_type(describe(v), "string or map"));
    const auto& o = v.as_object();
    // Both an empty object and one with several entries fail here with the same message.
    if (o.size() != 1) return std::unexpected(invalid_value("map", "map with a single key"));
    const auto& [name, value] = *o.begin();
    std::size_t idx = TRY(match_variant(name, variants));
    // The entry's value must be null; only when empty_map_is_unit is set is {} taken as well.
    if (value.is_null()) return idx;
    if (empty_map_is_unit && value.is_object() && value.as_object().empty()) return idx;
    return std::unexpected(invalid_type(describe(value), "unit"));
}

}  // namespace

ReadResult<std::string> read_string(TextReader& r, std::string_view expected) {
    if (r.peek() != '"') return std::unexpected(r.invalid_type_here(expected));
    return r.read_string();
}
ReadResult<std::string> read_string(const JsonValue& v, std::string_view expected) { return string_from(v, expected); }
ReadResult<std::string> read_string(const BufferedValue& v, std::string_view expected) {
    return string_from(v, expected);
}

ReadResult<std::uint8_t> read_u8(TextReader& r) {
    // The cast cannot truncate, because unsigned_from_text has already rejected anything above
    // 255.
    return static_cast<std::uint8_t>(TRY(unsigned_from_text(r, 255, "u8")));
}
ReadResult<std::uint8_t> read_u8(const JsonValue& v) {
    return static_cast<std::uint8_t>(TRY(unsigned_from(v, 255, "u8")));
}
ReadResult<std::uint8_t> read_u8(const BufferedValue& v) {
    return static_cast<std::uint8_t>(TRY(unsigned_from(v, 255, "u8")));
}

ReadResult<std::uint32_t> read_u32(TextReader& r) {
    return static_cast<std::uint32_t>(TRY(unsigned_from_text(r, 4294967295u, "u32")));
}
ReadResult<std::uint32_t> read_u32(const JsonValue& v) {
    return static_cast<std::uint32_t>(TRY(unsigned_from(v, 4294967295u, "u32")));
}
ReadResult<std::uint32_t> read_u32(const BufferedValue& v) {
    return static_cast<std::uint32_t>(TRY(unsigned_from(v, 4294967295u, "u32")));
}

ReadResult<double> read_f64(TextReader& r) {
    if (!starts_number(r.peek())) return std::unexpected(r.invalid_type_here("f64"));
    TextNumber n = TRY(r.read_number());
    // Integer kinds become doubles; unsigned values above 2^53 may round in the conversion.
    switch (n.kind) {
    case JsonValue::Kind::Unsigned:
        return static_cast<double>(n.u);
    case JsonValue::Kind::Negative:
        return static_cast<double>(n.i);
    default:
        return n.f;
    }
}
ReadResult<double> read_f64(const JsonValue& v) { return f64_from(v); }
ReadResult<double> read_f64(const BufferedValue& v) { return f64_from(v); }

ReadResult<JsonValue> read_any_json(TextReader& r) { return r.read_json(); }
ReadResult<JsonValue> read_any_json(const JsonValue& v) { return v; }
ReadResult<JsonValue> read_any_json(const BufferedValue& v) { return v.to_json(); }

ReadResult<std::array<double, 2>> read_f64_pair(TextReader& r) {
    constexpr std::string_view expected = "an array of length 2";
    if (r.peek() != '[') return std::unexpected(r.invalid_type_here(expected));
    TRY(r.begin_array());
    std::array<double, 2> out{};
    auto body = [&]() -> ReadResult<void> {
        for (std::size_t i = 0; i < 2; ++i) {
            // i == 0 tells array_has_next that no element has been read yet; running out early
            // fails with the count reached so far, e.g. [1.5] gives invalid_length(1, ...).
            if (!TRY(r.array_has_next(i == 0))) return std::unexpected(invalid_length(i, expected));
            out[i] = TRY(read_f64(r));
        }
        return {};
    };
    // begin_array has already consumed the '[', so a failure inside the body is handed to settle
    // with the array kind to be positioned by the container rules.
    if (auto b = body(); !b) return std::unexpected(r.settle(std::move(b).error(), TextReader::Container::Array));
    TRY(r.end_array());
    return out;
}
// On this path an overlong array is reported as "fewer elements in array"; the buffered path uses
// elements_in_sequence(2).
ReadResult<std::array<double, 2>> read_f64_pair(const JsonValue& v) { return pair_from(v, "fewer elements in array"); }
ReadResult<std::array<double, 2>> read_f64_pair(const BufferedValue& v) {
    return pair_from(v, elements_in_sequence(2));
}

ReadResult<std::size_t> match_variant(std::string_view name, std::span<const std::string_view> variants) {
    // A linear scan where the first match wins, so a name listed twice in variants always resolves
    // to its earlier index.
    for (std::size_t i = 0; i < variants.size(); ++i)
        if (variants[i] == name) return i;
    return std::unexpected(unknown_variant(name, variants));
}

namespace {

// A variant name straight from the text: the unknown-variant error is
// positioned just past the closing quote.
[[nodiscard]] ReadResult<std::size_t> variant_name_from_text(TextReader& r,
                                                             std::span<const std::string_view> variants) {
    // The name is viewed in place rather than copied before matching.
    std::string_view name = TRY(r.read_string_view());
    auto idx = match_variant(name, variants);
    // An unknown name is raised again at the reader's position, just past the closing quote.
    if (!idx) return std::unexpected(r.error_here(std::move(idx.error().message)));
    return *idx;
}

}  // namespace

ReadResult<std::size_t> read_enum(TextReader& r, std::span<const std::string_view> variants) {
    int c = r.peek();
    if (c == '"') return variant_name_from_text(r, variants);
    // A peek of -1 means the input has ended; the error is placed at the end of the text.
    if (c == -1) return std::unexpected(r.error_at(r.text().size(), "EOF while parsing a value"));
    // Any other character is reported one past the current offset.
    if (c != '{') return std::unexpected(r.error_at(r.offset() + 1, "expected value"));
    TRY(r.begin_object());
    if (r.peek() != '"') return std::unexpected(r.invalid_type_here("variant identifier"));
    std::size_t idx = TRY(variant_name_from_text(r, variants));
    TRY(r.read_colon());
    // On the text path only the null literal is accepted as the unit value; unlike the buffered
    // path, {} is rejected.
    if (r.peek() == 'n') TRY(r.read_null());
    else return std::unexpected(r.invalid_type_here("unit"));
    c = r.peek();
    if (c == '}') {
        TRY(r.end_object());
        return idx;
    }
    // Anything after the single entry is rejected, e.g. {"A":null,"B":null} fails at the comma.
    if (c == -1) return std::unexpected(r.error_here("EOF while parsing an object"));
    // Raised at the character after the entry, positioned before it.
    return std::unexpected(r.error_here("expected value"));
}
ReadResult<std::size_t> read_enum(const JsonValue& v, std::span<const std::string_view> variants) {
    // The parsed-value path does not take {} as the unit value.
    return enum_from(v, variants, false);
}
ReadResult<std::size_t> read_enum(const BufferedValue& v, std::span<const std::string_view> variants) {
    return enum_from(v, variants, true);
}

ReadResult<std::size_t> read_variant(TextReader& r, std::span<const std::string_view> variants) {
    // Unlike read_enum, only the bare string form is accepted here.
    if (r.peek() != '"') return std::unexpected(r.invalid_type_here("variant identifier"));
    return variant_name_from_text(r, variants);
}
ReadResult<std::size_t> read_variant(const JsonValue& v, std::span<const std::string_view> variants) {
    if (!v.is_string()) return std::unexpected(invalid_type(describe(v), "variant identifier"));
    return match_variant(v.as_string(), variants);
}
ReadResult<std::size_t> read_variant(const BufferedValue& v, std::span<const std::string_view> variants) {
    if (!v.is_string()) return std::unexpected(invalid_type(describe(v), "variant identifier"));
    return match_variant(v.as_string(), variants);
}

ReadResult<bool> read_null_if_present(TextReader& r) {
    // The value is consumed only when the next character is 'n'; otherwise the reader is left
    // untouched so the caller can read the value itself.
    if (r.peek() != 'n') return false;
    TRY(r.read_null());
    return true;
}

}  // namespace tessaloom
