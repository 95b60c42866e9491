// The JSON form of edit batches (host to page) and page events (page to host).

#include <charconv>
#include <cstdint>

#include "platform/utf8.h"
#include "schema/utf8.h"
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
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            std::size_t end = i + 1;
            while (end < s.size() && static_cast<unsigned char>(s[end]) >= 0x80) ++end;
            append_utf8_lossy(out, s.substr(i, end - i));
            i = end;
            continue;
        }
        ++i;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 15]);
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
    }
    out.push_back('"');
}

void put_key(std::string& out, const char* k) {
    out.push_back(',');
    out.push_back('"');
    out += k;
    out += "\":";
}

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

const char* op_name(Edit::Op op) {
    switch (op) {
    case Edit::Op::Create: return "create";
    case Edit::Op::Text: return "text";
    case Edit::Op::SetAttr: return "set_attr";
    case Edit::Op::RemoveAttr: return "remove_attr";
    case Edit::Op::SetProp: return "set_prop";
    case Edit::Op::SetText: return "set_text";
    case Edit::Op::SetHtml: return "set_html";
    case Edit::Op::Insert: return "insert";
    case Edit::Op::Move: return "move";
    case Edit::Op::Remove: return "remove";
    case Edit::Op::Listen: return "listen";
    case Edit::Op::Unlisten: return "unlisten";
    case Edit::Op::Focus: return "focus";
    }
    return "?";
}

std::string edits_to_json(std::span<const Edit> edits) {
    std::string out;
    out.reserve(edits.size() * 48 + 2);
    out.push_back('[');
    bool first = true;
    for (const Edit& e : edits) {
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

std::string page_event_to_json(const PageEvent& e) {
    std::string out = "{\"id\":" + std::to_string(e.id);
    put_id(out, "target", e.target);
    put_str(out, "type", e.type);
    if (e.value) put_str(out, "value", *e.value);
    if (e.checked) put_bool(out, "checked", *e.checked);
    if (!e.key.empty()) put_str(out, "key", e.key);
    put_bool(out, "ctrl", e.ctrl);
    put_bool(out, "shift", e.shift);
    put_bool(out, "alt", e.alt);
    put_bool(out, "meta", e.meta);
    out.push_back('}');
    return out;
}

namespace {

// A reader for one flat JSON object: members are strings, numbers, booleans
// or null; nested values are skipped.
class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {}

    std::string error;

    void ws() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
    }
    bool eat(char c) {
        ws();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    bool at_end() {
        ws();
        return i_ == s_.size();
    }
    char peek() {
        ws();
        return i_ < s_.size() ? s_[i_] : '\0';
    }
    bool fail(std::string m) {
        if (error.empty()) error = std::move(m) + " at offset " + std::to_string(i_);
        return false;
    }

    bool hex4(std::uint32_t& v) {
        if (s_.size() - i_ < 4) return fail("short \\u escape");
        v = 0;
        for (int k = 0; k < 4; ++k) {
            char c = s_[i_++];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') v |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= static_cast<std::uint32_t>(c - 'A' + 10);
            else return fail("bad \\u escape");
        }
        return true;
    }

    bool string(std::string& out) {
        if (!eat('"')) return fail("expected a string");
        out.clear();
        while (i_ < s_.size()) {
            unsigned char c = static_cast<unsigned char>(s_[i_++]);
            if (c == '"') return true;
            if (c < 0x20) return fail("control character in string");
            if (c != '\\') {
                out.push_back(static_cast<char>(c));
                continue;
            }
            if (i_ >= s_.size()) break;
            char e = s_[i_++];
            switch (e) {
            case '"': out.push_back('"'); break;
            case '\\': out.push_back('\\'); break;
            case '/': out.push_back('/'); break;
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'u': {
                std::uint32_t cp = 0;
                if (!hex4(cp)) return false;
                if (cp >= 0xD800 && cp < 0xDC00) {
                    std::uint32_t lo = 0;
                    if (s_.substr(i_, 2) != "\\u") return fail("lone surrogate");
                    i_ += 2;
                    if (!hex4(lo)) return false;
                    if (lo < 0xDC00 || lo > 0xDFFF) return fail("lone surrogate");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    return fail("lone surrogate");
                }
                append_utf8(out, cp);
                break;
            }
            default: return fail("bad escape");
            }
        }
        return fail("unterminated string");
    }

    // Any JSON value, kept as its kind and, for scalars, its text.
    enum class Kind { String, Number, True, False, Null, Other };
    bool value(Kind& kind, std::string& text, int depth = 0) {
        if (depth > 64) return fail("nesting too deep");
        char c = peek();
        if (c == '"') {
            kind = Kind::String;
            return string(text);
        }
        if (c == '{' || c == '[') {
            kind = Kind::Other;
            char close = c == '{' ? '}' : ']';
            ++i_;
            if (eat(close)) return true;
            for (;;) {
                Kind k;
                std::string t;
                if (c == '{') {
                    if (!string(t)) return false;
                    if (!eat(':')) return fail("expected ':'");
                }
                if (!value(k, t, depth + 1)) return false;
                if (eat(close)) return true;
                if (!eat(',')) return fail("expected ',' or end");
            }
        }
        for (auto [word, k] : {std::pair{"true", Kind::True}, {"false", Kind::False}, {"null", Kind::Null}}) {
            std::string_view w(word);
            if (s_.substr(i_, w.size()) == w) {
                i_ += w.size();
                kind = k;
                return true;
            }
        }
        std::size_t start = i_;
        if (i_ < s_.size() && s_[i_] == '-') ++i_;
        while (i_ < s_.size() && ((s_[i_] >= '0' && s_[i_] <= '9') || s_[i_] == '.' || s_[i_] == 'e' ||
                                  s_[i_] == 'E' || s_[i_] == '+' || s_[i_] == '-'))
            ++i_;
        if (i_ == start) return fail("unexpected character");
        kind = Kind::Number;
        text = std::string(s_.substr(start, i_ - start));
        return true;
    }

private:
    std::string_view s_;
    std::size_t i_ = 0;
};

bool read_id(const std::string& text, NodeId& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

}  // namespace

std::expected<PageEvent, std::string> parse_page_event(std::string_view json) {
    // The page always sends UTF-8; anything else is not a message of ours,
    // and its texts could not travel back to the page unchanged.
    if (!is_valid_utf8(json)) return std::unexpected("page event: not valid UTF-8");
    Reader r(json);
    PageEvent e;
    bool have_id = false, have_type = false;
    if (!r.eat('{')) return std::unexpected("page event: expected a JSON object");
    if (!r.eat('}')) {
        for (;;) {
            std::string name, text;
            Reader::Kind kind;
            if (!r.string(name)) return std::unexpected("page event: " + r.error);
            if (!r.eat(':')) return std::unexpected("page event: expected ':'");
            if (!r.value(kind, text)) return std::unexpected("page event: " + r.error);
            auto want = [&](Reader::Kind k, const char* what) -> std::expected<void, std::string> {
                if (kind == k) return {};
                return std::unexpected("page event: \"" + name + "\" must be " + what);
            };
            bool is_bool = kind == Reader::Kind::True || kind == Reader::Kind::False;
            bool b = kind == Reader::Kind::True;
            if (name == "id" || name == "target") {
                if (auto ok = want(Reader::Kind::Number, "a node id"); !ok) return std::unexpected(ok.error());
                NodeId n;
                if (!read_id(text, n)) return std::unexpected("page event: bad node id \"" + text + "\"");
                (name == "id" ? e.id : e.target) = n;
                have_id = have_id || name == "id";
            } else if (name == "type") {
                if (auto ok = want(Reader::Kind::String, "a string"); !ok) return std::unexpected(ok.error());
                e.type = text;
                have_type = true;
            } else if (name == "value") {
                if (kind == Reader::Kind::String) e.value = text;
                else if (kind != Reader::Kind::Null) return std::unexpected("page event: \"value\" must be a string");
            } else if (name == "key") {
                if (kind == Reader::Kind::String) e.key = text;
                else if (kind != Reader::Kind::Null) return std::unexpected("page event: \"key\" must be a string");
            } else if (name == "checked" || name == "ctrl" || name == "shift" || name == "alt" || name == "meta") {
                if (kind == Reader::Kind::Null) {
                } else if (!is_bool) {
                    return std::unexpected("page event: \"" + name + "\" must be true or false");
                } else if (name == "checked") {
                    e.checked = b;
                } else {
                    (name == "ctrl" ? e.ctrl : name == "shift" ? e.shift : name == "alt" ? e.alt : e.meta) = b;
                }
            }
            if (r.eat('}')) break;
            if (!r.eat(',')) return std::unexpected("page event: expected ',' or '}'");
        }
    }
    if (!r.at_end()) return std::unexpected("page event: text after the object");
    if (!have_id) return std::unexpected("page event: missing \"id\"");
    if (!have_type) return std::unexpected("page event: missing \"type\"");
    if (e.target == 0) e.target = e.id;
    return e;
}

}  // namespace tessaloom::ui
