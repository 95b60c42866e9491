// The JSON form of edit batches (host to page) and page events (page to host).

#include <cstdint>

#include "platform/utf8.h"
#include "schema/text_reader.h"
#include "ui/document.h"
#include "ui/event.h"

namespace tessaloom::ui {

namespace {

// Writes `s` as a JSON string. The page receives the batch as UTF-8 text, so
// bytes that are not UTF-8 (a file name from disk, say) become U+FFFD rather
// than making the whole batch unsendable. An ill-formed part never holds an
// ASCII byte, so each run of non-ASCII bytes is repaired on its own.
void put_string(std::string& out, std::string_view s) {
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    // The loop moves `i` forward itself. The non-ASCII branch jumps to the end of its run, and the
    // ASCII branch steps past its byte before the switch, so the cases below only append.
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            // Collects the longest run of bytes at or above 0x80. For "a\xC3\xA9b" the run starts
            // at index 1, `end` stops at 3, and both bytes of the "é" go to append_utf8_lossy
            // together.
            std::size_t end = i + 1;
            while (end < s.size() && static_cast<unsigned char>(s[end]) >= 0x80) ++end;
            append_utf8_lossy(out, s.substr(i, end - i));
            i = end;
            continue;
        }
        ++i;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 15]);
            } else {
                // Printable ASCII, including 0x7F, is copied as it is; JSON needs no escape for
                // it.
                out.push_back(static_cast<char>(c));
            }
        }
    }
    out.push_back('"');
}

// Always writes a comma first, so it can only follow a member already in the object. Every object
// here opens with "op" or "id" before any put_* call.
void put_key(std::string& out, const char* k) {
    out.push_back(',');
    out.push_back('"');
    out += k;
    out += "\":";
}

// Node ids are written as bare decimal numbers, without quotes.
void put_id(std::string& out, const char* k, NodeId n) {
    put_key(out, k);
    out += std::to_string(n);
}

void put_str(std::string& out, const char* k, std::string_view v) {
    put_key(out, k);
    put_string(out, v);
}

void put_bool(std::string& out, const char* k, bool b) {
    put_key(out, k);
    out += b ? "true" : "false";
}

}  // namespace

// These names are the op strings the page reads. "?" is only reached for a value that matches none
// of the enumerators.
const char* op_name(Edit::Op op) {
    switch (op) {
    case Edit::Op::Create:
        return "create";
    case Edit::Op::Text:
        return "text";
    case Edit::Op::SetAttr:
        return "set_attr";
    case Edit::Op::RemoveAttr:
        return "remove_attr";
    case Edit::Op::SetProp:
        return "set_prop";
    case Edit::Op::SetText:
        return "set_text";
    case Edit::Op::SetHtml:
        return "set_html";
    case Edit::Op::Insert:
        return "insert";
    case Edit::Op::Move:
        return "move";
    case Edit::Op::Remove:
        return "remove";
    case Edit::Op::Listen:
        return "listen";
    case Edit::Op::Unlisten:
        return "unlisten";
    case Edit::Op::Focus:
        return "focus";
    }
    return "?";
}

// Builds one JSON array with an object per edit, in the order given. Each object is "op" followed
// by the fields its op needs. The reserve is an estimate of 48 bytes per edit plus the brackets.
// An empty span gives "[]".
std::string edits_to_json(std::span<const Edit> edits) {
    std::string out;
    out.reserve(edits.size() * 48 + 2);
    out.push_back('[');
    bool first = true;
    for (const Edit& e : edits) {
        // A comma goes before every element except the first.
        if (!first) out.push_back(',');
        first = false;
        out += "{\"op\":\"";
        out += op_name(e.op);
        out.push_back('"');
        switch (e.op) {
        case Edit::Op::Create:
            put_id(out, "id", e.id);
            put_str(out, "tag", e.name);
            break;
        case Edit::Op::Text:
        case Edit::Op::SetText:
            put_id(out, "id", e.id);
            put_str(out, "text", e.value);
            break;
        case Edit::Op::SetAttr:
            put_id(out, "id", e.id);
            put_str(out, "name", e.name);
            put_str(out, "value", e.value);
            break;
        case Edit::Op::RemoveAttr:
            put_id(out, "id", e.id);
            put_str(out, "name", e.name);
            break;
        case Edit::Op::SetProp:
            put_id(out, "id", e.id);
            put_str(out, "name", e.name);
            // "checked" travels as a JSON boolean taken from `flag`. Every other property is a
            // string taken from `value`.
            if (e.name == "checked") put_bool(out, "value", e.flag);
            else put_str(out, "value", e.value);
            break;
        case Edit::Op::SetHtml:
            put_id(out, "id", e.id);
            put_str(out, "html", e.value);
            break;
        case Edit::Op::Insert:
        case Edit::Op::Move:
            put_id(out, "parent", e.parent);
            put_id(out, "id", e.id);
            put_key(out, "before");
            // A `before` of 0 is written as null rather than as a node id, e.g.
            // {"op":"insert","parent":1,"id":5,"before":null}.
            if (e.before == 0) out += "null";
            else out += std::to_string(e.before);
            break;
        case Edit::Op::Remove:
        case Edit::Op::Focus:
            put_id(out, "id", e.id);
            break;
        case Edit::Op::Listen:
            put_id(out, "id", e.id);
            put_str(out, "event", e.name);
            // Both flags are always written, true or false.
            put_bool(out, "prevent_default", e.prevent_default);
            put_bool(out, "stop_propagation", e.stop_propagation);
            break;
        case Edit::Op::Unlisten:
            put_id(out, "id", e.id);
            put_str(out, "event", e.name);
            break;
        }
        out.push_back('}');
    }
    out.push_back(']');
    return out;
}

// The object opens with "id", so the put_* helpers can add their leading commas. `value` and
// `checked` appear only when set, `key` only when non-empty and `detail` only when nonzero. The
// four modifier flags are always written.
std::string page_event_to_json(const PageEvent& e) {
    std::string out = "{\"id\":" + std::to_string(e.id);
    put_id(out, "target", e.target);
    put_str(out, "type", e.type);
    if (e.value) put_str(out, "value", *e.value);
    if (e.checked) put_bool(out, "checked", *e.checked);
    if (!e.key.empty()) put_str(out, "key", e.key);
    if (e.detail != 0) put_id(out, "detail", e.detail);
    put_bool(out, "ctrl", e.ctrl);
    put_bool(out, "shift", e.shift);
    put_bool(out, "alt", e.alt);
    put_bool(out, "meta", e.meta);
    out.push_back('}');
    return out;
}

// The bytes are checked as UTF-8 before JSON parsing, so a non-UTF-8 message fails with that
// reason, not with a parse error.
std::expected<PageEvent, std::string> parse_page_event(std::string_view json) {
    // The page always sends UTF-8; anything else is not a message of ours,
    // and its texts could not travel back to the page unchanged.
    if (!is_valid_utf8(json)) return std::unexpected("page event: not valid UTF-8");
    auto read = read_json_value(json);
    if (!read) return std::unexpected("page event: " + read.error().text());
    const JsonValue& v = *read;
    if (!v.is_object()) return std::unexpected("page event: expected a JSON object");
    PageEvent e;
    // Treats an explicit JSON null the same as a missing member.
    auto field = [&](const char* name) -> const JsonValue* {
        const JsonValue* f = v.find(name);
        return f && !f->is_null() ? f : nullptr;
    };
    auto fail = [](std::string m) { return std::unexpected("page event: " + std::move(m)); };
    // These two use `find`, not `field`, so `"id":null` fails as a bad node id instead of being
    // skipped. A negative or fractional id fails the same way.
    for (const char* name : {"id", "target"}) {
        const JsonValue* f = v.find(name);
        if (!f) continue;
        if (!f->is_unsigned()) return fail("bad node id in \"" + std::string(name) + "\"");
        (std::string_view(name) == "id" ? e.id : e.target) = f->as_unsigned();
    }
    if (const JsonValue* f = field("detail")) {
        if (!f->is_unsigned()) return fail("\"detail\" must be a count");
        e.detail = f->as_unsigned();
    }
    // Checked after the loop, so a wrongly typed id is reported before a missing one.
    if (!v.find("id")) return fail("missing \"id\"");
    // `find` is used here, so `"type":null` fails with "must be a string".
    const JsonValue* type = v.find("type");
    if (!type) return fail("missing \"type\"");
    if (!type->is_string()) return fail("\"type\" must be a string");
    e.type = type->as_string();
    if (const JsonValue* f = field("value")) {
        if (!f->is_string()) return fail("\"value\" must be a string");
        e.value = f->as_string();
    }
    if (const JsonValue* f = field("key")) {
        if (!f->is_string()) return fail("\"key\" must be a string");
        e.key = f->as_string();
    }
    // Null flags are skipped, which leaves them at their defaults. Any other non-boolean fails,
    // naming the member.
    for (const char* name : {"checked", "ctrl", "shift", "alt", "meta"}) {
        const JsonValue* f = field(name);
        if (!f) continue;
        if (!f->is_bool()) return fail("\"" + std::string(name) + "\" must be true or false");
        const std::string_view n = name;
        // `checked` is optional, so it stays empty unless sent. The modifiers are plain bools.
        if (n == "checked") e.checked = f->as_bool();
        else (n == "ctrl" ? e.ctrl : n == "shift" ? e.shift : n == "alt" ? e.alt : e.meta) = f->as_bool();
    }
    // A missing or zero target falls back to the id. For {"id":7,"type":"click"}, the target
    // becomes 7.
    if (e.target == 0) e.target = e.id;
    return e;
}

}  // namespace tessaloom::ui
