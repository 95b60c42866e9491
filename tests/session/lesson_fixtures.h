#pragma once

#include <optional>
#include <string>
#include <vector>

#include "schema/lesson.h"

namespace tessaloom::testing {

// Small lessons for the engine and file tests.
Rotation rotation(std::string id, DifficultyVariant difficulty, std::string concept_id = "c1");
Concept concept_with(std::string id, std::vector<Rotation> pool);
// One step per entry; a step without a concept where the entry is empty.
Lesson lesson_of(std::vector<std::optional<Concept>> steps);
// A lesson with text in every field kind the writer escapes (quotes,
// backslashes, control characters, Vietnamese), a signal and metadata.
Lesson rich_lesson();
// A lesson whose pretty JSON is about `bytes` long.
Lesson lesson_of_size(std::size_t bytes);

}  // namespace tessaloom::testing
