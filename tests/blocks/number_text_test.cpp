/*
 * Tests the number text helpers. read_strict_number must accept a whole string as a decimal number
 * or return nullopt. fixed_decimals and plain_number_text write doubles as text. The grammar table
 * lists texts that are accepted and texts that are rejected; NaN is checked on its own because it
 * never compares equal. The last test switches the process to a locale with a decimal comma,
 * building that locale with localedef when the system lacks it, and checks that none of the
 * helpers change.
 */
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "blocks/number_text.h"
#include "tests/support/temp_dir.h"

namespace tessaloom::blocks {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ReadStrictNumber, TheGrammarTable) {
    struct Case {
        const char* text;
        // nullopt means the text must be rejected.
        std::optional<double> value;
    };
    // Exponents that overflow read as signed infinity and ones that underflow read as zero;
    // surrounding blanks, group separators, hex forms, NaN payloads, partial words and non-ASCII
    // digits are all rejected.
    const Case cases[] = {
        {"5", 5.0},
        {"+5", 5.0},
        {"-5", -5.0},
        {"9.81", 9.81},
        {"5.", 5.0},
        {".5", 0.5},
        {"-.5", -0.5},
        {"0009.8100", 9.81},
        {"1e3", 1000.0},
        {"1E-2", 0.01},
        {"2.5e+2", 250.0},
        {".5e1", 5.0},
        {"inf", kInf},
        {"INF", kInf},
        {"-Infinity", -kInf},
        {"+iNfInItY", kInf},
        {"1e400", kInf},
        {"-1e400", -kInf},
        {"1e99999999999999999999", kInf},
        {"1e-400", 0.0},
        {"0e99999", 0.0},
        {"4.9e-324", std::numeric_limits<double>::denorm_min()},
        {"", std::nullopt},
        {".", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {" 9.81", std::nullopt},
        {"9.81 ", std::nullopt},
        {"9.81\n", std::nullopt},
        {"\t5", std::nullopt},
        {"9,81", std::nullopt},
        {"1,000", std::nullopt},
        {"1 000", std::nullopt},
        {"1_000", std::nullopt},
        {"0x10", std::nullopt},
        {"0x1p3", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"e5", std::nullopt},
        {"1e2.5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"--5", std::nullopt},
        {"+-5", std::nullopt},
        {"5-", std::nullopt},
        {"nan(1)", std::nullopt},
        {"infin", std::nullopt},
        {"in", std::nullopt},
        {"inf5", std::nullopt},
        {"five", std::nullopt},
        {"５", std::nullopt},  // a full-width digit
        {"٣", std::nullopt},   // an Arabic-Indic digit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto got = read_strict_number(c.text);
        // ASSERT ends this case before *got is read when the result is missing.
        ASSERT_EQ(got.has_value(), c.value.has_value());
        if (c.value) {
            EXPECT_EQ(*got, *c.value);
            // EXPECT_EQ treats 0.0 and -0.0 as equal, so the sign is compared separately.
            EXPECT_EQ(std::signbit(*got), std::signbit(*c.value));
        }
    }
}

TEST(ReadStrictNumber, NanInAnyCaseAndSign) {
    // NaN fails every equality test, so only its kind is checked here.
    for (const char* text : {"nan", "NaN", "NAN", "-nan", "+nan"}) {
        auto got = read_strict_number(text);
        ASSERT_TRUE(got) << text;
        EXPECT_TRUE(std::isnan(*got)) << text;
    }
    EXPECT_EQ(std::signbit(*read_strict_number("-0")), true) << "the sign of zero is kept";
    EXPECT_EQ(std::signbit(*read_strict_number("-1e-400")), true);
}

TEST(NumberTexts, FixedDecimalsAndPlainText) {
    EXPECT_EQ(fixed_decimals(9.81, 3), "9.810");
    EXPECT_EQ(fixed_decimals(-0.5, 2), "-0.50");
    EXPECT_EQ(fixed_decimals(2.675, 2), "2.67") << "2.675 is stored a little below itself";
    EXPECT_EQ(fixed_decimals(1234567.0, 2), "1234567.00") << "no group separator";
    // Large values are written out in full, with no exponent form.
    EXPECT_EQ(fixed_decimals(1e21, 2), "1000000000000000000000.00");
    EXPECT_EQ(fixed_decimals(kInf, 2), "inf");
    EXPECT_EQ(plain_number_text(10.0), "10");
    EXPECT_EQ(plain_number_text(0.25), "0.25");
    EXPECT_EQ(plain_number_text(0.1), "0.1");
    EXPECT_EQ(plain_number_text(-2.5), "-2.5");
    EXPECT_EQ(plain_number_text(1e21), "1000000000000000000000");
    // Small values are also written without an exponent.
    EXPECT_EQ(plain_number_text(1e-7), "0.0000001");
}

// The window sets the process locale from the environment; a decimal comma
// there must change neither what the learner's "9.81" means nor how numbers
// are written.
TEST(NumberTexts, TheProcessLocaleIsIgnored) {
    // The temporary directory holds the locale when it has to be built for this test.
    tessaloom::testing::TempDir dir("tessaloom-locale");
    // The current locale name is copied before it is changed, so it can be restored at the end.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const char* name = "de_DE.UTF-8";
    // setlocale returns null when the locale is not installed.
    if (!std::setlocale(LC_ALL, name)) {
        // Build the locale privately when the system has not got it.
        const std::string cmd = "localedef -i de_DE -f UTF-8 '" + (dir.path() / name).string() + "' >/dev/null 2>&1";
        // LOCPATH points the C library at the built locale, and then the locale is tried again.
        if (std::system(cmd.c_str()) == 0) {
            ::setenv("LOCPATH", dir.path().c_str(), 1);
            std::setlocale(LC_ALL, name);
        }
    }
    // Skip unless the locale really took effect, clearing LOCPATH first.
    if (std::string(std::setlocale(LC_ALL, nullptr)) != name) {
        ::unsetenv("LOCPATH");
        GTEST_SKIP() << "no locale with a decimal comma (de_DE.UTF-8) could be set or built";
    }
    // Confirm that the locale writes a comma, so the checks below really test something.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << "the locale really writes a decimal comma";

    EXPECT_EQ(read_strict_number("9.81"), 9.81);
    EXPECT_EQ(read_strict_number("9,81"), std::nullopt);
    EXPECT_EQ(fixed_decimals(9.81, 3), "9.810");
    EXPECT_EQ(plain_number_text(0.25), "0.25");

    // Restore the saved locale; a skip above returns before reaching this line.
    std::setlocale(LC_ALL, saved.c_str());
    ::unsetenv("LOCPATH");
}

}  // namespace
}  // namespace tessaloom::blocks
