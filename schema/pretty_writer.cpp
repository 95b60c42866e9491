/*
 * Streams JSON text to a caller-supplied sink in pretty or compact layout. Each begin call pushes
 * a flag onto first_ so separator() knows whether a comma is due, and depth_ sets the indent.
 * has_value_ tells an end call whether anything was written since the matching begin, so empty
 * containers close on the same line. The first sink failure is kept in failed_, and put then
 * refuses all later text. The free field writers pair key() with one value call, and the
 * whole-value helpers run a writer over a string sink.
 */
#include "schema/pretty_writer.h"

#include <cmath>

#include "schema/read_messages.h"

namespace tessaloom {

namespace {

void append_escaped(std::string& out, std::string_view s) {
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    std::size_t run = 0;  // start of the bytes not yet copied
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        // Flush the plain run that ends before this byte, then move the run start past it.
        out.append(s, run, i - run);
        run = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case 0x08:
            out += "\\b";
            break;
        case 0x09:
            out += "\\t";
            break;
        case 0x0A:
            out += "\\n";
            break;
        case 0x0C:
            out += "\\f";
            break;
        case 0x0D:
            out += "\\r";
            break;
        default:
            out += "\\u00";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
        }
    }
    out.append(s, run, s.size() - run);
    out.push_back('"');
}

}  // namespace

// The lambda holds a reference to out, so out must outlive every writer that uses this sink.
Sink string_sink(std::string& out) {
    return [&out](std::string_view s) -> WriteResult {
        out.append(s);
        return {};
    };
}

// All text passes through here. Once a sink call has failed, the stored error is returned and the
// sink is never called again.
WriteResult JsonWriter::put(std::string_view s) {
    if (failed_) return std::unexpected(*failed_);
    auto r = sink_(s);
    if (!r) failed_ = r.error();
    return r;
}

WriteResult JsonWriter::begin_object() {
    TRY(put("{"));
    ++depth_;
    has_value_ = false;
    first_.push_back(true);
    return {};
}

WriteResult JsonWriter::begin_array() {
    TRY(put("["));
    ++depth_;
    has_value_ = false;
    first_.push_back(true);
    return {};
}

// If no entry was written since begin_object, has_value_ is still false and the brace closes on
// the same line, giving {}. Otherwise, in pretty layout, the brace goes on its own line at the
// outer indent. Example: for a top-level object with one entry, depth_ drops to 0 and the text
// ends with a line feed and an unindented }.
WriteResult JsonWriter::end_object() {
    if (depth_ > 0) --depth_;
    if (!first_.empty()) first_.pop_back();
    if (has_value_ && style_ == Style::Pretty) {
        std::string s = "\n";
        s.append(2 * depth_, ' ');
        s.push_back('}');
        TRY(put(s));
    } else {
        TRY(put("}"));
    }
    // The closed container counts as a value for the container around it.
    has_value_ = true;
    return {};
}

WriteResult JsonWriter::end_array() {
    if (depth_ > 0) --depth_;
    if (!first_.empty()) first_.pop_back();
    if (has_value_ && style_ == Style::Pretty) {
        std::string s = "\n";
        s.append(2 * depth_, ' ');
        s.push_back(']');
        TRY(put(s));
    } else {
        TRY(put("]"));
    }
    has_value_ = true;
    return {};
}

// Reads and then clears the open container's first flag, so only its first entry goes without a
// comma; with no container open, the entry counts as first. In pretty layout each entry starts on
// a new line indented two spaces per open container, so the second key at depth 1 is preceded by a
// comma, a line feed and two blanks.
WriteResult JsonWriter::separator() {
    bool first = true;
    if (!first_.empty()) {
        first = first_.back();
        first_.back() = false;
    }
    if (style_ == Style::Compact) return first ? WriteResult{} : put(",");
    std::string s = first ? "\n" : ",\n";
    s.append(2 * depth_, ' ');
    return put(s);
}

WriteResult JsonWriter::key(std::string_view k) {
    TRY(separator());
    std::string s;
    append_escaped(s, k);
    s += style_ == Style::Pretty ? ": " : ":";
    return put(s);
}

WriteResult JsonWriter::element() { return separator(); }

WriteResult JsonWriter::null_value() {
    TRY(put("null"));
    has_value_ = true;
    return {};
}

WriteResult JsonWriter::bool_value(bool b) {
    TRY(put(b ? "true" : "false"));
    has_value_ = true;
    return {};
}

WriteResult JsonWriter::string_value(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    append_escaped(out, s);
    TRY(put(out));
    has_value_ = true;
    return {};
}

WriteResult JsonWriter::unsigned_value(std::uint64_t n) {
    TRY(put(std::to_string(n)));
    has_value_ = true;
    return {};
}

WriteResult JsonWriter::negative_value(std::int64_t n) {
    TRY(put(std::to_string(n)));
    has_value_ = true;
    return {};
}

WriteResult JsonWriter::float_value(double d) {
    TRY(put(std::isfinite(d) ? format_float(d) : std::string("null")));
    has_value_ = true;
    return {};
}

// Returns the stored failure without walking any of v.
WriteResult JsonWriter::json_value(const JsonValue& v) {
    if (failed_) return std::unexpected(*failed_);
    return json_at(v);
}

// Recurses through arrays and objects, using element() and key() for each member so that
// separators and indent match hand-written records. The first failing call ends the walk.
WriteResult JsonWriter::json_at(const JsonValue& v) {
    switch (v.kind()) {
    case JsonValue::Kind::Null:
        return null_value();
    case JsonValue::Kind::Bool:
        return bool_value(v.as_bool());
    case JsonValue::Kind::Unsigned:
        return unsigned_value(v.as_unsigned());
    case JsonValue::Kind::Negative:
        return negative_value(v.as_negative());
    case JsonValue::Kind::Float:
        return float_value(v.as_float());
    case JsonValue::Kind::String:
        return string_value(v.as_string());
    case JsonValue::Kind::Array:
        TRY(begin_array());
        for (const auto& e : v.as_array()) {
            TRY(element());
            TRY(json_at(e));
        }
        return end_array();
    case JsonValue::Kind::Object:
        TRY(begin_object());
        for (const auto& [k, e] : v.as_object()) {
            TRY(key(k));
            TRY(json_at(e));
        }
        return end_object();
    }
    return {};
}

WriteResult write_string_field(JsonWriter& w, std::string_view key, std::string_view value) {
    TRY(w.key(key));
    return w.string_value(value);
}

// The key is always written; an empty optional becomes null rather than an omitted field.
WriteResult write_optional_string_field(JsonWriter& w, std::string_view key, const std::optional<std::string>& value) {
    TRY(w.key(key));
    return value ? w.string_value(*value) : w.null_value();
}

WriteResult write_u8_field(JsonWriter& w, std::string_view key, std::uint8_t value) {
    TRY(w.key(key));
    return w.unsigned_value(value);
}

WriteResult write_u32_field(JsonWriter& w, std::string_view key, std::uint32_t value) {
    TRY(w.key(key));
    return w.unsigned_value(value);
}

WriteResult write_u64_field(JsonWriter& w, std::string_view key, std::uint64_t value) {
    TRY(w.key(key));
    return w.unsigned_value(value);
}

WriteResult write_bool_field(JsonWriter& w, std::string_view key, bool value) {
    TRY(w.key(key));
    return w.bool_value(value);
}

WriteResult write_f64_field(JsonWriter& w, std::string_view key, double value) {
    TRY(w.key(key));
    return w.float_value(value);
}

WriteResult write_optional_f64_field(JsonWriter& w, std::string_view key, const std::optional<double>& value) {
    TRY(w.key(key));
    return value ? w.float_value(*value) : w.null_value();
}

WriteResult write_string_list_field(JsonWriter& w, std::string_view key, std::span<const std::string> values) {
    return write_list_field(w, key, values, [](JsonWriter& w, const std::string& s) { return w.string_value(s); });
}

// The two bounds come out as a two-element array, each written through float_value.
WriteResult write_target_range(JsonWriter& w, std::string_view key, const std::array<double, 2>& range) {
    return write_list_field(w, key, range, [](JsonWriter& w, double d) { return w.float_value(d); });
}

WriteResult write_json_value_field(JsonWriter& w, std::string_view key, const JsonValue& value) {
    TRY(w.key(key));
    return w.json_value(value);
}

WriteResult write_metadata_field(JsonWriter& w, std::string_view key, const std::optional<JsonValue>& value) {
    TRY(w.key(key));
    return value ? w.json_value(*value) : w.null_value();
}

std::string to_pretty_json(const JsonValue& v) {
    std::string out;
    JsonWriter w(string_sink(out));
    (void)w.json_value(v);  // a string sink cannot fail
    return out;
}

std::string to_compact_json(const JsonValue& v) {
    std::string out;
    JsonWriter w(string_sink(out), JsonWriter::Style::Compact);
    (void)w.json_value(v);  // a string sink cannot fail
    return out;
}

}  // namespace tessaloom
