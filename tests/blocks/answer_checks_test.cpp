#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "blocks/answer_checks.h"
#include "platform/utf8.h"
#include "settings/unicode_lower.h"
#include "blocks/viz/reorder.h"

namespace tessaloom::blocks {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

struct NumericCase {
    const char* typed;
    double expected;
    double tolerance;
    bool right;
};

void expect_numeric_answers(std::span<const NumericCase> cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " against " + std::to_string(c.expected) + " ± " +
                     std::to_string(c.tolerance));
        EXPECT_EQ(numeric_answer_right(c.typed, c.expected, c.tolerance), c.right);
    }
}

TEST(NumericAnswer, ToleranceEdges) {
    const NumericCase cases[] = {
        {"9.81", 9.81, kDefaultNumericTolerance, true},
        {"9.8105", 9.81, kDefaultNumericTolerance, true},
        {"9.811", 9.81, kDefaultNumericTolerance, true},  // the bound itself
        {"9.809", 9.81, kDefaultNumericTolerance, true},  // the bound, below; binary puts it a hair outside
        {"9.812", 9.81, kDefaultNumericTolerance, false},
        {"9.808", 9.81, kDefaultNumericTolerance, false},
        {"9.8110000001", 9.81, kDefaultNumericTolerance, false},  // just past the bound
        {"9.8089999999", 9.81, kDefaultNumericTolerance, false},
        {"9.810", 9.81, 0.0, true},
        {"9.81", 9.81, 0.0, true},
        {"9.8100001", 9.81, 0.0, false},
        {"0.3", 0.1 + 0.2, 0.0, true},  // a few units in the last place
        {"-5", -5.0, 0.0, true},
        {"+5", 5.0, 0.0, true},
        {"1e3", 1000.0, 0.5, true},
        {"100.5", 100.0, 0.5, true},
        {"100.5000001", 100.0, 0.5, false},
        {"5", 5.0, -0.001, false},  // a negative tolerance: always wrong
        {"5", 5.0, kNan, false},
        {"nan", 5.0, kDefaultNumericTolerance, false},
        {"nan", kNan, kInf, false},
        {"5", kNan, kInf, false},
        {"inf", 5.0, kDefaultNumericTolerance, false},
        {"inf", 5.0, kInf, true},    // |inf - 5| is inf, and inf >= inf
        {"inf", kInf, kInf, false},  // inf - inf is NaN
        {"1e400", 1e308, 1e308, false},
        {"1.7976931348623157e308", 1.7976931348623157e308, 0.0, true},
        {"-1.7976931348623157e308", 1.7976931348623157e308, 1.0, false},
        {"", 0.0, kInf, false},
        {" 9.81", 9.81, kDefaultNumericTolerance, false},
        {"9.81 ", 9.81, kDefaultNumericTolerance, false},
        {"abc", 9.81, kDefaultNumericTolerance, false},
        {"9,81", 9.81, kDefaultNumericTolerance, false},
    };
    expect_numeric_answers(cases);
}

TEST(NumericAnswer, TheSlackIsAFewUnitsInTheLastPlaceAndNoMore) {
    const double expected = 9.81, tolerance = 0.001;
    double bound = expected + tolerance;
    // Walk past the bound one representable value at a time.
    int accepted_beyond = 0;
    for (double x = std::nextafter(bound, kInf); accepted_beyond < 64; x = std::nextafter(x, kInf)) {
        if (!within_tolerance(x, expected, tolerance)) break;
        ++accepted_beyond;
    }
    EXPECT_LE(accepted_beyond, 16) << "a handful of steps beyond the bound";
    EXPECT_FALSE(within_tolerance(bound + 1e-12, expected, tolerance));
}

// The slack follows the size of the numbers compared: the bound is kept at
// every scale, and past it nothing is taken that the numbers can tell apart.
TEST(NumericAnswer, ToleranceAtEveryScale) {
    const NumericCase cases[] = {
        {"1.1e-6", 1e-6, 1e-7, true},
        {"0.9e-6", 1e-6, 1e-7, true},
        {"1.1000001e-6", 1e-6, 1e-7, false},
        {"0.8999999e-6", 1e-6, 1e-7, false},
        {"1.001", 1.0, 0.001, true},
        {"0.999", 1.0, 0.001, true},
        {"1.0010001", 1.0, 0.001, false},
        {"0.9989999", 1.0, 0.001, false},
        {"9.811", 9.81, 0.001, true},
        {"9.809", 9.81, 0.001, true},
        {"9.8110001", 9.81, 0.001, false},
        {"9.8089999", 9.81, 0.001, false},
        {"1000000.001", 1e6, 0.001, true},
        {"999999.999", 1e6, 0.001, true},
        {"1000000.0010001", 1e6, 0.001, false},
        {"999999.9989999", 1e6, 0.001, false},
        {"1000000000000.001", 1e12, 0.001, true},
        {"999999999999.999", 1e12, 0.001, true},
        {"1000000000000.0013", 1e12, 0.001, false},  // a few doubles past the bound
        {"999999999999.9987", 1e12, 0.001, false},
        {"1000000000000000", 1e15, 0.001, true},
        {"1000000000000000.001", 1e15, 0.001, true},  // the same double as 1e15
        {"1000000000000000.5", 1e15, 0.001, false},
        {"999999999999999.5", 1e15, 0.001, false},
        {"1000000000000000.25", 1e15, 0.001, false},  // two doubles away
        // A tolerance large beside the numbers, answered exactly on its bound:
        // the rounding of the tolerance itself is what the slack must cover.
        {"46.22", -96.7, 142.92, true},
        {"0.027921", -0.015426, 0.043347, true},
        {"3970", -726.44, 4696.44, true},
    };
    expect_numeric_answers(cases);
}

TEST(MathAnswer, BlanksRemovedAfterTrimming) {
    struct Case {
        const char* typed;
        const char* expected;
        bool right;
    };
    const Case cases[] = {
        {"x^2+2x+1", "x^2 + 2x + 1", true},
        {"x ^ 2 + 2 x + 1", "x^2 + 2x + 1", true},
        {"X^2+2x+1", "x^2 + 2x + 1", false},
        {"1+2x+x^2", "x^2 + 2x + 1", false},
        {"\tx^2+2x+1\n", "x^2 + 2x + 1", true},
        {"\u00a0\u3000x^2+2x+1\u2028", "x^2 + 2x + 1", true},
        {"x^2+2x+\t1", "x^2 + 2x + 1", false},
        {"x^2+2x+\u00a01", "x^2 + 2x + 1", false},
        {"", "", true},
        {"", "   ", true},
        {"  ", "", true},
        {"", "0", false},
        {"2*x", "\t2*x", false},  // the expected text is not trimmed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(math_answer_right(c.typed, c.expected), c.right);
    }
}

TEST(UnicodeText, WhiteSpaceTrimming) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"", ""},
        {" \t\n\r\v\f", ""},
        {"  Paris ", "Paris"},
        {"\u00a0Paris\u3000", "Paris"},              // no-break and ideographic space
        {"\u0085\u2028Paris\u2029\u200a", "Paris"},  // next line, separators, hair space
        {"Pa ris", "Pa ris"},
        {"\u200bParis", "\u200bParis"},  // zero-width space is not White_Space
        {"\ufeffParis", "\ufeffParis"},  // nor is the byte-order mark
        {"Hà Nội\u00a0", "Hà Nội"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(trim_white_space(c.in), c.out);
    }
    EXPECT_EQ(trim_white_space(std::string("\xff ", 2)), "\xff") << "a bad byte is kept, not trimmed";
}

TEST(UnicodeText, FullLowerCasing) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"PARIS", "paris"},
        {"ΟΔΟΣ", "οδος"},  // final sigma at the end of the word
        {"ΣΟΦΟΣ ΚΑΙ", "σοφος και"},
        {"HÀ NỘI", "hà nội"},
        {"ĐÀ NẴNG", "đà nẵng"},
        {"\u0130STANBUL", "i\u0307stanbul"},  // root locale: the capital I with a dot keeps it as a combining mark
        {"STRASSE", "strasse"},
        {"ǅ", "ǆ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(unicode_lower(c.in), c.out);
    }
}

TEST(FillAnswer, CaseFoldedAgainstTheAcceptedAnswers) {
    JsonValue answers(JsonValue::Array{"Paris", 5, " Lyon", "Hà Nội", "ΟΔΟΣ", nullptr, JsonValue::Array{}});
    const auto accepted = collect_accepted_answers(&answers);
    EXPECT_EQ(accepted, (std::vector<std::string>{"paris", " lyon", "hà nội", "οδος"}));
    struct Case {
        const char* typed;
        bool right;
    };
    const Case cases[] = {
        {"paris", true},
        {"PARIS", true},
        {"Paris ", true},
        {"\u3000Paris\t", true},
        {"Pari s", false},
        {"Lyon", false},  // the stored answer keeps its leading blank and can never match
        {" Lyon", false},
        {"hà nội", true},
        {"HÀ NỘI", true},
        {"ha noi", false},
        {"ha\u0300 no\u0323\u0302i", false},  // decomposed letters differ from the stored ones
        {"οδοσ", false},
        {"ΟΔΟΣ", true},
        {"οδος", true},
        {"5", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(fill_answer_right(c.typed, accepted), c.right);
    }
    JsonValue not_a_list("Paris");
    EXPECT_TRUE(collect_accepted_answers(&not_a_list).empty());
    EXPECT_TRUE(collect_accepted_answers(nullptr).empty());
    EXPECT_FALSE(fill_answer_right("", {}));
}

TEST(DragOrderCheck, SameIdsInEveryPlace) {
    using L = std::vector<std::string>;
    struct Case {
        L order;
        L correct;
        bool right;
    };
    const Case cases[] = {
        {{"C", "B", "A"}, {"C", "B", "A"}, true},
        {{"C", "B", "A"}, {"A", "B", "C"}, false},
        {{"C", "B", "A"}, {"C", "B"}, false},       // shorter
        {{"C", "B"}, {"C", "B", "A"}, false},       // longer
        {{"C", "B", "A"}, {"C", "B", "X"}, false},  // an id no item has
        {{"a"}, {"A"}, false},                      // case counts
        {{}, {}, true},
        {{}, {"A"}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(order_right(c.order, c.correct), c.right);
}

TEST(ReorderItems, TakesOutAndPutsBack) {
    using L = std::vector<std::string>;
    const L abcd{"a", "b", "c", "d"};
    struct Case {
        std::size_t from, to;
        L out;
    };
    const Case cases[] = {
        {0, 2, {"b", "c", "a", "d"}},
        {3, 0, {"d", "a", "b", "c"}},
        {0, 3, {"b", "c", "d", "a"}},
        {2, 1, {"a", "c", "b", "d"}},
        {1, 1, abcd},
        {4, 0, abcd},
        {0, 4, abcd},
        {static_cast<std::size_t>(-1), 0, abcd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        EXPECT_EQ(viz::reorder_items(abcd, c.from, c.to), c.out);
    }
    EXPECT_EQ(viz::reorder_items({}, 0, 0), L{});
    EXPECT_EQ(viz::reorder_items({"x", "x", "y"}, 2, 0), (L{"y", "x", "x"})) << "duplicates move by place";
}

}  // namespace
}  // namespace tessaloom::blocks
