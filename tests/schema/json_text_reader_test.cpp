/*
 * Exercises read_json_value, whose result either holds a JsonValue or an error with a message, a
 * line and a column, and whose text() joins them as "message at line L column C". A parameterized
 * table pins the exact message and position for malformed and edge-case texts. Other tests cover
 * the nesting budget, which number kind each literal yields, duplicate keys, string scanning at
 * every offset, unescaping, UTF-8 validation and a folder of conformance files. to_compact_json
 * and to_pretty_json show what an accepted text became and check that it reads back equal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "schema/pretty_writer.h"
#include "schema/text_reader.h"
#include "platform/utf8.h"

namespace tessaloom {
namespace {

// One table row: a text, plus the exact error text it must produce.
struct SyntaxCase {
    std::string text;
    std::string error;  // display text, or "" when the text is accepted
};

// Lets gtest print a failing parameter as its JSON text instead of as raw bytes.
void PrintTo(const SyntaxCase& c, std::ostream* os) { *os << c.text; }

class SyntaxErrors : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(SyntaxErrors, MessageAndPosition) {
    const auto& c = GetParam();
    auto r = read_json_value(c.text);
    if (c.error.empty()) {
        EXPECT_TRUE(r.has_value()) << r.error();
    } else {
        // gtest builds the streamed message only when the assertion fails, so *r is dereferenced
        // only when r does hold a value.
        ASSERT_FALSE(r.has_value()) << to_compact_json(*r);
        EXPECT_EQ(r.error().text(), c.error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SyntaxErrors,
    ::testing::Values(SyntaxCase{"", "EOF while parsing a value at line 1 column 0"},
                      SyntaxCase{"   \n  ", "EOF while parsing a value at line 2 column 2"},
                      SyntaxCase{"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
                      SyntaxCase{"[1, 2,]", "trailing comma at line 1 column 7"},
                      SyntaxCase{"{\"a\": 1,}", "trailing comma at line 1 column 9"},
                      SyntaxCase{"[1,", "EOF while parsing a value at line 1 column 3"},
                      SyntaxCase{"{\"a\": 1,", "EOF while parsing a value at line 1 column 8"},
                      SyntaxCase{"[1", "EOF while parsing a list at line 1 column 2"},
                      SyntaxCase{"[", "EOF while parsing a list at line 1 column 1"},
                      SyntaxCase{"{", "EOF while parsing an object at line 1 column 1"},
                      SyntaxCase{"{\"a\"", "EOF while parsing an object at line 1 column 4"},
                      SyntaxCase{"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
                      SyntaxCase{"\"ab", "EOF while parsing a string at line 1 column 3"},
                      SyntaxCase{"\"a\\", "EOF while parsing a string at line 1 column 3"},
                      SyntaxCase{"{\"a\" 1}", "expected `:` at line 1 column 6"},
                      SyntaxCase{"[1 2]", "expected `,` or `]` at line 1 column 4"},
                      SyntaxCase{"{\"a\": 1 \"b\"}", "expected `,` or `}` at line 1 column 9"},
                      SyntaxCase{"nul", "EOF while parsing a value at line 1 column 3"},
                      SyntaxCase{"nulx", "expected ident at line 1 column 4"},
                      SyntaxCase{"[tru]", "expected ident at line 1 column 5"},
                      SyntaxCase{"fals", "EOF while parsing a value at line 1 column 4"},
                      SyntaxCase{"+1", "expected value at line 1 column 1"},
                      SyntaxCase{".5", "expected value at line 1 column 1"},
                      SyntaxCase{"[1, ]", "trailing comma at line 1 column 5"},
                      SyntaxCase{"\"\\x\"", "invalid escape at line 1 column 3"},
                      SyntaxCase{"\"\\u12x4\"", "invalid escape at line 1 column 7"},
                      SyntaxCase{"\"\\u12", "EOF while parsing a string at line 1 column 5"},
                      SyntaxCase{"01", "invalid number at line 1 column 2"},
                      SyntaxCase{"-", "EOF while parsing a value at line 1 column 1"},
                      SyntaxCase{"-a", "invalid number at line 1 column 2"},
                      SyntaxCase{"1.", "EOF while parsing a value at line 1 column 2"},
                      SyntaxCase{"1.e3", "invalid number at line 1 column 3"},
                      SyntaxCase{"1e+", "EOF while parsing a value at line 1 column 3"},
                      SyntaxCase{"1ex", "invalid number at line 1 column 3"},
                      SyntaxCase{"[1e400]", "number out of range at line 1 column 6"},
                      SyntaxCase{"-1e400", "number out of range at line 1 column 6"}, SyntaxCase{"1e-400", ""},
                      SyntaxCase{"\"a\tb\"",
                                 "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
                      SyntaxCase{"{1: 2}", "key must be a string at line 1 column 2"},
                      SyntaxCase{"{,}", "key must be a string at line 1 column 2"},
                      SyntaxCase{"\"\\uDC00\"", "lone leading surrogate in hex escape at line 1 column 7"},
                      SyntaxCase{"\"\\uD800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
                      SyntaxCase{"\"\\uD800x\"", "unexpected end of hex escape at line 1 column 8"},
                      SyntaxCase{"\"\\uD800\\x\"", "unexpected end of hex escape at line 1 column 9"},
                      SyntaxCase{"\"\\uD800", "EOF while parsing a string at line 1 column 7"},
                      SyntaxCase{"\"\\uD83D\\uDE00\"", ""}, SyntaxCase{"1 2", "trailing characters at line 1 column 3"},
                      SyntaxCase{"{} \n  x", "trailing characters at line 2 column 3"}, SyntaxCase{"{}\n\n", ""},
                      // Columns count bytes: "ế" is three bytes.
                      SyntaxCase{"[\"ế\", x]", "expected value at line 1 column 9"},
                      SyntaxCase{"{\n  \"tên\": ế\n}", "expected value at line 2 column 11"}));

// Up to 127 nested arrays are accepted. The 128th opening bracket, at column 128, is the one
// reported.
TEST(JsonTextReader, NestingBudget) {
    auto nested = [](int n) { return std::string(n, '[') + std::string(n, ']'); };
    EXPECT_TRUE(read_json_value(nested(127)).has_value());
    auto r = read_json_value(nested(128));
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().text(), "recursion limit exceeded at line 1 column 128");
    // Deep text far beyond the budget fails without exhausting the stack.
    std::string deep(1 << 20, '{');
    // After `{` the reader wants a string key, so the second `{` fails at once and the depth never
    // grows.
    EXPECT_EQ(read_json_value(deep).error().message, "key must be a string");
    std::string deep_arrays(1 << 20, '[');
    // Arrays do nest, so a million `[` stop at the depth limit rather than recursing until the
    // stack runs out.
    EXPECT_EQ(read_json_value(deep_arrays).error().message, "recursion limit exceeded");
}

TEST(JsonTextReader, NumberKinds) {
    struct Case {
        const char* text;
        JsonValue::Kind kind;
    };
    // Non-negative integers that fit 64 unsigned bits are Unsigned, and one more becomes Float.
    // Negative integers down to INT64_MIN are Negative, and one below becomes Float. "-0" is Float
    // so its sign survives. Any fraction or exponent gives Float, even for an integral value like
    // 1e2.
    for (auto [text, kind] : {Case{"0", JsonValue::Kind::Unsigned},
                              Case{"18446744073709551615", JsonValue::Kind::Unsigned},
                              Case{"18446744073709551616", JsonValue::Kind::Float},
                              Case{"-1", JsonValue::Kind::Negative},
                              Case{"-9223372036854775808", JsonValue::Kind::Negative},
                              Case{"-9223372036854775809", JsonValue::Kind::Float},
                              Case{"-0", JsonValue::Kind::Float},
                              Case{"1.0", JsonValue::Kind::Float},
                              Case{"1e2", JsonValue::Kind::Float}}) {
        auto r = read_json_value(text);
        ASSERT_TRUE(r.has_value()) << text;
        EXPECT_EQ(r->kind(), kind) << text;
    }
    EXPECT_EQ(read_json_value("-9223372036854775808")->as_negative(), INT64_MIN);
    EXPECT_EQ(read_json_value("18446744073709551615")->as_unsigned(), UINT64_MAX);
    EXPECT_TRUE(std::signbit(read_json_value("-0")->as_float()));
    // -1e-400 underflows to a zero that compares equal to 0.0 but keeps its sign bit.
    EXPECT_EQ(read_json_value("-1e-400")->as_float(), 0.0);
    EXPECT_TRUE(std::signbit(read_json_value("-1e-400")->as_float()));
    // The smallest positive double must parse exactly, not flush to zero.
    EXPECT_EQ(read_json_value("5e-324")->as_float(), 5e-324);
    EXPECT_EQ(read_json_value("0.1")->as_float(), 0.1);
    // A zero mantissa with a huge exponent is 0 and not out of range, while a nonzero one with the
    // same exponent is rejected.
    EXPECT_EQ(read_json_value("0e99999999999999999999")->as_float(), 0.0);
    EXPECT_EQ(read_json_value("1e99999999999999999999").error().message, "number out of range");
    // A tiny mantissa with a huge negative exponent also rounds to 0 rather than failing.
    EXPECT_EQ(read_json_value("0.0000001e-99999999999").value().as_float(), 0.0);
}

TEST(JsonTextReader, ObjectsKeepLastValueAndSortKeys) {
    auto r = read_json_value(R"({"b": 1, "a": [true, null], "b": "x", "\u0061a": {}})");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(to_compact_json(*r), R"({"a":[true,null],"aa":{},"b":"x"})");
}

TEST(JsonTextReader, RepeatedKeysInAnyOrder) {
    // The last duplicate wins wherever it falls. A key's position comes from sorting, not first
    // appearance. A repeated object key replaces the whole nested object, so {"x":1} is dropped
    // rather than merged with {"y":2}.
    for (auto [text, compact] : {std::pair{R"({"a": 1, "b": 2, "b": 3})", R"({"a":1,"b":3})"},
                                 std::pair{R"({"b": 1, "a": 2, "b": [3]})", R"({"a":2,"b":[3]})"},
                                 std::pair{R"({"a": {"x": 1}, "a": {"y": 2}})", R"({"a":{"y":2}})"},
                                 std::pair{R"({"c": 1, "b": 2, "a": 3})", R"({"a":3,"b":2,"c":1})"}}) {
        auto r = read_json_value(text);
        ASSERT_TRUE(r.has_value()) << text;
        EXPECT_EQ(to_compact_json(*r), compact) << text;
    }
}

// Strings are scanned several bytes at a time: every stop byte is found at
// every offset, and its position is that of the byte itself.
TEST(JsonTextReader, StopBytesAtEveryOffset) {
    // Runs of 0 to 39 bytes put each stop byte (quote, backslash, non-ASCII lead, control) at a
    // wide range of offsets within the scan.
    for (std::size_t k = 0; k < 40; ++k) {
        const std::string run(k, 'x');
        auto plain = read_json_value("\"" + run + "\"");
        ASSERT_TRUE(plain.has_value());
        EXPECT_EQ(plain->as_string(), run);
        auto escaped = read_json_value("\"" + run + "\\n" + run + "\"");
        ASSERT_TRUE(escaped.has_value());
        EXPECT_EQ(escaped->as_string(), run + "\n" + run);
        auto vietnamese = read_json_value("\"" + run + "ế\"");
        ASSERT_TRUE(vietnamese.has_value());
        EXPECT_EQ(vietnamese->as_string(), run + "ế");
        for (char control : {'\x01', '\x1f', '\n'}) {
            auto bad = read_json_value("\"" + run + control + run + "\"");
            ASSERT_FALSE(bad.has_value());
            EXPECT_EQ(bad.error().message, "control character (\\u0000-\\u001F) found while parsing a string");
            EXPECT_EQ(bad.error().column, control == '\n' ? 0 : k + 2);
        }
        auto unterminated = read_json_value("\"" + run);
        ASSERT_FALSE(unterminated.has_value());
        // An unterminated string reports EOF at its last byte, k+1.
        EXPECT_EQ(unterminated.error().text(), "EOF while parsing a string at line 1 column " + std::to_string(k + 1));
    }
    // Blanks of any length before a value, indentation included.
    for (std::size_t k = 0; k < 40; ++k) {
        EXPECT_TRUE(read_json_value("[\n" + std::string(k, ' ') + "1\n" + std::string(k, ' ') + "]").has_value());
        auto r = read_json_value("[\n" + std::string(k, ' ') + "x]");
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().text(), "expected value at line 2 column " + std::to_string(k + 1));
    }
}

TEST(JsonTextReader, StringsUnescape) {
    auto r = read_json_value(R"("\"\\\/\b\f\n\r\t\u00e9\uD83D\uDE00ế")");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->as_string(), "\"\\/\b\f\n\r\t\xC3\xA9\xF0\x9F\x98\x80\xE1\xBA\xBF");
}

TEST(Utf8, Validation) {
    EXPECT_TRUE(is_valid_utf8("Xin chào ế 😀"));
    EXPECT_FALSE(is_valid_utf8("\xC0\xAF"));          // overlong
    EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));      // surrogate
    EXPECT_FALSE(is_valid_utf8("\xF4\x90\x80\x80"));  // beyond U+10FFFF
    EXPECT_FALSE(is_valid_utf8("\xE1\xBA"));          // cut short
    EXPECT_FALSE(is_valid_utf8("\xFF"));
}

// The public JSON parsing conformance files: every y_ accepted, every n_
// rejected with one of the reader's messages, every i_ decided, none
// crashing. Texts that are not UTF-8 are refused by the callers' check.
TEST(JsonTextReader, ConformanceSuite) {
    // The source folder comes from ctest; run by hand, this file's own path
    // (tests/schema/ under it) tells where it is.
    const char* src = std::getenv("TESSALOOM_SOURCE_DIR");
    // Either root gives the repository's source folder. The conformance files live in a sibling
    // "shared" folder one level above it.
    std::filesystem::path root =
        src ? std::filesystem::path(src) : std::filesystem::path(__FILE__).parent_path() / ".." / "..";
    std::filesystem::path dir = root / ".." / "shared" / "conformance" / "json-test-suite" / "test_parsing";
    // A missing folder skips the test rather than failing it.
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no conformance files at " << dir;
    // Every message the reader can produce. Any rejection, for any file, must use one of these.
    const std::set<std::string> messages = {"EOF while parsing a value",
                                            "EOF while parsing a list",
                                            "EOF while parsing an object",
                                            "EOF while parsing a string",
                                            "expected `:`",
                                            "expected `,` or `]`",
                                            "expected `,` or `}`",
                                            "expected ident",
                                            "expected value",
                                            "invalid escape",
                                            "invalid number",
                                            "number out of range",
                                            "control character (\\u0000-\\u001F) found while parsing a string",
                                            "key must be a string",
                                            "lone leading surrogate in hex escape",
                                            "unexpected end of hex escape",
                                            "trailing comma",
                                            "trailing characters",
                                            "recursion limit exceeded"};
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        // Only .json files are read and counted.
        if (entry.path().extension() != ".json") continue;
        // Read in binary so the bytes reach the reader exactly, non-UTF-8 and carriage returns
        // included.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        ++files;
        bool utf8 = is_valid_utf8(text);
        auto r = read_json_value(text);  // never crashes, UTF-8 or not
        // A text counts as accepted only if it is valid UTF-8 and it also parses.
        bool accepted = utf8 && r.has_value();
        if (!r.has_value()) {
            EXPECT_TRUE(messages.contains(r.error().message)) << name << ": " << r.error();
        }
        // y_ files must be accepted and n_ files refused. i_ files only need to finish and, if
        // rejected, use a known message.
        if (name.starts_with("y_")) {
            EXPECT_TRUE(accepted) << name << ": " << (r ? std::string() : r.error().text());
        }
        if (name.starts_with("n_")) {
            EXPECT_FALSE(accepted) << name;
        }
        if (accepted) {
            // What is accepted reads back equal from its own pretty form.
            auto again = read_json_value(to_pretty_json(*r));
            // A pretty form that fails to parse stops the loop, since comparing would dereference
            // an error.
            ASSERT_TRUE(again.has_value()) << name;
            EXPECT_EQ(*again, *r) << name;
        }
    }
    // Requiring over 300 files keeps a wrong or nearly empty folder from passing with nothing
    // checked.
    EXPECT_GT(files, 300);
}

}  // namespace
}  // namespace tessaloom
