/*
 * Checks the clock helpers: now_ms and now_utc against a fixed instant and against each other,
 * round trips between format_rfc3339 and parse_rfc3339, offsets and loose spellings folded into
 * UTC, the exact error texts of the parser, and format_local_time under a TZ set only for the
 * test. The tables compare in both directions where they can, so a change to either the formatter
 * or the parser shows up.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/clock.h"
#include "tests/support/scoped_env.h"

namespace tessaloom {
namespace {

// 2024-05-06T07:08:09Z
constexpr std::int64_t kMay6 = 1'714'979'289;

TEST(Clock, NowIsAfter2024AndConsistent) {
    std::uint64_t ms = now_ms();
    EXPECT_GT(ms, static_cast<std::uint64_t>(kMay6) * 1000);
    UtcDateTime t = now_utc();
    EXPECT_LT(t.nanos, 1'000'000'000u);
    // now_ms is read before now_utc, so its whole seconds can only be at or below the later
    // reading's seconds.
    EXPECT_LE(ms / 1000, static_cast<std::uint64_t>(t.seconds));
    // 1,500 ms splits into 1 whole second and 500 ms, that is 500,000,000 ns.
    EXPECT_EQ(utc_from_ms(1'500), (UtcDateTime{1, 500'000'000}));
}

TEST(Clock, FormatsRfc3339WithTheShortestFraction) {
    // Nanoseconds count forward from the seconds value, so {-1, 999,000,000} is one millisecond
    // before the epoch.
    struct Case {
        UtcDateTime t;
        const char* text;
    } cases[] = {
        {{kMay6, 0}, "2024-05-06T07:08:09Z"},
        {{kMay6, 250'000'000}, "2024-05-06T07:08:09.250Z"},
        {{kMay6, 125'000}, "2024-05-06T07:08:09.000125Z"},
        {{kMay6, 125}, "2024-05-06T07:08:09.000000125Z"},
        {{0, 0}, "1970-01-01T00:00:00Z"},
        {{-1, 999'000'000}, "1969-12-31T23:59:59.999Z"},
        {{951'782'400, 0}, "2000-02-29T00:00:00Z"},
        {{253'402'300'799, 0}, "9999-12-31T23:59:59Z"},
    };
    // The fraction is printed in groups of three digits, as few as needed: 250,000,000 ns gives
    // .250, 125,000 ns gives .000125, 125 ns needs all nine digits, and zero prints no fraction.
    for (const auto& c : cases) {
        EXPECT_EQ(format_rfc3339(c.t), c.text);
        auto back = parse_rfc3339(c.text);
        ASSERT_TRUE(back) << c.text << ": " << back.error();
        EXPECT_EQ(*back, c.t) << c.text;
    }
}

TEST(Clock, ParsesOffsetsIntoUtc) {
    struct Case {
        const char* text;
        UtcDateTime t;
    } cases[] = {
        {"2024-05-06T09:08:09+02:00", {kMay6, 0}},
        {"2024-05-06T02:38:09-04:30", {kMay6, 0}},
        {"2024-05-06t07:08:09z", {kMay6, 0}},
        {"2024-05-06 07:08:09.5Z", {kMay6, 500'000'000}},
        {"2024-05-06T07:08:09.1234567891Z", {kMay6, 123'456'789}},
        {"2016-12-31T23:59:60Z", {1'483'228'800, 0}},  // leap second
    };
    // An offset is subtracted to reach UTC: 09:08:09 at +02:00 and 02:38:09 at -04:30 both give
    // 07:08:09Z. A tenth fraction digit leaves the nanoseconds at 123,456,789, and second 60 lands
    // on the following midnight.
    for (const auto& c : cases) {
        auto t = parse_rfc3339(c.text);
        ASSERT_TRUE(t) << c.text << ": " << t.error();
        EXPECT_EQ(*t, c.t) << c.text;
    }
}

TEST(Clock, RejectsBadDateTimesWithTheParserDescriptions) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "premature end of input"},
        {"2024-05-06", "premature end of input"},
        {"2024-05-06T07:08:09", "premature end of input"},
        {"2024-05-06T07:08:09.Z", "input contains invalid characters"},
        {"2024/05/06T07:08:09Z", "input contains invalid characters"},
        {"2024-05-06T07:08:09Zx", "trailing input"},
        {"2024-13-06T07:08:09Z", "input is out of range"},
        {"2023-02-29T07:08:09Z", "input is out of range"},
        {"2024-05-06T24:08:09Z", "input is out of range"},
        {"2024-05-06T07:08:09+24:00", "input is out of range"},
        {"not a date", "input contains invalid characters"},
        // In range as written, but not in UTC: its "Z" text would need year -1.
        {"0000-01-01T00:30:00+01:00", "input is out of range"},
        {"9999-12-31T23:30:00-01:00", "input is out of range"},
    };
    // A time with no offset ends too early, and a fraction point without digits counts as an
    // invalid character. Each field is range-checked, including a 29th of February in a year
    // without one and an offset of 24 hours.
    for (const auto& c : cases) {
        auto t = parse_rfc3339(c.text);
        ASSERT_FALSE(t) << c.text;
        EXPECT_EQ(t.error(), c.error) << c.text;
    }
}

TEST(Clock, FormatsLocalTimeInTheProcessTimeZone) {
    {
        testing::ScopedEnv tz("TZ", "UTC-7");  // POSIX sign: seven hours east of UTC
        // ScopedEnv only changes the variable; tzset makes the C library reread TZ before
        // formatting.
        tzset();
        // 07:08 UTC plus seven hours gives 14:08, printed without seconds.
        EXPECT_EQ(format_local_time({kMay6, 0}), "2024-05-06 14:08");
    }
    // Runs after ScopedEnv has put TZ back on leaving the block, so later tests format in the
    // process's own zone.
    tzset();  // the time zone the process had
}

}  // namespace
}  // namespace tessaloom
