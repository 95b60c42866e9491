#pragma once
// What the library shows of a scan: the split into readable and unreadable
// rows, the filter, the order, the sort labels and the time text.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "views/library/library_scan.h"

namespace tessaloom::views {

enum class LibrarySortKey : std::uint8_t { Title, Modified };

struct LibrarySort {
    LibrarySortKey key = LibrarySortKey::Modified;
    bool reverse = true;  // newest first
    friend bool operator==(const LibrarySort&, const LibrarySort&) = default;
};

// `input` is what the field shows; `applied` is what the rows follow.
struct LibraryFilter {
    std::string input;
    std::string applied;
    friend bool operator==(const LibraryFilter&, const LibraryFilter&) = default;
};

// The scan result split for display, both parts in scan order: the readable
// entries and the display texts of the failures.
struct LibraryRows {
    std::vector<LibraryEntry> readable;
    std::vector<std::string> unreadable;
};
LibraryRows split_library_result(const LibraryScan& scan);

// The entries whose lower-cased title contains the lower-cased filter (all
// of them for an empty filter), in their given order. Nothing is trimmed.
std::vector<LibraryEntry> filter_library_rows(const std::vector<LibraryEntry>& entries, std::string_view filter);

// Times earlier first, or lower-cased titles by their UTF-8 bytes (a prefix
// first); inverted when `reverse` holds.
std::weak_ordering compare_library_rows(const LibrarySort& sort, const LibraryEntry& a, const LibraryEntry& b);

// A stable sort by compare_library_rows: equal entries keep their order.
void sort_library_rows(std::vector<LibraryEntry>& entries, const LibrarySort& sort);

// The sort that a click on the button of `key` gives: the same key turns
// round, another key starts reversed.
LibrarySort click_sort_button(const LibrarySort& sort, LibrarySortKey key);

// "Tiêu đề ↓" and the like: ↓ or ↑ for the current key, ⇅ for the other.
std::string sort_button_label(const LibrarySort& sort, LibrarySortKey key);

// The list key of a readable row: the path's own bytes, so two files always
// get distinct keys, even when their names are not UTF-8 and would show as
// the same text.
std::string library_row_key(const LibraryEntry& entry);

// Local time as "%Y-%m-%d %H:%M".
std::string format_modified_time(const UtcDateTime& t);

}  // namespace tessaloom::views
