/*
 * Builds the order sent to the lesson-generation daemon. with_source_folder normalises the
 * optional folder on a copy of the request. request_line then serialises the whole struct,
 * including the nested provider object, as one compact JSON object with no line feed at its end.
 */
#include "ipc/generate_request.h"

#include "platform/utf8.h"
#include "schema/pretty_writer.h"

namespace tessaloom {

GenerateRequest with_source_folder(GenerateRequest request, const std::optional<std::string>& folder) {
    // Cleared first so that a folder already set on the passed-in copy cannot survive a blank or
    // absent argument; "  " leaves it absent and " a/b " sets "a/b".
    request.source_folder.reset();
    if (folder) {
        std::string_view trimmed = trim_white_space(*folder);
        if (!trimmed.empty()) request.source_folder = std::string(trimmed);
    }
    return request;
}

std::string request_line(const GenerateRequest& r) {
    std::string out;
    out.reserve(256);
    JsonWriter w(string_sink(out), JsonWriter::Style::Compact);
    // A string sink never fails, so neither can the writer.
    (void)[&]()->WriteResult {
        TRY(w.begin_object());
        TRY(write_string_field(w, "type", r.type));
        TRY(write_string_field(w, "schema_version", r.schema_version));
        TRY(write_string_field(w, "topic_slug", r.topic_slug));
        TRY(write_string_field(w, "difficulty", r.difficulty));
        TRY(write_string_field(w, "source_material", r.source_material));
        TRY(write_string_field(w, "instruction_prompt", r.instruction_prompt));
        TRY(write_string_field(w, "target_language", r.target_language));
        TRY(w.key("provider"));
        TRY(w.begin_object());
        TRY(write_string_field(w, "base_url", r.provider.base_url));
        TRY(write_string_field(w, "api_key", r.provider.api_key));
        TRY(write_string_field(w, "model", r.provider.model));
        TRY(w.end_object());
        // An optional key is written only when its field is set, so an unset field leaves its key
        // out of the object entirely rather than appearing as null.
        if (r.rotation_count) TRY(write_u8_field(w, "rotation_count", *r.rotation_count));
        if (r.enabled_block_types) TRY(write_string_list_field(w, "enabled_block_types", *r.enabled_block_types));
        if (r.pedagogy_style) TRY(write_string_field(w, "pedagogy_style", *r.pedagogy_style));
        if (r.source_folder) TRY(write_string_field(w, "source_folder", *r.source_folder));
        return w.end_object();
    }
    ();
    return out;
}

}  // namespace tessaloom
