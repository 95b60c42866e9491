/*
 * Pure helpers that turn a LibraryScan into the overlay's rows; they share no state. Each render
 * calls split_library_result, then filter_library_rows on the readable part, then
 * sort_library_rows on the result. The sort buttons use click_sort_button and sort_button_label,
 * and rows use library_row_key and format_modified_time.
 */
#include "views/library/library_rows.h"

#include <algorithm>

#include "settings/unicode_lower.h"

namespace tessaloom::views {

// One pass in scan order; each LessonFileError becomes its text through to_string.
LibraryRows split_library_result(const LibraryScan& scan) {
    LibraryRows rows;
    for (const auto& item : scan) {
        if (const auto* entry = std::get_if<LibraryEntry>(&item)) {
            rows.readable.push_back(*entry);
        } else {
            rows.unreadable.push_back(to_string(std::get<LessonFileError>(item)));
        }
    }
    return rows;
}

std::vector<LibraryEntry> filter_library_rows(const std::vector<LibraryEntry>& entries, std::string_view filter) {
    // An empty filter returns an unchanged copy of all entries.
    if (filter.empty()) return entries;
    // The filter is lowered once, and each title is lowered per call. Filter "AB" therefore keeps
    // a title "xAbc", since "xabc" contains "ab".
    const std::string wanted = unicode_lower(filter);
    std::vector<LibraryEntry> out;
    for (const auto& e : entries) {
        if (unicode_lower(e.title).find(wanted) != std::string::npos) out.push_back(e);
    }
    return out;
}

namespace {

// std::string compares through char_traits<char>, which orders bytes as
// unsigned values: exactly the UTF-8 byte order, a prefix first.
std::weak_ordering compare_titles(const std::string& a, const std::string& b) {
    const int c = unicode_lower(a).compare(unicode_lower(b));
    return c < 0 ? std::weak_ordering::less : c > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent;
}

// `0 <=> o` maps less to greater and greater to less, and leaves equivalent unchanged.
std::weak_ordering invert(std::weak_ordering o) { return 0 <=> o; }

}  // namespace

std::weak_ordering compare_library_rows(const LibrarySort& sort, const LibraryEntry& a, const LibraryEntry& b) {
    const std::weak_ordering o = sort.key == LibrarySortKey::Modified ? std::weak_ordering(a.modified <=> b.modified)
                                                                      : compare_titles(a.title, b.title);
    return sort.reverse ? invert(o) : o;
}

void sort_library_rows(std::vector<LibraryEntry>& entries, const LibrarySort& sort) {
    // This branch gives the same order as compare_titles but caches the lowered keys. Reverse
    // swaps the operands instead of negating, so equal titles still keep their given order under
    // the stable sort.
    if (sort.key == LibrarySortKey::Title) {
        // Lower each title once rather than at every comparison.
        struct Keyed {
            std::string lowered;
            LibraryEntry entry;
        };
        std::vector<Keyed> keyed;
        keyed.reserve(entries.size());
        // Entries are moved out into `keyed` and moved back below, so no entry is copied.
        for (auto& e : entries) keyed.push_back({unicode_lower(e.title), std::move(e)});
        std::ranges::stable_sort(keyed, [&](const Keyed& x, const Keyed& y) {
            return sort.reverse ? y.lowered < x.lowered : x.lowered < y.lowered;
        });
        for (std::size_t i = 0; i < keyed.size(); ++i) entries[i] = std::move(keyed[i].entry);
        return;
    }
    std::ranges::stable_sort(
        entries, [&](const LibraryEntry& x, const LibraryEntry& y) { return compare_library_rows(sort, x, y) < 0; });
}

// Starting from the default {Modified, reversed}, a Modified click gives {Modified, not reversed},
// and a Title click gives {Title, reversed}.
LibrarySort click_sort_button(const LibrarySort& sort, LibrarySortKey key) {
    if (sort.key == key) return LibrarySort{key, !sort.reverse};
    return LibrarySort{key, true};
}

std::string sort_button_label(const LibrarySort& sort, LibrarySortKey key) {
    const std::string name = key == LibrarySortKey::Title ? "Tiêu đề " : "Ngày sửa ";
    if (sort.key != key) return name + "⇅";
    return name + (sort.reverse ? "↓" : "↑");
}

std::string library_row_key(const LibraryEntry& entry) { return entry.path.native(); }

std::string format_modified_time(const UtcDateTime& t) { return format_local_time(t, kLocalMinutePattern); }

}  // namespace tessaloom::views
