#pragma once
// The writer of content records: pretty layout (two-space indent, ": "
// after keys, one entry per line, empty containers as "{}"/"[]") or compact
// layout (no line feeds, ":" and "," without blanks). Keys are written in
// the order the caller writes them; JsonValue objects in ascending order.
//
// Every piece of text goes to the sink at once; the first sink failure
// stops the writer, and that error is returned by that call and by every
// later call (nothing more is written).
//
// Writing a record (B's records and the session records alike):
//
//     WriteResult write_version(JsonWriter& w, const Version& v) {
//         TRY(w.begin_object());
//         TRY(write_u32_field(w, "major", v.major));
//         TRY(write_u32_field(w, "minor", v.minor));
//         return w.end_object();
//     }
//     WriteResult write_version_field(JsonWriter& w, std::string_view key, const Version& v) {
//         TRY(w.key(key));
//         return write_version(w, v);
//     }
//     // a list of records under a key:
//     write_list_field(w, "steps", lesson.steps, write_step);
//
// A value is due after begin (depth 0), after key(), or after element().

#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "schema/json_value.h"
#include "schema/read_error.h"  // TRY

namespace tessaloom {

struct WriteError {
    std::string message;
    friend bool operator==(const WriteError&, const WriteError&) = default;
};
using WriteResult = std::expected<void, WriteError>;

// Receives each piece of text in order; may fail.
using Sink = std::function<WriteResult(std::string_view)>;
// A sink appending to a string (never fails).
Sink string_sink(std::string& out);

class JsonWriter {
public:
    enum class Style { Pretty, Compact };

    explicit JsonWriter(Sink sink, Style style = Style::Pretty) : sink_(std::move(sink)), style_(style) {}

    // Containers.
    [[nodiscard]] WriteResult begin_object();
    [[nodiscard]] WriteResult end_object();
    [[nodiscard]] WriteResult begin_array();
    [[nodiscard]] WriteResult end_array();
    // Starts one entry of the open object: separator, line feed, indent,
    // the key as a JSON string, ": ". The value follows.
    [[nodiscard]] WriteResult key(std::string_view k);
    // Starts one element of the open array: separator, line feed, indent.
    [[nodiscard]] WriteResult element();

    // Values.
    [[nodiscard]] WriteResult null_value();
    [[nodiscard]] WriteResult bool_value(bool b);
    [[nodiscard]] WriteResult string_value(std::string_view s);
    [[nodiscard]] WriteResult unsigned_value(std::uint64_t n);
    [[nodiscard]] WriteResult negative_value(std::int64_t n);
    [[nodiscard]] WriteResult float_value(double d);  // format_float; null when not finite
    [[nodiscard]] WriteResult json_value(const JsonValue& v);

    // The first sink failure, if any.
    const std::optional<WriteError>& failure() const { return failed_; }

private:
    [[nodiscard]] WriteResult put(std::string_view s);
    [[nodiscard]] WriteResult separator();
    [[nodiscard]] WriteResult json_at(const JsonValue& v);

    Sink sink_;
    Style style_;
    std::optional<WriteError> failed_;
    std::uint32_t depth_ = 0;
    bool has_value_ = false;
    std::vector<bool> first_;  // per open container: whether its next entry is the first
};

// Kept for readers of the layout's name.
using PrettyWriter = JsonWriter;

// Value-type field writers: one entry of the open object.
[[nodiscard]] WriteResult write_string_field(JsonWriter& w, std::string_view key, std::string_view value);
[[nodiscard]] WriteResult write_optional_string_field(JsonWriter& w, std::string_view key,
                                                      const std::optional<std::string>& value);
[[nodiscard]] WriteResult write_u8_field(JsonWriter& w, std::string_view key, std::uint8_t value);
[[nodiscard]] WriteResult write_u32_field(JsonWriter& w, std::string_view key, std::uint32_t value);
[[nodiscard]] WriteResult write_u64_field(JsonWriter& w, std::string_view key, std::uint64_t value);
[[nodiscard]] WriteResult write_bool_field(JsonWriter& w, std::string_view key, bool value);
[[nodiscard]] WriteResult write_f64_field(JsonWriter& w, std::string_view key, double value);
[[nodiscard]] WriteResult write_optional_f64_field(JsonWriter& w, std::string_view key,
                                                   const std::optional<double>& value);
[[nodiscard]] WriteResult write_string_list_field(JsonWriter& w, std::string_view key,
                                                  std::span<const std::string> values);
[[nodiscard]] WriteResult write_target_range(JsonWriter& w, std::string_view key, const std::array<double, 2>& range);
[[nodiscard]] WriteResult write_json_value_field(JsonWriter& w, std::string_view key, const JsonValue& value);
[[nodiscard]] WriteResult write_metadata_field(JsonWriter& w, std::string_view key,
                                               const std::optional<JsonValue>& value);

// Generic helpers for records: a list of X under a key, each element
// written by `write_elem(JsonWriter&, const X&)`.
template <class Range, class WriteElem>
[[nodiscard]] WriteResult write_list(JsonWriter& w, const Range& items, WriteElem write_elem) {
    TRY(w.begin_array());
    for (const auto& item : items) {
        TRY(w.element());
        TRY(write_elem(w, item));
    }
    return w.end_array();
}
template <class Range, class WriteElem>
[[nodiscard]] WriteResult write_list_field(JsonWriter& w, std::string_view key, const Range& items,
                                           WriteElem write_elem) {
    TRY(w.key(key));
    return write_list(w, items, write_elem);
}
// A map under a key: its keys in ascending byte order, each value written by
// `write_val(JsonWriter&, const V&)`.
template <class V, class Cmp, class WriteVal>
[[nodiscard]] WriteResult write_map_field(JsonWriter& w, std::string_view key, const std::map<std::string, V, Cmp>& m,
                                          WriteVal write_val) {
    TRY(w.key(key));
    TRY(w.begin_object());
    for (const auto& [k, v] : m) {
        TRY(w.key(k));
        TRY(write_val(w, v));
    }
    return w.end_object();
}
// Any value under a key, written by `write_val(JsonWriter&)`.
template <class WriteVal>
[[nodiscard]] WriteResult write_field(JsonWriter& w, std::string_view key, WriteVal write_val) {
    TRY(w.key(key));
    return write_val(w);
}

// Whole values.
std::string to_pretty_json(const JsonValue& v);   // no final line feed
std::string to_compact_json(const JsonValue& v);  // keys ascending, no blanks

}  // namespace tessaloom
