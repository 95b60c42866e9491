#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "schema/buffered_value.h"
#include "schema/json_value.h"
#include "schema/read_error.h"

namespace tessaloom {

// A number as the text wrote it: digits alone are an unsigned integer, a
// minus sign and digits a negative integer, anything with a fraction or an
// exponent (and "-0", and integers beyond 64 bits) a float.
struct TextNumber {
    JsonValue::Kind kind = JsonValue::Kind::Unsigned;  // Unsigned, Negative or Float
    std::uint64_t u = 0;
    std::int64_t i = 0;
    double f = 0.0;
};

// Pull reader over one UTF-8 JSON text (the caller has checked the UTF-8).
// Every step either succeeds or returns a ReadError; syntax errors carry
// their position at once. Errors raised without a position (missing or
// unknown fields, invalid lengths, errors of a buffered payload) are
// positioned by `settle`, which the reader of the innermost container that
// is still open calls before passing the error on.
//
// Container protocol (arrays; objects alike with object_has_next/read_key/
// read_colon/end_object):
//     TRY(r.begin_array());                  // next non-blank byte is '['
//     auto body = [&]() -> ReadResult<void> {
//         for (bool first = true;; first = false) {
//             if (!TRY(r.array_has_next(first))) return {};
//             ... read one element ...
//         }
//     };
//     if (auto b = body(); !b) return std::unexpected(r.settle(b.error(), TextReader::Container::Array));
//     TRY(r.end_array());
class TextReader {
public:
    enum class Container { Object, Array };
    static constexpr int nesting_budget = 128;

    explicit TextReader(std::string_view text) : text_(text) {}

    std::string_view text() const { return text_; }
    std::size_t offset() const { return pos_; }

    // An error positioned at byte offset `offset` (line/column counted in bytes).
    ReadError error_at(std::size_t offset, std::string message) const;
    // An error positioned at the read offset.
    ReadError error_here(std::string message) const { return error_at(pos_, std::move(message)); }
    // Positions an error that has none: skip blanks, consume the bracket that
    // closes `c` if it follows (in an array a "," and the blanks after it),
    // and take the read offset. Positioned errors are returned unchanged.
    ReadError settle(ReadError e, Container c);

    // Skips blanks and returns the next byte (0..255), or -1 at the end.
    int peek();

    // Scalars. Each expects the matching first byte at peek().
    // The view points into the text or into a scratch buffer; it is valid
    // until the next call on the reader.
    ReadResult<std::string_view> read_string_view();
    ReadResult<std::string> read_string();
    ReadResult<TextNumber> read_number();
    // Reads the literal null, true or false starting at peek().
    ReadResult<void> read_null();
    ReadResult<bool> read_bool();

    // Fails as a value of the wrong kind at this point does: reads a scalar
    // and returns "invalid type: U, expected E" positioned just past it; at
    // "[" or "{" the same with "sequence"/"map" positioned at the bracket
    // (which is not read); syntax errors where they arise.
    ReadError invalid_type_here(std::string_view expected);

    // Arrays.
    ReadResult<void> begin_array();                // takes one level of the budget
    ReadResult<bool> array_has_next(bool first);   // false at "]" (not consumed)
    ReadResult<void> end_array();                  // consumes "]", gives the level back;
                                                   // extra elements: "trailing characters"
    // Objects.
    ReadResult<void> begin_object();
    ReadResult<bool> object_has_next(bool first);  // true: a key follows
    ReadResult<std::string_view> read_key();       // same lifetime as read_string_view
    ReadResult<void> read_colon();
    ReadResult<void> end_object();

    // Whole values (syntax and nesting rules, no kind checks).
    ReadResult<JsonValue> read_json();         // a repeated key keeps its last value
    ReadResult<BufferedValue> read_buffered(); // kept as written, repeated keys included
    // Skips one value.
    ReadResult<void> skip_value();
    // The trailing check: only blanks may follow the outermost value.
    ReadResult<void> finish();

private:
    ReadResult<void> enter(std::size_t bracket_offset);
    void leave() { --depth_; }
    ReadResult<bool> read_literal(std::string_view rest);
    bool parse_json_into(JsonValue& out);
    ReadResult<BufferedValue> read_buffered_at_depth();
    std::optional<ReadError> error_;  // set when parse_json_into fails

    std::string_view text_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    std::string scratch_;
};

// The whole text as one value, then the trailing check.
ReadResult<JsonValue> read_json_value(std::string_view text);
// One value at the reader's position (for fields that hold any JSON value).
ReadResult<JsonValue> read_json_value(TextReader& reader);

}  // namespace tessaloom
