#pragma once
// The JSON form of a LessonSession inside a lesson file.

#include <vector>

#include "schema/pretty_writer.h"
#include "schema/text_reader.h"
#include "session/lesson_session.h"

namespace tessaloom {

[[nodiscard]] WriteResult write_lesson_session(JsonWriter& w, const LessonSession& session);
// The members of "mastery" come in ascending concept id.
[[nodiscard]] WriteResult write_mastery(JsonWriter& w, const Mastery& mastery);
[[nodiscard]] WriteResult write_rotation_attempt(JsonWriter& w, const RotationAttempt& attempt);
[[nodiscard]] WriteResult write_phase(JsonWriter& w, Phase phase);

[[nodiscard]] ReadResult<LessonSession> read_lesson_session(TextReader& r);
[[nodiscard]] ReadResult<Mastery> read_mastery(TextReader& r);
[[nodiscard]] ReadResult<std::vector<RotationAttempt>> read_rotation_attempts(TextReader& r);
[[nodiscard]] ReadResult<RotationAttempt> read_rotation_attempt(TextReader& r);
[[nodiscard]] ReadResult<Phase> read_session_phase(TextReader& r);

}  // namespace tessaloom
