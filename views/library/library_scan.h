#pragma once
// Reading the lessons folder: one row per lesson file, readable or not.
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/clock.h"
#include "session/lesson_file.h"

namespace tessaloom::views {

// One lesson file that loaded.
struct LibraryEntry {
    std::filesystem::path path;  // as listed from the folder
    std::string title;           // the lesson document's title
    UtcDateTime modified;        // the Unix epoch when the metadata could not be read
    friend bool operator==(const LibraryEntry&, const LibraryEntry&) = default;
};

// One item of a scan: a readable file or the reason a file did not load.
using LibraryItem = std::variant<LibraryEntry, LessonFileError>;
// The items in the order they arose.
using LibraryScan = std::vector<LibraryItem>;

// One step of a scan: a file to load, or an item the listing already
// settled (the listing could not be started or read on).
using LibraryCandidate = std::variant<std::filesystem::path, LibraryItem>;

// Lists `folder` (one level): the files whose extension is exactly "json",
// in listing order, and any failure of the listing where it happened. A
// folder that does not exist lists as empty. Blocking; never throws.
std::vector<LibraryCandidate> list_library(std::filesystem::path folder) noexcept;

// Loads one listed file. Blocking; never throws.
LibraryItem load_library_item(std::filesystem::path path) noexcept;

// Lists `folder` (one level) and loads every file whose extension is exactly
// "json". Blocking. Never throws: a folder that does not exist gives
// nothing, one that exists but cannot be listed (not a folder, no
// permission) gives one TransientRead item, and every other failure becomes
// the item of the file it happened to.
LibraryScan scan_library(std::filesystem::path folder) noexcept;

// Whether a file name's extension is exactly "json": the text after the last
// dot, where a name whose only dot is its first character has none.
bool has_json_extension(std::string_view file_name);

}  // namespace tessaloom::views
