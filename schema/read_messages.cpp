/*
 * Builds the wording of reader errors. format_float gives a fixed text form for doubles, and the
 * describe functions wrap values with a kind word so a found value can be named in a message.
 * describe_string escapes quotes, controls and invisible characters so the value stays on one
 * readable line. The ReadError builders join these descriptions with expected names from
 * format_name_list and leave line and column at 0.
 */
#include "schema/read_messages.h"

#include <charconv>
#include <cmath>

namespace tessaloom {

// NaN and infinities get words of their own; float_value never passes them here, but
// describe_float may.
std::string format_float(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
    std::string out;
    // The sign comes from signbit, so negative zero keeps its minus and prints as -0.0; the digits
    // below come from the magnitude.
    if (std::signbit(d)) out.push_back('-');
    if (d == 0) return out + "0.0";
    // Shortest digits that read back as the same float, in scientific form:
    // "d.ddde±x".
    char buf[64];
    // to_chars without a precision gives the shortest scientific form that reads back to the same
    // double, such as 1.2345e+03 for 1234.5.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(d), std::chars_format::scientific);
    (void)ec;
    std::string digits;
    const char* p = buf;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.') digits.push_back(*p);
    int exp = 0;
    // from_chars does not accept a leading plus, so the plus is skipped; a minus is parsed as part
    // of the exponent.
    if (p < end) std::from_chars(p[1] == '+' ? p + 2 : p + 1, end, exp);
    const int n = static_cast<int>(digits.size());
    // Exponents from -1 to -5 print as plain decimals: 0.001 is 1e-03, so exp is -3 and the text
    // is 0. followed by two zeros and 1.
    if (exp >= -5 && exp < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exp - 1), '0');
        out += digits;
    } else if (exp >= 0 && exp <= n - 2) {
        out.append(digits, 0, static_cast<std::size_t>(exp + 1));
        out.push_back('.');
        out.append(digits, static_cast<std::size_t>(exp + 1));
    } else if (exp >= 0 && exp <= 15) {
        out += digits;
        out.append(static_cast<std::size_t>(exp - n + 1), '0');
        out += ".0";
    } else {
        out.push_back(digits[0]);
        if (n > 1) {
            out.push_back('.');
            out.append(digits, 1);
        }
        out += exp < 0 ? "e-" : "e+";
        out += std::to_string(exp < 0 ? -exp : exp);
    }
    return out;
}

std::string describe_unsigned(std::uint64_t n) { return "integer `" + std::to_string(n) + "`"; }
std::string describe_negative(std::int64_t n) { return "integer `" + std::to_string(n) + "`"; }
std::string describe_float(double d) { return "floating point `" + format_float(d) + "`"; }
std::string describe_bool(bool b) { return b ? "boolean `true`" : "boolean `false`"; }

namespace {

// Characters written as \u{h} in a description besides the controls:
// invisible format characters, separators and private-use code points.
bool is_unprintable(std::uint32_t cp) {
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return true;
    if (cp == 0xAD || cp == 0x34F || cp == 0x61C || cp == 0x180E) return true;
    if (cp >= 0x200B && cp <= 0x200F) return true;
    if (cp >= 0x2028 && cp <= 0x202E) return true;
    if (cp >= 0x2060 && cp <= 0x206F) return true;
    if (cp == 0xFEFF || (cp >= 0xFFF9 && cp <= 0xFFFB) || cp == 0xFFFE || cp == 0xFFFF) return true;
    if (cp >= 0xE000 && cp <= 0xF8FF) return true;
    if (cp >= 0xF0000) return true;
    return false;
}

void append_hex_escape(std::string& out, std::uint32_t cp) {
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, cp, 16);
    (void)ec;
    out += "\\u{";
    out.append(buf, end);
    out += "}";
}

}  // namespace

std::string describe_string(std::string_view s) {
    std::string out = "string \"";
    out.reserve(s.size() + 10);
    // Decodes UTF-8 by the lead byte alone, without checking continuation bytes. A lead byte with
    // too few bytes after it, or any byte below 0xC0, is taken as a code point of its own value.
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        unsigned char c = *p;
        std::uint32_t cp = c;
        int len = 1;
        if (c >= 0xC0 && c < 0xE0 && end - p >= 2) {
            cp = ((c & 0x1Fu) << 6) | (p[1] & 0x3Fu);
            len = 2;
        } else if (c >= 0xE0 && c < 0xF0 && end - p >= 3) {
            cp = ((c & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
            len = 3;
        } else if (c >= 0xF0 && end - p >= 4) {
            cp = ((c & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
            len = 4;
        }
        switch (cp) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case 0:
            out += "\\0";
            break;
        default:
            if (is_unprintable(cp)) append_hex_escape(out, cp);
            else out.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(len));
        }
        p += len;
    }
    out += "\"";
    return out;
}

namespace {

// Parsed and buffered values share their kinds.
template <class Value>
std::string describe_value(const Value& v) {
    // Works for both value types because both expose kind() and the as_ accessors; containers are
    // named by kind only, never by content.
    switch (v.kind()) {
    case JsonValue::Kind::Null:
        return "null";
    case JsonValue::Kind::Bool:
        return describe_bool(v.as_bool());
    case JsonValue::Kind::Unsigned:
        return describe_unsigned(v.as_unsigned());
    case JsonValue::Kind::Negative:
        return describe_negative(v.as_negative());
    case JsonValue::Kind::Float:
        return describe_float(v.as_float());
    case JsonValue::Kind::String:
        return describe_string(v.as_string());
    case JsonValue::Kind::Array:
        return "sequence";
    case JsonValue::Kind::Object:
        return "map";
    }
    return "null";
}

}  // namespace

std::string describe(const JsonValue& v) { return describe_value(v); }
std::string describe(const BufferedValue& v) { return describe_value(v); }

// Wraps names in backticks. One name stands alone, two are joined by or, and three or more become
// one of `a`, `b`, `c`. An empty list gives an empty string, which unknown_field and
// unknown_variant replace with their own wording.
std::string format_name_list(std::span<const std::string_view> names) {
    auto quoted = [](std::string_view n) {
        std::string q;
        q.reserve(n.size() + 2);
        q.push_back('`');
        q.append(n);
        q.push_back('`');
        return q;
    };
    switch (names.size()) {
    case 0:
        return "";
    case 1:
        return quoted(names[0]);
    case 2:
        return quoted(names[0]) + " or " + quoted(names[1]);
    default:
        break;
    }
    std::string out = "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) out += ", ";
        out += quoted(names[i]);
    }
    return out;
}

std::string format_name_list(std::initializer_list<std::string_view> names) {
    return format_name_list(std::span<const std::string_view>(names.begin(), names.size()));
}

// Builds only the message; line and column stay 0 until the text reader fills them in.
ReadError missing_field(std::string_view key) { return {"missing field `" + std::string(key) + "`"}; }

// Example: key x with expected names a and b gives unknown field `x`, expected `a` or `b`.
ReadError unknown_field(std::string_view key, std::span<const std::string_view> expected) {
    std::string m = "unknown field `" + std::string(key) + "`, ";
    m += expected.empty() ? "there are no fields" : "expected " + format_name_list(expected);
    return {std::move(m)};
}

ReadError duplicate_field(std::string_view key) { return {"duplicate field `" + std::string(key) + "`"}; }

ReadError invalid_type(std::string_view found, std::string_view expected) {
    return {"invalid type: " + std::string(found) + ", expected " + std::string(expected)};
}

ReadError invalid_value(std::string_view found, std::string_view expected) {
    return {"invalid value: " + std::string(found) + ", expected " + std::string(expected)};
}

ReadError invalid_length(std::size_t n, std::string_view expected) {
    return {"invalid length " + std::to_string(n) + ", expected " + std::string(expected)};
}

ReadError unknown_variant(std::string_view name, std::span<const std::string_view> variants) {
    std::string m = "unknown variant `" + std::string(name) + "`, ";
    m += variants.empty() ? "there are no variants" : "expected " + format_name_list(variants);
    return {std::move(m)};
}

// The count picks the singular or plural word: Version with n of 1 gives struct Version with 1
// element.
std::string struct_with_elements(std::string_view record, std::size_t n) {
    return "struct " + std::string(record) + " with " + std::to_string(n) + (n == 1 ? " element" : " elements");
}

std::string elements_in_sequence(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " element in sequence" : " elements in sequence");
}

}  // namespace tessaloom
