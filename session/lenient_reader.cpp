/*
 * Readers of the scalar session fields. Each peeks at the next character first, so a value of the
 * wrong JSON type is reported as an invalid type before anything is consumed; only a value of the
 * right shape is read and then checked.
 */
#include "session/lenient_reader.h"

namespace tessaloom::kind {

ReadResult<std::uint64_t> U64::read(TextReader& r) {
    const int c = r.peek();
    // A leading '-' is let through so that a negative number reaches read_number and gets "invalid
    // value" instead of "invalid type": -3 is an invalid value, 1.5 an invalid type.
    if (c != '-' && !(c >= '0' && c <= '9')) return std::unexpected(r.invalid_type_here("u64"));
    TextNumber n = TRY(r.read_number());
    switch (n.kind) {
    case JsonValue::Kind::Unsigned:
        return n.u;
    case JsonValue::Kind::Negative:
        return std::unexpected(r.error_here(invalid_value(describe_negative(n.i), "u64").message));
    default:
        return std::unexpected(r.error_here(invalid_type(describe_float(n.f), "u64").message));
    }
}

ReadResult<bool> Bool::read(TextReader& r) {
    const int c = r.peek();
    if (c != 't' && c != 'f') return std::unexpected(r.invalid_type_here("a boolean"));
    return r.read_bool();
}

ReadResult<Uuid> UuidText::read(TextReader& r) {
    if (r.peek() != '"') return std::unexpected(r.invalid_type_here("a formatted UUID string"));
    std::string_view text = TRY(r.read_string_view());
    auto uuid = parse_uuid(text);
    if (!uuid) return std::unexpected(r.error_here("UUID parsing failed: " + uuid.error()));
    return *uuid;
}

ReadResult<UtcDateTime> DateTimeText::read(TextReader& r) {
    if (r.peek() != '"') return std::unexpected(r.invalid_type_here("an RFC 3339 formatted date and time string"));
    std::string_view text = TRY(r.read_string_view());
    auto t = parse_rfc3339(text);
    if (!t) return std::unexpected(r.error_here(t.error()));
    return *t;
}

}  // namespace tessaloom::kind
