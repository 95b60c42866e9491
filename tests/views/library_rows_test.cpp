/*
 * Tests the pure row helpers of the library view: comparing, sorting and filtering scan entries,
 * cycling the sort buttons and their labels, splitting a scan into readable entries and error
 * texts, row keys, and local time formatting. The entry helper builds a LibraryEntry from a path,
 * a title and whole seconds, and paths and titles project a list so it can be compared. Titles are
 * lowercased and then compared by their UTF-8 bytes, so any non-ASCII letter sorts after every
 * ASCII one.
 */
#include "views/library/library_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library_fixtures.h"

namespace tessaloom::views {
namespace {

LibraryEntry entry(std::string path, std::string title, std::int64_t seconds = 0) {
    return LibraryEntry{std::move(path), std::move(title), UtcDateTime{seconds, 0}};
}

std::vector<std::string> paths(const std::vector<LibraryEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.path.native());
    return out;
}

std::vector<std::string> titles(const std::vector<LibraryEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.title);
    return out;
}

// The bool is the reverse flag: Title without reverse reads A to Z, and Modified with reverse is
// newest first.
constexpr LibrarySort kTitleUp{LibrarySortKey::Title, false};
constexpr LibrarySort kTitleDown{LibrarySortKey::Title, true};
constexpr LibrarySort kOldestFirst{LibrarySortKey::Modified, false};
constexpr LibrarySort kNewestFirst{LibrarySortKey::Modified, true};

TEST(LibraryRows, TitlesCompareLowerCasedByTheirUtf8Bytes) {
    struct Row {
        const char* a;
        const char* b;
        std::weak_ordering expected;
    };
    // Titles that differ only in case compare equivalent, which is what lets a stable sort keep
    // such rows in scan order.
    const std::vector<Row> rows = {
        {"Alpha", "beta", std::weak_ordering::less},
        {"beta", "Đại số", std::weak_ordering::less},
        {"zeta", "Đại số", std::weak_ordering::less},  // U+0111 lies above every ASCII byte
        {"ĐẠI", "đại", std::weak_ordering::equivalent},
        {"ab", "abc", std::weak_ordering::less},  // a prefix first
        {"ABC", "ab", std::weak_ordering::greater},
        {"", "a", std::weak_ordering::less},
        {"Same", "same", std::weak_ordering::equivalent},
        {"Z", "a", std::weak_ordering::greater},  // not the bytes of the raw text
    };
    for (const auto& r : rows) {
        EXPECT_EQ(compare_library_rows(kTitleUp, entry("x", r.a), entry("y", r.b)), r.expected) << r.a << " / " << r.b;
        // 0 <=> expected swaps less and greater and leaves equivalent alone, which is what
        // reversing the title order must give.
        EXPECT_EQ(compare_library_rows(kTitleDown, entry("x", r.a), entry("y", r.b)), 0 <=> r.expected)
            << r.a << " / " << r.b;
    }
}

TEST(LibraryRows, TimesCompareEarlierFirst) {
    const auto early = entry("e", "T", 10);
    const auto late = entry("l", "T", 20);
    // Same seconds, one more nanosecond: the nanoseconds still decide the order.
    const LibraryEntry late_by_a_nanosecond{"n", "T", UtcDateTime{10, 1}};
    EXPECT_EQ(compare_library_rows(kOldestFirst, early, late), std::weak_ordering::less);
    EXPECT_EQ(compare_library_rows(kNewestFirst, early, late), std::weak_ordering::greater);
    EXPECT_EQ(compare_library_rows(kOldestFirst, early, late_by_a_nanosecond), std::weak_ordering::less);
    EXPECT_EQ(compare_library_rows(kNewestFirst, early, early), std::weak_ordering::equivalent);
}

TEST(LibraryRows, SortingKeepsEqualRowsInScanOrderBothWays) {
    // Scan order: p1 .. p5. p1, p3 and p5 share their title (in different
    // cases) and p2 and p4 their time.
    const std::vector<LibraryEntry> scan = {
        entry("p1", "Same", 30),
        entry("p2", "Other", 50),
        entry("p3", "same", 10),
        entry("p4", "Đại số", 50),
        entry("p5", "SAME", 20),
    };
    struct Row {
        LibrarySort sort;
        std::vector<std::string> expected;
    };
    // Title up gives Other, then the three Same rows in scan order p1, p3, p5, then Đại số;
    // reversed, the tied rows stay p1, p3, p5. Newest first keeps p2 before p4 because both have
    // time 50.
    const std::vector<Row> rows = {
        {kTitleUp, {"p2", "p1", "p3", "p5", "p4"}},
        {kTitleDown, {"p4", "p1", "p3", "p5", "p2"}},
        {kOldestFirst, {"p3", "p5", "p1", "p2", "p4"}},
        {kNewestFirst, {"p2", "p4", "p1", "p5", "p3"}},
    };
    for (const auto& r : rows) {
        auto sorted = scan;
        sort_library_rows(sorted, r.sort);
        EXPECT_EQ(paths(sorted), r.expected) << static_cast<int>(r.sort.key) << r.sort.reverse;
    }
}

TEST(LibraryRows, TitleOrderReadsAlphaBetaDaiSo) {
    std::vector<LibraryEntry> rows = {
        entry("1", "beta"), entry("2", "Đại số"), entry("3", "Alpha"), entry("4", "zeta")};
    sort_library_rows(rows, kTitleUp);
    EXPECT_EQ(titles(rows), (std::vector<std::string>{"Alpha", "beta", "zeta", "Đại số"}));
}

TEST(LibraryRows, FilterLowerCasesBothSidesAndTrimsNothing) {
    const std::vector<LibraryEntry> all = {
        entry("1", "Đại số tuyến tính"),
        entry("2", "Hình học"),
        entry("3", "Xác suất"),
        entry("4", "Σίσυφος"),
    };
    struct Row {
        const char* filter;
        std::vector<std::string> expected;
    };
    // A space matches any title with an inner space, so "học " with a trailing space matches
    // nothing, and the empty filter keeps every row.
    const std::vector<Row> rows = {
        {"", {"1", "2", "3", "4"}},
        {"ĐẠI", {"1"}},
        {" ", {"1", "2", "3"}},
        {"HÌ", {"2"}},
        {"học ", {}},
        {"ΣΊΣΥΦΟΣ", {"4"}},  // the final sigma lowers like the title's
        {"x", {"3"}},
        {"nothing", {}},
    };
    for (const auto& r : rows) EXPECT_EQ(paths(filter_library_rows(all, r.filter)), r.expected) << r.filter;
}

TEST(LibraryRows, SortButtonsTurnRoundOrStartReversed) {
    // A default LibrarySort is Modified reversed, as the labels below show.
    LibrarySort s;  // newest first
    EXPECT_EQ(sort_button_label(s, LibrarySortKey::Title), "Tiêu đề ⇅");
    EXPECT_EQ(sort_button_label(s, LibrarySortKey::Modified), "Ngày sửa ↓");
    struct Step {
        LibrarySortKey click;
        LibrarySort after;
        const char* title_label;
        const char* time_label;
    };
    // Clicking the active key flips its direction; clicking the other key starts that key
    // reversed, and the inactive button always shows the neutral ⇅ label.
    const std::vector<Step> steps = {
        {LibrarySortKey::Title, kTitleDown, "Tiêu đề ↓", "Ngày sửa ⇅"},
        {LibrarySortKey::Title, kTitleUp, "Tiêu đề ↑", "Ngày sửa ⇅"},
        {LibrarySortKey::Modified, kNewestFirst, "Tiêu đề ⇅", "Ngày sửa ↓"},
        {LibrarySortKey::Modified, kOldestFirst, "Tiêu đề ⇅", "Ngày sửa ↑"},
        {LibrarySortKey::Title, kTitleDown, "Tiêu đề ↓", "Ngày sửa ⇅"},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        s = click_sort_button(s, steps[i].click);
        EXPECT_EQ(s, steps[i].after) << "step " << i;
        EXPECT_EQ(sort_button_label(s, LibrarySortKey::Title), steps[i].title_label) << "step " << i;
        EXPECT_EQ(sort_button_label(s, LibrarySortKey::Modified), steps[i].time_label) << "step " << i;
    }
}

TEST(LibraryRows, SplitKeepsScanOrderAndShowsErrorTexts) {
    const LibraryScan scan = {
        LessonFileError{LessonFileCorrupt{"expected value at line 1 column 1"}},
        entry("b", "B"),
        LessonFileError{LessonFileTransientRead{"Permission denied (os error 13)"}},
        entry("a", "A"),
        LessonFileError{LessonFileUnsupportedSchemaVersion{"v2", {"nerolith-v3.0"}}},
    };
    // Entries keep their scan order, and each error becomes its to_string text in a separate list,
    // also in scan order.
    const LibraryRows rows = split_library_result(scan);
    EXPECT_EQ(paths(rows.readable), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(rows.unreadable,
              (std::vector<std::string>{
                  "file is corrupt: expected value at line 1 column 1",
                  "transient read error: Permission denied (os error 13)",
                  "unsupported schema_version: found \"v2\", supported [\"nerolith-v3.0\"]",
              }));
}

TEST(LibraryRows, KeysOfNamesShowingTheSameTextDiffer) {
    const auto a = entry("/l/\xff.json", "T");
    const auto b = entry("/l/\xfe.json", "T");
    // Keys come from the path bytes, so two non-UTF-8 names that display alike stay distinct,
    // while a UTF-8 path is its own key unchanged.
    EXPECT_NE(library_row_key(a), library_row_key(b));
    EXPECT_EQ(library_row_key(entry("/l/bài.json", "T")), "/l/bài.json");
}

TEST(LibraryRows, TimesShowInTheLocalZone) {
    struct Row {
        const char* tz;
        std::int64_t seconds;
        const char* expected;
    };
    const std::vector<Row> rows = {
        {"UTC0", 1'772'874'300, "2026-03-07 09:05"},
        {"ICT-7", 1'772'874'300, "2026-03-07 16:05"},
        {"UTC0", 0, "1970-01-01 00:00"},
        {"EST5", 0, "1969-12-31 19:00"},
    };
    // Each guard sets TZ for one row and restores it at the end of the loop body, so no row leaks
    // its zone into the next; EST5 puts the epoch on the evening before.
    for (const auto& r : rows) {
        testing::TimeZone zone(r.tz);
        EXPECT_EQ(format_modified_time(UtcDateTime{r.seconds, 0}), r.expected) << r.tz;
    }
}

}  // namespace
}  // namespace tessaloom::views
