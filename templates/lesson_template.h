#pragma once
// The six lessons built into the program, so that a lesson can be opened in
// the preview player without the generation daemon.

#include <array>
#include <string_view>

#include "schema/json_value.h"

namespace tessaloom {

struct LessonTemplate {
    std::string_view id;     // lookup key and the picker's option value
    std::string_view title;  // shown in the picker
    std::string_view domain;
    std::string_view level;  // the difficulty the generation form takes over
    std::string_view json;   // the lesson document as pretty JSON text
};

// In the picker's order.
extern const std::array<LessonTemplate, 6> BUILTIN_TEMPLATES;

// The template whose id equals `id` exactly (case-sensitive, no trimming),
// or null.
const LessonTemplate* find_template(std::string_view id);

// The template's document as a JSON value (an object). The built-in texts are
// valid JSON; should one ever fail to read, the result is null.
JsonValue parse_template(const LessonTemplate& lesson_template);

}  // namespace tessaloom
