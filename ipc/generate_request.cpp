#include "ipc/generate_request.h"


#include "platform/utf8.h"

namespace tessaloom {

namespace {

void append_string(std::string& out, std::string_view s) {
    out += '"';
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20) {
                static constexpr char kHex[] = "0123456789abcdef";
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
            else out += ch;
        }
    }
    out += '"';
}

void append_key(std::string& out, std::string_view key) {
    if (out.back() != '{') out += ',';
    append_string(out, key);
    out += ':';
}

void append_string_field(std::string& out, std::string_view key, std::string_view value) {
    append_key(out, key);
    append_string(out, value);
}

}  // namespace

GenerateRequest with_source_folder(GenerateRequest request, const std::optional<std::string>& folder) {
    request.source_folder.reset();
    if (folder) {
        std::string_view trimmed = trim_white_space(*folder);
        if (!trimmed.empty()) request.source_folder = std::string(trimmed);
    }
    return request;
}

std::string request_line(const GenerateRequest& r) {
    std::string out;
    out.reserve(128);
    out += '{';
    append_string_field(out, "type", r.type);
    append_string_field(out, "schema_version", r.schema_version);
    append_string_field(out, "topic_slug", r.topic_slug);
    append_string_field(out, "difficulty", r.difficulty);
    append_string_field(out, "source_material", r.source_material);
    append_string_field(out, "instruction_prompt", r.instruction_prompt);
    append_string_field(out, "target_language", r.target_language);
    append_key(out, "provider");
    out += '{';
    append_string_field(out, "base_url", r.provider.base_url);
    append_string_field(out, "api_key", r.provider.api_key);
    append_string_field(out, "model", r.provider.model);
    out += '}';
    if (r.rotation_count) {
        append_key(out, "rotation_count");
        out += std::to_string(*r.rotation_count);
    }
    if (r.enabled_block_types) {
        append_key(out, "enabled_block_types");
        out += '[';
        for (std::size_t i = 0; i < r.enabled_block_types->size(); ++i) {
            if (i) out += ',';
            append_string(out, (*r.enabled_block_types)[i]);
        }
        out += ']';
    }
    if (r.pedagogy_style) append_string_field(out, "pedagogy_style", *r.pedagogy_style);
    if (r.source_folder) append_string_field(out, "source_folder", *r.source_folder);
    out += '}';
    return out;
}

}  // namespace tessaloom
