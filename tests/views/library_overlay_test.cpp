/*
 * Tests the library overlay inside a host that mounts it only while a boolean signal holds; the
 * overlay's close callback clears that signal. The LibraryPage fixture fixes the time zone to UTC,
 * owns a temporary folder and drives the fake scheduler. Its settle runs posted work only, so the
 * folder scan stays queued on the blocking pool until finish_scan runs those jobs and settles
 * after each batch. Helpers read the count text, row titles and error-badge tooltips from the
 * rendered document. The tests cover the skeleton shown while scanning, the delayed filter on the
 * fake clock, sorting, closing, and scans cut short by a close.
 */
#include "views/library/library_overlay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "library_fixtures.h"
#include "page.h"
#include "tests/support/child.h"
#include "tests/support/temp_dir.h"
#include "views/view.h"

namespace tessaloom::views {
namespace {

using namespace std::chrono_literals;
using tessaloom::testing::TempDir;
using testing::lesson_at;

constexpr const char* kNoLessons = "Không tìm thấy bài học nào trong thư mục này.";
constexpr const char* kNoMatch = "Không có bài học nào khớp với bộ lọc.";

// The overlay inside an owner that shows it while `open` holds, as App does.
struct HostProps {
    std::filesystem::path folder;
    Signal<bool> open;
    bool operator==(const HostProps&) const = default;
};

// Wraps on_close in use_callback so the overlay gets a callback that sets the shared open signal
// to false. when(p.open(), ...) then drops the overlay from the tree, which is why a close shows
// up as the backdrop vanishing from the document.
Node Host(const HostProps& p) {
    // Copied so the lambda captures the signal by value instead of reaching into the props
    // reference.
    auto open = p.open;
    auto on_close = use_callback<void()>([open] { open.set(false); });
    return el(
        "div", {id("host")}, {when(p.open(), component(LibraryOverlay, LibraryOverlayProps{p.folder, on_close}))});
}

struct LibraryPage : testing::Page {
    // Posted work only: the scan waits on the pool until finish_scan().
    void settle() { sched.run_pending(); }
    // Fixed to UTC so formatted modification times do not depend on the host's zone; the guard
    // puts TZ back when the page is destroyed.
    testing::TimeZone zone{"UTC0"};
    TempDir dir;
    // Starts true so show() mounts the overlay at once; tests set it back to true to reopen after
    // a close.
    Signal<bool> open{true};

    // Mounts the host and runs posted work only, so after this the scan's listing job sits queued
    // on the pool and has not run.
    void show(std::filesystem::path folder) {
        rt.mount(component(Host, HostProps{std::move(folder), open}));
        settle();
    }
    void show() { show(dir.path()); }
    // Lets the pool finish the scan (the listing, then one job per file),
    // then the page catch up.
    void finish_scan() {
        // Each finished blocking job can queue the next one (the listing queues the first file,
        // each file the next), so the loop repeats until settling leaves nothing pending on the
        // pool.
        while (sched.pending_blocking() > 0) {
            sched.run_blocking_jobs();
            settle();
        }
    }
    void type(std::string text) {
        doc.input(doc.get("library-filter-input"), std::move(text));
        settle();
    }
    void click(std::string_view html_id) {
        doc.click(doc.get(html_id));
        settle();
    }
    // The list body is the panel's last child; the heading is its first.
    NodeId list() const {
        const auto panel = doc.children(doc.get("library-overlay-panel"));
        return panel.back();
    }
    std::vector<std::string> row_titles() const {
        std::vector<std::string> out;
        for (auto row : doc.by_class("library-row")) out.push_back(doc.text_content(doc.children(row).front()));
        return out;
    }
    std::optional<std::string> count_text() const {
        // The count is the heading's middle child; while the scan runs the heading does not have
        // three children, so no count is reported.
        const auto heading = doc.children(doc.children(doc.get("library-overlay-panel")).front());
        if (heading.size() != 3) return std::nullopt;
        return doc.text_content(heading[1]);
    }
    std::vector<std::string> tooltips() const {
        std::vector<std::string> out;
        for (auto badge : doc.by_text("!")) out.push_back(doc.attr(badge, "title").value_or("<none>"));
        return out;
    }
};

TEST(LibraryOverlay, SkeletonWhileTheScanRunsThenTheRows) {
    LibraryPage pg;
    lesson_at(pg.dir, "a.json", "Giải tích", 1'772'874'300);
    pg.show();
    // Showing queues exactly one job, the folder listing, and none has run yet.
    EXPECT_EQ(pg.sched.pending_blocking(), 1u);
    EXPECT_EQ(pg.count_text(), std::nullopt) << "no count while scanning";
    // Five placeholder rows stand in for the list; the first bar of row i is 60 + 7·i percent
    // wide, so the widths run 60, 67, 74, 81 and 88%.
    const auto skeleton = pg.doc.children(pg.list());
    ASSERT_EQ(skeleton.size(), 5u);
    for (std::size_t i = 0; i < skeleton.size(); ++i) {
        EXPECT_EQ(
            pg.doc.attr(skeleton[i], "style"),
            "display:grid;grid-template-columns:1fr 10rem;padding:0.75rem 1.25rem;border-bottom:1px solid #f1f3f5;");
        const auto bars = pg.doc.children(skeleton[i]);
        ASSERT_EQ(bars.size(), 2u);
        EXPECT_EQ(pg.doc.attr(bars[0], "style"),
                  "height:1rem;border-radius:4px;background:#e9ecef;width:" + std::to_string(60 + 7 * i) + "%;");
        EXPECT_EQ(pg.doc.attr(bars[1], "style"),
                  "height:1rem;border-radius:4px;background:#e9ecef;width:70%;justify-self:end;");
    }

    // With the zone fixed to UTC, 1'772'874'300 seconds formats as the time checked in the row's
    // second cell below.
    pg.finish_scan();
    EXPECT_EQ(pg.count_text(), "1 bài học");
    const auto rows = pg.doc.by_class("library-row");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(pg.doc.attr(rows[0], "style"),
              "display:grid;grid-template-columns:1fr 10rem;padding:0.75rem 1.25rem;border-bottom:1px solid "
              "#f1f3f5;cursor:pointer;");
    EXPECT_EQ(pg.child_texts(rows[0]), (std::vector<std::string>{"Giải tích", "2026-03-07 09:05"}));
    // The row style has a pointer cursor, yet no click handler is attached; the close test also
    // shows that a row click changes nothing.
    EXPECT_FALSE(pg.doc.listens(rows[0], "click"));
}

TEST(LibraryOverlay, ElementsAndTheirFixedTexts) {
    LibraryPage pg;
    pg.show();
    pg.finish_scan();
    EXPECT_EQ(pg.style_of("library-overlay-backdrop"),
              "position:fixed;inset:0;background:rgba(0,0,0,0.55);z-index:200;display:flex;align-items:flex-start;"
              "justify-content:center;padding-top:8vh;");
    EXPECT_EQ(pg.style_of("library-overlay-panel"),
              "background:#fff;border-radius:10px;width:700px;max-width:94vw;max-height:78vh;display:flex;"
              "flex-direction:column;box-shadow:0 24px 72px rgba(0,0,0,0.28);overflow:hidden;");
    EXPECT_EQ(pg.doc.text_content(pg.doc.by_tag("h2").front()), "Thư viện Bài học");
    EXPECT_EQ(pg.doc.text_content(pg.doc.get("library-overlay-close")), "✕");
    const auto input = pg.doc.get("library-filter-input");
    EXPECT_EQ(pg.doc.attr(input, "type"), "text");
    EXPECT_EQ(pg.doc.attr(input, "placeholder"), "Lọc bài học…");
    // The filter input takes focus when the overlay mounts.
    EXPECT_EQ(pg.doc.focused(), input);
    EXPECT_EQ(pg.doc.text_content(pg.doc.get("library-sort-title")), "Tiêu đề ⇅");
    EXPECT_EQ(pg.doc.text_content(pg.doc.get("library-sort-modified")), "Ngày sửa ↓");
    EXPECT_EQ(pg.style_of("library-sort-title"),
              "background:none;border:none;cursor:pointer;text-align:left;font-size:0.8rem;font-weight:600;"
              "color:#495057;padding:0;");
    EXPECT_EQ(pg.doc.attr(pg.list(), "style"), "flex:1;overflow-y:auto;");
}

TEST(LibraryOverlay, EmptyFolderLinesFollowTheAppliedFilter) {
    LibraryPage pg;
    pg.show();
    pg.finish_scan();
    EXPECT_EQ(pg.count_text(), "0 bài học");
    EXPECT_EQ(pg.child_texts(pg.list()), std::vector<std::string>{kNoLessons});
    pg.type("x");
    EXPECT_EQ(pg.child_texts(pg.list()), std::vector<std::string>{kNoLessons}) << "not applied yet";
    // Typing only queues the text; after the 100 ms delay the applied filter switches the empty
    // line from the no-lessons text to the no-match text.
    pg.sched.advance(100ms);
    EXPECT_EQ(pg.child_texts(pg.list()), std::vector<std::string>{kNoMatch});
}

// What the overlay shows for `folder` once its scan is done: the count text,
// then the tooltip of each unreadable row, then the empty line if any.
std::string shown_for(const std::filesystem::path& folder) {
    LibraryPage pg;
    pg.show(folder);
    pg.finish_scan();
    std::string out = pg.count_text().value_or("(no count)");
    for (const auto& tip : pg.tooltips()) out += " | " + tip;
    // Both empty lines are looked for, so the result shows which one appeared, if either.
    for (const char* line : {kNoLessons, kNoMatch})
        if (!pg.doc.by_text(line).empty()) out += " | " + std::string(line);
    return out;
}

TEST(LibraryOverlay, AMissingFolderIsEmptyAndOneThatCannotBeListedIsOneUnreadableRow) {
    TempDir dir;
    // Adds every permission bit to the temporary folder so the unprivileged child can get through
    // it to reach locked.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all, std::filesystem::perm_options::add);
    const auto file = dir.write("lessons.txt", "a file where the folder should be");
    const auto locked = dir.mkdir("locked");
    lesson_at(dir, "locked/a.json", "Hidden", 10);
    // With no permissions at all, listing locked fails for any user other than root.
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    // Root lists any folder: that row's overlay runs as an unprivileged user.
    const auto unprivileged = [](std::filesystem::path folder) {
        // run_unprivileged yields an optional that is empty when privileges could not be dropped;
        // the loop below reports that case by row name.
        return tessaloom::testing::run_unprivileged([&] { return shown_for(folder); });
    };
    struct Row {
        const char* name;
        std::optional<std::string> shown;
        std::string expected;
    };
    // A missing folder, even one with a missing parent, counts as empty, while a path that exists
    // but cannot be listed becomes one unreadable row, so its count reads 1.
    const std::vector<Row> rows = {
        {"missing", shown_for(dir.path() / "lessons"), "0 bài học | " + std::string(kNoLessons)},
        {"missing with its parent",
         shown_for(dir.path() / ".tessaloom" / "lessons"),
         "0 bài học | " + std::string(kNoLessons)},
        {"a file", shown_for(file), "1 bài học | transient read error: Not a directory (os error 20)"},
        {"no read permission",
         unprivileged(locked),
         "1 bài học | transient read error: Permission denied (os error 13)"},
    };
    // Permissions are restored before any assertion so the temporary folder can still be removed
    // if a check fails and returns early.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    for (const auto& r : rows) {
        ASSERT_TRUE(r.shown.has_value()) << r.name << ": could not drop privileges";
        EXPECT_EQ(*r.shown, r.expected) << r.name;
    }
}

TEST(LibraryOverlay, UnreadableFilesAreListedWithTheirErrorAndNeverFiltered) {
    LibraryPage pg;
    lesson_at(pg.dir, "good.json", "Hình học", 100);
    pg.dir.write("broken.json", "{");
    // Truncated JSON fails to parse, and a directory named like a lesson passes the name check but
    // fails when read.
    pg.dir.mkdir("folder.json");
    pg.show();
    pg.finish_scan();
    // The count includes unreadable rows: one readable entry plus two errors.
    EXPECT_EQ(pg.count_text(), "3 bài học");
    EXPECT_EQ(pg.row_titles(), std::vector<std::string>{"Hình học"});
    auto tips = pg.tooltips();
    // Sorted because the two errors appear in the folder's listing order, which the test does not
    // fix.
    std::ranges::sort(tips);
    EXPECT_EQ(tips,
              (std::vector<std::string>{"file is corrupt: EOF while parsing an object at line 1 column 1",
                                        "transient read error: Is a directory (os error 21)"}));
    // Readable rows come first, then the unreadable ones.
    const auto body = pg.doc.children(pg.list());
    ASSERT_EQ(body.size(), 3u);
    EXPECT_TRUE(pg.doc.has_class(body[0], "library-row"));
    // Error rows have the same grid style as readable rows but without the pointer cursor.
    for (auto row : {body[1], body[2]}) {
        EXPECT_EQ(pg.doc.text_content(row), "Không thể đọc!");
        EXPECT_EQ(pg.doc.attr(row, "style"),
                  "display:grid;grid-template-columns:1fr 10rem;padding:0.75rem 1.25rem;border-bottom:1px solid "
                  "#f1f3f5;");
    }

    pg.type("zzz");
    pg.sched.advance(100ms);
    // After the delay the filter hides the only readable row, but both error rows stay on screen.
    EXPECT_TRUE(pg.row_titles().empty());
    EXPECT_EQ(pg.tooltips().size(), 2u);
    EXPECT_TRUE(pg.doc.by_text(kNoMatch).empty()) << "broken rows are still shown, so no empty line";
    EXPECT_EQ(pg.count_text(), "3 bài học") << "the count ignores the filter";
}

TEST(LibraryOverlay, TypedTextsApplyOneByOneAHundredMillisecondsApart) {
    LibraryPage pg;
    lesson_at(pg.dir, "1.json", "abc book", 400);
    lesson_at(pg.dir, "2.json", "abacus", 300);
    lesson_at(pg.dir, "3.json", "alpha", 200);
    lesson_at(pg.dir, "4.json", "moon", 100);
    pg.show();
    pg.finish_scan();
    const std::vector<std::string> all = {"abc book", "abacus", "alpha", "moon"};
    ASSERT_EQ(pg.row_titles(), all);

    // Three keys within 50 ms.
    pg.type("a");
    // Texts queue rather than restart a wait: each applies 100 ms after the one before it, so "a",
    // "ab" and "abc" take effect at 100, 200 and 300 ms after the first key, even though "ab" was
    // typed at 20 ms.
    pg.sched.advance(20ms);
    pg.type("ab");
    pg.sched.advance(20ms);
    pg.type("abc");
    const auto input = pg.doc.get("library-filter-input");
    struct Step {
        std::chrono::milliseconds to;  // since the first key
        std::vector<std::string> rows;
    };
    const std::vector<Step> steps = {
        {99ms, all},
        {100ms, {"abc book", "abacus", "alpha"}},
        {199ms, {"abc book", "abacus", "alpha"}},
        {200ms, {"abc book", "abacus"}},
        {299ms, {"abc book", "abacus"}},
        {300ms, {"abc book"}},
        {1000ms, {"abc book"}},
    };
    for (const auto& s : steps) {
        // Advances the fake clock just far enough to reach each step's time, so the checks fall on
        // either side of each 100 ms application.
        pg.sched.advance(s.to - pg.sched.now());
        EXPECT_EQ(pg.row_titles(), s.rows) << s.to.count() << " ms";
        // The field keeps what was typed: the delayed step never writes an
        // older text back into it.
        EXPECT_EQ(pg.doc.value(input), "abc") << s.to.count() << " ms";
    }
    EXPECT_EQ(pg.sched.pending_timers(), 0u) << "the queue is drained";
}

TEST(LibraryOverlay, KeysTypedWhileTextsWaitAreKept) {
    LibraryPage pg;
    lesson_at(pg.dir, "1.json", "ab", 1);
    pg.show();
    pg.finish_scan();
    pg.type("a");
    pg.type("ab");
    pg.sched.advance(100ms);  // "a" applied while "ab" still waits
    pg.type("abx");           // a key typed now edits what the field shows
    EXPECT_EQ(pg.doc.value(pg.doc.get("library-filter-input")), "abx");
    // The queued "ab" applies here and keeps the row; "abx" applies 100 ms later and matches
    // nothing.
    pg.sched.advance(100ms);
    EXPECT_EQ(pg.row_titles(), std::vector<std::string>{"ab"});
    pg.sched.advance(100ms);
    EXPECT_TRUE(pg.row_titles().empty());
    EXPECT_EQ(pg.doc.value(pg.doc.get("library-filter-input")), "abx");
}

TEST(LibraryOverlay, SortButtonsReorderAndKeepEqualTitlesInScanOrder) {
    LibraryPage pg;
    lesson_at(pg.dir, "a.json", "beta", 300);
    lesson_at(pg.dir, "b.json", "Alpha", 100);
    lesson_at(pg.dir, "c.json", "Đại số", 200);
    // The times make Beta the newest and Alpha the oldest; beta and Beta compare equal once
    // lowercased.
    lesson_at(pg.dir, "d.json", "Beta", 400);
    pg.show();
    pg.finish_scan();
    // The two beta files in the order the folder listed them.
    std::vector<std::string> betas;
    // The folder's own listing order decides where the two equal titles sit after a title sort, so
    // it is read from scan_library instead of assumed.
    for (const auto& item : scan_library(pg.dir.path())) {
        const auto& e = std::get<LibraryEntry>(item);
        if (e.title == "beta" || e.title == "Beta") betas.push_back(e.title);
    }
    ASSERT_EQ(betas.size(), 2u);

    EXPECT_EQ(pg.row_titles(), (std::vector<std::string>{"Beta", "beta", "Đại số", "Alpha"})) << "newest first";
    struct Step {
        const char* button;
        std::vector<std::string> rows;
        const char* title_label;
        const char* time_label;
    };
    // The first title click sorts descending (Đại số first, since its first byte is above ASCII),
    // a second click flips it, and going back to modified starts at newest first again. In both
    // title directions the equal betas keep scan order instead of being swapped.
    const std::vector<Step> steps = {
        {"library-sort-title", {"Đại số", betas[0], betas[1], "Alpha"}, "Tiêu đề ↓", "Ngày sửa ⇅"},
        {"library-sort-title", {"Alpha", betas[0], betas[1], "Đại số"}, "Tiêu đề ↑", "Ngày sửa ⇅"},
        {"library-sort-modified", {"Beta", "beta", "Đại số", "Alpha"}, "Tiêu đề ⇅", "Ngày sửa ↓"},
        {"library-sort-modified", {"Alpha", "Đại số", "beta", "Beta"}, "Tiêu đề ⇅", "Ngày sửa ↑"},
    };
    for (const auto& s : steps) {
        pg.click(s.button);
        EXPECT_EQ(pg.row_titles(), s.rows) << s.title_label;
        EXPECT_EQ(pg.doc.text_content(pg.doc.get("library-sort-title")), s.title_label);
        EXPECT_EQ(pg.doc.text_content(pg.doc.get("library-sort-modified")), s.time_label);
    }
}

TEST(LibraryOverlay, NamesShowingTheSameTextAreBothListed) {
    LibraryPage pg;
    // Neither name is UTF-8, yet each file is still its own row, ordered by its time of 10 or 20
    // seconds.
    lesson_at(pg.dir, "\xff.json", "First", 10);
    lesson_at(pg.dir, "\xfe.json", "Second", 20);
    pg.show();
    pg.finish_scan();
    EXPECT_EQ(pg.row_titles(), (std::vector<std::string>{"Second", "First"}));
    pg.click("library-sort-modified");
    EXPECT_EQ(pg.row_titles(), (std::vector<std::string>{"First", "Second"}));
    // Ten seconds after the epoch formats to the minute, so under UTC it shows as the epoch
    // itself.
    EXPECT_EQ(pg.child_texts(pg.doc.by_class("library-row").front()),
              (std::vector<std::string>{"First", "1970-01-01 00:00"}));
}

TEST(LibraryOverlay, ClosesByBackdropAndButtonButNotInsideThePanel) {
    LibraryPage pg;
    lesson_at(pg.dir, "a.json", "A", 1);
    pg.show();
    pg.finish_scan();
    // Only the backdrop itself or the close button closes the overlay; clicks on the panel, its
    // controls or a row leave it open.
    for (const auto* inside : {"library-overlay-panel", "library-filter-input", "library-sort-title"}) {
        pg.click(inside);
        EXPECT_TRUE(pg.has("library-overlay-backdrop")) << inside;
    }
    pg.doc.click(pg.doc.by_class("library-row").front());
    pg.settle();
    EXPECT_TRUE(pg.has("library-overlay-backdrop"));
    // The row click opens nothing: the list still holds just its one row.
    EXPECT_EQ(pg.doc.children(pg.list()).size(), 1u);

    pg.click("library-overlay-close");
    EXPECT_FALSE(pg.has("library-overlay-backdrop"));
    // Reopening mounts a fresh overlay that scans again, so its scan is finished before the
    // backdrop click.
    pg.open.set(true);
    pg.settle();
    pg.finish_scan();
    pg.click("library-overlay-backdrop");
    EXPECT_FALSE(pg.has("library-overlay-backdrop"));
}

TEST(LibraryOverlay, ClosingDuringTheScanDropsItsResult) {
    LibraryPage pg;
    lesson_at(pg.dir, "a.json", "A", 1);
    pg.show();
    ASSERT_EQ(pg.sched.pending_blocking(), 1u);
    pg.click("library-overlay-close");
    ASSERT_FALSE(pg.has("library-overlay-backdrop"));
    // Render count and HTML are captured after the close, so any later work from the dropped scan
    // would show up as a change.
    const auto renders = pg.rt.stats().renders;
    const std::string page = pg.doc.html();
    // The scan still finishes on the pool; its result goes nowhere.
    EXPECT_EQ(pg.sched.run_blocking_jobs(), 1u);
    pg.settle();
    // Advancing the clock also shows that no timer outlived the overlay.
    pg.sched.advance(1000ms);
    EXPECT_EQ(pg.rt.stats().renders, renders);
    EXPECT_EQ(pg.doc.html(), page);
    EXPECT_EQ(pg.sched.pending_timers(), 0u);
}

TEST(LibraryOverlay, AScanStopsAtTheNextFileOnceTheOverlayCloses) {
    LibraryPage pg;
    for (const char* name : {"a.json", "b.json", "c.json"}) lesson_at(pg.dir, name, name, 1);
    pg.show();
    // The listing, then the first file.
    EXPECT_EQ(pg.sched.run_blocking_jobs(), 1u);
    pg.settle();
    EXPECT_EQ(pg.sched.run_blocking_jobs(), 1u);
    pg.settle();
    ASSERT_EQ(pg.sched.pending_blocking(), 1u) << "the second file waits on the pool";
    // Closes after the first file has loaded while the second is still queued on the pool.
    pg.click("library-overlay-close");
    // The file already handed to the pool still loads; no other one does.
    EXPECT_EQ(pg.sched.run_blocking_jobs(), 1u);
    pg.settle();
    EXPECT_EQ(pg.sched.pending_blocking(), 0u);
    EXPECT_FALSE(pg.has("library-overlay-backdrop"));

    // The next opening scans the folder whole.
    pg.open.set(true);
    pg.settle();
    pg.finish_scan();
    // All three files are counted, including the ones the earlier, closed scan never loaded.
    EXPECT_EQ(pg.count_text(), "3 bài học");
}

TEST(LibraryOverlay, ManyOpeningsAndClosingsLeaveOneScansWork) {
    LibraryPage pg;
    for (const char* name : {"a.json", "b.json"}) lesson_at(pg.dir, name, name, 1);
    pg.show();
    // The first show plus four close-and-reopen cycles make five overlays, and each one queued a
    // listing.
    for (int i = 0; i < 4; ++i) {
        pg.click("library-overlay-close");
        pg.open.set(true);
        pg.settle();
    }
    // Five listings were handed to the pool; only the open overlay's scan
    // goes on to its files, one at a time.
    EXPECT_EQ(pg.sched.run_blocking_jobs(), 5u);
    pg.settle();
    // Only the current overlay's scan goes on to queue a file.
    EXPECT_EQ(pg.sched.pending_blocking(), 1u);
    pg.finish_scan();
    EXPECT_EQ(pg.count_text(), "2 bài học");
}

TEST(LibraryOverlay, ClosingWithTextsQueuedDropsThemAndTheTimer) {
    LibraryPage pg;
    lesson_at(pg.dir, "a.json", "abc", 1);
    pg.show();
    pg.finish_scan();
    // Three quick texts: one timer is armed, and the later texts wait behind it.
    pg.type("x");
    pg.type("xy");
    pg.type("xyz");
    ASSERT_EQ(pg.sched.pending_timers(), 1u) << "the first text waits";
    pg.click("library-overlay-close");
    ASSERT_FALSE(pg.has("library-overlay-backdrop"));
    EXPECT_EQ(pg.sched.pending_timers(), 0u) << "the wait ends with the overlay";
    const auto renders = pg.rt.stats().renders;
    const auto batches = pg.rt.stats().batches;
    // If the timer or the queued texts had survived the close, advancing a full second would apply
    // them and render.
    pg.sched.advance(1000ms);
    EXPECT_EQ(pg.rt.stats().renders, renders) << "nothing runs after the overlay is gone";
    EXPECT_EQ(pg.rt.stats().batches, batches);

    // The next opening starts afresh: empty filter, initial order, new scan.
    pg.open.set(true);
    pg.settle();
    EXPECT_EQ(pg.sched.pending_blocking(), 1u);
    pg.finish_scan();
    // The filter text and sort lived in the closed overlay, so the reopened one starts from the
    // defaults.
    EXPECT_EQ(pg.doc.value(pg.doc.get("library-filter-input")), "");
    EXPECT_EQ(pg.row_titles(), std::vector<std::string>{"abc"});
    EXPECT_EQ(pg.doc.text_content(pg.doc.get("library-sort-modified")), "Ngày sửa ↓");
}

}  // namespace
}  // namespace tessaloom::views
