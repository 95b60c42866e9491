#pragma once
// The JSON form of a LessonSession inside a lesson file.

#include <vector>

#include "schema/pretty_writer.h"
#include "schema/text_reader.h"
#include "session/lesson_session.h"

namespace tessaloom {

WriteResult write_lesson_session(JsonWriter& w, const LessonSession& session);
// The members of "mastery" come in ascending concept id.
WriteResult write_mastery(JsonWriter& w, const Mastery& mastery);
WriteResult write_rotation_attempt(JsonWriter& w, const RotationAttempt& attempt);
WriteResult write_phase(JsonWriter& w, Phase phase);

ReadResult<LessonSession> read_lesson_session(TextReader& r);
ReadResult<Mastery> read_mastery(TextReader& r);
ReadResult<std::vector<RotationAttempt>> read_rotation_attempts(TextReader& r);
ReadResult<RotationAttempt> read_rotation_attempt(TextReader& r);
ReadResult<Phase> read_session_phase(TextReader& r);

}  // namespace tessaloom
