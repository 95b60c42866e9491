#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "schema/buffered_value.h"
#include "schema/json_value.h"
#include "schema/read_error.h"

namespace tessaloom {

namespace text_scan {

constexpr bool is_blank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Eight bytes at a time. Each test is exact as a yes/no answer (no byte is
// missed), so a word without a match can be skipped whole and a byte loop
// finds which byte matched.
constexpr std::uint64_t ones = 0x0101010101010101ull;
constexpr std::uint64_t highs = 0x8080808080808080ull;

inline std::uint64_t load8(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}
inline bool has_zero_byte(std::uint64_t w) { return ((w - ones) & ~w & highs) != 0; }
// A quote, a backslash or a control character: the bytes that end a plain
// run of string content.
inline bool has_stop_byte(std::uint64_t w) {
    return has_zero_byte(w ^ (ones * '"')) || has_zero_byte(w ^ (ones * '\\')) || ((w - ones * 0x20) & ~w & highs) != 0;
}
inline bool is_stop(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

// Index of the first stop byte at or after i, or n.
inline std::size_t scan_plain(const char* s, std::size_t i, std::size_t n) {
    while (i + 8 <= n && !has_stop_byte(load8(s + i))) i += 8;
    while (i < n && !is_stop(static_cast<unsigned char>(s[i]))) ++i;
    return i;
}

}  // namespace text_scan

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
    int peek() {
        const std::size_t n = text_.size();
        const char* s = text_.data();
        while (pos_ < n) {
            const unsigned char c = static_cast<unsigned char>(s[pos_]);
            if (!text_scan::is_blank(c)) return c;
            ++pos_;
            // Indentation of the pretty layout: runs of blanks, eight at a time.
            if (c == '\n')
                while (pos_ + 8 <= n && text_scan::load8(s + pos_) == text_scan::ones * ' ') pos_ += 8;
        }
        return -1;
    }

    // Scalars. Each expects the matching first byte at peek().
    // The view points into the text or into a scratch buffer; it is valid
    // until the next call on the reader.
    [[nodiscard]] ReadResult<std::string_view> read_string_view() {
        const std::size_t n = text_.size();
        const char* s = text_.data();
        const std::size_t start = ++pos_;  // past the opening quote
        const std::size_t i = text_scan::scan_plain(s, start, n);
        if (i < n && s[i] == '"') [[likely]] {
            pos_ = i + 1;
            return text_.substr(start, i - start);
        }
        return read_escaped_string(start, i);
    }
    [[nodiscard]] ReadResult<std::string> read_string();
    [[nodiscard]] ReadResult<TextNumber> read_number();
    // Reads the literal null, true or false starting at peek().
    [[nodiscard]] ReadResult<void> read_null();
    [[nodiscard]] ReadResult<bool> read_bool();

    // Fails as a value of the wrong kind at this point does: reads a scalar
    // and returns "invalid type: U, expected E" positioned just past it; at
    // "[" or "{" the same with "sequence"/"map" positioned at the bracket
    // (which is not read); syntax errors where they arise.
    ReadError invalid_type_here(std::string_view expected);

    // Arrays.
    // takes one level of the budget
    [[nodiscard]] ReadResult<void> begin_array() { return open_container(); }
    // false at "]" (not consumed)
    [[nodiscard]] ReadResult<bool> array_has_next(bool first) {
        int c = peek();
        if (c == ']') return false;
        if (first) {
            if (c != -1) return true;
        } else if (c == ',') {
            ++pos_;
            c = peek();
            if (c != ']' && c != -1) return true;
            return array_fail_after_comma(c);
        }
        return array_fail_between(c);
    }
    // consumes "]", gives the level back; extra elements: "trailing characters"
    [[nodiscard]] ReadResult<void> end_array() {
        if (peek() == ']') {
            ++pos_;
            leave();
            return {};
        }
        return end_array_fail();
    }
    // Objects.
    [[nodiscard]] ReadResult<void> begin_object() { return open_container(); }
    // true: a key follows
    [[nodiscard]] ReadResult<bool> object_has_next(bool first) {
        int c = peek();
        if (c == '}') return false;
        if (!first) {
            if (c != ',') return object_fail_between(c);
            ++pos_;
            c = peek();
        } else if (c == -1) {
            return object_fail_between(c);
        }
        if (c == '"') return true;
        return object_fail_key(c);
    }
    // same lifetime as read_string_view
    [[nodiscard]] ReadResult<std::string_view> read_key() {
        peek();
        return read_string_view();
    }
    [[nodiscard]] ReadResult<void> read_colon() {
        const int c = peek();
        if (c == ':') {
            ++pos_;
            return {};
        }
        return colon_fail(c);
    }
    [[nodiscard]] ReadResult<void> end_object() {
        if (peek() == '}') {
            ++pos_;
            leave();
            return {};
        }
        return end_object_fail();
    }

    // Whole values (syntax and nesting rules, no kind checks).
    [[nodiscard]] ReadResult<JsonValue> read_json();          // a repeated key keeps its last value
    [[nodiscard]] ReadResult<BufferedValue> read_buffered();  // kept as written, repeated keys included
    // Skips one value.
    [[nodiscard]] ReadResult<void> skip_value();
    // The trailing check: only blanks may follow the outermost value.
    [[nodiscard]] ReadResult<void> finish();

private:
    // Takes the bracket at peek() (the caller has seen it) and one level.
    [[nodiscard]] ReadResult<void> open_container() {
        peek();
        if (depth_ + 1 >= nesting_budget) [[unlikely]]
            return too_deep();
        ++depth_;
        ++pos_;
        return {};
    }
    void leave() { --depth_; }
    // The error paths of the steps above, kept out of line.
    [[gnu::cold, gnu::noinline]] std::unexpected<ReadError> fail_at(std::size_t offset, const char* message) const;
    [[gnu::cold, gnu::noinline]] std::unexpected<ReadError> too_deep() const;
    [[gnu::cold, gnu::noinline]] std::unexpected<ReadError> array_fail_after_comma(int c) const;
    [[gnu::cold, gnu::noinline]] std::unexpected<ReadError> array_fail_between(int c) const;
    [[gnu::cold, gnu::noinline]] std::unexpected<ReadError> end_array_fail();
    [[gnu::cold, gnu::noinline]] std::unexpected<ReadError> object_fail_between(int c) const;
    [[gnu::cold, gnu::noinline]] std::unexpected<ReadError> object_fail_key(int c) const;
    [[gnu::cold, gnu::noinline]] std::unexpected<ReadError> colon_fail(int c) const;
    [[gnu::cold, gnu::noinline]] std::unexpected<ReadError> end_object_fail();
    // A string with escapes (or an error) from `stop`, the first stop byte
    // after the plain run that began at `start`.
    [[nodiscard]] ReadResult<std::string_view> read_escaped_string(std::size_t start, std::size_t stop);
    [[nodiscard]] ReadResult<bool> read_literal(std::string_view rest);
    [[nodiscard]] bool parse_json_into(JsonValue& out);
    [[nodiscard]] ReadResult<BufferedValue> read_buffered_at_depth();
    std::optional<ReadError> error_;  // set when parse_json_into fails

    std::string_view text_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    std::string scratch_;
    std::vector<JsonValue> stack_;  // elements of the arrays being read, innermost last
};

// The whole text as one value, then the trailing check.
[[nodiscard]] ReadResult<JsonValue> read_json_value(std::string_view text);
// One value at the reader's position (for fields that hold any JSON value).
[[nodiscard]] ReadResult<JsonValue> read_json_value(TextReader& reader);

}  // namespace tessaloom
