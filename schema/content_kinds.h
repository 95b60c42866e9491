#pragma once
// Internal to the content records: field kinds that read a record through its
// public reader overloads, so each record's table is instantiated only in its
// own source file.

#include "schema/buffered_value.h"
#include "schema/json_value.h"
#include "schema/read_error.h"
#include "schema/text_reader.h"
#include "schema/value_readers.h"

#define TESSALOOM_READER_KIND(Name, T, fn)                                                \
    struct Name {                                                                         \
        using value_type = T;                                                             \
        [[nodiscard]] static ReadResult<T> read(TextReader& r) { return fn(r); }          \
        [[nodiscard]] static ReadResult<T> read(const JsonValue& v) { return fn(v); }     \
        [[nodiscard]] static ReadResult<T> read(const BufferedValue& v) { return fn(v); } \
    }

// Defines the three reader overloads of a record from its RecordSpec.
#define TESSALOOM_RECORD_READERS(T, fn)                                              \
    [[nodiscard]] ReadResult<T> fn(TextReader& r) { return read_record<T>(r); }      \
    [[nodiscard]] ReadResult<T> fn(const JsonValue& v) { return read_record<T>(v); } \
    [[nodiscard]] ReadResult<T> fn(const BufferedValue& v) { return read_record<T>(v); }

namespace tessaloom {

// A record's key matcher: the field's position in declaration order, or the
// message for a key outside the record.
template <class T>
[[nodiscard]] ReadResult<std::size_t> match_record_key(std::string_view key) {
    constexpr std::span<const FieldSpec<T>> fields(RecordSpec<T>::fields);
    if (auto idx = detail::match_field(fields, key)) return *idx;
    return std::unexpected(detail::unknown_field_of(fields, key));
}

// Reads the remaining entries of an object that is already open (its first
// entries were consumed by the caller) as the fields of T, then closes it.
// Used only for a speculative read whose errors are thrown away: it adds no
// positions and does not settle; the caller redoes the read the exact way
// when this fails.
template <class T>
[[nodiscard]] ReadResult<T> read_object_rest(TextReader& r, std::string_view reserved_key) {
    constexpr std::span<const FieldSpec<T>> fields(RecordSpec<T>::fields);
    T rec{};
    std::uint64_t seen = 0;
    for (;;) {
        if (!TRY(r.object_has_next(false))) break;
        std::string_view key = TRY(r.read_key());
        if (key == reserved_key) return read_failure("repeated tag");
        auto idx = detail::match_field(fields, key);
        if (!idx) return read_failure("unknown field");
        std::uint64_t bit = std::uint64_t{1} << *idx;
        if (seen & bit) return read_failure("duplicate field");
        seen |= bit;
        TRY(r.read_colon());
        TRY(fields[*idx].from_text(r, rec));
    }
    TRY(detail::check_missing(fields, seen));
    TRY(r.end_object());
    return rec;
}

}  // namespace tessaloom

#define TESSALOOM_PAYLOAD_STREAM(T, fn) \
    [[nodiscard]] ReadResult<T> fn(TextReader& r) { return read_object_rest<T>(r, "type"); }
