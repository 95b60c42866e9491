#pragma once
// The lesson file: a lesson with its session, an optional learner record,
// the mode it prefers to open in and the state of its generation.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "schema/pretty_writer.h"
#include "schema/text_reader.h"
#include "session/learner_session.h"
#include "session/lesson_session.h"

namespace tessaloom {

enum class OpenAs : std::uint8_t { Author, Learner };

// How far the generation of a file's lesson has come. Only Ready is made
// here; the other two come from files written elsewhere.
struct GenerationGenerating {
    std::uint64_t last_block_idx = 0;
    friend bool operator==(const GenerationGenerating&, const GenerationGenerating&) = default;
};
struct GenerationReady {
    friend bool operator==(const GenerationReady&, const GenerationReady&) = default;
};
struct GenerationErrored {
    std::string reason;
    friend bool operator==(const GenerationErrored&, const GenerationErrored&) = default;
};
using LessonGenerationState = std::variant<GenerationGenerating, GenerationReady, GenerationErrored>;

struct LessonFile {
    std::string schema_version;
    LessonSession lesson;
    std::optional<LearnerSession> learner;
    std::optional<OpenAs> default_open_as;
    LessonGenerationState generation_state = GenerationReady{};

    friend bool operator==(const LessonFile&, const LessonFile&) = default;
};

// Why a lesson file did not load.
struct LessonFileCorrupt {
    std::string message;  // the reader's message with its position
    friend bool operator==(const LessonFileCorrupt&, const LessonFileCorrupt&) = default;
};
struct LessonFileTransientRead {
    std::string message;  // the system's description with " (os error N)"
    friend bool operator==(const LessonFileTransientRead&, const LessonFileTransientRead&) = default;
};
struct LessonFileUnsupportedSchemaVersion {
    std::string found;
    std::vector<std::string> supported;
    friend bool operator==(const LessonFileUnsupportedSchemaVersion&,
                           const LessonFileUnsupportedSchemaVersion&) = default;
};
using LessonFileError = std::variant<LessonFileCorrupt, LessonFileTransientRead, LessonFileUnsupportedSchemaVersion>;

// The display text: "file is corrupt: …", "transient read error: …",
// "unsupported schema_version: found \"…\", supported [\"nerolith-v3.0\"]".
std::string to_string(const LessonFileError& error);

// A file around a session: the format tag, no learner record, no preferred
// mode, Ready.
LessonFile new_lesson_file(LessonSession session);

// Pretty JSON, keys in declaration order, no line feed after the last "}".
[[nodiscard]] WriteResult write_lesson_file(JsonWriter& w, const LessonFile& file);
std::string lesson_file_to_json(const LessonFile& file);

// One LessonFile value from the text, then only blanks.
[[nodiscard]] ReadResult<LessonFile> read_lesson_file(std::string_view text);
// read_lesson_file and the check of schema_version against the format tag.
// Text that is not UTF-8 is Corrupt ("stream did not contain valid UTF-8").
[[nodiscard]] std::expected<LessonFile, LessonFileError> parse_lesson_file(std::string_view text);
// Reads the file whole and parses it. A path that is not a regular file and
// a failed read are TransientRead; bytes that are not UTF-8 are Corrupt, as
// in parse_lesson_file.
[[nodiscard]] std::expected<LessonFile, LessonFileError> load_lesson_file(const std::filesystem::path& path);

// Writes the file so that `dest` is either left as it was or replaced whole
// (see atomic_replace_file). Returns `dest`, or the text of the failure.
[[nodiscard]] std::expected<std::filesystem::path, std::string> save_lesson_file(const LessonFile& file,
                                                                                 const std::filesystem::path& dest);

}  // namespace tessaloom
