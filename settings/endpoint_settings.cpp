#include "settings/endpoint_settings.h"

#include "platform/atomic_file.h"
#include "platform/home.h"
#include "platform/read_file.h"
#include "schema/pretty_writer.h"
#include "schema/text_reader.h"
#include "platform/utf8.h"
#include "schema/value_readers.h"

namespace tessaloom {

namespace fs = std::filesystem;

Settings Settings::default_() {
    return Settings{std::string(kDefaultBaseUrl), "", std::string(kDefaultModel), std::nullopt};
}

fs::path settings_path() { return home_folder() / ".tessaloom" / "settings.json"; }

namespace {

constexpr std::string_view kKeys[] = {"base_url", "api_key", "model", "python_path"};

// Unlike the lesson records, the settings record skips keys it does not
// declare, so that an older program reads a newer file.
[[nodiscard]] ReadResult<Settings> read_settings_object(TextReader& r) {
    Settings s;
    bool seen[4] = {};
    TRY(r.begin_object());
    for (bool first = true;; first = false) {
        if (!TRY(r.object_has_next(first))) break;
        std::string key(TRY(r.read_key()));
        TRY(r.read_colon());
        std::size_t i = 0;
        while (i < 4 && kKeys[i] != key) ++i;
        if (i == 4) {
            TRY(r.skip_value());
            continue;
        }
        if (seen[i]) return std::unexpected(r.error_here("duplicate field `" + key + "`"));
        seen[i] = true;
        switch (i) {
        case 0:
            s.base_url = TRY(read_string(r));
            break;
        case 1:
            s.api_key = TRY(read_string(r));
            break;
        case 2:
            s.model = TRY(read_string(r));
            break;
        default:
            s.python_path = TRY(read_optional_string(r));
            break;
        }
    }
    TRY(r.end_object());
    for (std::size_t i = 0; i < 3; ++i)
        if (!seen[i]) return std::unexpected(r.error_here("missing field `" + std::string(kKeys[i]) + "`"));
    return s;
}

// The positional form: the four values in field order.
[[nodiscard]] ReadResult<Settings> read_settings_array(TextReader& r) {
    Settings s;
    TRY(r.begin_array());
    std::string* texts[] = {&s.base_url, &s.api_key, &s.model};
    std::size_t n = 0;
    for (bool first = true;; first = false) {
        if (!TRY(r.array_has_next(first))) break;
        if (n < 3) *texts[n] = TRY(read_string(r));
        else if (n == 3) s.python_path = TRY(read_optional_string(r));
        else return std::unexpected(r.error_here("invalid length, expected 4 elements in sequence"));
        ++n;
    }
    TRY(r.end_array());
    if (n != 4)
        return std::unexpected(
            r.error_here("invalid length " + std::to_string(n) + ", expected struct Settings with 4 elements"));
    return s;
}

}  // namespace

std::expected<Settings, std::string> read_settings_text(std::string_view text) {
    TextReader r(text);
    ReadResult<Settings> s = r.peek() == '[' ? read_settings_array(r) : read_settings_object(r);
    if (s) {
        if (auto end = r.finish(); !end) s = std::unexpected(end.error());
    }
    if (!s) return std::unexpected(s.error().text());
    return *s;
}

std::string settings_file_text(const Settings& s) {
    std::string out;
    JsonWriter w(string_sink(out));
    // A string sink never fails, so neither can the writer.
    (void)[&]()->WriteResult {
        TRY(w.begin_object());
        TRY(write_string_field(w, "base_url", s.base_url));
        TRY(write_string_field(w, "api_key", s.api_key));
        TRY(write_string_field(w, "model", s.model));
        TRY(write_optional_string_field(w, "python_path", s.python_path));
        return w.end_object();
    }
    ();
    return out;
}

Settings load_settings_from(const fs::path& file, const EnvLookup& env) {
    // Whatever stands at the path (a folder, a pipe, a device, nothing) and
    // cannot be read as a regular file simply means "no settings file".
    if (auto text = read_regular_file(file); text && is_valid_utf8(*text)) {
        if (auto s = read_settings_text(*text)) return *s;
    }
    Settings s = Settings::default_();
    if (env) {
        if (auto v = env("LLM_BASE_URL")) s.base_url = *v;
        if (auto v = env("LLM_API_KEY")) s.api_key = *v;
        if (auto v = env("LLM_MODEL")) s.model = *v;
    }
    return s;
}

Settings load_settings() { return load_settings_from(settings_path(), process_env); }

// The file holds the API key: it is written to a private temporary file
// beside the target and renamed into place, so a crash mid-write never
// leaves a truncated settings file and the key is never readable by others;
// the folders made on the way are private too. The error is the system's
// message alone, as the temporary file is no name the user knows.
std::expected<void, std::string> save_settings_to(const fs::path& file, const Settings& settings) {
    return atomic_replace_file(
        file, settings_file_text(settings), {.mode = 0600, .folder_mode = 0700, .name_temporary_file = false});
}

std::expected<void, std::string> save_settings(const Settings& settings) {
    return save_settings_to(settings_path(), settings);
}

}  // namespace tessaloom
