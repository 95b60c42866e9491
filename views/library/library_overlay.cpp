/*
 * Shows the lesson library as a modal over the page. load_library scans the folder on the blocking
 * pool into a signal that stays absent until the whole scan is done. Each render, list_body
 * splits, filters and sorts that scan for display. Typing in the filter writes `input` at once and
 * queues the text; apply_filter_later copies each queued text into `applied` after a delay, so the
 * rows follow the field a little later. A click on the backdrop or the close button calls
 * on_close, and clicks inside the panel are kept from reaching the backdrop.
 */
#include "views/library/library_overlay.h"

#include <chrono>
#include <mutex>
#include <ranges>
#include <utility>
#include <vector>

#include "views/view.h"

namespace tessaloom::views {

namespace {

// A fixed layer over the whole window at z-index 200, with the panel centred horizontally near the
// top.
constexpr const char* kBackdrop =
    "position:fixed;inset:0;background:rgba(0,0,0,0.55);z-index:200;display:flex;align-items:flex-start;"
    "justify-content:center;padding-top:8vh;";
constexpr const char* kPanel =
    "background:#fff;border-radius:10px;width:700px;max-width:94vw;max-height:78vh;display:flex;"
    "flex-direction:column;box-shadow:0 24px 72px rgba(0,0,0,0.28);overflow:hidden;";
constexpr const char* kHeadingRow =
    "display:flex;align-items:center;justify-content:space-between;padding:1rem 1.25rem;"
    "border-bottom:1px solid #dee2e6;";
constexpr const char* kHeading = "margin:0;font-size:1.1rem;font-weight:600;color:#212529;";
constexpr const char* kCount = "font-size:0.8rem;color:#6c757d;";
constexpr const char* kCloseButton =
    "background:none;border:none;font-size:1.25rem;cursor:pointer;color:#6c757d;"
    "padding:0.25rem 0.5rem;line-height:1;";
constexpr const char* kFilterRow = "padding:0.75rem 1.25rem;border-bottom:1px solid #f1f3f5;";
constexpr const char* kFilterInput =
    "width:100%;padding:0.5rem 0.75rem;border:1px solid #ced4da;border-radius:6px;font-size:0.95rem;outline:none;"
    "box-sizing:border-box;";
constexpr const char* kSortRow =
    "display:grid;grid-template-columns:1fr 10rem;padding:0.5rem 1.25rem;background:#f8f9fa;"
    "border-bottom:1px solid #dee2e6;";
constexpr const char* kSortTitle =
    "background:none;border:none;cursor:pointer;text-align:left;font-size:0.8rem;font-weight:600;color:#495057;"
    "padding:0;";
constexpr const char* kSortModified =
    "background:none;border:none;cursor:pointer;text-align:right;font-size:0.8rem;font-weight:600;color:#495057;"
    "padding:0;";
constexpr const char* kList = "flex:1;overflow-y:auto;";
constexpr const char* kReadableRow =
    "display:grid;grid-template-columns:1fr 10rem;padding:0.75rem 1.25rem;"
    "border-bottom:1px solid #f1f3f5;cursor:pointer;";
constexpr const char* kRowTitle =
    "font-size:0.95rem;color:#212529;white-space:nowrap;overflow:hidden;text-overflow:ellipsis;";
constexpr const char* kRowTime = "font-size:0.8rem;color:#6c757d;text-align:right;white-space:nowrap;";
constexpr const char* kPlainRow =
    "display:grid;grid-template-columns:1fr 10rem;padding:0.75rem 1.25rem;border-bottom:1px solid #f1f3f5;";
constexpr const char* kUnreadableCell = "display:flex;align-items:center;gap:0.5rem;";
constexpr const char* kUnreadableText = "font-size:0.9rem;color:#adb5bd;font-style:italic;";
constexpr const char* kBadge =
    "font-size:0.75rem;background:#fff3cd;color:#856404;border:1px solid #ffc107;border-radius:3px;"
    "padding:0.1rem 0.35rem;cursor:help;";
constexpr const char* kSkeletonBarEnd = "height:1rem;border-radius:4px;background:#e9ecef;width:70%;justify-self:end;";
constexpr const char* kEmptyLine = "padding:2rem;text-align:center;color:#6c757d;font-size:0.95rem;";

// Each queued text waits this long after the previous one was applied; nothing is merged. Typing
// "abc" quickly queues "a", "ab" and "abc", which become `applied` at about 100, 200 and 300 ms.
constexpr auto kFilterDelay = std::chrono::milliseconds(100);

// Held by every piece of scan work: the file still loading for a closed
// overlay finishes before the next opening's scan reads anything, so
// opening and closing the library never runs two scans' work at once.
std::mutex scan_work;
// The number of placeholder rows shown while the scan is absent.
constexpr int kSkeletonRows = 5;

// Keyed by the path's bytes, so a row keeps its identity when a new filter or sort moves it.
Node readable_row(const LibraryEntry& e) {
    return el("div",
              {key(library_row_key(e)), cls("library-row"), style(kReadableRow)},
              {
                  el("div", {style(kRowTitle)}, {e.title}),
                  el("div", {style(kRowTime)}, {format_modified_time(e.modified)}),
              });
}

// The key is the row's position among the failures, behind an "err-" prefix. The failure text is
// shown only as the badge's title tooltip, and the empty second cell fills the grid's time column.
Node unreadable_row(std::size_t index, const std::string& reason) {
    return el("div",
              {key("err-" + std::to_string(index)), style(kPlainRow)},
              {
                  el("div",
                     {style(kUnreadableCell)},
                     {
                         el("span", {style(kUnreadableText)}, {"Không thể đọc"}),
                         el("span", {style(kBadge), attr("title", reason)}, {"!"}),
                     }),
                  el("div"),
              });
}

// The left bar narrows or widens with the row: i = 0..4 gives widths 60, 67, 74, 81 and 88
// percent.
Node skeleton_row(int i) {
    return el(
        "div",
        {key(std::to_string(i)), style(kPlainRow)},
        {
            el("div",
               {style("height:1rem;border-radius:4px;background:#e9ecef;width:" + std::to_string(60 + 7 * i) + "%;")}),
            el("div", {style(kSkeletonBarEnd)}),
        });
}

// Recomputed from the scan on every render, so a new filter or sort needs no extra state. Failures
// always come after the readable rows and are neither filtered nor sorted.
Node list_body(const std::optional<LibraryScan>& scan, const LibraryFilter& filter, const LibrarySort& sort) {
    if (!scan) return fragment(each(std::views::iota(0, kSkeletonRows), skeleton_row));
    // Both parts keep scan order here; only the readable part is filtered and then sorted.
    const LibraryRows rows = split_library_result(*scan);
    std::vector<LibraryEntry> shown = filter_library_rows(rows.readable, filter.applied);
    sort_library_rows(shown, sort);
    // The empty message appears only when both parts are empty. If a filter matches nothing but
    // one file failed, the list shows just that failure row. The message text depends on whether a
    // filter is applied.
    if (shown.empty() && rows.unreadable.empty()) {
        return el("div",
                  {style(kEmptyLine)},
                  {filter.applied.empty() ? "Không tìm thấy bài học nào trong thư mục này."
                                          : "Không có bài học nào khớp với bộ lọc."});
    }
    return fragment({
        fragment(each(shown, readable_row)),
        fragment(each(std::views::iota(std::size_t{0}, rows.unreadable.size()),
                      [&](std::size_t i) { return unreadable_row(i, rows.unreadable[i]); })),
    });
}

// The label follows `current`, the value read at render time. The click handler reads sort.peek()
// at click time instead, so two clicks made before a re-render each turn round the latest sort.
Node sort_button(const char* html_id, const char* button_style, LibrarySortKey key_of_button,
                 const LibrarySort& current, Signal<LibrarySort> sort) {
    return el("button",
              {id(html_id), style(button_style), on_click([sort, key_of_button] {
                   sort.set(click_sort_button(sort.peek(), key_of_button));
               })},
              {sort_button_label(current, key_of_button)});
}

}  // namespace

// A hook: the signal starts absent and is set exactly once when the task ends, either to the full
// scan or to a single failure row. Until then the overlay shows skeleton rows, and all rows then
// appear together.
std::optional<LibraryScan> load_library(const std::filesystem::path& folder) {
    auto scan = use_signal(std::optional<LibraryScan>());
    // The scan goes one pool job per file, so an overlay closed meanwhile
    // ends it at the next file: the task is cancelled with the overlay.
    use_future([scan, folder]() -> Task {
        auto listing = co_await blocking(
            folder, +[](std::filesystem::path f) {
                // The lock is taken inside the pool job, not in the task, so it covers only the
                // blocking work itself.
                const std::lock_guard one_scan_at_a_time(scan_work);
                return list_library(std::move(f));
            });
        // `listing` failing means the pool job itself did not complete. Failures of the listing
        // are not reported here; they arrive as settled items inside *listing.
        if (!listing) {
            scan.set(LibraryScan{LessonFileError{LessonFileTransientRead{listing.error()}}});
            co_return;
        }
        LibraryScan items;
        for (auto& candidate : *listing) {
            // Items the listing already settled are passed through in their place, so failures
            // stay in scan order among the loaded files.
            auto* path = std::get_if<std::filesystem::path>(&candidate);
            if (!path) {
                items.push_back(std::move(std::get<LibraryItem>(candidate)));
                continue;
            }
            // One pool job per file, awaited in turn, so files load one after another in listing
            // order.
            auto item = co_await blocking(
                *path, +[](std::filesystem::path file) {
                    const std::lock_guard one_scan_at_a_time(scan_work);
                    return load_library_item(std::move(file));
                });
            // A job that did not complete replaces the whole scan, including the items gathered so
            // far, with one TransientRead row.
            if (!item) {
                scan.set(LibraryScan{LessonFileError{LessonFileTransientRead{item.error()}}});
                co_return;
            }
            items.push_back(std::move(*item));
        }
        scan.set(std::move(items));
    });
    // Reading the signal subscribes this component, so it re-renders once the scan is set.
    return scan();
}

// The channel is created once per mount by use_hook. The input handler and the consumer task
// therefore share the same queue across renders.
ui::Channel<std::string> apply_filter_later(Signal<LibraryFilter> filter) {
    auto queue = use_hook<Channel<std::string>>([] { return Channel<std::string>(); });
    use_future([queue, filter]() -> Task {
        // Texts are taken strictly one at a time: a text sent during the delay waits its turn and
        // is not dropped.
        for (;;) {
            std::string text = co_await queue.recv();
            co_await sleep_for(kFilterDelay);
            // Only `applied` changes; `input` already holds the latest typed text, so the field is
            // not rewritten.
            filter.with_mut([&](LibraryFilter& f) { f.applied = std::move(text); });
        }
    });
    return queue;
}

// The hooks are called unconditionally and in the same order on every render: load_library, the
// two signals, then apply_filter_later.
Node LibraryOverlay(const LibraryOverlayProps& p) {
    const std::optional<LibraryScan> scan = load_library(p.folder);
    auto sort = use_signal(LibrarySort{});
    auto filter = use_signal(LibraryFilter{});
    auto queue = apply_filter_later(filter);

    // Reading through the call subscribes the overlay, so a click or an applied filter re-renders
    // the list.
    const LibrarySort current_sort = sort();
    const LibraryFilter current_filter = filter();
    // A copy is taken because the click lambdas outlive this call, and `p` is only a reference.
    auto on_close = p.on_close;

    // The count is scan->size(), which includes unreadable items and ignores the filter. The
    // panel's no-op handler with kStopPropagation keeps clicks inside it from closing the overlay.
    return el(
        "div",
        {id("library-overlay-backdrop"), style(kBackdrop), on_click([on_close] { on_close(); })},
        {el("div",
            {id("library-overlay-panel"), style(kPanel), on_click([] {}, kStopPropagation)},
            {
                el("div",
                   {style(kHeadingRow)},
                   {
                       el("h2", {style(kHeading)}, {"Thư viện Bài học"}),
                       scan ? el("span", {style(kCount)}, {std::to_string(scan->size()) + " bài học"}) : Node(),
                       el("button",
                          {id("library-overlay-close"), style(kCloseButton), on_click([on_close] { on_close(); })},
                          {"✕"}),
                   }),
                el("div",
                   {style(kFilterRow)},
                   {el("input",
                       {id("library-filter-input"),
                        attr("type", "text"),
                        attr("placeholder", "Lọc bài học…"),
                        value(current_filter.input),
                        autofocus(),
                        style(kFilterInput),
                        on_input([filter, queue](std::string text) {
                            // `input` is stored at once so the field keeps showing what was typed;
                            // the queued copy reaches `applied` only after the delay.
                            filter.with_mut([&](LibraryFilter& f) { f.input = text; });
                            queue.send(std::move(text));
                        })})}),
                el("div",
                   {style(kSortRow)},
                   {
                       sort_button("library-sort-title", kSortTitle, LibrarySortKey::Title, current_sort, sort),
                       sort_button(
                           "library-sort-modified", kSortModified, LibrarySortKey::Modified, current_sort, sort),
                   }),
                el("div", {style(kList)}, {list_body(scan, current_filter, current_sort)}),
            })});
}

}  // namespace tessaloom::views
