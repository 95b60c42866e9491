#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace tessaloom {

// An instant in UTC to the nanosecond: whole seconds since 1970-01-01
// 00:00:00 UTC (negative before it) and the nanoseconds of that second.
struct UtcDateTime {
    std::int64_t seconds = 0;
    std::uint32_t nanos = 0;  // 0 to 999'999'999

    friend bool operator==(const UtcDateTime&, const UtcDateTime&) = default;
    friend auto operator<=>(const UtcDateTime&, const UtcDateTime&) = default;
};

// The current UTC time as whole milliseconds since 1970-01-01 (the nanoseconds
// of the second divided by 1'000'000, remainder dropped); 0 before 1970.
std::uint64_t now_ms();

// The current UTC time in nanoseconds since 1970-01-01; 0 before 1970.
std::uint64_t now_ns_since_epoch();

// The current UTC time of the system clock.
UtcDateTime now_utc();

// The instant at a count of milliseconds since 1970-01-01.
UtcDateTime utc_from_ms(std::uint64_t unix_ms);

// The UTC date and time of an instant, field by field (proleptic Gregorian).
struct CivilDateTime {
    std::int64_t year = 1970;
    unsigned month = 1, day = 1, hour = 0, minute = 0, second = 0;
    std::uint32_t nanos = 0;
};
CivilDateTime to_civil(const UtcDateTime& t);
// Seconds since 1970-01-01 for a civil date (fields already in range).
std::int64_t seconds_from_civil(std::int64_t year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                                unsigned second);

// RFC 3339 text in UTC with the designator "Z": YYYY-MM-DDTHH:MM:SS, then a
// fraction only when the nanoseconds are not zero (3 digits for whole
// milliseconds, else 6 for whole microseconds, else 9), then "Z".
std::string format_rfc3339(const UtcDateTime& t);

// Reads RFC 3339 text with any UTC offset (or "Z") and converts it to UTC.
// A leap second (:60) is read as the first instant of the next minute. An
// instant outside the years 0000 to 9999 in UTC is out of range. The
// error is one of the date parser's descriptions: "input is out of range",
// "no possible date and time matching input", "input is not enough for
// unique date and time", "input contains invalid characters", "premature end
// of input", "trailing input".
[[nodiscard]] std::expected<UtcDateTime, std::string> parse_rfc3339(std::string_view text);

// The pattern of the local date and time shown next to lesson files.
inline constexpr std::string_view kLocalMinutePattern = "%Y-%m-%d %H:%M";

// The instant as local time in a strftime pattern (the time zone of the
// process, from TZ or the system's setting).
std::string format_local_time(const UtcDateTime& t, std::string_view pattern = kLocalMinutePattern);

}  // namespace tessaloom
