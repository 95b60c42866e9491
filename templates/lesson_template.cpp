/*
 * Compiles six lesson documents into the program as JSON text and lists them in a constant table.
 * Callers can look a lesson up by id or parse its text into a JsonValue. find_template scans the
 * table in order. parse_template reads the text with read_json_value and falls back to a default
 * JsonValue when reading fails. Pointers returned by find_template point into the static table, so
 * they stay valid for the program's whole life.
 */
#include "templates/lesson_template.h"

#include "schema/text_reader.h"

namespace tessaloom {

namespace {

// Each literal is generated at build time from templates/lessons/<id>.json.
constexpr std::string_view ALGEBRA_JSON =
#include "algebra-linear-equations.json.inc"
    ;
constexpr std::string_view PHYSICS_JSON =
#include "physics-newtons-laws.json.inc"
    ;
constexpr std::string_view RECURSION_JSON =
#include "cs-recursion.json.inc"
    ;
constexpr std::string_view STOICISM_JSON =
#include "philosophy-stoicism.json.inc"
    ;
constexpr std::string_view CELL_DIVISION_JSON =
#include "biology-cell-division.json.inc"
    ;
constexpr std::string_view RENAISSANCE_JSON =
#include "history-renaissance.json.inc"
    ;

}  // namespace

// Constant-initialised, so it is usable from any other static initialiser.
constinit const std::array<LessonTemplate, 6> BUILTIN_TEMPLATES = {{
    {"algebra-linear-equations", "Linear Equations (Algebra)", "algebra", "beginner", ALGEBRA_JSON},
    {"physics-newtons-laws", "Newton's Three Laws of Motion (Physics)", "physics", "beginner", PHYSICS_JSON},
    {"cs-recursion", "Recursion in Programming (CS)", "computer-science", "intermediate", RECURSION_JSON},
    {"philosophy-stoicism", "Foundations of Stoicism (Philosophy)", "philosophy", "intermediate", STOICISM_JSON},
    {"biology-cell-division",
     "Cell Division: Mitosis & Meiosis (Biology)",
     "biology",
     "intermediate",
     CELL_DIVISION_JSON},
    {"history-renaissance", "The European Renaissance (History)", "history", "beginner", RENAISSANCE_JSON},
}};

const LessonTemplate* find_template(std::string_view id) {
    for (const auto& t : BUILTIN_TEMPLATES) {
        // The comparison is exact and byte-for-byte, so an empty or unknown id falls through to
        // null.
        if (t.id == id) return &t;
    }
    return nullptr;
}

JsonValue parse_template(const LessonTemplate& lesson_template) {
    auto value = read_json_value(lesson_template.json);
    // A failed read yields an empty optional, which becomes a default-constructed JsonValue rather
    // than an error.
    if (!value) return JsonValue();
    return std::move(*value);
}

}  // namespace tessaloom
