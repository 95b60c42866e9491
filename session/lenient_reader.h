#pragma once
// Readers of the session and lesson-file records. Unlike the content
// records, these skip keys they do not declare (so that files written by
// newer programs still load); a repeated declared key and a missing one are
// still errors, and every record may also be given as an array of its field
// values in declaration order.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/uuid.h"
#include "schema/read_messages.h"
#include "schema/text_reader.h"
#include "schema/value_readers.h"

namespace tessaloom {

// What an object without the key reads as.
enum class WhenAbsent { Error, Empty, Default };

template <class T>
struct LenientField {
    std::string_view name;
    WhenAbsent when_absent;
    // The array form may end before this field (it then takes its default);
    // otherwise a short array is "invalid length".
    bool array_may_end;
    ReadResult<void> (*read)(TextReader&, T&);
};

namespace detail {
template <auto Member, class K>
[[nodiscard]] ReadResult<void> read_lenient_member(TextReader& r,
                                                   typename MemberTraits<decltype(Member)>::record& rec) {
    rec.*Member = TRY(K::read(r));
    return {};
}
}  // namespace detail

template <auto Member, class K>
constexpr auto required_key(std::string_view name) {
    using T = typename detail::MemberTraits<decltype(Member)>::record;
    return LenientField<T>{name, WhenAbsent::Error, false, &detail::read_lenient_member<Member, K>};
}
// Absent or null in an object: none. Still required in the array form.
template <auto Member, class K>
constexpr auto optional_key(std::string_view name) {
    using T = typename detail::MemberTraits<decltype(Member)>::record;
    return LenientField<T>{name, WhenAbsent::Empty, false, &detail::read_lenient_member<Member, kind::Optional<K>>};
}
// Absent: the member's initializer in T, in both forms.
template <auto Member, class K>
constexpr auto defaulted_key(std::string_view name) {
    using T = typename detail::MemberTraits<decltype(Member)>::record;
    return LenientField<T>{name, WhenAbsent::Default, true, &detail::read_lenient_member<Member, K>};
}

// A lenient record: specialise with
//     static constexpr std::string_view name = "Mastery";   // "struct Mastery"
//     static constexpr std::array fields = { required_key<...>("..."), ... };
template <class T>
struct LenientSpec;

template <class T>
[[nodiscard]] ReadResult<T> read_lenient_record(TextReader& r) {
    constexpr std::span<const LenientField<T>> fields(LenientSpec<T>::fields);
    static_assert(fields.size() <= 64);
    constexpr std::string_view name = LenientSpec<T>::name;
    const int c = r.peek();
    if (c == '{') {
        TRY(r.begin_object());
        T rec{};
        auto body = [&]() -> ReadResult<void> {
            std::uint64_t seen = 0;
            for (bool first = true;; first = false) {
                if (!TRY(r.object_has_next(first))) break;
                std::string_view key = TRY(r.read_key());
                std::size_t idx = fields.size();
                for (std::size_t i = 0; i < fields.size(); ++i)
                    if (fields[i].name == key) idx = i;
                if (idx == fields.size()) {
                    TRY(r.read_colon());
                    TRY(r.skip_value());
                    continue;
                }
                const std::uint64_t bit = std::uint64_t{1} << idx;
                if (seen & bit) return std::unexpected(duplicate_field(key));
                seen |= bit;
                TRY(r.read_colon());
                TRY(fields[idx].read(r, rec));
            }
            for (std::size_t i = 0; i < fields.size(); ++i)
                if (fields[i].when_absent == WhenAbsent::Error && !(seen & (std::uint64_t{1} << i)))
                    return std::unexpected(missing_field(fields[i].name));
            return {};
        };
        if (auto b = body(); !b) return std::unexpected(r.settle(std::move(b).error(), TextReader::Container::Object));
        TRY(r.end_object());
        return rec;
    }
    if (c == '[') {
        TRY(r.begin_array());
        T rec{};
        auto body = [&]() -> ReadResult<void> {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (!TRY(r.array_has_next(i == 0))) {
                    if (fields[i].array_may_end) return {};
                    return std::unexpected(invalid_length(i, struct_with_elements(name, fields.size())));
                }
                TRY(fields[i].read(r, rec));
            }
            return {};
        };
        if (auto b = body(); !b) return std::unexpected(r.settle(std::move(b).error(), TextReader::Container::Array));
        TRY(r.end_array());
        return rec;
    }
    return std::unexpected(r.invalid_type_here("struct " + std::string(name)));
}

namespace kind {

template <class T>
struct LenientRecord {
    using value_type = T;
    [[nodiscard]] static ReadResult<T> read(TextReader& r) { return read_lenient_record<T>(r); }
};

// The 64-bit counters of the session records.
struct U64 {
    using value_type = std::uint64_t;
    [[nodiscard]] static ReadResult<std::uint64_t> read(TextReader& r);
};

struct Bool {
    using value_type = bool;
    [[nodiscard]] static ReadResult<bool> read(TextReader& r);
};

// A UUID in any of its common text forms.
struct UuidText {
    using value_type = Uuid;
    [[nodiscard]] static ReadResult<Uuid> read(TextReader& r);
};

// An RFC 3339 date-time with any offset, converted to UTC.
struct DateTimeText {
    using value_type = UtcDateTime;
    [[nodiscard]] static ReadResult<UtcDateTime> read(TextReader& r);
};

}  // namespace kind

}  // namespace tessaloom
