/*
 * Reads, writes, loads and saves the lesson file. Loading runs load_lesson_file, then
 * read_regular_file, then parse_lesson_file (UTF-8 check, lenient read of LessonFile,
 * schema_version check), and sorts each failure into one of three error kinds. Saving renders the
 * whole file to a string with lesson_file_to_json and hands it to atomic_replace_file. The
 * generation state has its own tagged reader and writer, because its "kind" key decides which
 * other key carries its data.
 */
#include "session/lesson_file.h"

#include "platform/atomic_file.h"
#include "platform/os_error.h"
#include "platform/read_file.h"
#include "session/debug_text.h"
#include "platform/utf8.h"
#include "session/lenient_reader.h"
#include "session/session_records.h"

namespace tessaloom {

// The position of a name is the enum's value (Author 0, Learner 1); write_lesson_file indexes this
// array with the cast enum, so the order must match the enum declaration.
template <>
struct EnumSpec<OpenAs> {
    static constexpr std::array<std::string_view, 2> names = {"Author", "Learner"};
};

namespace kind {

// Adapters that let the session and learner readers serve as kinds in a LenientSpec field table.
struct SessionText {
    using value_type = LessonSession;
    static ReadResult<LessonSession> read(TextReader& r) { return read_lesson_session(r); }
};

struct LearnerText {
    using value_type = LearnerSession;
    static ReadResult<LearnerSession> read(TextReader& r) { return read_learner_session(r); }
};

// Tagged by "kind", which may stand anywhere among the keys; every key
// that the variant does not use is skipped.
struct GenerationStateText {
    using value_type = LessonGenerationState;
    // A tag's position is the alternative's index in LessonGenerationState and the case of the
    // switch in read: 0 Generating, 1 Ready, 2 Errored.
    static constexpr std::array<std::string_view, 3> tags = {"generating", "ready", "errored"};
    static ReadResult<LessonGenerationState> read(TextReader& r);
};

namespace {

// Texts for an array form that names a tag needing a field but has no element after it.
constexpr std::string_view kGeneratingLength = "struct variant LessonGenerationState::Generating with 1 element";
constexpr std::string_view kErroredLength = "struct variant LessonGenerationState::Errored with 1 element";

// Only a non-negative integer is accepted; a negative one is an invalid value, and anything else
// (a float, a string, null) is an invalid type.
[[nodiscard]] ReadResult<std::uint64_t> u64_from(const BufferedValue& v) {
    if (v.is_unsigned()) return v.as_unsigned();
    if (v.is_negative()) return std::unexpected(invalid_value(describe_negative(v.as_negative()), "u64"));
    return std::unexpected(invalid_type(describe(v), "u64"));
}

[[nodiscard]] ReadResult<std::string> string_from(const BufferedValue& v) {
    if (v.is_string()) return v.as_string();
    return std::unexpected(invalid_type(describe(v), "a string"));
}

// The variant's one field from the values gathered under its key, in file
// order: the first value is read before a second one counts as a repeat.
template <class Read>
auto variant_field(const std::vector<BufferedValue>& values, std::string_view key, Read read)
    -> decltype(read(values.front())) {
    // Because the first value is read before the count is checked, a bad first value reports its
    // own error: two "reason" values where the first is 5 give an invalid type, while two strings
    // give a duplicate.
    if (values.empty()) return std::unexpected(missing_field(key));
    auto value = read(values.front());
    if (value && values.size() > 1) return std::unexpected(duplicate_field(key));
    return value;
}

// The elements after the tag in the array form: the variant takes its one
// field (if it has one) and no more.
[[nodiscard]] ReadResult<LessonGenerationState> variant_from_elements(std::size_t tag,
                                                                      const std::vector<BufferedValue>& rest) {
    // Ready takes no elements after the tag and the other two take one. ["errored", "x", "y"] has
    // two left over and fails with invalid length 2; ["ready", 5] fails with invalid length 1. The
    // element is read before the count is checked, so a bad element's error comes before the
    // length error.
    const std::size_t wanted = tag == 1 ? 0 : 1;
    LessonGenerationState out;
    if (tag == 0) {
        if (rest.empty()) return std::unexpected(invalid_length(0, kGeneratingLength));
        out = GenerationGenerating{TRY(u64_from(rest.front()))};
    } else if (tag == 2) {
        if (rest.empty()) return std::unexpected(invalid_length(0, kErroredLength));
        out = GenerationErrored{TRY(string_from(rest.front()))};
    } else {
        out = GenerationReady{};
    }
    if (rest.size() > wanted) return std::unexpected(invalid_length(rest.size(), elements_in_sequence(wanted)));
    return out;
}

}  // namespace

// The tag and the object's structure are checked while the object is read;
// the variant's own fields only once it is closed, so their errors are
// positioned by the container around the generation state.
ReadResult<LessonGenerationState> GenerationStateText::read(TextReader& r) {
    const std::span<const std::string_view> names(tags);
    const int c = r.peek();
    if (c == '{') {
        TRY(r.begin_object());
        // Set only when the body succeeds; on failure the function returns before the switch reads
        // it.
        std::size_t tag = 0;
        // Both fields are buffered because "kind" may come after them, so which key matters is
        // known only once the whole object has been read.
        std::vector<BufferedValue> last_block_idx, reason;
        auto body = [&]() -> ReadResult<void> {
            std::optional<std::size_t> found;
            for (bool first = true;; first = false) {
                if (!TRY(r.object_has_next(first))) break;
                std::string_view key = TRY(r.read_key());
                if (key == "kind") {
                    if (found) return std::unexpected(duplicate_field("kind"));
                    TRY(r.read_colon());
                    found = TRY(read_variant(r, names));
                } else if (key == "last_block_idx" || key == "reason") {
                    // Both keys are gathered whatever the tag, and repeats are kept for
                    // variant_field to judge; the key the chosen variant does not use is never
                    // checked, so {"kind":"ready","reason":5} reads as Ready.
                    auto& into = key == "reason" ? reason : last_block_idx;
                    TRY(r.read_colon());
                    into.push_back(TRY(r.read_buffered()));
                } else {
                    TRY(r.read_colon());
                    TRY(r.skip_value());
                }
            }
            // An object without "kind" fails here, even when it carries a field of a variant.
            if (!found) return std::unexpected(missing_field("kind"));
            tag = *found;
            return {};
        };
        if (auto b = body(); !b) return std::unexpected(r.settle(std::move(b).error(), TextReader::Container::Object));
        TRY(r.end_object());
        // Tag 2, Errored, falls to the default branch.
        switch (tag) {
        case 0:
            return GenerationGenerating{TRY(variant_field(last_block_idx, "last_block_idx", u64_from))};
        case 1:
            return GenerationReady{};
        default:
            return GenerationErrored{TRY(variant_field(reason, "reason", string_from))};
        }
    }
    if (c == '[') {
        TRY(r.begin_array());
        std::size_t tag = 0;
        std::vector<BufferedValue> rest;
        auto body = [&]() -> ReadResult<void> {
            // An empty array has no tag, so it is reported as a missing "kind".
            if (!TRY(r.array_has_next(true))) return std::unexpected(missing_field("kind"));
            tag = TRY(read_variant(r, names));
            while (TRY(r.array_has_next(false))) rest.push_back(TRY(r.read_buffered()));
            return {};
        };
        if (auto b = body(); !b) return std::unexpected(r.settle(std::move(b).error(), TextReader::Container::Array));
        TRY(r.end_array());
        return variant_from_elements(tag, rest);
    }
    return std::unexpected(r.invalid_type_here("internally tagged enum LessonGenerationState"));
}

}  // namespace kind

// learner and default_open_as may be absent or null, but generation_state must be present even
// though the struct defaults it to Ready. The array form needs all five elements.
template <>
struct LenientSpec<LessonFile> {
    static constexpr std::string_view name = "LessonFile";
    static constexpr std::array fields = {
        required_key<&LessonFile::schema_version, kind::String>("schema_version"),
        required_key<&LessonFile::lesson, kind::SessionText>("lesson"),
        optional_key<&LessonFile::learner, kind::LearnerText>("learner"),
        optional_key<&LessonFile::default_open_as, kind::Enum<OpenAs>>("default_open_as"),
        required_key<&LessonFile::generation_state, kind::GenerationStateText>("generation_state"),
    };
};

namespace {

// "kind" is written first, though the reader accepts it anywhere; Ready writes only the tag.
[[nodiscard]] WriteResult write_generation_state(JsonWriter& w, const LessonGenerationState& g) {
    TRY(w.begin_object());
    if (const auto* gen = std::get_if<GenerationGenerating>(&g)) {
        TRY(write_string_field(w, "kind", "generating"));
        TRY(write_u64_field(w, "last_block_idx", gen->last_block_idx));
    } else if (const auto* err = std::get_if<GenerationErrored>(&g)) {
        TRY(write_string_field(w, "kind", "errored"));
        TRY(write_string_field(w, "reason", err->reason));
    } else {
        TRY(write_string_field(w, "kind", "ready"));
    }
    return w.end_object();
}

}  // namespace

// Any error that is neither Corrupt nor TransientRead is taken to be UnsupportedSchemaVersion.
// Versions are shown through debug_quoted, so control and invisible characters in a foreign tag
// appear escaped.
std::string to_string(const LessonFileError& error) {
    if (const auto* e = std::get_if<LessonFileCorrupt>(&error)) return "file is corrupt: " + e->message;
    if (const auto* e = std::get_if<LessonFileTransientRead>(&error)) return "transient read error: " + e->message;
    const auto& e = std::get<LessonFileUnsupportedSchemaVersion>(error);
    std::string supported = "[";
    // A separator goes before every entry but the first, giving ["a", "b"].
    for (std::size_t i = 0; i < e.supported.size(); ++i) {
        if (i) supported += ", ";
        supported += debug_quoted(e.supported[i]);
    }
    supported += "]";
    return "unsupported schema_version: found " + debug_quoted(e.found) + ", supported " + supported;
}

// learner and default_open_as stay empty and generation_state stays Ready, from the member
// initializers.
LessonFile new_lesson_file(LessonSession session) {
    LessonFile f;
    f.schema_version = std::string(kFormatTag);
    f.lesson = std::move(session);
    return f;
}

WriteResult write_lesson_file(JsonWriter& w, const LessonFile& f) {
    TRY(w.begin_object());
    TRY(write_string_field(w, "schema_version", f.schema_version));
    TRY(w.key("lesson"));
    TRY(write_lesson_session(w, f.lesson));
    TRY(w.key("learner"));
    // An absent learner is written as null, which optional_key reads back as empty.
    TRY(f.learner ? write_learner_session(w, *f.learner) : w.null_value());
    TRY(w.key("default_open_as"));
    // The enum value indexes EnumSpec<OpenAs>::names, giving "Author" or "Learner".
    TRY(f.default_open_as ? w.string_value(EnumSpec<OpenAs>::names[static_cast<std::size_t>(*f.default_open_as)])
                          : w.null_value());
    TRY(w.key("generation_state"));
    TRY(write_generation_state(w, f.generation_state));
    return w.end_object();
}

std::string lesson_file_to_json(const LessonFile& file) {
    std::string out;
    JsonWriter w(string_sink(out));
    // A string sink cannot fail, so neither can the writer.
    (void)write_lesson_file(w, file);
    return out;
}

ReadResult<LessonFile> read_lesson_file(std::string_view text) {
    TextReader r(text);
    // schema_version is read here as any string; it is compared with the format tag only in
    // parse_lesson_file.
    LessonFile f = TRY(read_lenient_record<LessonFile>(r));
    TRY(r.finish());
    return f;
}

std::expected<LessonFile, LessonFileError> parse_lesson_file(std::string_view text) {
    // The text reader relies on well-formed UTF-8; bytes that are not are a
    // defect of the file itself, not a passing read failure.
    if (!is_valid_utf8(text))
        return std::unexpected(LessonFileError{LessonFileCorrupt{"stream did not contain valid UTF-8"}});
    auto file = read_lesson_file(text);
    // The reader's error text is kept whole, position included, as the Corrupt message.
    if (!file) return std::unexpected(LessonFileError{LessonFileCorrupt{file.error().text()}});
    // The version is checked only after a full successful read, so a file with a foreign tag whose
    // structure this reader rejects is reported as Corrupt, not as Unsupported. The supported list
    // holds only kFormatTag.
    if (file->schema_version != kFormatTag)
        return std::unexpected(LessonFileError{
            LessonFileUnsupportedSchemaVersion{std::move(file->schema_version), {std::string(kFormatTag)}}});
    return std::move(*file);
}

std::expected<LessonFile, LessonFileError> load_lesson_file(const std::filesystem::path& path) {
    auto transient = [](std::string message) {
        return std::unexpected(LessonFileError{LessonFileTransientRead{std::move(message)}});
    };
    // A folder, pipe or device named like a lesson file is refused before
    // any read, so the library scan never waits on one.
    auto text = read_regular_file(path);
    // Any failure of the read itself, including a path that is not a regular file, becomes
    // TransientRead with the system's text.
    if (!text) return transient(os_error_text(text.error()));
    // Bytes that are not UTF-8 are a defect of the file's content, which a
    // second try would not mend: parse_lesson_file reports the file as corrupt.
    return parse_lesson_file(*text);
}

std::expected<std::filesystem::path, std::string> save_lesson_file(const LessonFile& file,
                                                                   const std::filesystem::path& dest) {
    // The whole file is rendered in memory before dest is touched; a failure of the replacement is
    // returned as its text unchanged.
    const std::string bytes = lesson_file_to_json(file);
    if (auto r = atomic_replace_file(dest, bytes); !r) return std::unexpected(std::move(r).error());
    return dest;
}

}  // namespace tessaloom
