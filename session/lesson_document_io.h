#pragma once
// The lesson document's text-path reader and its writer, as the lesson file
// uses them for the "lesson" of its session.

#include "schema/lesson.h"
#include "schema/pretty_writer.h"
#include "schema/text_reader.h"

namespace tessaloom {
ReadResult<Lesson> read_lesson(TextReader& r);
WriteResult write_lesson(JsonWriter& w, const Lesson& lesson);
}  // namespace tessaloom
