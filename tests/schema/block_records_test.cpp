// Blocks and their parts on the text path and the value path: every case is
// one block text, read straight from the text and read from its parsed value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schema/schema.h"

namespace tessaloom {
namespace {

// The version record most cases splice in, so only the part under test varies.
const std::string V = R"({"major": 1, "minor": 0})";

// Expected outcome: "" reads; "=" on the value path means "as on the text
// path"; anything else is the message (without position).
struct Case {
    const char* name;
    std::string input;
    // Expected message from read_block_text, position left out.
    std::string text_error;
    // Only cases where the two paths differ spell out a second message, such as repeated keys and
    // errors reached in a different order.
    std::string value_error = "=";
};

// Returns only the message part, so the position the text path appends never enters the
// comparison; TextPathPositions checks positions separately.
std::string message_of_text(const std::string& input) {
    auto b = read_block_text(input);
    return b ? "" : b.error().message;
}

// Parses the whole input as a JSON value first. A syntax error there gets a json: prefix, so it
// cannot match any block message expected below.
std::string message_of_value(const std::string& input) {
    auto v = read_json_value(input);
    if (!v) return "json: " + v.error().text();
    // A parsed object keeps only the last of a repeated key, which is why repeated-key cases read
    // on this path while the text path reports them as duplicates.
    auto b = read_block(*v);
    return b ? "" : b.error().message;
}

void run(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // Names the case in the report of either check below.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(message_of_text(c.input), c.text_error) << c.input;
        // A value_error of "=" takes the text path's expectation, so most cases write one message.
        EXPECT_EQ(message_of_value(c.input), c.value_error == "=" ? c.text_error : c.value_error) << c.input;
    }
}

// Each builder below wraps the part under test in an otherwise valid block of one kind, so an
// empty expectation means that part alone reads.
std::string text_block_with_version(const std::string& version) {
    return R"({"type": "text", "id": "t", "version": )" + version + R"(, "content": "c"})";
}
std::string mc_with_choices(const std::string& choices) {
    return R"({"type": "multiple_choice", "id": "q", "version": )" + V + R"(, "prompt": "p", "choices": )" + choices +
           R"(, "correct_id": "a"})";
}
std::string math_with_grading(const std::string& grading) {
    return R"({"type": "math_input", "id": "m", "version": )" + V + R"(, "prompt": "p", "expected": "x", "grading": )" +
           grading + R"(, "bind": "b"})";
}
std::string slider_with_range(const std::string& range) {
    return R"({"type": "slider_explore", "id": "s", "version": )" + V +
           R"(, "prompt": "p", "min": 0, "max": 1, "step": 0.1, "target_range": )" + range + "}";
}

// The tags in declaration order, as every unknown-variant message lists them.
const std::string kTagList =
    "`text`, `multiple_choice`, `numeric_input`, `math_display`, `math_input`, `flashcard`, "
    "`fill_in_blank`, `drag_order`, `slider_explore`, `reveal_ladder`, `match_pairs`";

TEST(BlockEnvelope, TagErrors) {
    run({
        {"type last", R"({"id": "t", "version": )" + V + R"(, "content": "c", "type": "text"})", ""},
        {"capital tag", R"({"type": "Text"})", "unknown variant `Text`, expected one of " + kTagList},
        {"empty tag", R"({"type": ""})", "unknown variant ``, expected one of " + kTagList},
        {"empty object", "{}", "missing field `type`"},
        {"empty array", "[]", "missing field `type`"},
        {"only the tag", R"(["text"])", "invalid length 0, expected struct TextBlock with 3 elements"},
        {"numeric tag", R"({"type": 3})", "invalid type: integer `3`, expected variant identifier"},
        {"object tag", R"({"type": {}})", "invalid type: map, expected variant identifier"},
        {"null block", "null", "invalid type: null, expected internally tagged enum Block"},
        {"string block", R"("text")", "invalid type: string \"text\", expected internally tagged enum Block"},
        {"tag twice",
         R"({"type": "text", "type": "text", "id": "t", "version": )" + V + R"(, "content": "c"})",
         "duplicate field `type`",
         ""},
        {"unknown tag and unknown key",
         R"({"zz": 1, "type": "nope"})",
         "unknown variant `nope`, expected one of " + kTagList},
        {"tag error before payload error",
         R"({"content": 5, "type": "Text"})",
         "unknown variant `Text`, expected one of " + kTagList},
        {"no tag with a bad payload", R"({"content": 5})", "missing field `type`"},
        {"extra key",
         R"({"type": "text", "id": "t", "version": )" + V + R"(, "content": "c", "extra": 1})",
         "unknown field `extra`, expected one of `id`, `version`, `content`"},
        {"escaped tag key", R"({"typ\u0065": "text", "id": "t", "version": )" + V + R"(, "content": "c"})", ""},
    });
}

TEST(BlockEnvelope, TextPathPositions) {
    struct P {
        std::string input;
        std::string text;
    };
    for (const P& p : std::vector<P>{
             {R"({"type": "Text"})", "at line 1 column 15"},
             {"{\n}", "missing field `type` at line 2 column 1"},
             {R"({"type": 3})", "at line 1 column 10"},
             {R"({"type": {}})", "at line 1 column 9"},
             {"null", "at line 1 column 4"},
             {R"({"type": "text", "type": "x"})", "duplicate field `type` at line 1 column 23"},
         }) {
        auto b = read_block_text(p.input);
        ASSERT_FALSE(b) << p.input;
        // Only the suffix is compared, since the messages before it are held by the run tables.
        EXPECT_TRUE(b.error().text().ends_with(p.text)) << b.error().text();
    }
    // A payload error has no open container to position it at the top level.
    auto b = read_block_text(R"({"type": "text"})");
    ASSERT_FALSE(b);
    EXPECT_EQ(b.error().text(), "missing field `id`");
}

TEST(BlockParts, Version) {
    // A version reads as a record in any key order or as a two-element array, each part a whole
    // number from 0 to 4294967295. So 4294967296, -1, 1.0 and "1" all fail. Too short an array
    // names the struct and its field count; too long names only the expected count of 2.
    run({
        {"reordered", text_block_with_version(R"({"minor": 0, "major": 1})"), ""},
        {"array", text_block_with_version("[1, 0]"), ""},
        {"no minor", text_block_with_version(R"({"major": 1})"), "missing field `minor`"},
        {"empty", text_block_with_version("{}"), "missing field `major`"},
        {"short array", text_block_with_version("[1]"), "invalid length 1, expected struct Version with 2 elements"},
        {"long array", text_block_with_version("[1, 0, 0]"), "invalid length 3, expected 2 elements in sequence"},
        {"u32 max", text_block_with_version("[4294967295, 0]"), ""},
        {"u32 over", text_block_with_version("[4294967296, 0]"), "invalid value: integer `4294967296`, expected u32"},
        {"negative", text_block_with_version("[-1, 0]"), "invalid value: integer `-1`, expected u32"},
        {"float", text_block_with_version("[1.0, 0]"), "invalid type: floating point `1.0`, expected u32"},
        {"string", text_block_with_version(R"(["1", 0])"), "invalid type: string \"1\", expected u32"},
        {"not a record", text_block_with_version("true"), "invalid type: boolean `true`, expected struct Version"},
        {"unknown key",
         text_block_with_version(R"({"major": 1, "minor": 0, "patch": 0})"),
         "unknown field `patch`, expected `major` or `minor`"},
        {"repeated key",
         text_block_with_version(R"({"major": 1, "major": 1, "minor": 0})"),
         "duplicate field `major`",
         ""},
    });
}

TEST(BlockParts, ChoicesItemsPairsRungs) {
    // Reading does not check choice ids or texts for emptiness or uniqueness. With two wrong
    // fields, the text path reports the first it meets, text: 1. The value path meets the keys in
    // sorted order and reports id: 2. A choice also reads as an [id, text] array.
    run({
        {"case of key",
         mc_with_choices(R"([{"id": "a", "Text": "b"}])"),
         "unknown field `Text`, expected `id` or `text`"},
        {"extra key",
         mc_with_choices(R"([{"id": "a", "text": "b", "correct": true}])"),
         "unknown field `correct`, expected `id` or `text`"},
        {"empty texts and repeated ids", mc_with_choices(R"([{"id": "", "text": ""}, {"id": "", "text": ""}])"), ""},
        {"number for choice", mc_with_choices("[5]"), "invalid type: integer `5`, expected struct Choice"},
        {"empty list", mc_with_choices("[]"), ""},
        {"null list", mc_with_choices("null"), "invalid type: null, expected a sequence"},
        {"object for list", mc_with_choices(R"({"id": "a", "text": "b"})"), "invalid type: map, expected a sequence"},
        {"second lacks text", mc_with_choices(R"([{"id": "a", "text": "b"}, {"id": "c"}])"), "missing field `text`"},
        {"order of the path",
         mc_with_choices(R"([{"text": 1, "id": 2}])"),
         "invalid type: integer `1`, expected a string",
         "invalid type: integer `2`, expected a string"},
        {"repeated id key", mc_with_choices(R"([{"id": "a", "id": "b", "text": "c"}])"), "duplicate field `id`", ""},
        {"choice arrays", mc_with_choices(R"([["a", "b"]])"), ""},
        {"short choice array",
         mc_with_choices(R"([["a"]])"),
         "invalid length 1, expected struct Choice with 2 elements"},
        {"number for item",
         R"({"type": "drag_order", "id": "d", "version": )" + V +
             R"(, "prompt": "p", "items": [5], "correct_order": []})",
         "invalid type: integer `5`, expected struct DragItem"},
        {"pair key",
         R"({"type": "match_pairs", "id": "m", "version": )" + V +
             R"(, "prompt": "p", "pairs": [{"left": "a", "rigth": "b"}]})",
         "unknown field `rigth`, expected `left` or `right`"},
        {"pair missing both",
         R"({"type": "match_pairs", "id": "m", "version": )" + V + R"(, "prompt": "p", "pairs": [{}]})",
         "missing field `left`"},
        {"rung float level",
         R"({"type": "reveal_ladder", "id": "r", "version": )" + V +
             R"(, "prompt": "p", "rungs": [{"level": 2.0, "text": "x"}]})",
         "invalid type: floating point `2.0`, expected u32"},
        {"rung zero level",
         R"({"type": "reveal_ladder", "id": "r", "version": )" + V +
             R"(, "prompt": "p", "rungs": [{"level": 0, "text": "x"}]})",
         ""},
        {"rung missing both",
         R"({"type": "reveal_ladder", "id": "r", "version": )" + V + R"(, "prompt": "p", "rungs": [{}]})",
         "missing field `level`"},
    });
}

TEST(BlockParts, Grading) {
    // tolerance may be absent, null, or an integer read as f64. method may be a string, a one-key
    // map whose value is null or an empty object, or the first element of an array. A map method
    // needs exactly one key, so the empty map and the two-key map give the same message. The tag
    // text is case-sensitive.
    run({
        {"no tolerance", math_with_grading(R"({"method": "numeric"})"), ""},
        {"null tolerance", math_with_grading(R"({"method": "numeric", "tolerance": null})"), ""},
        {"integer tolerance", math_with_grading(R"({"method": "numeric", "tolerance": 1})"), ""},
        {"boolean tolerance",
         math_with_grading(R"({"method": "numeric", "tolerance": true})"),
         "invalid type: boolean `true`, expected f64"},
        {"string tolerance",
         math_with_grading(R"({"method": "numeric", "tolerance": "0.1"})"),
         "invalid type: string \"0.1\", expected f64"},
        {"no method", math_with_grading(R"({"tolerance": 0.5})"), "missing field `method`"},
        {"null tolerance repeated",
         math_with_grading(R"({"method": "numeric", "tolerance": null, "tolerance": 0.1})"),
         "duplicate field `tolerance`",
         ""},
        {"array method only", math_with_grading(R"(["symbolic"])"), ""},
        {"array null tolerance", math_with_grading(R"(["symbolic", null])"), ""},
        {"empty array", math_with_grading("[]"), "invalid length 0, expected struct Grading with 2 elements"},
        {"long array",
         math_with_grading(R"(["numeric", 0.5, 1])"),
         "invalid length 3, expected 2 elements in sequence"},
        {"method object null", math_with_grading(R"({"method": {"symbolic": null}})"), ""},
        {"method object empty object", math_with_grading(R"({"method": {"symbolic": {}}})"), ""},
        {"method capital",
         math_with_grading(R"({"method": "Symbolic"})"),
         "unknown variant `Symbolic`, expected `symbolic` or `numeric`"},
        {"method unit not null",
         math_with_grading(R"({"method": {"numeric": 1}})"),
         "invalid type: integer `1`, expected unit"},
        {"method empty object",
         math_with_grading(R"({"method": {}})"),
         "invalid value: map, expected map with a single key"},
        {"method two entries",
         math_with_grading(R"({"method": {"numeric": null, "symbolic": null}})"),
         "invalid value: map, expected map with a single key"},
        {"method number", math_with_grading(R"({"method": 1})"), "invalid type: integer `1`, expected string or map"},
        {"unknown key",
         math_with_grading(R"({"method": "numeric", "tol": 1})"),
         "unknown field `tol`, expected `method` or `tolerance`"},
    });
}

TEST(DisplayBlocks, Records) {
    // With an unknown key and a wrong type in one block, the text path stops at whichever it meets
    // first, zeta here. The value path reaches content before zeta in sorted key order. Arrays
    // read fields by position after the tag: ["flashcard", "f", V, "a"] has 3 of FlashcardBlock's
    // 4 fields and names the struct, while a text array with 4 of 3 names only the expected count.
    run({
        {"empty content", R"({"type": "text", "id": "t", "version": )" + V + R"(, "content": ""})", ""},
        {"capital key",
         R"({"type": "text", "id": "t", "version": )" + V + R"(, "Content": "c"})",
         "unknown field `Content`, expected one of `id`, `version`, `content`"},
        {"flashcard explanation",
         R"({"type": "flashcard", "id": "f", "version": )" + V + R"(, "front": "a", "back": "b", "explanation": "x"})",
         "unknown field `explanation`, expected one of `id`, `version`, `front`, `back`"},
        {"latex null",
         R"({"type": "math_display", "id": "m", "version": )" + V + R"(, "latex": null})",
         "invalid type: null, expected a string"},
        {"math display unknown",
         R"({"type": "math_display", "id": "m", "version": )" + V + R"(, "tex": "x"})",
         "unknown field `tex`, expected one of `id`, `version`, `latex`"},
        {"no front and back", R"({"type": "flashcard", "id": "f", "version": )" + V + "}", "missing field `front`"},
        {"id twice",
         R"({"type": "text", "id": "a", "id": "b", "version": )" + V + R"(, "content": "c"})",
         "duplicate field `id`",
         ""},
        {"order of the path",
         R"({"type": "text", "zeta": 1, "content": 5})",
         "unknown field `zeta`, expected one of `id`, `version`, `content`",
         "invalid type: integer `5`, expected a string"},
        {"flashcard short array",
         R"(["flashcard", "f", )" + V + R"(, "a"])",
         "invalid length 3, expected struct FlashcardBlock with 4 elements"},
        {"text long array",
         R"(["text", "t", )" + V + R"(, "a", "b"])",
         "invalid length 4, expected 3 elements in sequence"},
        {"math display array", R"(["math_display", "m", )" + V + R"(, "x^2"])", ""},
    });
}

TEST(ChoiceBlocks, Records) {
    // Each prefix stops before the fields the cases vary; cases close the object themselves.
    const std::string mc = R"({"type": "multiple_choice", "id": "q", "version": )" + V;
    const std::string fib = R"({"type": "fill_in_blank", "id": "f", "version": )" + V + R"(, "template": "___")";
    const std::string rl = R"({"type": "reveal_ladder", "id": "r", "version": )" + V + R"(, "prompt": "p")";
    // explanation is optional, so array forms may leave it off: a multiple_choice array of five
    // elements after the tag reads, though the struct has six. On the value path the last repeat
    // wins, so a second prompt of 5 is a type error there. After a repeated explanation reads, the
    // first missing field, prompt, is reported. In "order decides" the text path meets version
    // first, while the value path meets choices, which sorts ahead.
    run({
        {"explanation null", mc + R"(, "prompt": "p", "choices": [], "correct_id": "z", "explanation": null})", ""},
        {"answers repeated and empty", fib + R"(, "answers": ["a", "", "a"]})", ""},
        {"answer not a string", fib + R"(, "answers": ["a", 3]})", "invalid type: integer `3`, expected a string"},
        {"answers a string", fib + R"(, "answers": "a"})", "invalid type: string \"a\", expected a sequence"},
        {"answers null", fib + R"(, "answers": null})", "invalid type: null, expected a sequence"},
        {"fill in unknown",
         fib + R"(, "answers": [], "hint": 1})",
         "unknown field `hint`, expected one of `id`, `version`, `template`, `answers`, `explanation`"},
        {"prompt null",
         mc + R"(, "prompt": null, "choices": [], "correct_id": "a"})",
         "invalid type: null, expected a string"},
        {"ladder explanation",
         rl + R"(, "rungs": [], "explanation": "x"})",
         "unknown field `explanation`, expected one of `id`, `version`, `prompt`, `rungs`"},
        {"capital prompt",
         mc + R"(, "Prompt": "p"})",
         "unknown field `Prompt`, expected one of `id`, `version`, `prompt`, `choices`, `correct_id`, `explanation`"},
        {"match pairs unknown",
         R"({"type": "match_pairs", "id": "m", "version": )" + V + R"(, "prompt": "p", "pairs": [], "note": 1})",
         "unknown field `note`, expected one of `id`, `version`, `prompt`, `pairs`, `explanation`"},
        {"prompt twice, second not a string",
         mc + R"(, "prompt": "p", "prompt": 5})",
         "duplicate field `prompt`",
         "invalid type: integer `5`, expected a string"},
        {"explanation twice, first null",
         mc + R"(, "explanation": null, "explanation": "x"})",
         "duplicate field `explanation`",
         "missing field `prompt`"},
        {"only the type", R"({"type": "multiple_choice"})", "missing field `id`"},
        {"no version and no correct id",
         R"({"type": "multiple_choice", "id": "q", "prompt": "p", "choices": []})",
         "missing field `version`"},
        {"order decides",
         R"({"type": "multiple_choice", "version": "1.0", "choices": 5})",
         "invalid type: string \"1.0\", expected struct Version",
         "invalid type: integer `5`, expected a sequence"},
        {"rungs out of order", rl + R"(, "rungs": [[3, "a"], [1, "b"], [1, "c"]]})", ""},
        {"mc array", R"(["multiple_choice", "q1", )" + V + R"(, "Which?", [], "a"])", ""},
        {"mc array short",
         R"(["multiple_choice", "q1", )" + V + R"(, "Which?"])",
         "invalid length 3, expected struct MultipleChoiceBlock with 6 elements"},
        {"mc array long",
         R"(["multiple_choice", "q1", )" + V + R"(, "Which?", [], "a", null, 1])",
         "invalid length 7, expected 6 elements in sequence"},
        {"fill in array without explanation", R"(["fill_in_blank", "f", )" + V + R"(, "___", []])", ""},
        {"fill in array short",
         R"(["fill_in_blank", "f", )" + V + R"(, "___"])",
         "invalid length 3, expected struct FillInBlankBlock with 5 elements"},
        {"match pairs array short",
         R"(["match_pairs", "m", )" + V + "]",
         "invalid length 2, expected struct MatchPairsBlock with 5 elements"},
        {"ladder array long",
         R"(["reveal_ladder", "r", )" + V + R"(, "p", [], 1])",
         "invalid length 5, expected 4 elements in sequence"},
        {"ladder array short",
         R"(["reveal_ladder", "r", )" + V + R"(, "p"])",
         "invalid length 3, expected struct RevealLadderBlock with 4 elements"},
    });
}

TEST(InputBlocks, Records) {
    const std::string num = R"({"type": "numeric_input", "id": "n", "version": )" + V + R"(, "prompt": "p")";
    const std::string math = R"({"type": "math_input", "id": "m", "version": )" + V + R"(, "prompt": "p")";
    // expected is an f64 in numeric_input and a string in math_input, and each refuses the other's
    // grading or units key; a negative tolerance and an empty bind read. In arrays, optional
    // fields that run out count as absent, and the reported length is where the first required
    // field is missing. After "p", 1 the optional tolerance and units are skipped and bind, the
    // seventh field, is missing, hence length 6.
    run({
        {"minimal numeric", num + R"(, "expected": 3, "bind": "b"})", ""},
        {"null optionals",
         num + R"(, "expected": 3, "tolerance": null, "units": null, "bind": "b", "explanation": null})",
         ""},
        {"expected as string", num + R"(, "expected": "3", "bind": "b"})", "invalid type: string \"3\", expected f64"},
        {"math expected number", math + R"(, "expected": 5})", "invalid type: integer `5`, expected a string"},
        {"numeric expected null", num + R"(, "expected": null, "bind": "b"})", "invalid type: null, expected f64"},
        {"numeric no prompt and bind",
         R"({"type": "numeric_input", "id": "n", "version": )" + V + R"(, "expected": 1})",
         "missing field `prompt`"},
        {"math no grading and bind", math + R"(, "expected": "x"})", "missing field `grading`"},
        {"numeric with grading",
         num + R"(, "grading": {"method": "numeric"}})",
         "unknown field `grading`, expected one of `id`, `version`, `prompt`, `expected`, `tolerance`, `units`, `bind`, `explanation`"},
        {"math with units",
         math + R"(, "units": "cm"})",
         "unknown field `units`, expected one of `id`, `version`, `prompt`, `expected`, `grading`, `bind`, `explanation`"},
        {"units twice, first null",
         num + R"(, "units": null, "units": "cm"})",
         "duplicate field `units`",
         "missing field `expected`"},
        {"zero and negative tolerance, empty bind", num + R"(, "expected": 1, "tolerance": -1, "bind": ""})", ""},
        {"order decides",
         num + R"(, "units": 5, "expected": true, "bind": "b"})",
         "invalid type: integer `5`, expected a string",
         "invalid type: boolean `true`, expected f64"},
        {"numeric array of seven", R"(["numeric_input", "n", )" + V + R"(, "p", 1, 0.1, "cm", "b"])", ""},
        {"numeric array of four",
         R"(["numeric_input", "n", )" + V + R"(, "p", 1])",
         "invalid length 6, expected struct NumericInputBlock with 8 elements"},
        {"numeric array of three",
         R"(["numeric_input", "n", )" + V + R"(, "p"])",
         "invalid length 3, expected struct NumericInputBlock with 8 elements"},
        {"numeric array of nine",
         R"(["numeric_input", "n", )" + V + R"(, "p", 1, null, null, "b", null, 1])",
         "invalid length 9, expected 8 elements in sequence"},
        {"math array of five",
         R"(["math_input", "m", )" + V + R"(, "p", "x", ["numeric"]])",
         "invalid length 5, expected struct MathInputBlock with 7 elements"},
        {"math array of six", R"(["math_input", "m", )" + V + R"(, "p", "x", ["numeric"], "b"])", ""},
    });
}

TEST(OrderBlocks, Records) {
    const std::string drag = R"({"type": "drag_order", "id": "d", "version": )" + V + R"(, "prompt": "p")";
    // Reading does not check that correct_order names item ids or that a range is ascending.
    // target_range must be exactly two f64s, and elements are type-checked as read, so a bad
    // second element is reported before the third makes the length wrong. In "order decides" the
    // value path reports max's null before min's true, since max sorts first.
    run({
        {"empty lists", drag + R"(, "items": [], "correct_order": []})", ""},
        {"order names unknown ids",
         drag + R"(, "items": [{"id": "a", "text": "A"}], "correct_order": ["x", "y"]})",
         ""},
        {"no items and no order", drag + "}", "missing field `items`"},
        {"order a number",
         drag + R"(, "items": [], "correct_order": 5})",
         "invalid type: integer `5`, expected a sequence"},
        {"order of numbers",
         drag + R"(, "items": [], "correct_order": [1, 2]})",
         "invalid type: integer `1`, expected a string"},
        {"order a string",
         drag + R"(, "items": [], "correct_order": "ab"})",
         "invalid type: string \"ab\", expected a sequence"},
        {"unknown key",
         drag + R"(, "note": 1})",
         "unknown field `note`, expected one of `id`, `version`, `prompt`, `items`, `correct_order`, `explanation`"},
        {"range", slider_with_range("[0.25, 0.75]"), ""},
        {"range reversed", slider_with_range("[0.9, 0.1]"), ""},
        {"range empty", slider_with_range("[]"), "invalid length 0, expected an array of length 2"},
        {"range one", slider_with_range("[0.5]"), "invalid length 1, expected an array of length 2"},
        {"range three", slider_with_range("[0.1, 0.2, 0.3]"), "invalid length 3, expected 2 elements in sequence"},
        {"range second element before count",
         slider_with_range("[0.1, true, 0.3]"),
         "invalid type: boolean `true`, expected f64"},
        {"range null first", slider_with_range("[null, 1]"), "invalid type: null, expected f64"},
        {"range object", slider_with_range("{}"), "invalid type: map, expected an array of length 2"},
        {"step null",
         R"({"type": "slider_explore", "id": "s", "version": )" + V +
             R"(, "prompt": "p", "min": 0, "max": 1, "step": null})",
         "invalid type: null, expected f64"},
        {"max boolean", R"({"type": "slider_explore", "max": true})", "invalid type: boolean `true`, expected f64"},
        {"min as string", R"({"type": "slider_explore", "min": "0"})", "invalid type: string \"0\", expected f64"},
        {"no step and range",
         R"({"type": "slider_explore", "id": "s", "version": )" + V + R"(, "prompt": "p", "min": 0, "max": 1})",
         "missing field `step`"},
        {"order decides",
         R"({"type": "slider_explore", "min": true, "max": null})",
         "invalid type: boolean `true`, expected f64",
         "invalid type: null, expected f64"},
        {"slider unknown",
         R"({"type": "slider_explore", "value": 1})",
         "unknown field `value`, expected one of `id`, `version`, `prompt`, `min`, `max`, `step`, `target_range`"},
        {"drag array of five", R"(["drag_order", "d", )" + V + R"(, "p", [], []])", ""},
        {"drag array of four",
         R"(["drag_order", "d", )" + V + R"(, "p", []])",
         "invalid length 4, expected struct DragOrderBlock with 6 elements"},
        {"slider array of eight",
         R"(["slider_explore", "s", )" + V + R"(, "p", 0, 1, 0.1, [0, 1], 1])",
         "invalid length 8, expected 7 elements in sequence"},
        {"slider array of six",
         R"(["slider_explore", "s", )" + V + R"(, "p", 0, 1, 0.1])",
         "invalid length 6, expected struct SliderExploreBlock with 7 elements"},
    });
}

TEST(BlockValues, ReadValuesAreKeptAsNumbersAndTexts) {
    // A stored value keeps its JSON reading: the integer expected becomes 3.0 and 1e-3 becomes
    // 0.001. An empty units string stays present rather than becoming nullopt, and a missing
    // explanation is nullopt.
    auto b = read_block_text(R"({"type": "numeric_input", "id": "n", "version": [1, 2], "prompt": "p",
        "expected": 3, "tolerance": 1e-3, "units": "", "bind": "b"})");
    ASSERT_TRUE(b) << b.error().text();
    // get_if gives nullptr unless the block holds that kind.
    const auto* n = b->get_if<NumericInputBlock>();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->version, (Version{1, 2}));
    EXPECT_EQ(n->expected, 3.0);
    EXPECT_EQ(n->tolerance, 0.001);
    EXPECT_EQ(n->units, std::optional<std::string>(""));
    EXPECT_EQ(n->explanation, std::nullopt);

    // A method map holding an empty object reads the same as the bare string, and the integer
    // tolerance 1 becomes 1.0.
    auto g = read_block_text(math_with_grading(R"({"method": {"numeric": {}}, "tolerance": 1})"));
    ASSERT_TRUE(g) << g.error().text();
    EXPECT_EQ(g->get_if<MathInputBlock>()->grading, (Grading{GradingMethod::Numeric, 1.0}));

    auto s = read_block_text(slider_with_range("[0.25, 0.75]"));
    ASSERT_TRUE(s);
    // The two range values are kept as a pair in their written order.
    EXPECT_EQ(s->get_if<SliderExploreBlock>()->target_range, (std::pair<double, double>{0.25, 0.75}));

    // Rungs keep their written order and levels, with array and record forms mixed in one list.
    auto r = read_block_text(R"({"type": "reveal_ladder", "id": "r", "version": [1, 0], "prompt": "p",
        "rungs": [[3, "a"], {"text": "b", "level": 1}, [1, "c"]]})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->get_if<RevealLadderBlock>()->rungs, (std::vector<Rung>{{3, "a"}, {1, "b"}, {1, "c"}}));
}

// The text path reads a block whose "type" comes first straight from the
// text and falls back to the scan-then-buffer reading on any failure. This
// holds it to that reading: the same block or the same error text, and the
// reader left at the same offset (so the holder positions a payload error at
// the same place), also next to the nesting limit.
ReadResult<Block> scanned_then_buffered(TextReader& r) {
    // read_tagged scans the object for the "type" key wherever it stands and returns the tag with
    // the payload buffered. The lambda reads the tag text as its index in kBlockTags, and the cast
    // takes that index as the BlockKind.
    auto tagged =
        TRY(read_tagged(r, "type", "internally tagged enum Block", [](TextReader& r) -> ReadResult<BlockKind> {
            return static_cast<BlockKind>(TRY(read_variant(r, std::span<const std::string_view>(kBlockTags))));
        }));
    // The payload is decoded for the chosen kind only after the scan; this is the reading the
    // direct path must match.
    return read_block_payload(tagged.tag, tagged.payload);
}

TEST(BlockEnvelope, TypeFirstBlocksReadAsTheBufferedScanDoes) {
    const std::string mc = R"({"type": "multiple_choice", "id": "q", "version": [1, 0], "prompt": "p")";
    // The blocks cover reads and failures at each stage: repeated, late and escaped type keys, and
    // a second tag naming another kind. They also include wrong nested values, a trailing comma, a
    // missing comma, an unclosed object, a truncated key, a misspelled null literal, 1e999, deep
    // arrays inside a choice and a NUL escape in a string.
    const std::vector<std::string> blocks = {
        R"({"type": "text", "id": "t", "version": [1, 0], "content": "c"})",
        R"({"type": "text", "id": "t", "version": [1, 0], "content": "c", "type": "text"})",
        R"({"type": "text", "id": "t", "type": "math_display", "latex": "x"})",
        R"({"type": "text", "id": "t", "version": [1, 0], "content": "c", "typ\u0065": 5})",
        R"({"type": "text", "id": "t", "type": 3})",
        R"({"type": "text", "id": "t", "zeta": 1, "type": "text"})",
        R"({"type": "text", "id": "t", "id": "u", "version": [1, 0], "content": "c"})",
        R"({"type": "text", "id": "t", "version": [1, 0, 0], "content": "c"})",
        R"({"type": "text", "id": "t", "version": [1, 0], "content": "c", "content": 1})",
        R"({"type": "text", "content": 1, "id": "t"})",
        R"({"type": "text", "id": "t", "version": [1, 0]})",
        R"({"type": "text", "id": "t", "version": [1, 0], "content": "c",})",
        R"({"type": "text", "id": "t", "version": [1, 0], "content": "c" "x": 1})",
        R"({"type": "text", "id": "t", "version": {"minor": 0, "major": 1}, "content": "c"})",
        R"({"type": "math_input", "id": "m", "version": [1, 0], "prompt": "p", "expected": "x", "grading": {"method": {"numeric": {}}}, "bind": "b"})",
        R"({"type": "math_input", "id": "m", "version": [1, 0], "prompt": "p", "expected": "x", "grading": {"method": {"numeric": null}, "tolerance": null}, "bind": "b"})",
        R"({"type": "math_input", "id": "m", "version": [1, 0], "prompt": "p", "expected": "x", "grading": ["numeric", 1, 2], "bind": "b"})",
        R"({"type": "slider_explore", "id": "s", "version": [1, 0], "prompt": "p", "min": 0, "max": 1, "step": 1, "target_range": [0, 1, 2]})",
        R"({"type": "numeric_input", "id": "n", "version": [1, 0], "prompt": "p", "expected": 1e999, "bind": "b"})",
        R"({"type": "numeric_input", "id": "n", "version": [1, 0], "prompt": "p", "expected": -0, "units": nul, "bind": "b"})",
        mc + R"(, "choices": [["a", "A"], {"text": "B", "id": "b"}], "correct_id": "a", "explanation": null})",
        mc + R"(, "choices": [{"id": "a", "text": "A", "id": "b"}], "correct_id": "a"})",
        mc + R"(, "choices": [[[[[]]]]], "correct_id": "a"})",
        R"({"type": "reveal_ladder", "id": "r", "version": [1, 0], "prompt": "p", "rungs": [[1, "a"], [2]]})",
        R"({"type": "drag_order", "id": "d", "version": [1, 0], "prompt": "p", "items": [], "correct_order": ["a"], "explanation": "e"})",
        R"({"type": "text", "id": "t", "version": [1, 0], "content": "c"} ])",
        R"({"type": "text", "id": "t", "version": [1, 0], "content": "c")",
        R"({"type": )",
        R"({"type")",
        "{\"type\": \"text\", \"id\": \"t\", \"version\": [1, 0], \"content\": \"c\\u0000\"}",
    };
    for (const std::string& block : blocks) {
        // 0: at the top; 120 to 127: inside that many open arrays, so the
        // block's own nesting meets the limit at every depth.
        for (int depth : {0, 120, 121, 122, 123, 124, 125, 126, 127}) {
            SCOPED_TRACE(block + " at depth " + std::to_string(depth));
            // The same opening brackets go in front of the block for both readers and are consumed
            // on both, so each read starts at the same depth.
            const std::string text = std::string(depth, '[') + block;
            TextReader direct(text), scanned(text);
            for (int i = 0; i < depth; ++i) {
                ASSERT_TRUE(direct.begin_array());
                ASSERT_TRUE(scanned.begin_array());
            }
            auto a = read_block(direct);
            auto b = scanned_then_buffered(scanned);
            // On a mismatch, prints the error of whichever side failed.
            ASSERT_EQ(a.has_value(), b.has_value()) << (a ? b.error().text() : a.error().text());
            if (a) {
                EXPECT_EQ(*a, *b);
            } else {
                EXPECT_EQ(a.error().text(), b.error().text());
            }
            // Checked on failure too, since a caller positions a payload error at the reader's
            // offset.
            EXPECT_EQ(direct.offset(), scanned.offset());
        }
    }
}

TEST(BlockEnvelope, ValuePathReadsTheLastOfRepeatedTags) {
    // The parsed value keeps the last "type"; the text path refuses the repeat.
    std::string text = R"({"type": "math_display", "type": "text", "id": "t", "version": [1, 0], "content": "c"})";
    auto v = read_json_value(text);
    ASSERT_TRUE(v);
    auto b = read_block(*v);
    ASSERT_TRUE(b) << b.error().text();
    // Text, not MathDisplay: the first tag is dropped before the payload is read, so the text
    // block's fields decide the result.
    EXPECT_EQ(b->kind(), BlockKind::Text);
}

}  // namespace
}  // namespace tessaloom
