/*
 * Reads the system clock, converts between instants and UTC calendar fields, and formats and
 * parses RFC 3339 text. Day counts go through days_from_civil and civil_from_days, which split
 * time into 400-year eras of 146'097 days so one piece of arithmetic serves years before and after
 * 1970. floor_div keeps that split correct for negative values. Formatting goes from seconds to
 * fields to text; parsing goes from text through a Cursor to fields and back to seconds through
 * seconds_from_civil.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <cstdio>

#include "platform/try.h"

namespace tessaloom {

namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;

// Division rounding toward negative infinity, where C++ division truncates toward zero:
// floor_div(-1, 86'400) has q = 0 and a nonzero remainder with mixed signs, so it gives -1, and
// the second before the epoch falls on day -1.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
    // Counts the year from March, so the leap day is the last day of the shifted year and January
    // and February belong to the year before. The month index is then 0 for March and 10 for
    // January, and (153 * index + 2) / 5 gives the days before that month, e.g. 306 for January.
    y -= m <= 2;
    const std::int64_t era = floor_div(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146'097 + doe - 719'468;
}

// The inverse of days_from_civil. Tracing day 0: z becomes 719'468, era 4, doe 135'080, yoe 369,
// so y is 1969 with doy 306; mp is 10, which gives day 1 of month 1, and because the month is at
// most 2 the year steps to 1970.
void civil_from_days(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719'468;
    const std::int64_t era = floor_div(z, 146'097);
    const std::int64_t doe = z - era * 146'097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    y = yoe + era * 400;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    y += m <= 2;
}

bool is_leap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned days_in_month(std::int64_t y, unsigned m) {
    static constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && is_leap(y) ? 29 : days[m - 1];
}

}  // namespace

std::uint64_t now_ns_since_epoch() {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
                  .count();
    return ns < 0 ? 0 : static_cast<std::uint64_t>(ns);
}

std::uint64_t now_ms() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    if (ts.tv_sec < 0) return 0;
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000 + static_cast<std::uint64_t>(ts.tv_nsec) / 1'000'000;
}

UtcDateTime now_utc() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return {static_cast<std::int64_t>(ts.tv_sec), static_cast<std::uint32_t>(ts.tv_nsec)};
}

// Splits into whole seconds and the remaining milliseconds scaled to nanoseconds, e.g. 1'500 ms
// gives 1 second and 500'000'000 ns.
UtcDateTime utc_from_ms(std::uint64_t unix_ms) {
    return {static_cast<std::int64_t>(unix_ms / 1000), static_cast<std::uint32_t>(unix_ms % 1000) * 1'000'000};
}

CivilDateTime to_civil(const UtcDateTime& t) {
    CivilDateTime c;
    // floor_div keeps rest between 0 and 86'399 even for negative seconds: -1 gives day -1 and
    // rest 86'399, which is 23:59:59.
    const std::int64_t days = floor_div(t.seconds, kSecondsPerDay);
    std::int64_t rest = t.seconds - days * kSecondsPerDay;
    civil_from_days(days, c.year, c.month, c.day);
    c.hour = static_cast<unsigned>(rest / 3600);
    c.minute = static_cast<unsigned>(rest / 60 % 60);
    c.second = static_cast<unsigned>(rest % 60);
    c.nanos = t.nanos;
    return c;
}

std::int64_t seconds_from_civil(std::int64_t year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                                unsigned second) {
    return days_from_civil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

std::string format_rfc3339(const UtcDateTime& t) {
    const CivilDateTime c = to_civil(t);
    char buf[64];
    // Beyond four digits the year carries its sign, as ISO 8601 extends it.
    const char* year_form = c.year >= 0 && c.year <= 9999 ? "%04lld" : "%+05lld";
    // snprintf returns the count it wrote, so n moves the write position past each piece; 64 bytes
    // hold a signed 64-bit year plus the rest.
    int n = std::snprintf(buf, sizeof buf, year_form, static_cast<long long>(c.year));
    n +=
        std::snprintf(buf + n, sizeof buf - n, "-%02u-%02uT%02u:%02u:%02u", c.month, c.day, c.hour, c.minute, c.second);
    if (c.nanos != 0) {
        // Chooses the shortest of 3, 6 or 9 digits that loses nothing: 500'000'000 ns gives .500,
        // 1'000 ns gives .000001, and 1'500 ns gives .000001500.
        if (c.nanos % 1'000'000 == 0) n += std::snprintf(buf + n, sizeof buf - n, ".%03u", c.nanos / 1'000'000);
        else if (c.nanos % 1'000 == 0) n += std::snprintf(buf + n, sizeof buf - n, ".%06u", c.nanos / 1'000);
        else n += std::snprintf(buf + n, sizeof buf - n, ".%09u", c.nanos);
    }
    std::string out(buf, static_cast<std::size_t>(n));
    out += 'Z';
    return out;
}

namespace {

constexpr const char* kOutOfRange = "input is out of range";
constexpr const char* kInvalid = "input contains invalid characters";
constexpr const char* kTooShort = "premature end of input";
constexpr const char* kTooLong = "trailing input";

// Reads the text from left to right; i is the index of the next unread character, and each failure
// is one of the fixed descriptions above.
struct Cursor {
    std::string_view s;
    std::size_t i = 0;

    bool at_end() const { return i >= s.size(); }
    // Exactly n digits; the error says why there were not.
    [[nodiscard]] std::expected<unsigned, const char*> digits(int n) {
        unsigned v = 0;
        for (int k = 0; k < n; ++k) {
            if (at_end()) return std::unexpected(kTooShort);
            char c = s[i];
            if (c < '0' || c > '9') return std::unexpected(kInvalid);
            v = v * 10 + static_cast<unsigned>(c - '0');
            ++i;
        }
        return v;
    }
    // Accepts one character from up to three choices, with '\0' marking an unused choice, so a
    // '\0' in the text is refused unless c1 is '\0'.
    [[nodiscard]] std::expected<void, const char*> expect(char c1, char c2 = '\0', char c3 = '\0') {
        if (at_end()) return std::unexpected(kTooShort);
        char c = s[i];
        if (c != c1 && (c2 == '\0' || c != c2) && (c3 == '\0' || c != c3)) return std::unexpected(kInvalid);
        ++i;
        return {};
    }
};

}  // namespace

std::expected<UtcDateTime, std::string> parse_rfc3339(std::string_view text) {
    Cursor cur{text};
    const unsigned year = TRY(cur.digits(4));
    TRY(cur.expect('-'));
    const unsigned month = TRY(cur.digits(2));
    TRY(cur.expect('-'));
    const unsigned day = TRY(cur.digits(2));
    TRY(cur.expect('T', 't', ' '));
    const unsigned hour = TRY(cur.digits(2));
    TRY(cur.expect(':'));
    const unsigned minute = TRY(cur.digits(2));
    TRY(cur.expect(':'));
    const unsigned second = TRY(cur.digits(2));
    std::uint32_t nanos = 0;
    if (!cur.at_end() && cur.s[cur.i] == '.') {
        ++cur.i;
        int count = 0;
        while (!cur.at_end() && cur.s[cur.i] >= '0' && cur.s[cur.i] <= '9') {
            // Digits past the ninth are below a nanosecond and are dropped.
            if (count < 9) nanos = nanos * 10 + static_cast<std::uint32_t>(cur.s[cur.i] - '0');
            ++count;
            ++cur.i;
        }
        if (count == 0) return std::unexpected(std::string(cur.at_end() ? kTooShort : kInvalid));
        // Scales a short fraction up to nanoseconds: ".5" is read as 5 with count 1 and is
        // multiplied by 10 eight times, giving 500'000'000.
        for (int k = count; k < 9; ++k) nanos *= 10;
    }
    if (cur.at_end()) return std::unexpected(std::string(kTooShort));
    std::int64_t offset_seconds = 0;
    char z = cur.s[cur.i];
    if (z == 'Z' || z == 'z') {
        ++cur.i;
    } else if (z == '+' || z == '-') {
        ++cur.i;
        const unsigned oh = TRY(cur.digits(2));
        TRY(cur.expect(':'));
        const unsigned om = TRY(cur.digits(2));
        if (oh > 23 || om > 59) return std::unexpected(std::string(kOutOfRange));
        // A positive offset lies east of UTC, so its seconds are subtracted below: 10:00 at +07:00
        // becomes 03:00 UTC.
        offset_seconds = (z == '+' ? 1 : -1) * static_cast<std::int64_t>(oh * 3600 + om * 60);
    } else {
        return std::unexpected(std::string(kInvalid));
    }
    if (!cur.at_end()) return std::unexpected(std::string(kTooLong));

    // Fields are checked only after the whole text has been read, so trailing input is reported
    // before a range error. days_in_month refuses day 29 of February in a year that is not a leap
    // year.
    if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) || hour > 23 || minute > 59 ||
        second > 60)
        return std::unexpected(std::string(kOutOfRange));
    // A leap second carries into the next minute, as POSIX time counts it.
    std::int64_t secs = seconds_from_civil(year, month, day, hour, minute, 0) + second - offset_seconds;
    // An offset can carry the instant out of the four-digit years, which the
    // "Z" text cannot write back; such a time would load once and then never
    // again, so it is refused here.
    static const std::int64_t first = seconds_from_civil(0, 1, 1, 0, 0, 0);
    static const std::int64_t last = seconds_from_civil(9999, 12, 31, 23, 59, 59);
    if (secs < first || secs > last) return std::unexpected(std::string(kOutOfRange));
    return UtcDateTime{secs, nanos};
}

// Returns an empty string when the local conversion fails, and also when strftime's result does
// not fit in 256 bytes or is itself empty, because strftime then returns 0.
std::string format_local_time(const UtcDateTime& t, std::string_view pattern) {
    std::time_t tt = static_cast<std::time_t>(t.seconds);
    std::tm local{};
    if (!localtime_r(&tt, &local)) return {};
    std::string fmt(pattern);
    char buf[256];
    std::size_t n = std::strftime(buf, sizeof buf, fmt.c_str(), &local);
    return std::string(buf, n);
}

}  // namespace tessaloom
