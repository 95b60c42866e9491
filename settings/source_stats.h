#pragma once
// The one-line summary of a folder of source documents that the live
// generation section shows beside its folder button.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaloom {

struct SourceStats {
    // Source files, PDFs and unreadable files included.
    std::uint64_t files = 0;
    // Words in the readable source files that are not PDFs.
    std::uint64_t words = 0;
    std::uint64_t pdfs = 0;

    friend bool operator==(const SourceStats&, const SourceStats&) = default;
};

// The daemon uses only this many files and cuts content beyond this many words.
inline constexpr std::uint64_t SOURCE_FILE_LIMIT = 20;
inline constexpr std::uint64_t SOURCE_WORD_LIMIT = 4000;

// A regular file (links followed) whose extension, fully lower-cased, is one
// of md, txt, rst, pdf, text, markdown.
bool is_source_file(const std::filesystem::path& path);

// The source files among the listing's entries, in listing order.
std::vector<std::filesystem::path> collect_source_files(std::filesystem::directory_iterator listing);

// The counts of the folder's direct entries; all zero when the folder cannot
// be listed. Reads every non-PDF source file in full, streaming it.
SourceStats scan_sources(std::string_view folder);

// The words of a UTF-8 stream, a word being a maximal run of characters
// without the Unicode White_Space property. Reads in chunks, so a large file
// is never held whole. None when the bytes are not UTF-8 or reading fails.
std::optional<std::uint64_t> count_words(std::istream& in);

// The words of the regular file at `file`, read in chunks as above. None when
// it cannot be read (gone, no access, not a regular file) or is not UTF-8;
// never waits on a pipe or device standing under the file's name.
std::optional<std::uint64_t> count_file_words(const std::filesystem::path& file);

std::string summarize_sources(std::string_view folder);
// The summary text for counts already taken.
std::string summarize_source_stats(const SourceStats& stats);

}  // namespace tessaloom
