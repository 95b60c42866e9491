#pragma once
// The strict reading contract of the content records, on the three input
// forms: JSON text (TextReader), a parsed JsonValue, and a BufferedValue.
//
// ---------------------------------------------------------------------------
// How to declare a record and read it (worked example)
//
//     struct Version { std::uint32_t major = 0; std::uint32_t minor = 0; };
//
//     template <>
//     struct RecordSpec<Version> {
//         static constexpr std::string_view name = "Version";       // "struct Version"
//         static constexpr std::array fields = {                   // declaration order
//             field<&Version::major, kind::U32>("major"),
//             field<&Version::minor, kind::U32>("minor"),
//         };
//     };
//
//     ReadResult<Version> read_version(const JsonValue& v)    { return read_record<Version>(v); }
//     ReadResult<Version> read_version(const BufferedValue& v) { return read_record<Version>(v); }
//     ReadResult<Version> read_version(TextReader& r)          { return read_record<Version>(r); }
//
// read_record<T> gives the object form and the array form with every
// message of the contract (missing/unknown/duplicate field, invalid type,
// invalid lengths, trailing characters on the text path) and, on the text
// path, the deferred positioning of errors. The specialization must be
// visible where read_record<T> or kind::Record<T> is instantiated.
//
// Field presence:
//     field<&T::m, K>("k")            required: absent -> "missing field `k`"
//     optional_field<&T::m, K>("k")   m is std::optional<K::value_type>;
//                                     absent or null -> none
//     defaulted_field<&T::m, K>("k")  absent -> the member's initializer in T
//                                     (T is value-initialized first); null is an error
//
// Kinds (each has a value_type and static read() for the three inputs):
//     kind::String, kind::U8, kind::U32, kind::F64, kind::AnyJson,
//     kind::F64Pair (std::array<double, 2>), kind::List<K> (std::vector),
//     kind::Map<K> (std::map<std::string, V, std::less<>>), kind::Optional<K>,
//     kind::Enum<E> (needs EnumSpec<E>::names, variants in declaration
//     order, E's values 0..n-1), kind::Record<T> (needs RecordSpec<T>).
// A kind of your own (a block, a boxed block) is any struct with
//     using value_type = X;
//     static ReadResult<X> read(TextReader&);
//     static ReadResult<X> read(const JsonValue&);
//     static ReadResult<X> read(const BufferedValue&);
//
// Tagged objects (the block envelope): read_tagged() scans an object for its
// tag entry while buffering every other entry (or, in the array form, takes
// the first element as the tag and buffers the rest); read_variant() reads a
// variant name ("variant identifier") and matches it against a list.
// ---------------------------------------------------------------------------

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "schema/buffered_value.h"
#include "schema/json_value.h"
#include "schema/read_error.h"
#include "schema/read_messages.h"
#include "schema/text_reader.h"

namespace tessaloom {

// ---- Kind readers on the three inputs --------------------------------------

// Texts. `expected` is "a string" for text fields; "variant identifier" etc.
// for names.
[[nodiscard]] ReadResult<std::string> read_string(TextReader& r, std::string_view expected = "a string");
[[nodiscard]] ReadResult<std::string> read_string(const JsonValue& v, std::string_view expected = "a string");
[[nodiscard]] ReadResult<std::string> read_string(const BufferedValue& v, std::string_view expected = "a string");

[[nodiscard]] ReadResult<std::uint8_t> read_u8(TextReader& r);
[[nodiscard]] ReadResult<std::uint8_t> read_u8(const JsonValue& v);
[[nodiscard]] ReadResult<std::uint8_t> read_u8(const BufferedValue& v);

[[nodiscard]] ReadResult<std::uint32_t> read_u32(TextReader& r);
[[nodiscard]] ReadResult<std::uint32_t> read_u32(const JsonValue& v);
[[nodiscard]] ReadResult<std::uint32_t> read_u32(const BufferedValue& v);

[[nodiscard]] ReadResult<double> read_f64(TextReader& r);
[[nodiscard]] ReadResult<double> read_f64(const JsonValue& v);
[[nodiscard]] ReadResult<double> read_f64(const BufferedValue& v);

// Any JSON value, null included.
[[nodiscard]] ReadResult<JsonValue> read_any_json(TextReader& r);
[[nodiscard]] ReadResult<JsonValue> read_any_json(const JsonValue& v);
[[nodiscard]] ReadResult<JsonValue> read_any_json(const BufferedValue& v);

// Pair of floats ("an array of length 2").
[[nodiscard]] ReadResult<std::array<double, 2>> read_f64_pair(TextReader& r);
[[nodiscard]] ReadResult<std::array<double, 2>> read_f64_pair(const JsonValue& v);
[[nodiscard]] ReadResult<std::array<double, 2>> read_f64_pair(const BufferedValue& v);

// Enum of unit variants: a string naming the variant, or an object with one
// entry whose key names it and whose value is null. Returns the index into
// `variants`.
[[nodiscard]] ReadResult<std::size_t> read_enum(TextReader& r, std::span<const std::string_view> variants);
[[nodiscard]] ReadResult<std::size_t> read_enum(const JsonValue& v, std::span<const std::string_view> variants);
[[nodiscard]] ReadResult<std::size_t> read_enum(const BufferedValue& v, std::span<const std::string_view> variants);

// A variant name given as a string (a block's "type" value): any other value
// fails with "invalid type: U, expected variant identifier"; an unknown name
// with "unknown variant". Returns the index into `variants`.
[[nodiscard]] ReadResult<std::size_t> read_variant(TextReader& r, std::span<const std::string_view> variants);
[[nodiscard]] ReadResult<std::size_t> read_variant(const JsonValue& v, std::span<const std::string_view> variants);
[[nodiscard]] ReadResult<std::size_t> read_variant(const BufferedValue& v, std::span<const std::string_view> variants);
// Matches a name already read; "unknown variant `v`, expected L" without position.
[[nodiscard]] ReadResult<std::size_t> match_variant(std::string_view name, std::span<const std::string_view> variants);

// Whether the value is null (text path: reads the literal when it is there).
[[nodiscard]] ReadResult<bool> read_null_if_present(TextReader& r);
[[nodiscard]] inline ReadResult<bool> read_null_if_present(const JsonValue& v) { return v.is_null(); }
[[nodiscard]] inline ReadResult<bool> read_null_if_present(const BufferedValue& v) { return v.is_null(); }

// ---- Kinds ------------------------------------------------------------------

template <class E>
struct EnumSpec;  // static constexpr std::array<std::string_view, N> names;

template <class T>
struct RecordSpec;  // see the worked example at the top

namespace kind {

struct String {
    using value_type = std::string;
    template <class In>
    [[nodiscard]] static ReadResult<std::string> read(In&& in) {
        return read_string(in);
    }
};
struct U8 {
    using value_type = std::uint8_t;
    template <class In>
    [[nodiscard]] static ReadResult<std::uint8_t> read(In&& in) {
        return read_u8(in);
    }
};
struct U32 {
    using value_type = std::uint32_t;
    template <class In>
    [[nodiscard]] static ReadResult<std::uint32_t> read(In&& in) {
        return read_u32(in);
    }
};
struct F64 {
    using value_type = double;
    template <class In>
    [[nodiscard]] static ReadResult<double> read(In&& in) {
        return read_f64(in);
    }
};
struct AnyJson {
    using value_type = JsonValue;
    template <class In>
    [[nodiscard]] static ReadResult<JsonValue> read(In&& in) {
        return read_any_json(in);
    }
};
struct F64Pair {
    using value_type = std::array<double, 2>;
    template <class In>
    [[nodiscard]] static ReadResult<value_type> read(In&& in) {
        return read_f64_pair(in);
    }
};

template <class K>
struct Optional {
    using value_type = std::optional<typename K::value_type>;
    template <class In>
    [[nodiscard]] static ReadResult<value_type> read(In&& in) {
        if (TRY(read_null_if_present(in))) return value_type{};
        return value_type{TRY(K::read(in))};
    }
};

template <class K>
struct List {
    using value_type = std::vector<typename K::value_type>;
    [[nodiscard]] static ReadResult<value_type> read(TextReader& r);
    [[nodiscard]] static ReadResult<value_type> read(const JsonValue& v);
    [[nodiscard]] static ReadResult<value_type> read(const BufferedValue& v);
};

template <class K>
struct Map {
    using value_type = std::map<std::string, typename K::value_type, std::less<>>;
    [[nodiscard]] static ReadResult<value_type> read(TextReader& r);
    [[nodiscard]] static ReadResult<value_type> read(const JsonValue& v);
    [[nodiscard]] static ReadResult<value_type> read(const BufferedValue& v);
};

template <class E>
struct Enum {
    using value_type = E;
    template <class In>
    [[nodiscard]] static ReadResult<E> read(In&& in) {
        return static_cast<E>(TRY(read_enum(in, std::span<const std::string_view>(EnumSpec<E>::names))));
    }
};

template <class T>
struct Record;  // defined below read_record

}  // namespace kind

// ---- Record tables ------------------------------------------------------------

enum class Presence { Required, Optional, Defaulted };

template <class T>
struct FieldSpec {
    std::string_view name;
    Presence presence;
    ReadResult<void> (*from_text)(TextReader&, T&);
    ReadResult<void> (*from_value)(const JsonValue&, T&);
    ReadResult<void> (*from_buffer)(const BufferedValue&, T&);
};

namespace detail {

template <class M>
struct MemberTraits;
template <class C, class F>
struct MemberTraits<F C::*> {
    using record = C;
    using field = F;
};

template <auto Member, class K, class In>
[[nodiscard]] ReadResult<void> read_member(In& in, typename MemberTraits<decltype(Member)>::record& rec) {
    rec.*Member = TRY(K::read(in));
    return {};
}

template <auto Member, class K>
constexpr FieldSpec<typename MemberTraits<decltype(Member)>::record> make_field(std::string_view name, Presence p) {
    using T = typename MemberTraits<decltype(Member)>::record;
    return FieldSpec<T>{name,
                        p,
                        &read_member<Member, K, TextReader>,
                        &read_member<Member, K, const JsonValue>,
                        &read_member<Member, K, const BufferedValue>};
}

template <class T>
std::optional<std::size_t> match_field(std::span<const FieldSpec<T>> fields, std::string_view key) {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == key) return i;
    return std::nullopt;
}

template <class T>
ReadError unknown_field_of(std::span<const FieldSpec<T>> fields, std::string_view key) {
    std::array<std::string_view, 64> names{};
    for (std::size_t i = 0; i < fields.size() && i < names.size(); ++i) names[i] = fields[i].name;
    return unknown_field(key, std::span<const std::string_view>(names.data(), fields.size()));
}

template <class T>
[[nodiscard]] ReadResult<void> check_missing(std::span<const FieldSpec<T>> fields, std::uint64_t seen) {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].presence == Presence::Required && !(seen & (std::uint64_t{1} << i)))
            return std::unexpected(missing_field(fields[i].name));
    return {};
}

inline std::string struct_text(std::string_view name) { return "struct " + std::string(name); }

template <class T, class Obj, class ReadFn>
[[nodiscard]] ReadResult<T> read_object_entries(std::span<const FieldSpec<T>> fields, const Obj& entries,
                                                ReadFn read_field) {
    T rec{};
    std::uint64_t seen = 0;
    for (const auto& [key, value] : entries) {
        auto idx = match_field(fields, key);
        if (!idx) return std::unexpected(unknown_field_of(fields, key));
        std::uint64_t bit = std::uint64_t{1} << *idx;
        if (seen & bit) return std::unexpected(duplicate_field(key));
        seen |= bit;
        TRY(read_field(fields[*idx], value, rec));
    }
    TRY(check_missing(fields, seen));
    return rec;
}

template <class T, class Arr, class ReadFn>
[[nodiscard]] ReadResult<T> read_array_elements(std::span<const FieldSpec<T>> fields, std::string_view name,
                                                const Arr& elems, ReadFn read_field) {
    T rec{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i >= elems.size()) {
            if (fields[i].presence == Presence::Required)
                return std::unexpected(invalid_length(i, struct_with_elements(name, fields.size())));
            continue;
        }
        TRY(read_field(fields[i], elems[i], rec));
    }
    return rec;
}

}  // namespace detail

template <auto Member, class K>
constexpr auto field(std::string_view name) {
    return detail::make_field<Member, K>(name, Presence::Required);
}
template <auto Member, class K>
constexpr auto optional_field(std::string_view name) {
    return detail::make_field<Member, kind::Optional<K>>(name, Presence::Optional);
}
template <auto Member, class K>
constexpr auto defaulted_field(std::string_view name) {
    return detail::make_field<Member, K>(name, Presence::Defaulted);
}

// ---- Generic record reader ------------------------------------------------------

template <class T>
[[nodiscard]] ReadResult<T> read_record(const JsonValue& v) {
    constexpr std::span<const FieldSpec<T>> fields(RecordSpec<T>::fields);
    static_assert(fields.size() <= 64);
    if (v.is_object()) {
        return detail::read_object_entries<T>(
            fields, v.as_object(), [](const FieldSpec<T>& f, const JsonValue& x, T& rec) {
                return f.from_value(x, rec);
            });
    }
    if (v.is_array()) {
        const auto& a = v.as_array();
        T rec = TRY(detail::read_array_elements<T>(
            fields, RecordSpec<T>::name, a, [](const FieldSpec<T>& f, const JsonValue& x, T& rec) {
                return f.from_value(x, rec);
            }));
        if (a.size() > fields.size()) return std::unexpected(invalid_length(a.size(), "fewer elements in array"));
        return rec;
    }
    return std::unexpected(invalid_type(describe(v), detail::struct_text(RecordSpec<T>::name)));
}

template <class T>
[[nodiscard]] ReadResult<T> read_record(const BufferedValue& v) {
    constexpr std::span<const FieldSpec<T>> fields(RecordSpec<T>::fields);
    static_assert(fields.size() <= 64);
    if (v.is_object()) {
        return detail::read_object_entries<T>(
            fields, v.as_object(), [](const FieldSpec<T>& f, const BufferedValue& x, T& rec) {
                return f.from_buffer(x, rec);
            });
    }
    if (v.is_array()) {
        const auto& a = v.as_array();
        T rec = TRY(detail::read_array_elements<T>(
            fields, RecordSpec<T>::name, a, [](const FieldSpec<T>& f, const BufferedValue& x, T& rec) {
                return f.from_buffer(x, rec);
            }));
        if (a.size() > fields.size())
            return std::unexpected(invalid_length(a.size(), elements_in_sequence(fields.size())));
        return rec;
    }
    return std::unexpected(invalid_type(describe(v), detail::struct_text(RecordSpec<T>::name)));
}

template <class T>
[[nodiscard]] ReadResult<T> read_record(TextReader& r) {
    constexpr std::span<const FieldSpec<T>> fields(RecordSpec<T>::fields);
    static_assert(fields.size() <= 64);
    int c = r.peek();
    if (c == '{') {
        TRY(r.begin_object());
        T rec{};
        auto body = [&]() -> ReadResult<void> {
            std::uint64_t seen = 0;
            for (bool first = true;; first = false) {
                if (!TRY(r.object_has_next(first))) break;
                std::string_view key = TRY(r.read_key());
                auto idx = detail::match_field(fields, key);
                if (!idx) return std::unexpected(detail::unknown_field_of(fields, key));
                std::uint64_t bit = std::uint64_t{1} << *idx;
                if (seen & bit) return std::unexpected(duplicate_field(key));
                seen |= bit;
                TRY(r.read_colon());
                TRY(fields[*idx].from_text(r, rec));
            }
            return detail::check_missing(fields, seen);
        };
        if (auto b = body(); !b) return std::unexpected(r.settle(std::move(b).error(), TextReader::Container::Object));
        TRY(r.end_object());
        return rec;
    }
    if (c == '[') {
        TRY(r.begin_array());
        T rec{};
        auto body = [&]() -> ReadResult<void> {
            bool first = true;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (!TRY(r.array_has_next(first))) {
                    if (fields[i].presence == Presence::Required)
                        return std::unexpected(
                            invalid_length(i, struct_with_elements(RecordSpec<T>::name, fields.size())));
                    continue;
                }
                first = false;
                TRY(fields[i].from_text(r, rec));
            }
            return {};
        };
        if (auto b = body(); !b) return std::unexpected(r.settle(std::move(b).error(), TextReader::Container::Array));
        TRY(r.end_array());
        return rec;
    }
    return std::unexpected(r.invalid_type_here(detail::struct_text(RecordSpec<T>::name)));
}

namespace kind {
template <class T>
struct Record {
    using value_type = T;
    template <class In>
    [[nodiscard]] static ReadResult<T> read(In&& in) {
        return read_record<T>(in);
    }
};
}  // namespace kind

// ---- Lists and maps -----------------------------------------------------------------

template <class K>
ReadResult<typename kind::List<K>::value_type> kind::List<K>::read(TextReader& r) {
    if (r.peek() != '[') return std::unexpected(r.invalid_type_here("a sequence"));
    TRY(r.begin_array());
    value_type out;
    auto body = [&]() -> ReadResult<void> {
        for (bool first = true;; first = false) {
            if (!TRY(r.array_has_next(first))) return {};
            out.push_back(TRY(K::read(r)));
        }
    };
    if (auto b = body(); !b) return std::unexpected(r.settle(std::move(b).error(), TextReader::Container::Array));
    TRY(r.end_array());
    return out;
}

template <class K>
ReadResult<typename kind::List<K>::value_type> kind::List<K>::read(const JsonValue& v) {
    if (!v.is_array()) return std::unexpected(invalid_type(describe(v), "a sequence"));
    value_type out;
    out.reserve(v.as_array().size());
    for (const auto& e : v.as_array()) out.push_back(TRY(K::read(e)));
    return out;
}

template <class K>
ReadResult<typename kind::List<K>::value_type> kind::List<K>::read(const BufferedValue& v) {
    if (!v.is_array()) return std::unexpected(invalid_type(describe(v), "a sequence"));
    value_type out;
    out.reserve(v.as_array().size());
    for (const auto& e : v.as_array()) out.push_back(TRY(K::read(e)));
    return out;
}

template <class K>
ReadResult<typename kind::Map<K>::value_type> kind::Map<K>::read(TextReader& r) {
    if (r.peek() != '{') return std::unexpected(r.invalid_type_here("a map"));
    TRY(r.begin_object());
    value_type out;
    auto body = [&]() -> ReadResult<void> {
        for (bool first = true;; first = false) {
            if (!TRY(r.object_has_next(first))) return {};
            std::string key(TRY(r.read_key()));
            TRY(r.read_colon());
            out.insert_or_assign(std::move(key), TRY(K::read(r)));
        }
    };
    if (auto b = body(); !b) return std::unexpected(r.settle(std::move(b).error(), TextReader::Container::Object));
    TRY(r.end_object());
    return out;
}

template <class K>
ReadResult<typename kind::Map<K>::value_type> kind::Map<K>::read(const JsonValue& v) {
    if (!v.is_object()) return std::unexpected(invalid_type(describe(v), "a map"));
    value_type out;
    for (const auto& [k, e] : v.as_object()) out.emplace_hint(out.end(), k, TRY(K::read(e)));
    return out;
}

template <class K>
ReadResult<typename kind::Map<K>::value_type> kind::Map<K>::read(const BufferedValue& v) {
    if (!v.is_object()) return std::unexpected(invalid_type(describe(v), "a map"));
    value_type out;
    for (const auto& [k, e] : v.as_object()) out.insert_or_assign(k, TRY(K::read(e)));
    return out;
}

// Convenience names used by other records.
[[nodiscard]] inline ReadResult<std::vector<std::string>> read_string_list(TextReader& r) {
    return kind::List<kind::String>::read(r);
}
[[nodiscard]] inline ReadResult<std::vector<std::string>> read_string_list(const JsonValue& v) {
    return kind::List<kind::String>::read(v);
}
[[nodiscard]] inline ReadResult<std::vector<std::string>> read_string_list(const BufferedValue& v) {
    return kind::List<kind::String>::read(v);
}
[[nodiscard]] inline ReadResult<std::optional<std::string>> read_optional_string(TextReader& r) {
    return kind::Optional<kind::String>::read(r);
}
[[nodiscard]] inline ReadResult<std::optional<std::string>> read_optional_string(const JsonValue& v) {
    return kind::Optional<kind::String>::read(v);
}
[[nodiscard]] inline ReadResult<std::optional<std::string>> read_optional_string(const BufferedValue& v) {
    return kind::Optional<kind::String>::read(v);
}

// ---- Tagged objects (block envelope) ---------------------------------------------------

// The result of a tagged scan: the tag, and the rest of the value buffered
// (an object of the other entries in reading order, or an array of the
// elements after the tag).
template <class Tag>
struct Tagged {
    Tag tag;
    BufferedValue payload;
};

// Text path. At "{": entries are read in order; the key `tag_key` (compared
// after unescaping) has its value read by `read_tag(TextReader&)` at once
// (a second one fails with "duplicate field `k`" before its ":"); every
// other entry is buffered; no tag at the "}" fails with "missing field `k`".
// At "[": the first element is the tag, the rest is buffered; an empty
// array fails with "missing field `k`". Anything else fails with
// "invalid type: U, expected <expecting>". Errors are positioned as the
// container rules say; the container is closed on success.
template <class ReadTag>
auto read_tagged(TextReader& r, std::string_view tag_key, std::string_view expecting, ReadTag read_tag)
    -> ReadResult<Tagged<typename std::invoke_result_t<ReadTag, TextReader&>::value_type>> {
    using Tag = typename std::invoke_result_t<ReadTag, TextReader&>::value_type;
    int c = r.peek();
    if (c == '{') {
        TRY(r.begin_object());
        std::optional<Tag> tag;
        BufferedValue::Object entries;
        auto body = [&]() -> ReadResult<void> {
            for (bool first = true;; first = false) {
                if (!TRY(r.object_has_next(first))) break;
                std::string_view key = TRY(r.read_key());
                if (key == tag_key) {
                    if (tag) return std::unexpected(duplicate_field(tag_key));
                    TRY(r.read_colon());
                    tag.emplace(TRY(read_tag(r)));
                } else {
                    std::string k(key);
                    TRY(r.read_colon());
                    entries.emplace_back(std::move(k), TRY(r.read_buffered()));
                }
            }
            if (!tag) return std::unexpected(missing_field(tag_key));
            return {};
        };
        if (auto b = body(); !b) return std::unexpected(r.settle(std::move(b).error(), TextReader::Container::Object));
        TRY(r.end_object());
        return Tagged<Tag>{std::move(*tag), BufferedValue(std::move(entries))};
    }
    if (c == '[') {
        TRY(r.begin_array());
        std::optional<Tag> tag;
        BufferedValue::Array elems;
        auto body = [&]() -> ReadResult<void> {
            for (bool first = true;; first = false) {
                if (!TRY(r.array_has_next(first))) break;
                if (first) tag.emplace(TRY(read_tag(r)));
                else elems.push_back(TRY(r.read_buffered()));
            }
            if (!tag) return std::unexpected(missing_field(tag_key));
            return {};
        };
        if (auto b = body(); !b) return std::unexpected(r.settle(std::move(b).error(), TextReader::Container::Array));
        TRY(r.end_array());
        return Tagged<Tag>{std::move(*tag), BufferedValue(std::move(elems))};
    }
    return std::unexpected(r.invalid_type_here(expecting));
}

// Value path: the same on a parsed value (entries in ascending key order,
// so the tag cannot repeat); `read_tag(const JsonValue&)` reads the tag.
template <class ReadTag>
auto read_tagged(const JsonValue& v, std::string_view tag_key, std::string_view expecting, ReadTag read_tag)
    -> ReadResult<Tagged<typename std::invoke_result_t<ReadTag, const JsonValue&>::value_type>> {
    using Tag = typename std::invoke_result_t<ReadTag, const JsonValue&>::value_type;
    if (v.is_object()) {
        std::optional<Tag> tag;
        BufferedValue::Object entries;
        for (const auto& [k, e] : v.as_object()) {
            if (k == tag_key) tag.emplace(TRY(read_tag(e)));
            else entries.emplace_back(k, BufferedValue::from(e));
        }
        if (!tag) return std::unexpected(missing_field(tag_key));
        return Tagged<Tag>{std::move(*tag), BufferedValue(std::move(entries))};
    }
    if (v.is_array()) {
        const auto& a = v.as_array();
        if (a.empty()) return std::unexpected(missing_field(tag_key));
        Tag tag = TRY(read_tag(a.front()));
        BufferedValue::Array elems;
        elems.reserve(a.size() - 1);
        for (std::size_t i = 1; i < a.size(); ++i) elems.push_back(BufferedValue::from(a[i]));
        return Tagged<Tag>{std::move(tag), BufferedValue(std::move(elems))};
    }
    return std::unexpected(invalid_type(describe(v), expecting));
}

// Buffered path: the same on a buffered value (entries in buffered order; a
// repeated tag key fails with "duplicate field `k`").
template <class ReadTag>
auto read_tagged(const BufferedValue& v, std::string_view tag_key, std::string_view expecting, ReadTag read_tag)
    -> ReadResult<Tagged<typename std::invoke_result_t<ReadTag, const BufferedValue&>::value_type>> {
    using Tag = typename std::invoke_result_t<ReadTag, const BufferedValue&>::value_type;
    if (v.is_object()) {
        std::optional<Tag> tag;
        BufferedValue::Object entries;
        for (const auto& [k, e] : v.as_object()) {
            if (k == tag_key) {
                if (tag) return std::unexpected(duplicate_field(tag_key));
                tag.emplace(TRY(read_tag(e)));
            } else {
                entries.emplace_back(k, e);
            }
        }
        if (!tag) return std::unexpected(missing_field(tag_key));
        return Tagged<Tag>{std::move(*tag), BufferedValue(std::move(entries))};
    }
    if (v.is_array()) {
        const auto& a = v.as_array();
        if (a.empty()) return std::unexpected(missing_field(tag_key));
        Tag tag = TRY(read_tag(a.front()));
        return Tagged<Tag>{std::move(tag), BufferedValue(BufferedValue::Array(a.begin() + 1, a.end()))};
    }
    return std::unexpected(invalid_type(describe(v), expecting));
}

}  // namespace tessaloom
