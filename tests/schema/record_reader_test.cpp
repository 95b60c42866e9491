/*
 * Declares small records with RecordSpec and EnumSpec descriptions of their fields, then reads the
 * same text three ways and compares the outcomes: streamed by TextReader, parsed whole into a
 * JsonValue tree, and captured by TextReader::read_buffered and then read from the buffer. The
 * case tables hold the expected message for each path. The text path appends a line and column,
 * while the tree and buffer paths give bare messages. The paths also differ where key order,
 * repeated keys or trailing input are seen differently. Further tests pin enum forms, maps, float
 * pairs, positions of tagged payload errors, the nesting limit and the message helpers.
 */
#include <gtest/gtest.h>

#include "schema/pretty_writer.h"
#include "schema/value_readers.h"

namespace tessaloom {
namespace {

// Small records shaped like the content records, to drive the generic reader.
struct TVersion {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
};
// Enumerator order matches the names in EnumSpec<TAdvanceOn>, so the name auto reads as Auto.
enum class TAdvanceOn { Submit, Auto, Manual };
struct Gauge {
    std::string name;
    // The 3 stays when the level key is missing; a present value must fit u8, so 256 is refused.
    std::uint8_t level = 3;  // defaulted
};
// tag holds the index into block_tags chosen by the type key, and payload holds the block's other
// fields read as a Version.
struct TBlock {
    std::size_t tag = 0;
    TVersion payload;
};
struct TStep {
    std::string id;
    std::optional<std::string> title;
    std::vector<TBlock> blocks;
    std::optional<TAdvanceOn> advance_on;
    std::optional<Gauge> concept_;
};
struct Holder {
    TBlock question_block;
    std::string note;
};
struct TSignal {
    std::string type;
    JsonValue init;
};
// The map's ordering makes begin() the smallest name, and its transparent comparator allows
// lookups without building a std::string.
struct Doc {
    std::map<std::string, TSignal, std::less<>> signals;
    std::optional<JsonValue> metadata;
    std::array<double, 2> range{};
    double expected = 0;
};

// The only tag BlockKind accepts; any other type value is reported as an unknown variant, listed
// against this one name.
constexpr std::array<std::string_view, 1> block_tags{"version"};

// A hand-written kind: a type with value_type and a static read(In&) serves both as a field kind
// and as a List element. read_tagged finds the "type" key wherever it sits and returns the tag
// with the remaining fields as payload. Its description string is what type errors name, as in the
// null case below. TRY returns early with the first error, so a bad tag stops the read before the
// payload is touched.
struct BlockKind {
    using value_type = TBlock;
    template <class In>
    static ReadResult<TBlock> read(In& in) {
        auto t = TRY(read_tagged(
            in, "type", "internally tagged enum Block", [](auto& v) { return read_variant(v, block_tags); }));
        // The payload is read only after the tagged object has been consumed, which is why its
        // errors are positioned by the enclosing reader.
        return TBlock{t.tag, TRY(read_record<TVersion>(t.payload))};
    }
};

}  // namespace

// Field order here is also the positional order of the array form, so [1, 2] reads as major 1,
// minor 2. The name and field count appear in length errors as struct Version with 2 elements.
template <>
struct RecordSpec<TVersion> {
    static constexpr std::string_view name = "Version";
    static constexpr std::array fields = {
        field<&TVersion::major, kind::U32>("major"),
        field<&TVersion::minor, kind::U32>("minor"),
    };
};
template <>
struct EnumSpec<TAdvanceOn> {
    static constexpr std::array<std::string_view, 3> names{"submit", "auto", "manual"};
};
template <>
struct RecordSpec<Gauge> {
    static constexpr std::string_view name = "Gauge";
    static constexpr std::array fields = {
        field<&Gauge::name, kind::String>("name"),
        defaulted_field<&Gauge::level, kind::U8>("level"),
    };
};
// Five fields give the array form five positions. As the ["s1", null, []] case shows, trailing
// optional positions may be left off, while the required blocks position may not.
template <>
struct RecordSpec<TStep> {
    static constexpr std::string_view name = "Step";
    static constexpr std::array fields = {
        field<&TStep::id, kind::String>("id"),
        optional_field<&TStep::title, kind::String>("title"),
        field<&TStep::blocks, kind::List<BlockKind>>("blocks"),
        optional_field<&TStep::advance_on, kind::Enum<TAdvanceOn>>("advance_on"),
        optional_field<&TStep::concept_, kind::Record<Gauge>>("concept"),
    };
};
// BlockKind used on its own, without List, reads a single tagged block as one field.
template <>
struct RecordSpec<Holder> {
    static constexpr std::string_view name = "Holder";
    static constexpr std::array fields = {
        field<&Holder::question_block, BlockKind>("question_block"),
        field<&Holder::note, kind::String>("note"),
    };
};
template <>
struct RecordSpec<TSignal> {
    static constexpr std::string_view name = "Signal";
    static constexpr std::array fields = {
        field<&TSignal::type, kind::String>("type"),
        field<&TSignal::init, kind::AnyJson>("init"),
    };
};
// range and expected are defaulted, so a Doc with only signals reads. metadata takes any JSON, and
// a null there leaves it unset.
template <>
struct RecordSpec<Doc> {
    static constexpr std::string_view name = "Doc";
    static constexpr std::array fields = {
        field<&Doc::signals, kind::Map<kind::Record<TSignal>>>("signals"),
        optional_field<&Doc::metadata, kind::AnyJson>("metadata"),
        defaulted_field<&Doc::range, kind::F64Pair>("range"),
        defaulted_field<&Doc::expected, kind::F64>("expected"),
    };
};

namespace {

// The outcome of one read as text: "ok" or the error's display text.
template <class T>
std::string via_text(std::string_view text) {
    TextReader r(text);
    auto v = read_record<T>(r);
    if (!v) return v.error().text();
    if (auto f = r.finish(); !f) return f.error().text();
    return "ok";
}
// The whole text is parsed first. JSON syntax errors therefore surface with a "bad json: " prefix
// and their position, while record errors from the tree carry no position.
template <class T>
std::string via_value(std::string_view text) {
    auto j = read_json_value(text);
    if (!j) return "bad json: " + j.error().text();
    auto v = read_record<T>(*j);
    return v ? "ok" : v.error().text();
}
// read_buffered captures one value and does not check what follows it, so a record followed by
// stray text still reads as ok on this path.
template <class T>
std::string via_buffer(std::string_view text) {
    TextReader r(text);
    auto b = r.read_buffered();
    if (!b) return "bad json: " + b.error().text();
    auto v = read_record<T>(*b);
    return v ? "ok" : v.error().text();
}

struct Case {
    std::string text;
    std::string text_path;
    std::string value_path;
    std::string buffer_path;  // "=" : same as the value path
};

// Each case is read three ways and each outcome is compared with its own expected string; when the
// buffer entry is marked "=", the value path's string is used.
template <class T>
void check_cases(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(via_text<T>(c.text), c.text_path);
        EXPECT_EQ(via_value<T>(c.text), c.value_path);
        EXPECT_EQ(via_buffer<T>(c.text), c.buffer_path == "=" ? c.value_path : c.buffer_path);
    }
}

TEST(RecordReader, VersionMessages) {
    // An escaped key that unescapes to a field name matches. u32 accepts 4294967295 but refuses
    // 4294967296, -1, 1.0 and -0, the last described as floating point. A repeated key is a
    // duplicate on the text and buffer paths but leaves the tree with one entry, hence missing
    // minor there. Three elements hit trailing characters on the text path but length errors on
    // the other two, and empty input fails at column 0.
    check_cases<TVersion>({
        {R"({"major": 1, "minor": 2})", "ok", "ok", "="},
        {R"({"minor": 2, "\u006dajor": 1})", "ok", "ok", "="},
        {R"([1, 2])", "ok", "ok", "="},
        {R"([1])",
         "invalid length 1, expected struct Version with 2 elements at line 1 column 3",
         "invalid length 1, expected struct Version with 2 elements",
         "="},
        {R"([])",
         "invalid length 0, expected struct Version with 2 elements at line 1 column 2",
         "invalid length 0, expected struct Version with 2 elements",
         "="},
        {R"([1, 2, 3])",
         "trailing characters at line 1 column 8",
         "invalid length 3, expected fewer elements in array",
         "invalid length 3, expected 2 elements in sequence"},
        {R"([1, 2,])",
         "trailing comma at line 1 column 7",
         "bad json: trailing comma at line 1 column 7",
         "bad json: trailing comma at line 1 column 7"},
        {R"({"major": 1})", "missing field `minor` at line 1 column 12", "missing field `minor`", "="},
        {"{\n  \"major\": 1\n}", "missing field `minor` at line 3 column 1", "missing field `minor`", "="},
        {R"({})", "missing field `major` at line 1 column 2", "missing field `major`", "="},
        {R"({"major": 1, "x": 2})",
         "unknown field `x`, expected `major` or `minor` at line 1 column 16",
         "unknown field `x`, expected `major` or `minor`",
         "="},
        {R"({"Major": 1})",
         "unknown field `Major`, expected `major` or `minor` at line 1 column 8",
         "unknown field `Major`, expected `major` or `minor`",
         "="},
        {R"({"major": 1, "major": 2})",
         "duplicate field `major` at line 1 column 20",
         "missing field `minor`",
         "duplicate field `major`"},
        {R"({"major": 4294967295, "minor": 0})", "ok", "ok", "="},
        {R"({"major": 4294967296, "minor": 0})",
         "invalid value: integer `4294967296`, expected u32 at line 1 column 20",
         "invalid value: integer `4294967296`, expected u32",
         "="},
        {R"({"major": -1, "minor": 0})",
         "invalid value: integer `-1`, expected u32 at line 1 column 12",
         "invalid value: integer `-1`, expected u32",
         "="},
        {R"({"major": 1.0, "minor": 0})",
         "invalid type: floating point `1.0`, expected u32 at line 1 column 13",
         "invalid type: floating point `1.0`, expected u32",
         "="},
        {R"({"major": -0, "minor": 0})",
         "invalid type: floating point `-0.0`, expected u32 at line 1 column 12",
         "invalid type: floating point `-0.0`, expected u32",
         "="},
        {R"({"major": "60", "minor": 0})",
         "invalid type: string \"60\", expected u32 at line 1 column 14",
         "invalid type: string \"60\", expected u32",
         "="},
        {R"({"major": {}, "minor": 0})",
         "invalid type: map, expected u32 at line 1 column 10",
         "invalid type: map, expected u32",
         "="},
        {R"({"major": [1], "minor": 0})",
         "invalid type: sequence, expected u32 at line 1 column 10",
         "invalid type: sequence, expected u32",
         "="},
        {R"({"major": nul})",
         "expected ident at line 1 column 14",
         "bad json: expected ident at line 1 column 14",
         "bad json: expected ident at line 1 column 14"},
        {R"("x")",
         "invalid type: string \"x\", expected struct Version at line 1 column 3",
         "invalid type: string \"x\", expected struct Version",
         "="},
        {R"(null)",
         "invalid type: null, expected struct Version at line 1 column 4",
         "invalid type: null, expected struct Version",
         "="},
        {R"(true)",
         "invalid type: boolean `true`, expected struct Version at line 1 column 4",
         "invalid type: boolean `true`, expected struct Version",
         "="},
        {R"(-5)",
         "invalid type: integer `-5`, expected struct Version at line 1 column 2",
         "invalid type: integer `-5`, expected struct Version",
         "="},
        {R"({"major": 1, "minor": 2} x)",
         "trailing characters at line 1 column 26",
         "bad json: trailing characters at line 1 column 26",
         "ok"},
        {"",
         "EOF while parsing a value at line 1 column 0",
         "bad json: EOF while parsing a value at line 1 column 0",
         "bad json: EOF while parsing a value at line 1 column 0"},
    });
}

TEST(RecordReader, PresenceAndOrder) {
    // Absent and null are accepted alike for optional fields, but null for the required id is a
    // type error. When an input has two faults, each path reports the one it meets first: the text
    // and buffer paths in written order, the tree path in ascending key order.
    check_cases<TStep>({
        {R"({"id": "s", "blocks": []})", "ok", "ok", "="},
        {R"({"id": "s", "title": null, "blocks": [], "advance_on": null, "concept": null})", "ok", "ok", "="},
        {R"(["s1"])",
         "invalid length 2, expected struct Step with 5 elements at line 1 column 6",
         "invalid length 2, expected struct Step with 5 elements",
         "="},
        {R"(["s1", null, []])", "ok", "ok", "="},
        {R"({"x": 1})",
         "unknown field `x`, expected one of `id`, `title`, `blocks`, `advance_on`, `concept` at line 1 column 4",
         "unknown field `x`, expected one of `id`, `title`, `blocks`, `advance_on`, `concept`",
         "="},
        {R"({"title": "t"})", "missing field `id` at line 1 column 14", "missing field `id`", "="},
        {R"({"id": null, "blocks": []})",
         "invalid type: null, expected a string at line 1 column 11",
         "invalid type: null, expected a string",
         "="},
        // The value path visits keys in ascending order, the text path in written order.
        {R"({"zzz": 1, "id": "s", "blocks": [], "advance_on": "nope"})",
         "unknown field `zzz`, expected one of `id`, `title`, `blocks`, `advance_on`, `concept` at line 1 column 6",
         "unknown variant `nope`, expected one of `submit`, `auto`, `manual`",
         "unknown field `zzz`, expected one of `id`, `title`, `blocks`, `advance_on`, `concept`"},
        {R"({"advance_on": "nope", "aaa": 1, "id": "s", "blocks": []})",
         "unknown variant `nope`, expected one of `submit`, `auto`, `manual` at line 1 column 21",
         "unknown field `aaa`, expected one of `id`, `title`, `blocks`, `advance_on`, `concept`",
         "unknown variant `nope`, expected one of `submit`, `auto`, `manual`"},
        {R"({"id": "s", "blocks": "x"})",
         "invalid type: string \"x\", expected a sequence at line 1 column 25",
         "invalid type: string \"x\", expected a sequence",
         "="},
        {R"({"id": "s", "blocks": [], "concept": {"name": "c"}})", "ok", "ok", "="},
        {R"({"id": "s", "blocks": [], "concept": ["c", 256]})",
         "invalid value: integer `256`, expected u8 at line 1 column 46",
         "invalid value: integer `256`, expected u8",
         "="},
        {R"({"id": "s", "blocks": [], "concept": {"level": 1}})",
         "missing field `name` at line 1 column 49",
         "missing field `name`",
         "="},
    });
}

TEST(RecordReader, Enums) {
    // Builds a Step text around one advance_on value; the value begins at column 41, which anchors
    // the columns in the cases below.
    auto step = [](std::string adv) { return R"({"id": "s", "blocks": [], "advance_on": )" + adv + "}"; };
    // An enum is either a plain name string or a one-key object whose value is null. Only the
    // buffer path lets an empty object stand in place of that null. A non-string key is a type
    // error when streamed but a JSON syntax error on the other two paths.
    check_cases<TStep>({
        {step(R"("auto")"), "ok", "ok", "="},
        {step(R"({"auto": null})"), "ok", "ok", "="},
        {step(R"({"auto": 1})"),
         "invalid type: integer `1`, expected unit at line 1 column 50",
         "invalid type: integer `1`, expected unit",
         "="},
        {step(R"({"auto": {}})"),
         "invalid type: map, expected unit at line 1 column 49",
         "invalid type: map, expected unit",
         "ok"},
        {step(R"({})"),
         "expected value at line 1 column 42",
         "invalid value: map, expected map with a single key",
         "="},
        {step(R"({"auto": null, "manual": null})"),
         "expected value at line 1 column 53",
         "invalid value: map, expected map with a single key",
         "="},
        {step(R"(3)"), "expected value at line 1 column 41", "invalid type: integer `3`, expected string or map", "="},
        {step(R"([])"), "expected value at line 1 column 41", "invalid type: sequence, expected string or map", "="},
        {step(R"({"Auto": null})"),
         "unknown variant `Auto`, expected one of `submit`, `auto`, `manual` at line 1 column 47",
         "unknown variant `Auto`, expected one of `submit`, `auto`, `manual`",
         "="},
        {step(R"({1: null})"),
         "invalid type: integer `1`, expected variant identifier at line 1 column 42",
         "bad json: key must be a string at line 1 column 42",
         "bad json: key must be a string at line 1 column 42"},
    });
    // The object form with a null value resolves to the named enumerator.
    const std::string manual = step(R"({"manual": null})");
    TextReader r(manual);
    EXPECT_EQ(read_record<TStep>(r)->advance_on, TAdvanceOn::Manual);
}

TEST(RecordReader, MapsAnyJsonPairsFloats) {
    // The map refuses a sequence and each entry needs both fields. The float pair needs exactly
    // two numbers, and an f64 takes neither a string nor null.
    check_cases<Doc>({
        {R"({"signals": {"b": {"type": "number", "init": 1}, "a": {"type": "x", "init": null}}})", "ok", "ok", "="},
        {R"({"signals": {}, "metadata": null})", "ok", "ok", "="},
        {R"({"signals": []})",
         "invalid type: sequence, expected a map at line 1 column 12",
         "invalid type: sequence, expected a map",
         "="},
        {R"({"signals": {"a": {"type": "x"}}})",
         "missing field `init` at line 1 column 31",
         "missing field `init`",
         "="},
        {R"({"signals": {}, "range": [1, 2]})", "ok", "ok", "="},
        {R"({"signals": {}, "range": [1]})",
         "invalid length 1, expected an array of length 2 at line 1 column 28",
         "invalid length 1, expected an array of length 2",
         "="},
        {R"({"signals": {}, "range": [1, 2, 3]})",
         "trailing characters at line 1 column 33",
         "invalid length 3, expected fewer elements in array",
         "invalid length 3, expected 2 elements in sequence"},
        {R"({"signals": {}, "range": {}})",
         "invalid type: map, expected an array of length 2 at line 1 column 25",
         "invalid type: map, expected an array of length 2",
         "="},
        {R"({"signals": {}, "expected": "3"})",
         "invalid type: string \"3\", expected f64 at line 1 column 31",
         "invalid type: string \"3\", expected f64",
         "="},
        {R"({"signals": {}, "expected": null})",
         "invalid type: null, expected f64 at line 1 column 32",
         "invalid type: null, expected f64",
         "="},
    });
    // Repeats the key "b" inside signals to show that the later entry wins, and reads the integer
    // 3 into the f64 field.
    TextReader r(
        R"({"signals": {"b": {"type": "1", "init": 1}, "a": {"type": "x", "init": {"z": [-1, 2.5]}}, "b": {"type": "2", "init": null}},
                     "expected": 3, "metadata": null})");
    auto d = read_record<Doc>(r);
    ASSERT_TRUE(d.has_value()) << d.error();
    ASSERT_EQ(d->signals.size(), 2u);
    EXPECT_EQ(d->signals.begin()->first, "a");
    EXPECT_EQ(d->signals.at("b").type, "2");  // a repeated name keeps its last definition
    // An AnyJson field keeps the value as given, so the nested object writes back compactly with
    // its integer and float unchanged.
    EXPECT_EQ(to_compact_json(d->signals.at("a").init), R"({"z":[-1,2.5]})");
    EXPECT_EQ(d->expected, 3.0);
    EXPECT_FALSE(d->metadata.has_value());
}

// Errors of a block's payload are raised after its object closed; the reader
// of what holds the block positions them.
TEST(RecordReader, TaggedPayloadPositions) {
    const std::string two_blocks =
        "{\n"
        "  \"id\": \"s\",\n"
        "  \"blocks\": [\n"
        "    {\"type\": \"version\", \"major\": 1},\n"
        "    {\"type\": \"version\", \"major\": 1, \"minor\": 2}\n"
        "  ]\n"
        "}";
    EXPECT_EQ(via_text<TStep>(two_blocks), "missing field `minor` at line 5 column 4");
    const std::string last_block =
        "{\n"
        "  \"id\": \"s\",\n"
        "  \"blocks\": [\n"
        "    {\"type\": \"version\", \"major\": 1}\n"
        "  ]\n"
        "}";
    EXPECT_EQ(via_text<TStep>(last_block), "missing field `minor` at line 5 column 3");
    // The tag may sit anywhere in the object or lead the array form. In the spaced case, column 40
    // is the second space after the block's closing brace, before the comma. A positional payload
    // of three elements gets an explicit length error even on the text path. A repeated major
    // inside the block passes only on the tree path.
    check_cases<Holder>({
        {R"({"question_block": {"major": 1, "type": "version", "minor": 2}, "note": ""})", "ok", "ok", "="},
        {R"({"question_block": ["version", 1, 2], "note": ""})", "ok", "ok", "="},
        {R"({"question_block": {"type": "version"}  , "note": ""})",
         "missing field `major` at line 1 column 40",
         "missing field `major`",
         "="},
        {R"({"note": "", "question_block": {"type": "version"} })",
         "missing field `major` at line 1 column 52",
         "missing field `major`",
         "="},
        {R"({"question_block": {"type": "version", "type": "version"}, "note": ""})",
         "duplicate field `type` at line 1 column 45",
         "missing field `major`",
         "duplicate field `type`"},
        {R"({"question_block": {"major": 1}, "note": ""})",
         "missing field `type` at line 1 column 31",
         "missing field `type`",
         "="},
        {R"({"question_block": [], "note": ""})",
         "missing field `type` at line 1 column 21",
         "missing field `type`",
         "="},
        {R"({"question_block": {"type": "Text", "x": 1}, "note": ""})",
         "unknown variant `Text`, expected `version` at line 1 column 34",
         "unknown variant `Text`, expected `version`",
         "="},
        {R"({"question_block": {"type": 3}, "note": ""})",
         "invalid type: integer `3`, expected variant identifier at line 1 column 29",
         "invalid type: integer `3`, expected variant identifier",
         "="},
        {R"({"question_block": null, "note": ""})",
         "invalid type: null, expected internally tagged enum Block at line 1 column 23",
         "invalid type: null, expected internally tagged enum Block",
         "="},
        {R"({"question_block": {"type": "version", "major": 1, "minor": 2, "x": 0}, "note": ""})",
         "unknown field `x`, expected `major` or `minor` at line 1 column 70",
         "unknown field `x`, expected `major` or `minor`",
         "="},
        {R"({"question_block": ["version", 1], "note": ""})",
         "invalid length 1, expected struct Version with 2 elements at line 1 column 33",
         "invalid length 1, expected struct Version with 2 elements",
         "="},
        {R"({"question_block": ["version", 1, 2, 3], "note": ""})",
         "invalid length 3, expected 2 elements in sequence at line 1 column 39",
         "invalid length 3, expected 2 elements in sequence",
         "="},
        {R"({"question_block": {"type": "version", "major": 1, "major": 1, "minor": 0}, "note": ""})",
         "duplicate field `major` at line 1 column 74",
         "ok",
         "duplicate field `major`"},
    });
}

// With 126 arrays the limit trips at column 149: 126 brackets plus the 23 characters up to and
// including the blocks list's opening bracket. With 125 arrays everything fits.
TEST(RecordReader, NestingCountsRecordLevels) {
    // Arrays opened around a record: the record and its list take a level each.
    auto read_inside = [](int arrays) -> std::string {
        std::string text = std::string(arrays, '[') + R"({"id": "s", "blocks": []})" + std::string(arrays, ']');
        TextReader r(text);
        for (int i = 0; i < arrays; ++i) {
            if (auto b = r.begin_array(); !b) return b.error().text();
            if (auto n = r.array_has_next(true); !n) return n.error().text();
        }
        auto v = read_record<TStep>(r);
        return v ? "ok" : v.error().text();
    };
    EXPECT_EQ(read_inside(125), "ok");
    EXPECT_EQ(read_inside(126), "recursion limit exceeded at line 1 column 149");
}

TEST(ReadMessages, DescriptionsAndLists) {
    EXPECT_EQ(describe_string("a\"b\\\t\r\n"), R"(string "a\"b\\\t\r\n")");
    EXPECT_EQ(describe_string(std::string("\0\x01\x7f", 3)), R"(string "\0\u{1}\u{7f}")");
    EXPECT_EQ(describe_string("ế\u200B"), "string \"ế\\u{200b}\"");
    EXPECT_EQ(describe(JsonValue(JsonValue::Array{})), "sequence");
    EXPECT_EQ(describe(BufferedValue(BufferedValue::Object{})), "map");
    EXPECT_EQ(describe(JsonValue(3.0)), "floating point `3.0`");
    EXPECT_EQ(describe(JsonValue(-7)), "integer `-7`");
    EXPECT_EQ(describe(JsonValue(false)), "boolean `false`");
    EXPECT_EQ(format_name_list({"a"}), "`a`");
    EXPECT_EQ(format_name_list({"a", "b"}), "`a` or `b`");
    EXPECT_EQ(format_name_list({"a", "b", "c"}), "one of `a`, `b`, `c`");
    EXPECT_EQ((ReadError{"m", 0, 0}.text()), "m");
    EXPECT_EQ((ReadError{"m", 5, 3}.text()), "m at line 5 column 3");
}

}  // namespace
}  // namespace tessaloom
