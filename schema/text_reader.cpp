/*
 * Parses JSON text for the pull reader: it turns byte offsets into line/column errors and reads
 * escaped strings, numbers and literals. It also builds the error paths of the container steps and
 * two whole-value readers on top of them. Both whole-value readers peek the next non-blank byte,
 * dispatch on it, and recurse through begin/has_next/end pairs that take and give back nesting
 * budget. parse_json_into leaves its error in error_ and its pending array elements on stack_, so
 * read_json is the entry point that takes the error and clears the stack. Most errors pass an
 * offset one past the offending byte, which error_at turns into that byte's 1-based column.
 */
#include "schema/text_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>
#include <utility>

#include "schema/read_messages.h"
#include "platform/utf8.h"

namespace tessaloom {

namespace {

constexpr bool is_digit(int c) { return c >= '0' && c <= '9'; }

int hex_value(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr std::string_view control_message = "control character (\\u0000-\\u001F) found while parsing a string";

}  // namespace

ReadError TextReader::error_at(std::size_t offset, std::string message) const {
    offset = std::min(offset, text_.size());
    std::size_t line = 1;
    std::size_t line_start = 0;
    const char* base = text_.data();
    for (const char* p = base; (p = static_cast<const char*>(std::memchr(p, '\n', base + offset - p))); ++p) {
        ++line;
        line_start = static_cast<std::size_t>(p - base) + 1;
    }
    return ReadError{std::move(message), line, offset - line_start};
}

// Skips blanks, consumes the closing bracket of the innermost open container if it comes next (in
// an array, a separating comma instead), and gives the error the resulting read offset.
ReadError TextReader::settle(ReadError e, Container c) {
    if (e.has_position()) return e;
    int ch = peek();
    if (c == Container::Object) {
        if (ch == '}') ++pos_;
    } else if (ch == ']') {
        ++pos_;
    } else if (ch == ',') {
        ++pos_;
        // Called only to skip the blanks after the comma; the returned byte is ignored.
        peek();
    }
    return error_here(std::move(e.message));
}

// Entered from read_string_view at the first stop byte. The plain prefix is copied into scratch_,
// which is reused across calls, and the returned view points into it, so the next string read
// overwrites it.
ReadResult<std::string_view> TextReader::read_escaped_string(std::size_t start, std::size_t i) {
    using text_scan::scan_plain;
    const std::size_t n = text_.size();
    const char* s = text_.data();
    scratch_.assign(s + start, i - start);
    for (;;) {
        if (i >= n) return std::unexpected(error_at(n, "EOF while parsing a string"));
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '"') {
            pos_ = i + 1;
            return std::string_view(scratch_);
        }
        // A raw byte below 0x20 inside a string is rejected, positioned one past it to name its
        // column.
        if (c < 0x20) return std::unexpected(error_at(i + 1, std::string(control_message)));
        if (c != '\\') {
            // Plain bytes up to the next quote, backslash or control byte are appended as one run
            // rather than one by one.
            std::size_t j = scan_plain(s, i + 1, n);
            scratch_.append(s + i, j - i);
            i = j;
            continue;
        }
        // An escape.
        if (i + 1 >= n) return std::unexpected(error_at(n, "EOF while parsing a string"));
        char e = s[i + 1];
        i += 2;
        switch (e) {
        case '"':
            scratch_.push_back('"');
            continue;
        case '\\':
            scratch_.push_back('\\');
            continue;
        case '/':
            scratch_.push_back('/');
            continue;
        case 'b':
            scratch_.push_back('\b');
            continue;
        case 'f':
            scratch_.push_back('\f');
            continue;
        case 'n':
            scratch_.push_back('\n');
            continue;
        case 'r':
            scratch_.push_back('\r');
            continue;
        case 't':
            scratch_.push_back('\t');
            continue;
        case 'u':
            break;
        default:
            // Any other escaped byte; i is already one past it, so the position names the escape
            // letter's column.
            return std::unexpected(error_at(i, "invalid escape"));
        }
        // \u and four hexadecimal digits; i is at the first digit.
        auto hex4 = [&](std::size_t at) -> ReadResult<std::uint32_t> {
            if (at + 4 > n) return std::unexpected(error_at(n, "EOF while parsing a string"));
            std::uint32_t v = 0;
            for (std::size_t k = 0; k < 4; ++k) {
                int h = hex_value(static_cast<unsigned char>(s[at + k]));
                if (h < 0) return std::unexpected(error_at(at + 4, "invalid escape"));
                v = v * 16 + static_cast<std::uint32_t>(h);
            }
            return v;
        };
        std::uint32_t cp = TRY(hex4(i));
        i += 4;
        // A code point in DC00–DFFF that does not follow a high surrogate is rejected.
        if (cp >= 0xDC00 && cp <= 0xDFFF) return std::unexpected(error_at(i, "lone leading surrogate in hex escape"));
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i >= n) return std::unexpected(error_at(n, "EOF while parsing a string"));
            if (s[i] != '\\') return std::unexpected(error_at(i + 1, "unexpected end of hex escape"));
            if (i + 1 >= n) return std::unexpected(error_at(n, "EOF while parsing a string"));
            if (s[i + 1] != 'u') return std::unexpected(error_at(i + 2, "unexpected end of hex escape"));
            std::uint32_t low = TRY(hex4(i + 2));
            i += 6;
            if (low < 0xDC00 || low > 0xDFFF)
                return std::unexpected(error_at(i, "lone leading surrogate in hex escape"));
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        append_utf8(scratch_, cp);
    }
}

// Builds an owned string because the view may point into scratch_, which the next read overwrites.
ReadResult<std::string> TextReader::read_string() { return std::string(TRY(read_string_view())); }

namespace {

// Whether a decimal number that from_chars found out of range is too large
// (true) or too small (false): the position of its first significant digit
// plus its exponent tells the order of magnitude.
bool is_overflow(std::string_view num) {
    std::size_t i = 0;
    if (i < num.size() && num[i] == '-') ++i;
    // order ends as the count of integer digits from the first nonzero one, or minus the
    // zero-based fraction position of the first nonzero digit, so the mantissa lies in
    // [10^(order-1), 10^order). Example: "0.05" gives -1.
    long long order = 0;
    bool found = false;
    std::size_t k = i;
    while (k < num.size() && is_digit(num[k])) {
        if (!found && num[k] != '0') {
            found = true;
            order = 0;
        }
        if (found) ++order;
        ++k;
    }
    if (k < num.size() && num[k] == '.') {
        ++k;
        long long frac_pos = 0;
        while (k < num.size() && is_digit(num[k])) {
            if (!found && num[k] != '0') {
                found = true;
                order = -frac_pos;
            }
            ++frac_pos;
            ++k;
        }
    }
    long long exp = 0;
    if (k < num.size() && (num[k] == 'e' || num[k] == 'E')) {
        ++k;
        bool neg = false;
        if (k < num.size() && (num[k] == '+' || num[k] == '-')) neg = num[k++] == '-';
        while (k < num.size() && is_digit(num[k])) {
            // Exponent digits stop accumulating past a billion so exp cannot overflow; an exponent
            // that large already decides the answer.
            if (exp < 1'000'000'000) exp = exp * 10 + (num[k] - '0');
            ++k;
        }
        if (neg) exp = -exp;
    }
    // Example: "1e400" gives 1 + 400 > 0, too large; "0.001e-400" gives -2 - 400, too small; a
    // mantissa of only zeros is never too large.
    return found && order + exp > 0;
}

}  // namespace

// Precondition: peek() returned '-' or a digit, so s[pos_] is in range. The grammar is checked by
// hand and integers are accumulated on the way; from_chars is used only for floats, reparsing the
// same span.
ReadResult<TextNumber> TextReader::read_number() {
    const std::size_t n = text_.size();
    const char* s = text_.data();
    const std::size_t start = pos_;
    std::size_t i = pos_;
    bool neg = false;
    if (s[i] == '-') {
        neg = true;
        ++i;
    }
    if (i >= n) return std::unexpected(error_at(n, "EOF while parsing a value"));
    std::uint64_t mant = 0;
    bool overflow = false;
    // A leading zero must not be followed by another digit: "01" is an invalid number positioned
    // at the "1".
    if (s[i] == '0') {
        ++i;
        if (i < n && is_digit(s[i])) return std::unexpected(error_at(i + 1, "invalid number"));
    } else if (is_digit(s[i])) {
        while (i < n && is_digit(s[i])) {
            unsigned d = static_cast<unsigned>(s[i] - '0');
            // The test means mant * 10 + d would exceed the 64-bit maximum. Digits keep being
            // consumed but mant stays frozen, and the value goes to the float path;
            // 18446744073709551616 does this.
            if (mant > (std::numeric_limits<std::uint64_t>::max() - d) / 10) overflow = true;
            else mant = mant * 10 + d;
            ++i;
        }
    } else {
        return std::unexpected(error_at(i + 1, "invalid number"));
    }
    bool is_float = false;
    if (i < n && s[i] == '.') {
        ++i;
        if (i >= n) return std::unexpected(error_at(n, "EOF while parsing a value"));
        if (!is_digit(s[i])) return std::unexpected(error_at(i + 1, "invalid number"));
        while (i < n && is_digit(s[i])) ++i;
        is_float = true;
    }
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        if (i >= n) return std::unexpected(error_at(n, "EOF while parsing a value"));
        if (!is_digit(s[i])) return std::unexpected(error_at(i + 1, "invalid number"));
        while (i < n && is_digit(s[i])) ++i;
        is_float = true;
    }
    // Consumption ends here; everything below only classifies the span [start, i).
    pos_ = i;
    TextNumber out;
    if (!is_float && !overflow) {
        if (!neg) {
            out.kind = JsonValue::Kind::Unsigned;
            out.u = mant;
            return out;
        }
        // Magnitudes up to 2^63 fit as negatives; exactly 2^63 maps straight to the minimum
        // because negating it as int64 is out of range. Example: -9223372036854775808 becomes the
        // minimum, while -9223372036854775809 goes to the float path.
        if (mant != 0 && mant <= (std::uint64_t{1} << 63)) {
            out.kind = JsonValue::Kind::Negative;
            out.i = mant == (std::uint64_t{1} << 63) ? std::numeric_limits<std::int64_t>::min()
                                                     : -static_cast<std::int64_t>(mant);
            return out;
        }
        // "-0" cannot be a negative integer, so it becomes a float negative zero.
        if (mant == 0) {
            out.kind = JsonValue::Kind::Float;
            out.f = -0.0;
            return out;
        }
    }
    out.kind = JsonValue::Kind::Float;
    double d = 0.0;
    // from_chars parses the sign too, and the span already passed the grammar, so any other
    // failure or a short parse is reported as invalid number after the span.
    auto [end, ec] = std::from_chars(s + start, s + i, d);
    // On out of range from_chars leaves d unchanged, so is_overflow decides: too large fails, too
    // small becomes a zero with the text's sign. Example: -1e-400 gives -0.0.
    if (ec == std::errc::result_out_of_range) {
        if (is_overflow(text_.substr(start, i - start))) return std::unexpected(error_at(i, "number out of range"));
        d = neg ? -0.0 : 0.0;
    } else if (ec != std::errc() || end != s + i) {
        return std::unexpected(error_at(i, "invalid number"));
    }
    out.f = d;
    return out;
}

// The first letter was already chosen by the caller's dispatch; each remaining letter must match,
// and a mismatch is reported at its column. Bytes after the literal are not checked here, so
// "nullx" is left for the next step to reject.
ReadResult<bool> TextReader::read_literal(std::string_view rest) {
    const std::size_t n = text_.size();
    ++pos_;  // the first letter was peeked
    for (char c : rest) {
        if (pos_ >= n) return std::unexpected(error_at(n, "EOF while parsing a value"));
        if (text_[pos_] != c) return std::unexpected(error_at(pos_ + 1, "expected ident"));
        ++pos_;
    }
    return true;
}

ReadResult<void> TextReader::read_null() {
    TRY(read_literal("ull"));
    return {};
}

ReadResult<bool> TextReader::read_bool() {
    // Any first byte other than 't' is read as "false", so the caller must have peeked 't' or 'f'.
    if (text_[pos_] == 't') {
        TRY(read_literal("rue"));
        return true;
    }
    TRY(read_literal("alse"));
    return false;
}

// Reading the scalar moves the reader past it, so error_here places the message just after it; a
// malformed scalar returns its own syntax error instead. Brackets are not consumed, and any other
// byte gives "expected value" at its column.
ReadError TextReader::invalid_type_here(std::string_view expected) {
    auto fail = [&](const std::string& found) {
        return error_here("invalid type: " + found + ", expected " + std::string(expected));
    };
    int c = peek();
    switch (c) {
    case -1:
        return error_at(text_.size(), "EOF while parsing a value");
    case '"': {
        auto s = read_string_view();
        if (!s) return s.error();
        return fail(describe_string(*s));
    }
    case 'n': {
        if (auto r = read_null(); !r) return r.error();
        return fail("null");
    }
    case 't':
    case 'f': {
        auto b = read_bool();
        if (!b) return b.error();
        return fail(describe_bool(*b));
    }
    case '[':
        return fail("sequence");
    case '{':
        return fail("map");
    default:
        break;
    }
    if (c == '-' || is_digit(c)) {
        auto num = read_number();
        if (!num) return num.error();
        switch (num->kind) {
        case JsonValue::Kind::Unsigned:
            return fail(describe_unsigned(num->u));
        case JsonValue::Kind::Negative:
            return fail(describe_negative(num->i));
        default:
            return fail(describe_float(num->f));
        }
    }
    return error_at(pos_ + 1, "expected value");
}

std::unexpected<ReadError> TextReader::fail_at(std::size_t offset, const char* message) const {
    return std::unexpected(error_at(offset, message));
}

// open_container has already skipped to the bracket, so the error names the column of the bracket
// that would exceed the budget.
std::unexpected<ReadError> TextReader::too_deep() const { return fail_at(pos_ + 1, "recursion limit exceeded"); }

// After "," in an array: c is "]" or the end.
std::unexpected<ReadError> TextReader::array_fail_after_comma(int c) const {
    // The comma is consumed and blanks are skipped; otherwise c is -1 and pos_ equals the text
    // size.
    if (c == ']') return fail_at(pos_ + 1, "trailing comma");
    return fail_at(pos_, "EOF while parsing a value");
}

// Where "," or "]" is due in an array.
std::unexpected<ReadError> TextReader::array_fail_between(int c) const {
    if (c == -1) return fail_at(pos_, "EOF while parsing a list");
    return fail_at(pos_ + 1, "expected `,` or `]`");
}

// Called when end_array finds no "]". After a comma, a "]" is a trailing comma, and any other byte
// means the caller stopped before the array's last element; it is reported at that byte's column.
std::unexpected<ReadError> TextReader::end_array_fail() {
    int c = peek();
    if (c == ',') {
        ++pos_;
        c = peek();
        return fail_at(pos_ + 1, c == ']' ? "trailing comma" : "trailing characters");
    }
    if (c == -1) return fail_at(pos_, "EOF while parsing a list");
    return fail_at(pos_ + 1, "trailing characters");
}

// Where "," or "}" is due in an object (or, at the end, a first key).
std::unexpected<ReadError> TextReader::object_fail_between(int c) const {
    if (c == -1) return fail_at(pos_, "EOF while parsing an object");
    return fail_at(pos_ + 1, "expected `,` or `}`");
}

// Where a key is due: c is not a quote.
std::unexpected<ReadError> TextReader::object_fail_key(int c) const {
    // A "}" can only reach here after a comma, because object_has_next returns false for a "}"
    // seen first.
    if (c == '}') return fail_at(pos_ + 1, "trailing comma");
    if (c == -1) return fail_at(pos_, "EOF while parsing a value");
    return fail_at(pos_ + 1, "key must be a string");
}

std::unexpected<ReadError> TextReader::colon_fail(int c) const {
    if (c == -1) return fail_at(pos_, "EOF while parsing an object");
    return fail_at(pos_ + 1, "expected `:`");
}

// Unlike end_array_fail, the comma is not consumed here, so a comma error is placed at the comma
// itself.
std::unexpected<ReadError> TextReader::end_object_fail() {
    const int c = peek();
    if (c == ',') return fail_at(pos_ + 1, "trailing comma");
    if (c == -1) return fail_at(pos_, "EOF while parsing an object");
    return fail_at(pos_ + 1, "trailing characters");
}

ReadResult<JsonValue> TextReader::read_json() {
    JsonValue out;
    // parse_json_into stores an error in error_ before every false return, and this dereference
    // relies on that.
    if (!parse_json_into(out)) {
        stack_.clear();  // elements of the arrays left open by the error
        return std::unexpected(std::move(*error_));
    }
    return out;
}

// Builds the value in place (no moves of whole subtrees on the way back up);
// on failure the error is left in error_. Recursion is bounded by the
// nesting budget.
bool TextReader::parse_json_into(JsonValue& out) {
// TL_STEP is TRY for this one function: it returns a bare bool, and the error
// waits in error_ until read_json takes it, so a deep document does not move a
// ReadError (message text included) through every level of the recursion.
#define TL_STEP(expr)                             \
    ({                                            \
        auto&& tl_step_ = (expr);                 \
        if (!tl_step_) [[unlikely]] {             \
            error_ = std::move(tl_step_).error(); \
            return false;                         \
        }                                         \
        std::move(tl_step_).value();              \
    })
    // Dispatches on the first non-blank byte; -1 means the text ended where a value was due.
    int c = peek();
    switch (c) {
    case '{': {
        TL_STEP(begin_object());
        auto& obj = out.v_.emplace<JsonValue::Object>();
        for (bool first = true;; first = false) {
            if (!TL_STEP(object_has_next(first))) break;
            // key points into the text or into scratch_; it is copied into the map node below
            // before read_colon or the value's parse can reuse scratch_.
            std::string_view key = TL_STEP(read_key());
            // Keys often come in ascending order (our own writer sorts
            // them); the hint makes that case one comparison. The key is
            // built in its node straight from the text.
            const std::size_t before = obj.size();
            // If the key already exists, no node is inserted and it points at the old entry, which
            // the size check detects. Example: {"a":1,"a":[2]} resets a to null and then parses
            // [2] into it.
            auto it = obj.emplace_hint(
                obj.end(), std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple());
            if (obj.size() == before) it->second = JsonValue();  // a repeated key keeps its last value
            TL_STEP(read_colon());
            // The value is parsed straight into the map slot. On failure out keeps a partly built
            // object and the error is already in error_.
            if (!parse_json_into(it->second)) return false;
        }
        TL_STEP(end_object());
        return true;
    }
    case '[': {
        TL_STEP(begin_array());
        // Elements gather on the reader's stack so that the array is
        // allocated once, at its final size.
        const std::size_t base = stack_.size();
        for (bool first = true;; first = false) {
            if (!TL_STEP(array_has_next(first))) break;
            JsonValue element;
            if (!parse_json_into(element)) return false;
            stack_.push_back(std::move(element));
        }
        // end_array runs before out is replaced, so a failure leaves this array's elements on
        // stack_ for read_json to clear.
        TL_STEP(end_array());
        auto& arr = out.v_.emplace<JsonValue::Array>();
        arr.reserve(stack_.size() - base);
        for (std::size_t k = base; k < stack_.size(); ++k) arr.push_back(std::move(stack_[k]));
        stack_.resize(base);
        return true;
    }
    case '"':
        // Builds an owned string, since the view may point into scratch_.
        out.v_.emplace<std::string>(TL_STEP(read_string_view()));
        return true;
    case 'n':
        TL_STEP(read_null());
        out.v_.emplace<std::monostate>();
        return true;
    case 't':
    case 'f':
        out.v_.emplace<bool>(TL_STEP(read_bool()));
        return true;
    case -1:
        // After peek returns -1, pos_ equals the text size.
        error_ = error_at(pos_, "EOF while parsing a value");
        return false;
    default:
        break;
    }
    if (c == '-' || is_digit(c)) {
        TextNumber num = TL_STEP(read_number());
        switch (num.kind) {
        case JsonValue::Kind::Unsigned:
            out.v_.emplace<std::uint64_t>(num.u);
            break;
        case JsonValue::Kind::Negative:
            out.v_.emplace<std::int64_t>(num.i);
            break;
        default:
            out.v_.emplace<double>(num.f);
            break;
        }
        return true;
    }
    // Any other byte cannot start a value; its 1-based column is reported.
    error_ = error_at(pos_ + 1, "expected value");
    return false;
#undef TL_STEP
}

ReadResult<BufferedValue> TextReader::read_buffered() { return read_buffered_at_depth(); }

// Uses the same grammar and error positions as parse_json_into, but results are returned by value.
// Object members keep text order in a list with repeated keys, and neither stack_ nor error_ is
// touched.
ReadResult<BufferedValue> TextReader::read_buffered_at_depth() {
    int c = peek();
    switch (c) {
    case '{': {
        TRY(begin_object());
        BufferedValue::Object obj;
        for (bool first = true;; first = false) {
            if (!TRY(object_has_next(first))) break;
            // The key is copied before read_colon, since the view may lie in scratch_ and parsing
            // the value can overwrite it.
            std::string key(TRY(read_key()));
            TRY(read_colon());
            BufferedValue v = TRY(read_buffered_at_depth());
            obj.emplace_back(std::move(key), std::move(v));
        }
        TRY(end_object());
        return BufferedValue(std::move(obj));
    }
    case '[': {
        TRY(begin_array());
        BufferedValue::Array arr;
        for (bool first = true;; first = false) {
            if (!TRY(array_has_next(first))) break;
            arr.push_back(TRY(read_buffered_at_depth()));
        }
        TRY(end_array());
        return BufferedValue(std::move(arr));
    }
    case '"':
        return BufferedValue(std::string(TRY(read_string_view())));
    case 'n':
        TRY(read_null());
        return BufferedValue(nullptr);
    case 't':
    case 'f':
        return BufferedValue(TRY(read_bool()));
    case -1:
        return std::unexpected(error_at(pos_, "EOF while parsing a value"));
    default:
        break;
    }
    if (c == '-' || is_digit(c)) {
        TextNumber num = TRY(read_number());
        switch (num.kind) {
        case JsonValue::Kind::Unsigned:
            return BufferedValue(num.u);
        case JsonValue::Kind::Negative:
            return BufferedValue(num.i);
        default:
            return BufferedValue(num.f);
        }
    }
    return std::unexpected(error_at(pos_ + 1, "expected value"));
}

// The whole value is built and discarded, so a skipped value gets the same syntax and nesting
// checks as a read one.
ReadResult<void> TextReader::skip_value() {
    TRY(read_buffered());
    return {};
}

// peek returns -1 only when every remaining byte was blank.
ReadResult<void> TextReader::finish() {
    if (peek() == -1) return {};
    return std::unexpected(error_at(pos_ + 1, "trailing characters"));
}

// No trailing check here; the reader stays just after the value for the caller's next step.
ReadResult<JsonValue> read_json_value(TextReader& reader) { return reader.read_json(); }

// read_json runs before finish, so a malformed value is reported before any trailing bytes.
ReadResult<JsonValue> read_json_value(std::string_view text) {
    TextReader r(text);
    JsonValue v = TRY(r.read_json());
    TRY(r.finish());
    return v;
}

}  // namespace tessaloom
