/*
 * Tests the JSON output side. format_float is checked against fixed examples and by bit-exact
 * round trips through read_json_value. JsonWriter is driven by begin/key/element/end calls and the
 * field helpers, with each step wrapped in TRY so the first error returns early. Output goes
 * either to string_sink or to a sink that starts failing after a set number of writes. The tests
 * check the pretty and compact layouts, string escaping, the layout of whole JsonValue trees, and
 * that a writer stops touching its sink after the first failure.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "schema/pretty_writer.h"
#include "schema/read_messages.h"
#include "schema/text_reader.h"

namespace tessaloom {
namespace {

// Integral values keep a ".0" so they read back as floats. Values are positional up to 1e15 and
// switch to exponent form at 1e16. On the small side, 0.00001 stays positional while 1e-6 and
// 1.5e-7 use exponents. Exponents carry "+" only when positive and have no leading zeros. Negative
// zero keeps its sign.
TEST(FormatFloat, Examples) {
    struct Case {
        double value;
        const char* text;
    };
    for (auto [value, text] : {Case{3, "3.0"},
                               Case{0.5, "0.5"},
                               Case{0.1, "0.1"},
                               Case{100, "100.0"},
                               Case{1e15, "1000000000000000.0"},
                               Case{1e16, "1e+16"},
                               Case{0.00001, "0.00001"},
                               Case{0.000015, "0.000015"},
                               Case{0.001, "0.001"},
                               Case{0.000001, "1e-6"},
                               Case{-0.0, "-0.0"},
                               Case{0.0, "0.0"},
                               Case{1.5e-7, "1.5e-7"},
                               Case{123.456, "123.456"},
                               Case{1.7976931348623157e308, "1.7976931348623157e+308"},
                               Case{5e-324, "5e-324"},
                               Case{-2.5, "-2.5"},
                               Case{1.8446744073709552e19, "1.8446744073709552e+19"}}) {
        EXPECT_EQ(format_float(value), text);
    }
}

TEST(FormatFloat, RandomRoundTrips) {
    // A fixed seed makes any failing value reproducible from run to run.
    std::mt19937_64 rng(20240611);
    for (int i = 0; i < 200000; ++i) {
        // Random 64-bit patterns reinterpreted as doubles reach subnormals, negatives and extreme
        // exponents. NaN and infinities are skipped because FieldWriters shows they are written as
        // null, which cannot round-trip.
        double d = std::bit_cast<double>(rng());
        if (!std::isfinite(d)) continue;
        std::string text = format_float(d);
        double back = 0;
        auto r = read_json_value(text);
        ASSERT_TRUE(r.has_value()) << text;
        // Requiring a float back, and not an integer, checks that the text always carries a
        // decimal point or an exponent, as in 3 written as "3.0".
        ASSERT_TRUE(r->is_float()) << text;
        back = r->as_float();
        // The bit patterns are compared, not the values, so that -0.0 and 0.0 count as different.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(d)) << text;
    }
}

// A sink that records what it is given and fails from its n-th write on.
struct FailingSink {
    std::string* out;
    int fail_at;
    int* calls;
    WriteResult operator()(std::string_view s) const {
        // The failing call is counted too, so calls equals fail_at at the moment of failure. When
        // fail_at is 1, the very first write fails and nothing is appended.
        if (++*calls >= fail_at) return std::unexpected(WriteError{"disk full"});
        out->append(s);
        return {};
    }
};

// The pretty layout indents two spaces per level and puts ": " after keys. Empty lists and maps
// are written as [] and {} on one line, and no newline follows the final brace.
TEST(JsonWriter, StepLayout) {
    std::string out;
    JsonWriter w(string_sink(out));
    auto write = [&]() -> WriteResult {
        TRY(w.begin_object());
        TRY(write_string_field(w, "id", "s1"));
        TRY(w.key("blocks"));
        TRY(w.begin_array());
        // Inside an array, element() is called before each element's value is written.
        TRY(w.element());
        TRY(w.begin_object());
        TRY(write_string_field(w, "type", "text"));
        TRY(write_string_field(w, "id", "b1"));
        // write_field takes a callback that writes the value itself, here a nested object.
        TRY(write_field(w, "version", [](JsonWriter& w) -> WriteResult {
            TRY(w.begin_object());
            TRY(write_u32_field(w, "major", 1));
            TRY(write_u32_field(w, "minor", 0));
            return w.end_object();
        }));
        TRY(write_string_field(w, "content", "Xin chào"));
        TRY(w.end_object());
        TRY(w.end_array());
        TRY(write_string_list_field(w, "empty", std::vector<std::string>{}));
        // An empty map written through write_map_field comes out as {}, so the value callback is
        // never called.
        TRY(write_map_field(w, "signals", std::map<std::string, int, std::less<>>{}, [](JsonWriter& w, int n) {
            return w.unsigned_value(static_cast<unsigned>(n));
        }));
        return w.end_object();
    };
    ASSERT_TRUE(write().has_value());
    EXPECT_EQ(out,
              "{\n"
              "  \"id\": \"s1\",\n"
              "  \"blocks\": [\n"
              "    {\n"
              "      \"type\": \"text\",\n"
              "      \"id\": \"b1\",\n"
              "      \"version\": {\n"
              "        \"major\": 1,\n"
              "        \"minor\": 0\n"
              "      },\n"
              "      \"content\": \"Xin chào\"\n"
              "    }\n"
              "  ],\n"
              "  \"empty\": [],\n"
              "  \"signals\": {}\n"
              "}");
}

// NaN, infinity and an empty optional are all written as null. UINT64_MAX is written exactly. The
// target range {1, 2.5} is written as a float list, so 1 becomes 1.0.
TEST(JsonWriter, FieldWriters) {
    std::string out;
    JsonWriter w(string_sink(out));
    ASSERT_TRUE(w.begin_object().has_value());
    ASSERT_TRUE(write_f64_field(w, "nan", std::nan("")).has_value());
    ASSERT_TRUE(write_f64_field(w, "inf", -INFINITY).has_value());
    ASSERT_TRUE(write_optional_f64_field(w, "none", std::nullopt).has_value());
    ASSERT_TRUE(write_optional_string_field(w, "t", std::string("x")).has_value());
    ASSERT_TRUE(write_u8_field(w, "u8", 255).has_value());
    ASSERT_TRUE(write_u64_field(w, "u64", UINT64_MAX).has_value());
    ASSERT_TRUE(write_bool_field(w, "b", true).has_value());
    ASSERT_TRUE(write_target_range(w, "range", {1, 2.5}).has_value());
    ASSERT_TRUE(
        write_metadata_field(w, "m", JsonValue(JsonValue::Object{{"x", JsonValue(JsonValue::Object{})}})).has_value());
    ASSERT_TRUE(write_json_value_field(w, "init", JsonValue(nullptr)).has_value());
    ASSERT_TRUE(w.end_object().has_value());
    EXPECT_EQ(out,
              "{\n  \"nan\": null,\n  \"inf\": null,\n  \"none\": null,\n  \"t\": \"x\",\n  \"u8\": 255,\n"
              "  \"u64\": 18446744073709551615,\n  \"b\": true,\n  \"range\": [\n    1.0,\n    2.5\n  ],\n"
              "  \"m\": {\n    \"x\": {}\n  },\n  \"init\": null\n}");
}

TEST(JsonWriter, Escaping) {
    std::string text = "\"\\\t\n\x01/ế\x7f\b\f\r\x1f";
    EXPECT_EQ(to_pretty_json(JsonValue(text)), "\"\\\"\\\\\\t\\n\\u0001/ế\x7f\\b\\f\\r\\u001f\"");
    // Keys are escaped by the same rules, and the compact style has no spaces after ':' or ','.
    EXPECT_EQ(to_compact_json(JsonValue(JsonValue::Object{{"k\"", JsonValue(1)}})), "{\"k\\\"\":1}");
}

TEST(JsonWriter, AnyValueLayout) {
    auto v = read_json_value(R"({"z": 1, "a": [true, null], "n": -3, "f": 3, "e": {"x": {}}})");
    ASSERT_TRUE(v.has_value());
    (*v).as_object()["f"] = JsonValue(3.0);
    EXPECT_EQ(to_pretty_json(*v),
              "{\n  \"a\": [\n    true,\n    null\n  ],\n  \"e\": {\n    \"x\": {}\n  },\n  \"f\": 3.0,\n"
              "  \"n\": -3,\n  \"z\": 1\n}");
    EXPECT_EQ(to_compact_json(*v), R"({"a":[true,null],"e":{"x":{}},"f":3.0,"n":-3,"z":1})");
    EXPECT_EQ(to_pretty_json(JsonValue(JsonValue::Array{})), "[]");
}

// Records written field by field keep the order of the write calls, unlike JsonValue objects,
// which come out sorted by key.
TEST(JsonWriter, CompactRecordsKeepDeclarationOrder) {
    std::string out;
    JsonWriter w(string_sink(out), JsonWriter::Style::Compact);
    ASSERT_TRUE(w.begin_object().has_value());
    ASSERT_TRUE(write_string_field(w, "type", "generate").has_value());
    ASSERT_TRUE(write_string_list_field(w, "kinds", std::vector<std::string>{"text", "flashcard"}).has_value());
    ASSERT_TRUE(write_u32_field(w, "n", 2).has_value());
    ASSERT_TRUE(w.end_object().has_value());
    EXPECT_EQ(out, R"({"type":"generate","kinds":["text","flashcard"],"n":2})");
}

TEST(JsonWriter, FirstSinkFailureStopsWriting) {
    // The three values make the failure hit the first write, an early write, and a write partway
    // through the nested array.
    for (int fail_at : {1, 2, 4}) {
        std::string out;
        int calls = 0;
        JsonWriter w(FailingSink{&out, fail_at, &calls});
        auto v = read_json_value(R"({"a": [1, 2, 3], "b": "x"})");
        auto r = w.json_value(*v);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().message, "disk full");
        EXPECT_EQ(calls, fail_at) << "no write is tried after the failure";
        // After the failure, even an unrelated call fails without reaching the sink, so the writer
        // keeps its error state.
        auto again = w.end_object();
        EXPECT_FALSE(again.has_value());
        EXPECT_EQ(calls, fail_at);
    }
}

}  // namespace
}  // namespace tessaloom
