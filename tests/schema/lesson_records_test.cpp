// Lesson, Step, Signal, Concept, Rotation and RuleExplanation on the text
// path and the value path, with the positions of the text path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schema/schema.h"

namespace tessaloom {
namespace {

// These are the head fields of a valid lesson, without steps and signals. schema_version uses the
// object form here, while kTextBlock writes its version in the two-element array form. Both forms
// are accepted.
const std::string kHead =
    R"("id": "l", "schema_version": {"major": 1, "minor": 0}, "title": "t", "domain": "d", "objective_id": "o", "estimated_seconds": 60)";
const std::string kTextBlock = R"({"type": "text", "id": "t", "version": [1, 0], "content": "x"})";
// This rule explanation leaves out block_form, so read_lesson sees it as absent.
const std::string kRule = R"({"id": "r", "concept_id": "c", "rule_statement": "s", "pattern_examples": ["a"]})";
const std::string kRotation = R"({"id": "q", "concept_id": "c", "question_block": )" + kTextBlock +
                              R"(, "difficulty_variant": "beginner", "surface_form": "f"})";

// extra is pasted after the signals value, so it must begin with a comma, as in ", \"metadata\":
// null".
std::string lesson(const std::string& steps, const std::string& signals = "{}", const std::string& extra = "") {
    return "{" + kHead + R"(, "steps": )" + steps + R"(, "signals": )" + signals + extra + "}";
}
std::string lesson_with_step(const std::string& step) { return lesson("[" + step + "]"); }
std::string lesson_with_concept(const std::string& concept_) {
    return lesson_with_step(R"({"id": "s", "blocks": [], "concept": )" + concept_ + "}");
}
// extra is pasted after rotation_pool and must begin with a comma, as with lesson().
std::string concept_with(const std::string& rule, const std::string& pool, const std::string& extra = "") {
    return R"({"id": "c", "name": "n", "rule_explanation": )" + rule + R"(, "rotation_pool": )" + pool + extra + "}";
}
std::string lesson_with_rotation(const std::string& rotation) {
    return lesson_with_concept(concept_with(kRule, "[" + rotation + "]"));
}
std::string lesson_with_rule(const std::string& rule) { return lesson_with_concept(concept_with(rule, "[]")); }

struct Case {
    const char* name;
    std::string input;
    std::string text_error;  // "" reads
    // The default "=" means the value path must give the same message as the text path. Any other
    // value is the value path's own expected message, and "" there means it reads.
    std::string value_error = "=";
};

// Only the message is compared, so the text path's " at line L column C" suffix is left out of
// every Case.
std::string message_of_text(const std::string& input) {
    auto l = read_lesson_text(input);
    return l ? "" : l.error().message;
}
std::string message_of_value(const std::string& input) {
    auto v = read_json_value(input);
    // JSON syntax errors are prefixed with "json: " so they cannot be mistaken for record errors
    // from read_lesson.
    if (!v) return "json: " + v.error().text();
    auto l = read_lesson(*v);
    // On success, checking the id confirms that the record was actually decoded, not just
    // accepted.
    if (l) {
        EXPECT_EQ(l->id, "l");
    }
    return l ? "" : l.error().message;
}

// Every case is read twice: once from the text by read_lesson_text, and once by parsing to a
// JsonValue and then calling read_lesson.
void run(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(message_of_text(c.input), c.text_error) << c.input;
        EXPECT_EQ(message_of_value(c.input), c.value_error == "=" ? c.text_error : c.value_error) << c.input;
    }
}

// Unknown-field messages list the keys in declaration order, with metadata last.
const std::string kLessonKeys =
    "`id`, `schema_version`, `title`, `domain`, `objective_id`, `estimated_seconds`, `steps`, `signals`, `metadata`";

// The text path reports the first problem in input order. The value path reads an object in sorted
// key order, so in "order decides" it meets "id" before "zeta" and reports the type error instead.
// The escaped key reads as id once unescaped, and kHead.substr(10) drops the 10 characters of
// "\"id\": \"l\"," so the field is not repeated. The text path rejects a repeated field even when
// the first value is null. The value path keeps only one entry per key, so it reads the same
// input.
TEST(LessonRecord, Reading) {
    // estimated_seconds is a u32, so 0 and 4294967295 read while 4294967296 and -1 do not. A
    // float, even 300.0, or -0 (read as -0.0) is a type error. A lesson may also be a list in
    // declaration order: 8 elements read because metadata is optional, and 7 is too short. Ten
    // elements end the text path at the eighth slot with "trailing characters", while the value
    // path reports the length, as schema_version [1, 2, 3] does.
    run({
        {"minimal", lesson("[]"), ""},
        {"metadata null", lesson("[]", "{}", R"(, "metadata": null)"), ""},
        {"metadata string", lesson("[]", "{}", R"(, "metadata": "notes")"), ""},
        {"no signals", "{" + kHead + R"(, "steps": []})", "missing field `signals`"},
        {"no id and no title", R"({"domain": "d"})", "missing field `id`"},
        {"unknown key before missing keys",
         R"({"version": 1})",
         "unknown field `version`, expected one of " + kLessonKeys},
        {"order decides",
         R"({"zeta": 1, "id": 5})",
         "unknown field `zeta`, expected one of " + kLessonKeys,
         "invalid type: integer `5`, expected a string"},
        {"escaped key", R"({"\u0069d": "l", )" + kHead.substr(10) + R"(, "steps": [], "signals": {}})", ""},
        {"upper-case key", R"({"ID": "l"})", "unknown field `ID`, expected one of " + kLessonKeys},
        {"key with a blank", R"({"id ": "l"})", "unknown field `id `, expected one of " + kLessonKeys},
        {"seconds zero",
         R"({"estimated_seconds": 0, "id": "l", "schema_version": [1, 0], "title": "t", "domain": "d", "objective_id": "o", "steps": [], "signals": {}})",
         ""},
        {"seconds max",
         R"({"estimated_seconds": 4294967295, "id": "l", "schema_version": [1, 0], "title": "t", "domain": "d", "objective_id": "o", "steps": [], "signals": {}})",
         ""},
        {"seconds over", R"({"estimated_seconds": 4294967296})", "invalid value: integer `4294967296`, expected u32"},
        {"seconds negative", R"({"estimated_seconds": -1})", "invalid value: integer `-1`, expected u32"},
        {"seconds float", R"({"estimated_seconds": 300.0})", "invalid type: floating point `300.0`, expected u32"},
        {"seconds minus zero", R"({"estimated_seconds": -0})", "invalid type: floating point `-0.0`, expected u32"},
        {"seconds string", R"({"estimated_seconds": "60"})", "invalid type: string \"60\", expected u32"},
        {"required text null", R"({"title": null})", "invalid type: null, expected a string"},
        {"not a record", R"("lesson")", "invalid type: string \"lesson\", expected struct Lesson"},
        {"steps not a list", R"({"steps": {}})", "invalid type: map, expected a sequence"},
        {"signals not a map", R"({"signals": []})", "invalid type: sequence, expected a map"},
        {"step not a record", lesson("[5]"), "invalid type: integer `5`, expected struct Step"},
        {"signal not a record", lesson("[]", R"({"a": 5})"), "invalid type: integer `5`, expected struct Signal"},
        {"version array too long",
         R"({"schema_version": [1, 2, 3]})",
         "trailing characters",
         "invalid length 3, expected fewer elements in array"},
        {"version array",
         R"({"schema_version": [1, 2], "id": "l", "title": "t", "domain": "d", "objective_id": "o", "estimated_seconds": 1, "steps": [], "signals": {}})",
         ""},
        {"version short", R"({"schema_version": [1]})", "invalid length 1, expected struct Version with 2 elements"},
        {"array of eight", R"(["l", [1, 0], "t", "d", "o", 60, [], {}])", ""},
        {"array of nine", R"(["l", [1, 0], "t", "d", "o", 60, [], {}, {"k": 1}])", ""},
        {"array of seven",
         R"(["l", [1, 0], "t", "d", "o", 60, []])",
         "invalid length 7, expected struct Lesson with 9 elements"},
        {"array of ten",
         R"(["l", [1, 0], "t", "d", "o", 60, [], {}, null, 1])",
         "trailing characters",
         "invalid length 10, expected fewer elements in array"},
        {"bad block in the middle",
         lesson(R"([{"id": "s", "blocks": [)" + kTextBlock + R"(, {"type": "txt"}, )" + kTextBlock + "]}]"),
         "unknown variant `txt`, expected one of `text`, `multiple_choice`, `numeric_input`, `math_display`, "
         "`math_input`, `flashcard`, `fill_in_blank`, `drag_order`, `slider_explore`, `reveal_ladder`, `match_pairs`"},
        {"metadata twice, first null",
         lesson("[]", "{}", R"(, "metadata": null, "metadata": 1)"),
         "duplicate field `metadata`",
         ""},
    });
}

// init takes any JSON value, including null or a value not of the signal's type, but the key
// itself is required. type takes either the string form or a single-key object form. With only two
// keys, the unknown-field message reads "expected `type` or `init`". When a name repeats, the text
// path reads each entry, so an invalid first one fails. The value path keeps one entry per name,
// so it reads.
TEST(SignalRecord, Reading) {
    run({
        {"null init", lesson("[]", R"({"s": {"type": "number", "init": null}})"), ""},
        {"init not of its type", lesson("[]", R"({"s": {"type": "number", "init": "abc"}})"), ""},
        {"no init", lesson("[]", R"({"s": {"type": "number"}})"), "missing field `init`"},
        {"empty", lesson("[]", R"({"s": {}})"), "missing field `type`"},
        {"capital type",
         lesson("[]", R"({"s": {"type": "Number", "init": 0}})"),
         "unknown variant `Number`, expected one of `number`, `string`, `boolean`, `object`"},
        {"type as object", lesson("[]", R"({"s": {"type": {"boolean": null}, "init": false}})"), ""},
        {"name key",
         lesson("[]", R"({"s": {"type": "number", "init": 0, "name": "s"}})"),
         "unknown field `name`, expected `type` or `init`"},
        {"array", lesson("[]", R"({"s": ["string", "x"]})"), ""},
        {"short array",
         lesson("[]", R"({"s": ["string"]})"),
         "invalid length 1, expected struct Signal with 2 elements"},
        {"two invalid signals",
         lesson("[]", R"({"b": {"type": "B", "init": 0}, "a": {"type": "A", "init": 0}})"),
         "unknown variant `B`, expected one of `number`, `string`, `boolean`, `object`",
         "unknown variant `A`, expected one of `number`, `string`, `boolean`, `object`"},
        {"repeated name, first invalid",
         lesson("[]", R"({"x": {"type": "X", "init": 0}, "x": {"type": "string", "init": ""}})"),
         "unknown variant `X`, expected one of `number`, `string`, `boolean`, `object`",
         ""},
        {"repeated name",
         lesson("[]", R"({"x": {"type": "number", "init": 0}, "x": {"type": "string", "init": ""}})"),
         ""},
    });
}

TEST(StepRecord, Reading) {
    // The keys are listed in declaration order, in the same form as kLessonKeys.
    const std::string step_keys = "one of `id`, `title`, `blocks`, `advance_on`, `concept`";
    // advance_on takes a lower-case name or a single-key object whose payload must be null. A
    // number or an object with zero or two keys gets "expected value" on the text path and a more
    // specific message on the value path. In "unknown key by path order", the value path reaches
    // "aaa" before "advance_on" in sorted order, but it reaches "advance_on" before "zzz". A step
    // list of three elements reads because advance_on and concept may be left out.
    run({
        {"minimal", lesson_with_step(R"({"id": "s1", "blocks": []})"), ""},
        {"advance on object", lesson_with_step(R"({"id": "s1", "blocks": [], "advance_on": {"auto": null}})"), ""},
        {"advance on capital",
         lesson_with_step(R"({"id": "s1", "blocks": [], "advance_on": "Submit"})"),
         "unknown variant `Submit`, expected one of `submit`, `auto`, `manual`"},
        {"advance on number",
         lesson_with_step(R"({"id": "s1", "blocks": [], "advance_on": 1})"),
         "expected value",
         "invalid type: integer `1`, expected string or map"},
        {"advance on empty object",
         lesson_with_step(R"({"id": "s1", "blocks": [], "advance_on": {}})"),
         "expected value",
         "invalid value: map, expected map with a single key"},
        {"advance on two entries",
         lesson_with_step(R"({"id": "s1", "blocks": [], "advance_on": {"auto": null, "manual": null}})"),
         "expected value",
         "invalid value: map, expected map with a single key"},
        {"advance on unit not null",
         lesson_with_step(R"({"id": "s1", "blocks": [], "advance_on": {"auto": 1}})"),
         "invalid type: integer `1`, expected unit"},
        {"advance on unit empty object",
         lesson_with_step(R"({"id": "s1", "blocks": [], "advance_on": {"auto": {}}})"),
         "invalid type: map, expected unit"},
        {"title twice, first null",
         lesson_with_step(R"({"id": "s1", "title": null, "title": "T", "blocks": []})"),
         "duplicate field `title`",
         ""},
        {"title not a string",
         lesson_with_step(R"({"id": "s1", "title": 1, "blocks": []})"),
         "invalid type: integer `1`, expected a string"},
        {"blocks not a list",
         lesson_with_step(R"({"id": "s1", "blocks": null})"),
         "invalid type: null, expected a sequence"},
        {"no blocks", lesson_with_step(R"({"id": "s1"})"), "missing field `blocks`"},
        {"unknown variant beats later key",
         lesson_with_step(R"({"advance_on": "x", "zzz": 1})"),
         "unknown variant `x`, expected one of `submit`, `auto`, `manual`"},
        {"unknown key by path order",
         lesson_with_step(R"({"advance_on": "x", "aaa": 1})"),
         "unknown variant `x`, expected one of `submit`, `auto`, `manual`",
         "unknown field `aaa`, expected " + step_keys},
        {"array of one", lesson_with_step(R"(["s1"])"), "invalid length 2, expected struct Step with 5 elements"},
        {"empty array", lesson_with_step("[]"), "invalid length 0, expected struct Step with 5 elements"},
        {"array of three", lesson_with_step(R"(["s1", null, []])"), ""},
        {"array of six",
         lesson_with_step(R"(["s1", null, [], null, null, 1])"),
         "trailing characters",
         "invalid length 6, expected fewer elements in array"},
    });
}

// mastery_threshold is a u8 and, unlike the optional fields, rejects null. A null concept reads as
// absent. In "order decides", the text path fails inside rule_explanation, which has no id, before
// it reaches the threshold. The value path reads mastery_threshold first in sorted order and
// reports 256. A null block_form reads as absent, but a repeated one fails on the text path. A
// question_block may not be null.
TEST(ConceptRecords, Reading) {
    const std::string c_keys = "one of `id`, `name`, `rule_explanation`, `rotation_pool`, `mastery_threshold`";
    const std::string rot_keys = "one of `id`, `concept_id`, `question_block`, `difficulty_variant`, `surface_form`";
    // The rotation cases put a short record into the pool of an otherwise valid concept, so the
    // reported error comes from the rotation alone.
    run({
        {"default threshold", lesson_with_concept(concept_with(kRule, "[" + kRotation + "]")), ""},
        {"threshold zero", lesson_with_concept(concept_with(kRule, "[]", R"(, "mastery_threshold": 0)")), ""},
        {"threshold max", lesson_with_concept(concept_with(kRule, "[]", R"(, "mastery_threshold": 255)")), ""},
        {"threshold over",
         lesson_with_concept(concept_with(kRule, "[]", R"(, "mastery_threshold": 256)")),
         "invalid value: integer `256`, expected u8"},
        {"threshold negative",
         lesson_with_concept(concept_with(kRule, "[]", R"(, "mastery_threshold": -1)")),
         "invalid value: integer `-1`, expected u8"},
        {"threshold float",
         lesson_with_concept(concept_with(kRule, "[]", R"(, "mastery_threshold": 2.0)")),
         "invalid type: floating point `2.0`, expected u8"},
        {"threshold null",
         lesson_with_concept(concept_with(kRule, "[]", R"(, "mastery_threshold": null)")),
         "invalid type: null, expected u8"},
        {"concept null", lesson_with_concept("null"), ""},
        {"concept not a record", lesson_with_concept("1"), "invalid type: integer `1`, expected struct Concept"},
        {"concept array of four", lesson_with_concept(R"(["c", "n", )" + kRule + ", []]"), ""},
        {"concept array of three",
         lesson_with_concept(R"(["c", "n", )" + kRule + "]"),
         "invalid length 3, expected struct Concept with 5 elements"},
        {"concept array of six",
         lesson_with_concept(R"(["c", "n", )" + kRule + ", [], 1, 2]"),
         "trailing characters",
         "invalid length 6, expected fewer elements in array"},
        {"concept without id and name", lesson_with_concept(R"({"rotation_pool": []})"), "missing field `id`"},
        {"concept unknown key", lesson_with_concept(R"({"pool": []})"), "unknown field `pool`, expected " + c_keys},
        {"pool not a list", lesson_with_concept(concept_with(kRule, "{}")), "invalid type: map, expected a sequence"},
        {"order decides",
         lesson_with_concept(
             R"({"rule_explanation": {"concept_id": "c", "rule_statement": "s", "pattern_examples": []}, "mastery_threshold": 256})"),
         "missing field `id`",
         "invalid value: integer `256`, expected u8"},
        {"rule block form null",
         lesson_with_rule(
             R"({"id": "r", "concept_id": "c", "rule_statement": "s", "pattern_examples": [], "block_form": null})"),
         ""},
        {"rule block form",
         lesson_with_rule(
             R"({"id": "r", "concept_id": "c", "rule_statement": "s", "pattern_examples": [], "block_form": )" +
             kTextBlock + "}"),
         ""},
        {"rule block form twice, first null",
         lesson_with_rule(
             R"({"id": "r", "concept_id": "c", "rule_statement": "s", "pattern_examples": [], "block_form": null, "block_form": null})"),
         "duplicate field `block_form`",
         ""},
        {"rule examples not a list",
         lesson_with_rule(R"({"id": "r", "concept_id": "c", "rule_statement": "s", "pattern_examples": "a"})"),
         "invalid type: string \"a\", expected a sequence"},
        {"rule missing", lesson_with_rule(R"({"id": "r", "concept_id": "c"})"), "missing field `rule_statement`"},
        {"rule unknown",
         lesson_with_rule(R"({"rule": "r"})"),
         "unknown field `rule`, expected one of `id`, `concept_id`, `rule_statement`, `pattern_examples`, `block_form`"},
        {"rule array of four", lesson_with_rule(R"(["r", "c", "s", []])"), ""},
        {"rule array of three",
         lesson_with_rule(R"(["r", "c", "s"])"),
         "invalid length 3, expected struct RuleExplanation with 5 elements"},
        {"rule bad block form", lesson_with_rule(R"(["r", "c", "s", [], {"type": "text"}])"), "missing field `id`"},
        {"rotation without block and form",
         lesson_with_rotation(R"({"id": "q", "concept_id": "c", "difficulty_variant": "advanced"})"),
         "missing field `question_block`"},
        {"rotation null block",
         lesson_with_rotation(R"({"question_block": null})"),
         "invalid type: null, expected internally tagged enum Block"},
        {"difficulty capital",
         lesson_with_rotation(R"({"difficulty_variant": "Beginner"})"),
         "unknown variant `Beginner`, expected one of `beginner`, `intermediate`, `advanced`"},
        {"difficulty object",
         lesson_with_rotation(R"({"id": "q", "concept_id": "c", "question_block": )" + kTextBlock +
                              R"(, "difficulty_variant": {"advanced": null}, "surface_form": "f"})"),
         ""},
        {"rotation unknown key",
         lesson_with_rotation(R"({"level": 1})"),
         "unknown field `level`, expected " + rot_keys},
        {"rotation array of four",
         lesson_with_rotation(R"(["q", "c", )" + kTextBlock + R"(, "beginner"])"),
         "invalid length 4, expected struct Rotation with 5 elements"},
        {"rotation array", lesson_with_rotation(R"(["q", "c", )" + kTextBlock + R"(, "intermediate", "f"])"), ""},
        {"question block payload error",
         lesson_with_rotation(R"({"question_block": {"type": "text", "content": 1}})"),
         "invalid type: integer `1`, expected a string"},
    });
}

TEST(ConceptRecords, ValuesRead) {
    // The concept uses the four-element list form, so mastery_threshold is left out and its
    // default applies.
    auto l = read_lesson_text(lesson_with_concept(R"(["c", "n", )" + kRule + ", [" + kRotation + "]]"));
    ASSERT_TRUE(l) << l.error().text();
    const Concept& c = *l->steps.at(0).concept_;
    // When the field is left out, the threshold defaults to 1.
    EXPECT_EQ(c.mastery_threshold, 1);
    EXPECT_EQ(c.rule_explanation.pattern_examples, std::vector<std::string>{"a"});
    EXPECT_FALSE(c.rule_explanation.block_form.has_value());
    ASSERT_EQ(c.rotation_pool.size(), 1u);
    EXPECT_EQ(c.rotation_pool[0].question_block, Block(TextBlock{"t", {1, 0}, "x"}));
    // The difficulty values compare in the order beginner < intermediate < advanced.
    EXPECT_LT(DifficultyVariant::Beginner, DifficultyVariant::Intermediate);
    EXPECT_LT(DifficultyVariant::Intermediate, DifficultyVariant::Advanced);
}

TEST(LessonRecord, ValuesRead) {
    // The signal "B" is given in the two-element list form, and advance_on in the single-key
    // object form.
    auto l = read_lesson_text(lesson(
        R"([{"id": "s", "blocks": [], "advance_on": {"manual": null}}])",
        R"({"b": {"type": "number", "init": 1}, "a": {"type": "object", "init": {"z": -1, "a": 1.5}}, "B": ["boolean", true]})",
        R"(, "metadata": {})"));
    ASSERT_TRUE(l) << l.error().text();
    EXPECT_EQ(l->steps[0].advance_on, AdvanceOn::Manual);
    EXPECT_EQ(l->metadata, JsonValue(JsonValue::Object{}));
    std::vector<std::string> names;
    for (const auto& [k, _] : l->signals) names.push_back(k);
    // Signal names iterate in byte order, so the upper-case "B" comes before "a" and "b".
    EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "b"}));
    // Keys inside a nested init object are likewise held sorted, so "a" comes before "z".
    EXPECT_EQ(l->signals.at("a").init, JsonValue(JsonValue::Object{{"a", 1.5}, {"z", -1}}));
    // A non-negative integer init such as 1 is stored as unsigned.
    EXPECT_TRUE(l->signals.at("b").init.is_unsigned());

    auto nulled = read_lesson_text(lesson("[]", "{}", R"(, "metadata": null)"));
    ASSERT_TRUE(nulled);
    // A null metadata reads as absent, while {} reads as an empty object.
    EXPECT_FALSE(nulled->metadata.has_value());

    auto repeated =
        read_lesson_text(lesson("[]", R"({"x": {"type": "number", "init": 0}, "x": {"type": "string", "init": ""}})"));
    ASSERT_TRUE(repeated);
    // A repeated signal name on the text path ends with the later entry, here String.
    EXPECT_EQ(repeated->signals.at("x").type, SignalType::String);
}

// Each matcher maps a key to its index in declaration order. Keys that differ in case, carry a
// trailing space, are empty, or are the block tag "type" fail with the unknown-field message
// listing every key.
TEST(KeyMatchers, PositionsInDeclarationOrderAndTheUnknownFieldMessage) {
    using Matcher = ReadResult<std::size_t> (*)(std::string_view);
    struct M {
        Matcher match;
        std::vector<std::string_view> keys;
    };
    const std::vector<M> matchers = {
        {match_lesson_key,
         {"id",
          "schema_version",
          "title",
          "domain",
          "objective_id",
          "estimated_seconds",
          "steps",
          "signals",
          "metadata"}},
        {match_step_key, {"id", "title", "blocks", "advance_on", "concept"}},
        {match_concept_key, {"id", "name", "rule_explanation", "rotation_pool", "mastery_threshold"}},
        {match_rotation_key, {"id", "concept_id", "question_block", "difficulty_variant", "surface_form"}},
        {match_rule_explanation_key, {"id", "concept_id", "rule_statement", "pattern_examples", "block_form"}},
        {match_text_block_key, {"id", "version", "content"}},
        {match_math_display_block_key, {"id", "version", "latex"}},
        {match_flashcard_block_key, {"id", "version", "front", "back"}},
        {match_multiple_choice_block_key, {"id", "version", "prompt", "choices", "correct_id", "explanation"}},
        {match_fill_in_blank_block_key, {"id", "version", "template", "answers", "explanation"}},
        {match_match_pairs_block_key, {"id", "version", "prompt", "pairs", "explanation"}},
        {match_reveal_ladder_block_key, {"id", "version", "prompt", "rungs"}},
        {match_numeric_input_block_key,
         {"id", "version", "prompt", "expected", "tolerance", "units", "bind", "explanation"}},
        {match_math_input_block_key, {"id", "version", "prompt", "expected", "grading", "bind", "explanation"}},
        {match_drag_order_block_key, {"id", "version", "prompt", "items", "correct_order", "explanation"}},
        {match_slider_explore_block_key, {"id", "version", "prompt", "min", "max", "step", "target_range"}},
    };
    for (const M& m : matchers) {
        std::string list;
        for (std::size_t i = 0; i < m.keys.size(); ++i) {
            EXPECT_EQ(m.match(m.keys[i]), i) << m.keys[i];
            // The expected list is rebuilt as "`a`, `b`, ..." in index order, so any reordering of
            // a matcher's keys fails.
            list += (i ? ", `" : "`") + std::string(m.keys[i]) + "`";
        }
        for (std::string_view bad : {"ID", "id ", "type", ""}) {
            auto r = m.match(bad);
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error().text(), "unknown field `" + std::string(bad) + "`, expected one of " + list);
        }
    }
}

// The list and optional readers have overloads for a parsed JsonValue and for a TextReader.
TEST(ListReaders, StepsBlocksSignalsPoolAndOptionalFields) {
    auto blocks = read_blocks(*read_json_value("[" + kTextBlock + ", " + kTextBlock + "]"));
    ASSERT_TRUE(blocks);
    EXPECT_EQ(blocks->size(), 2u);
    TextReader r(R"({"type": "text"}])");
    // The reader starts at "{", so read_blocks rejects the map as not a sequence.
    EXPECT_EQ(read_blocks(r).error().message, "invalid type: map, expected a sequence");
    EXPECT_EQ(read_steps(*read_json_value("[]"))->size(), 0u);
    EXPECT_EQ(read_signals(*read_json_value("[]")).error().message, "invalid type: sequence, expected a map");
    EXPECT_EQ(read_rotation_pool(*read_json_value("[" + kRotation + "]"))->size(), 1u);
    // A default-constructed JsonValue reads as no block form, not as an error.
    EXPECT_EQ(read_block_form(JsonValue()).value(), std::nullopt);
    EXPECT_EQ(read_optional_advance_on(JsonValue("auto")).value(), AdvanceOn::Auto);
    TextReader n("null");
    // On the text path, a literal null reads as no advance_on.
    EXPECT_EQ(read_optional_advance_on(n).value(), std::nullopt);
}

// ---- Positions on the text path, in a file written in the pretty layout ----

std::string position_text(std::string_view text, std::size_t offset) {
    // Lines start at 1. The column counts bytes since the last newline, so a multi-byte UTF-8
    // character adds more than one. For example, the offset just past "  }" that opens a line
    // gives column 3.
    std::size_t line = 1, column = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
    return " at line " + std::to_string(line) + " column " + std::to_string(column);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // Only the first occurrence is replaced. A pattern that is not found is reported through
    // EXPECT_NE.
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// The title and domain hold multi-byte UTF-8 text, so byte-counted columns differ from character
// counts. The concept's block form and rotation give nested blocks to break.
Lesson sample_lesson() {
    Lesson l;
    l.id = "l1";
    l.schema_version = {1, 0};
    l.title = "Phân số";
    l.domain = "toán";
    l.objective_id = "o";
    l.estimated_seconds = 60;
    Step s;
    s.id = "s1";
    s.blocks = {TextBlock{"b1", {1, 0}, "Xin chào"}, MathDisplayBlock{"b2", {1, 0}, "x^2"}};
    Concept c;
    c.id = "c";
    c.name = "n";
    c.rule_explanation = {"r", "c", "rule", {"p"}, Block(FlashcardBlock{"f", {1, 0}, "a", "b"})};
    c.rotation_pool = {Rotation{"q", "c", TextBlock{"t", {1, 0}, "x"}, DifficultyVariant::Beginner, "form"}};
    s.concept_ = c;
    l.steps = {s};
    return l;
}

TEST(LessonPositions, InAPrettyFile) {
    const std::string pretty = to_pretty_json(sample_lesson());
    struct P {
        const char* name;
        std::string text;
        std::string message;
        std::string anchor;  // the error is positioned just past this text's first occurrence
    };
    std::vector<P> cases;
    {
        // The closing bracket of schema_version stands at line 5 column 3.
        std::string t = replaced(pretty, "\"major\": 1,\n    \"minor\": 0", "\"major\": 1");
        cases.push_back({"missing field at the closing bracket", t, "missing field `minor`", "\"major\": 1\n  }"});
    }
    {
        std::string t = replaced(pretty, "\"domain\"", "\"domian\"");
        cases.push_back(
            {"unknown field past the key", t, "unknown field `domian`, expected one of " + kLessonKeys, "\"domian\""});
    }
    {
        // A second title is added after the multi-byte title, so the expected column checks byte
        // counting.
        std::string t = replaced(pretty, "\"title\": \"Phân số\",", "\"title\": \"Phân số\",\n  \"title\": \"x\",");
        cases.push_back(
            {"duplicate field past the key, bytes counted", t, "duplicate field `title`", "\"Phân số\",\n  \"title\""});
    }
    {
        std::string t = replaced(pretty, "\"estimated_seconds\": 60", "\"estimated_seconds\": -60");
        cases.push_back({"wrong scalar at its last character",
                         t,
                         "invalid value: integer `-60`, expected u32",
                         "\"estimated_seconds\": -60"});
    }
    {
        // For this block payload error, the position lies after the block's closing brace, the
        // comma and the indent of the next block, not at the bad key.
        std::string t = replaced(pretty, "\"content\": \"Xin chào\"", "\"contnt\": \"Xin chào\"");
        cases.push_back({"payload error of a block that is not the last: start of the next element",
                         t,
                         "unknown field `contnt`, expected one of `id`, `version`, `content`",
                         "\"Xin chào\"\n        },\n        "});
    }
    {
        std::string t = replaced(pretty, "\"latex\": \"x^2\"", "\"latex\": 2");
        cases.push_back({"payload error of the last block: the closing bracket of the list",
                         t,
                         "invalid type: integer `2`, expected a string",
                         "\"latex\": 2\n        }\n      ]"});
    }
    {
        std::string t = replaced(pretty, "\"content\": \"x\"", "\"content\": 7");
        cases.push_back({"question block payload error: just past the block",
                         t,
                         "invalid type: integer `7`, expected a string",
                         "\"content\": 7\n            }"});
    }
    {
        std::string t = replaced(pretty, "\"back\": \"b\"", "\"back\": false");
        cases.push_back({"block form payload error: the closing bracket of the rule",
                         t,
                         "invalid type: boolean `false`, expected a string",
                         "\"back\": false\n          }\n        }"});
    }
    {
        // The inserted line is indented by one space, so the expected positions come from the
        // anchor and not from the pretty layout.
        std::string t = replaced(pretty, "\"content\": \"x\"", "\"content\": \"x\",\n \"type\": \"text\"");
        cases.push_back({"tag repeated in a question block: just past the second key",
                         t,
                         "duplicate field `type`",
                         "\"content\": \"x\",\n \"type\""});
    }
    {
        std::string t = replaced(pretty, "\"back\": \"b\"", "\"back\": \"b\",\n \"front\": \"c\"");
        cases.push_back({"key repeated in a block form: the closing bracket of the rule",
                         t,
                         "duplicate field `front`",
                         "\"front\": \"c\"\n          }\n        }"});
    }
    {
        std::string t = replaced(pretty, "\"difficulty_variant\": \"beginner\"", "\"difficulty_variant\": \"hard\"");
        cases.push_back({"unknown variant past the name",
                         t,
                         "unknown variant `hard`, expected one of `beginner`, `intermediate`, `advanced`",
                         "\"hard\""});
    }
    // Each case must fail, and its full error text must equal the message plus the line and column
    // computed at the end of the anchor's first occurrence.
    for (const P& p : cases) {
        SCOPED_TRACE(p.name);
        auto l = read_lesson_text(p.text);
        ASSERT_FALSE(l);
        auto at = p.text.find(p.anchor);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(l.error().text(), p.message + position_text(p.text, at + p.anchor.size()));
    }
}

// The position is hard-coded here, so a fault in position_text cannot hide behind the computed
// expectations above.
TEST(LessonPositions, SchemaVersionExampleLine5Column3) {
    std::string t = replaced(to_pretty_json(sample_lesson()), "\"major\": 1,\n    \"minor\": 0", "\"major\": 1");
    auto l = read_lesson_text(t);
    ASSERT_FALSE(l);
    EXPECT_EQ(l.error().text(), "missing field `minor` at line 5 column 3");
}

TEST(LessonPositions, TrailingCheckAndUtf8) {
    const std::string ok = lesson("[]");
    // Trailing spaces, newlines, tabs and carriage returns are accepted. Any other trailing
    // character fails.
    EXPECT_TRUE(read_lesson_text(ok + " \n\t\r "));
    auto trailing = read_lesson_text(ok + " x");
    ASSERT_FALSE(trailing);
    EXPECT_EQ(trailing.error().message, "trailing characters");
    // Empty input fails at column 0, and a leading byte-order mark is not skipped, so it fails at
    // column 1.
    EXPECT_EQ(read_lesson_text("").error().text(), "EOF while parsing a value at line 1 column 0");
    EXPECT_EQ(read_lesson_text("\xEF\xBB\xBF" + ok).error().text(), "expected value at line 1 column 1");
    // Invalid UTF-8 in a string is reported without a position.
    EXPECT_EQ(read_lesson_text("{\"id\": \"\xC3\x28\"}").error().text(), "stream did not contain valid UTF-8");

    // The text-reader overload leaves the trailing check to its caller.
    std::string text = ok + ", 1";
    TextReader r(text);
    EXPECT_TRUE(read_lesson(r));
    // The reader stops just after the lesson's closing brace, so the next character it sees is the
    // comma.
    EXPECT_EQ(r.peek(), ',');
}

// ---- Nesting is counted through records, lists and blocks ----

std::string nested_arrays(int n) { return std::string(n, '[') + std::string(n, ']'); }

TEST(LessonNesting, CountedThroughRecordsAndBlocks) {
    // lesson(1) + metadata arrays: 127 levels in all are accepted.
    EXPECT_TRUE(read_lesson_text(lesson("[]", "{}", R"(, "metadata": )" + nested_arrays(126))));
    // The lesson plus 127 nested arrays makes 128 levels, one past the 127 that are accepted.
    auto deep = read_lesson_text(lesson("[]", "{}", R"(, "metadata": )" + nested_arrays(127)));
    ASSERT_FALSE(deep);
    EXPECT_EQ(deep.error().message, "recursion limit exceeded");

    // lesson(1), steps(2), step(3), blocks(4), block(5), then the content.
    auto block_with = [](int n) {
        return lesson(R"([{"id": "s", "blocks": [{"type": "text", "content": )" + nested_arrays(n) + "}]}]");
    };
    // Five levels plus 122 arrays makes 127, which is within the limit, so the content fails only
    // on its type.
    EXPECT_EQ(read_lesson_text(block_with(122)).error().message, "invalid type: sequence, expected a string");
    // With 123 arrays the total reaches 128, and the depth limit is reported before any type
    // check.
    EXPECT_EQ(read_lesson_text(block_with(123)).error().message, "recursion limit exceeded");

    // lesson, steps, step, concept, pool, rotation, question block: 7 levels.
    auto rotation_with = [](int n) {
        return lesson_with_rotation(R"({"question_block": {"type": "text", "content": )" + nested_arrays(n) + "}}");
    };
    // Seven levels plus 120 arrays makes 127, so the content fails on its type, and 121 arrays
    // reaches 128.
    EXPECT_EQ(read_lesson_text(rotation_with(120)).error().message, "invalid type: sequence, expected a string");
    EXPECT_EQ(read_lesson_text(rotation_with(121)).error().message, "recursion limit exceeded");
}

}  // namespace
}  // namespace tessaloom
