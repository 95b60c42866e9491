// Writing content records in the pretty layout, and the round trips:
// what was written reads back equal, and written again gives the same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "schema/schema.h"

namespace tessaloom {
namespace {

// Builds one block of each of the eleven kinds, each carrying edge values for the writer and
// readers. These include quotes, a tab, a backslash and a control byte in text, empty strings, a
// repeated choice id, absent optionals, negative zero and 1e16 among the slider floats, ladder
// rungs out of order and the largest u32 as a version major. Each call returns fresh copies.
std::vector<Block> all_kinds() {
    return {
        TextBlock{"b0", {1, 0}, "Xin chào \"thế giới\"\t\\ / \x01"},
        MultipleChoiceBlock{"b1", {1, 2}, "Chọn?", {{"a", "A"}, {"a", ""}}, "z", std::nullopt},
        NumericInputBlock{"b2", {2, 0}, "Bao nhiêu?", 3.0, 0.001, "cm", "x", "vì"},
        MathDisplayBlock{"b3", {1, 0}, "\\frac{1}{2}"},
        MathInputBlock{"b4", {1, 0}, "Rút gọn", "x+1", Grading{GradingMethod::Numeric, 0.5}, "", std::nullopt},
        FlashcardBlock{"b5", {1, 0}, "", "mặt sau"},
        FillInBlankBlock{"b6", {1, 0}, "2 + 2 = ___", {"4", "", "4"}, ""},
        DragOrderBlock{"b7", {1, 0}, "Sắp xếp", {{"i1", "một"}, {"i2", "hai"}}, {"i2", "x"}, std::nullopt},
        SliderExploreBlock{"b8", {1, 0}, "Kéo", 10.0, -0.0, 1e16, {0.9, 1.5e-7}},
        RevealLadderBlock{"b9", {1, 0}, "Gợi ý", {{3, "c"}, {1, "a"}, {1, "b"}}},
        MatchPairsBlock{"b10", {4294967295u, 0}, "Nối", {{"trái", "phải"}, {"a", "a"}}, "giải thích"},
    };
}

// Builds a lesson that reaches every part of the record. The first step holds every block kind and
// advances manually, the second has a concept whose rotation pool wraps every kind, and the third
// has a concept left almost empty. Signals are inserted out of key order and include an empty
// name, and the metadata mixes a non-ASCII key with an empty object.
Lesson rich_lesson() {
    Lesson l;
    l.id = "lesson-1";
    l.schema_version = {1, 3};
    l.title = "Phân số";
    l.domain = "toán";
    l.objective_id = "obj";
    // The largest u32, so both the writer and the readers must carry the full unsigned range.
    l.estimated_seconds = 4294967295u;
    Step first;
    first.id = "s1";
    first.title = "Mở đầu";
    first.blocks = all_kinds();
    first.advance_on = AdvanceOn::Manual;
    Step second;
    second.id = "s2";
    Concept c;
    c.id = "c1";
    c.name = "Cộng phân số";
    c.rule_explanation = {"r1", "c1", "Quy đồng", {"1/2 + 1/3"}, Block(FlashcardBlock{"f", {1, 0}, "a", "b"})};
    // Rotation i wraps block i and gets difficulty i % 3, so the variants cycle 0, 1, 2; rotation
    // q4, for example, takes variant 1.
    for (std::size_t i = 0; i < all_kinds().size(); ++i)
        c.rotation_pool.push_back(Rotation{"q" + std::to_string(i),
                                           "other",
                                           all_kinds()[i],
                                           static_cast<DifficultyVariant>(i % 3),
                                           "dạng " + std::to_string(i)});
    c.mastery_threshold = 0;
    second.concept_ = c;
    Step third;
    third.id = "s3";
    Concept bare;
    bare.id = "c2";
    bare.rule_explanation = {"r2", "c2", "", {}, std::nullopt};
    third.concept_ = bare;
    l.steps = {first, second, third};
    // A null init under a Number type, and a signal named by the empty string, must pass through
    // writing and reading as given.
    l.signals["b"] = Signal{SignalType::Number, JsonValue(nullptr)};
    l.signals["a"] = Signal{SignalType::Object,
                            JsonValue(JsonValue::Object{{"z", 1}, {"a", JsonValue::Array{true, nullptr, -2, 3.0}}})};
    l.signals[""] = Signal{SignalType::Boolean, false};
    l.metadata = JsonValue(JsonValue::Object{{"nguồn", "daemon"}, {"empty", JsonValue::Object{}}});
    return l;
}

// Checks both readers against the writer. The text read directly must equal the lesson and rewrite
// to identical bytes. The same text parsed into a JSON value tree and read from that tree must
// also equal the lesson.
TEST(LessonRoundTrip, WrittenTextReadsBackEqualOnBothPaths) {
    const Lesson l = rich_lesson();
    const std::string text = to_pretty_json(l);
    auto from_text = read_lesson_text(text);
    ASSERT_TRUE(from_text) << from_text.error().text();
    EXPECT_EQ(*from_text, l);
    EXPECT_EQ(to_pretty_json(*from_text), text);

    auto value = read_json_value(text);
    ASSERT_TRUE(value);
    auto from_value = read_lesson(*value);
    ASSERT_TRUE(from_value) << from_value.error().text();
    EXPECT_EQ(*from_value, l);
}

TEST(LessonRoundTrip, ReadingWrittenInputGivesTheSameBytes) {
    // Keys out of order, array forms, enum objects, integers for floats,
    // nulls for optional fields: written once, the text is stable.
    const std::string input =
        R"({"signals": {"b": ["string", "x"], "a": {"init": {"k": [1, {}]}, "type": {"object": null}}},
      "steps": [["s", null, [["numeric_input", "n", [1, 0], "p", 3, null, null, "b", null],
                            {"content": "c", "type": "text", "version": {"minor": 2, "major": 1}, "id": "t"},
                            {"type": "math_input", "id": "m", "version": [1, 0], "prompt": "p", "expected": "x",
                             "grading": ["symbolic", null], "bind": "b", "explanation": null}],
                 {"auto": null}, null]],
      "metadata": null, "estimated_seconds": 5, "objective_id": "o", "domain": "d", "title": "t",
      "schema_version": [1, 0], "id": "l"})";
    // The first read normalizes the loose input, so byte stability is checked between the first
    // write and the write after the second read.
    auto first = read_lesson_text(input);
    ASSERT_TRUE(first) << first.error().text();
    const std::string written = to_pretty_json(*first);
    auto second = read_lesson_text(written);
    ASSERT_TRUE(second) << second.error().text();
    EXPECT_EQ(*second, *first);
    EXPECT_EQ(to_pretty_json(*second), written);
    // Null optionals and the null metadata are left out when written. The integer 3 in a float
    // field comes out as 3.0, and the single-key enum object comes out as a plain string.
    EXPECT_EQ(written.find("null"), std::string::npos);
    EXPECT_NE(written.find("\"expected\": 3.0"), std::string::npos);
    EXPECT_NE(written.find("\"advance_on\": \"auto\""), std::string::npos);
}

// Pins the exact layout: a two-space indent and one key per line. Lesson fields come in a fixed
// order, with empty and zero defaults still written. Unset step fields and metadata are left out,
// an empty signals map appears as {}, and no newline follows the closing brace.
TEST(LessonWriter, LayoutOfAStepWithOneTextBlock) {
    Lesson l;
    Step s;
    s.id = "s1";
    s.blocks = {TextBlock{"b1", {1, 0}, "Xin chào"}};
    l.steps = {s};
    const std::string text = to_pretty_json(l);
    EXPECT_EQ(text,
              "{\n"
              "  \"id\": \"\",\n"
              "  \"schema_version\": {\n"
              "    \"major\": 0,\n"
              "    \"minor\": 0\n"
              "  },\n"
              "  \"title\": \"\",\n"
              "  \"domain\": \"\",\n"
              "  \"objective_id\": \"\",\n"
              "  \"estimated_seconds\": 0,\n"
              "  \"steps\": [\n"
              "    {\n"
              "      \"id\": \"s1\",\n"
              "      \"blocks\": [\n"
              "        {\n"
              "          \"type\": \"text\",\n"
              "          \"id\": \"b1\",\n"
              "          \"version\": {\n"
              "            \"major\": 1,\n"
              "            \"minor\": 0\n"
              "          },\n"
              "          \"content\": \"Xin chào\"\n"
              "        }\n"
              "      ]\n"
              "    }\n"
              "  ],\n"
              "  \"signals\": {}\n"
              "}");
}

TEST(LessonWriter, EmptyListsMetadataAndSignalOrder) {
    Lesson l;
    // Signals are written in byte order of their names, so "B" (0x42) comes before "a", and "a"
    // before "b", whatever the insertion order.
    l.signals["b"] = Signal{SignalType::Number, 1};
    l.signals["a"] = Signal{SignalType::String, nullptr};
    l.signals["B"] = Signal{SignalType::Boolean, true};
    std::string text = to_pretty_json(l);
    // An empty step list is written inline as [] and unset metadata is omitted, while a null
    // signal init is still written as null.
    EXPECT_NE(text.find("\"steps\": [],\n"), std::string::npos);
    EXPECT_EQ(text.find("metadata"), std::string::npos);
    EXPECT_LT(text.find("\"B\""), text.find("\"a\""));
    EXPECT_LT(text.find("\"a\""), text.find("\"b\""));
    EXPECT_NE(text.find("\"init\": null"), std::string::npos);

    // Metadata that is set, even to an empty object, is written as {} and comes last.
    l.metadata = JsonValue(JsonValue::Object{});
    text = to_pretty_json(l);
    EXPECT_TRUE(text.ends_with("\"metadata\": {}\n}")) << text;
}

// The type key leads, unset optional fields are left out, whole floats keep a decimal point, and a
// float pair is spread one number per line.
TEST(BlockWriter, TypeFirstOptionalFieldsOnlyWhenPresent) {
    EXPECT_EQ(
        to_pretty_json(Block(NumericInputBlock{"n", {1, 0}, "p", 3.0, std::nullopt, std::nullopt, "b", std::nullopt})),
        "{\n  \"type\": \"numeric_input\",\n  \"id\": \"n\",\n  \"version\": {\n    \"major\": 1,\n"
        "    \"minor\": 0\n  },\n  \"prompt\": \"p\",\n  \"expected\": 3.0,\n  \"bind\": \"b\"\n}");
    EXPECT_EQ(to_pretty_json(Block(SliderExploreBlock{"s", {1, 0}, "p", 0.0, 10.0, 1.0, {0.25, 0.75}})),
              "{\n  \"type\": \"slider_explore\",\n  \"id\": \"s\",\n  \"version\": {\n    \"major\": 1,\n"
              "    \"minor\": 0\n  },\n  \"prompt\": \"p\",\n  \"min\": 0.0,\n  \"max\": 10.0,\n  \"step\": 1.0,\n"
              "  \"target_range\": [\n    0.25,\n    0.75\n  ]\n}");
    // An empty choice list is written inline, and an explanation set to the empty string is still
    // written, unlike an unset one.
    std::string mc = to_pretty_json(Block(MultipleChoiceBlock{"q", {1, 0}, "p", {}, "a", ""}));
    EXPECT_NE(mc.find("\"choices\": [],"), std::string::npos);
    EXPECT_TRUE(mc.ends_with("\"explanation\": \"\"\n}"));
    // Inside the nested grading object the unset tolerance is dropped, leaving only the method.
    std::string grading = to_pretty_json(
        Block(MathInputBlock{"m", {1, 0}, "p", "x", {GradingMethod::Symbolic, std::nullopt}, "b", std::nullopt}));
    EXPECT_NE(grading.find("\"grading\": {\n    \"method\": \"symbolic\"\n  },"), std::string::npos);
}

// Key order in the input does not carry into the output: the writer puts type first and then the
// remaining fields in their fixed order.
TEST(BlockWriter, BlockReadWithTypeLastIsWrittenWithTypeFirst) {
    auto b = read_block_text(R"({"content": "", "version": [1, 0], "id": "t", "type": "text"})");
    ASSERT_TRUE(b);
    EXPECT_EQ(to_pretty_json(*b),
              "{\n  \"type\": \"text\",\n  \"id\": \"t\",\n  \"version\": {\n    \"major\": 1,\n    \"minor\": 0\n"
              "  },\n  \"content\": \"\"\n}");
}

TEST(BlockWriter, NonFiniteFloats) {
    // An optional tolerance that is not finite is written null and reads back as none.
    Block math(MathInputBlock{
        "m", {1, 0}, "p", "x", {GradingMethod::Numeric, std::numeric_limits<double>::infinity()}, "b", std::nullopt});
    auto back = read_block_text(to_pretty_json(math));
    ASSERT_TRUE(back) << back.error().text();
    EXPECT_EQ(back->get_if<MathInputBlock>()->grading.tolerance, std::nullopt);
    // A required float that is not finite writes a text the readers refuse.
    Block num(NumericInputBlock{"n", {1, 0}, "p", std::nan(""), std::nullopt, std::nullopt, "b", std::nullopt});
    // NaN has no JSON form and is written as null, which the required f64 field then refuses on
    // reading.
    auto refused = read_block_text(to_pretty_json(num));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "invalid type: null, expected f64");
}

// For each kind, the written text must open with its tag as the first key and read back equal
// through both the text reader and the value-tree reader.
TEST(BlockWriter, EveryKindRoundTrips) {
    for (const Block& b : all_kinds()) {
        SCOPED_TRACE(std::string(b.tag()));
        const std::string text = to_pretty_json(b);
        EXPECT_TRUE(text.starts_with("{\n  \"type\": \"" + std::string(b.tag()) + "\",\n"));
        auto back = read_block_text(text);
        ASSERT_TRUE(back) << back.error().text();
        EXPECT_EQ(*back, b);
        auto value = read_json_value(text);
        ASSERT_TRUE(value);
        auto from_value = read_block(*value);
        ASSERT_TRUE(from_value);
        EXPECT_EQ(*from_value, b);
    }
}

TEST(BlockReader, TypeFirstAndTypeLastReadTheSame) {
    // A block whose tag comes first is read straight from the text; one whose
    // tag comes last goes through the buffer. Both give the same record.
    for (const Block& b : all_kinds()) {
        SCOPED_TRACE(std::string(b.tag()));
        std::string text = to_pretty_json(b);
        // The tag entry together with its trailing comma, as the writer lays it out on its own
        // line after the opening brace.
        const std::string tag_entry = "\n  \"type\": \"" + std::string(b.tag()) + "\",";
        ASSERT_NE(text.find(tag_entry), std::string::npos);
        std::string moved = text;
        moved.erase(moved.find(tag_entry), tag_entry.size());
        // The written text ends in a newline and the closing brace, so inserting at size() - 2
        // places the tag after the last field and before those two characters.
        moved.insert(moved.size() - 2, ",\n  \"type\": \"" + std::string(b.tag()) + "\"");
        auto first = read_block_text(text);
        auto last = read_block_text(moved);
        ASSERT_TRUE(first) << first.error().text();
        ASSERT_TRUE(last) << last.error().text() << moved;
        EXPECT_EQ(*first, *last);
    }
}

// The sink fails on its very first call. write_lesson must return that error unchanged and make no
// further calls, so exactly one chunk is attempted.
TEST(LessonWriter, SinkFailureStopsTheWrite) {
    int calls = 0;
    JsonWriter w([&calls](std::string_view) -> WriteResult {
        ++calls;
        return std::unexpected(WriteError{"disk full"});
    });
    auto r = write_lesson(w, rich_lesson());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "disk full");
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tessaloom
