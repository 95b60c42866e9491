/*
 * Tests scan_library against real temporary folders: which names count as lesson files, how read
 * and parse failures become error items, how missing, non-folder and unreadable folders are
 * reported, and that modification times keep their nanoseconds. The titles and errors helpers sort
 * their output because a scan yields items in the folder's listing order, which the tests do not
 * control.
 */
#include "views/library/library_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "library_fixtures.h"
#include "tests/support/child.h"
#include "tests/support/temp_dir.h"

namespace tessaloom::views {
namespace {

using tessaloom::testing::TempDir;
using testing::lesson_at;
using testing::lesson_file_text;

std::vector<std::string> titles(const LibraryScan& scan) {
    std::vector<std::string> out;
    for (const auto& item : scan)
        if (const auto* e = std::get_if<LibraryEntry>(&item)) out.push_back(e->title);
    std::ranges::sort(out);
    return out;
}

std::vector<std::string> errors(const LibraryScan& scan) {
    std::vector<std::string> out;
    for (const auto& item : scan)
        if (const auto* e = std::get_if<LessonFileError>(&item)) out.push_back(to_string(*e));
    std::ranges::sort(out);
    return out;
}

TEST(LibraryScan, JsonExtensionIsTheTextAfterTheLastDotExactly) {
    struct Row {
        const char* name;
        bool kept;
    };
    // Matching is exact and case-sensitive on the text after the last dot, but a name that is only
    // ".json" is dropped while "..json" is kept; non-UTF-8 bytes before the dot are allowed, and
    // inside the extension they break the match.
    const std::vector<Row> rows = {
        {"a.json", true},
        {"a.JSON", false},
        {"a.Json", false},
        {".json", false},
        {"..json", true},
        {".a.json", true},
        {"a.tar.json", true},
        {"a.json.bak", false},
        {"json", false},
        {"a.", false},
        {"a.json ", false},
        {"bài học.json", true},
        {"\xff.json", true},
        {"a.js\xffon", false},
    };
    for (const auto& r : rows) EXPECT_EQ(has_json_extension(r.name), r.kept) << r.name;
}

TEST(LibraryScan, KeepsOnlyJsonFilesAndListsTheFailingOnes) {
    TempDir dir;
    lesson_at(dir, "a.json", "Alpha", 1'000);
    dir.write("b.JSON", lesson_file_text("Upper"));
    dir.write("notes.txt", "not a lesson");
    dir.write(".json", lesson_file_text("Hidden"));
    // A directory named old.json passes the name check and fails only when read, which gives the
    // single error.
    dir.mkdir("old.json");
    const LibraryScan scan = scan_library(dir.path());
    // b.JSON, notes.txt and .json are skipped outright, leaving two items.
    ASSERT_EQ(scan.size(), 2u);
    EXPECT_EQ(titles(scan), std::vector<std::string>{"Alpha"});
    EXPECT_EQ(errors(scan), std::vector<std::string>{"transient read error: Is a directory (os error 21)"});
    for (const auto& item : scan) {
        if (const auto* e = std::get_if<LibraryEntry>(&item)) {
            EXPECT_EQ(e->path, dir.path() / "a.json");
            EXPECT_EQ(e->modified, (UtcDateTime{1'000, 0}));
        }
    }
}

TEST(LibraryScan, UnreadableFilesCarryTheirErrorText) {
    TempDir dir;
    dir.write("empty.json", "");
    dir.write("broken.json", "{\"schema_version\": ");
    std::string old = lesson_file_text("Old");
    // 13 is the length of the replaced version string, so the file keeps its shape but names a
    // version that is not supported.
    old.replace(old.find("nerolith-v3.0"), 13, "nerolith-v2.0");
    dir.write("old.json", old);
    lesson_at(dir, "good.json", "Good", 5);
    const LibraryScan scan = scan_library(dir.path());
    EXPECT_EQ(titles(scan), std::vector<std::string>{"Good"});
    // The empty file fails at column 0, and the truncated one at column 19, which is its own
    // length.
    EXPECT_EQ(errors(scan),
              (std::vector<std::string>{
                  "file is corrupt: EOF while parsing a value at line 1 column 0",
                  "file is corrupt: EOF while parsing a value at line 1 column 19",
                  "unsupported schema_version: found \"nerolith-v2.0\", supported [\"nerolith-v3.0\"]",
              }));
}

TEST(LibraryScan, AFolderThatDoesNotExistGivesNothing) {
    TempDir dir;
    // A missing folder, or one whose parent is missing, is not an error: the scan is simply empty.
    EXPECT_TRUE(scan_library(dir.path() / "lessons").empty());
    EXPECT_TRUE(scan_library(dir.path() / ".tessaloom" / "lessons").empty()) << "its parent missing too";
}

// The one item of a scan, as text.
std::string only_error(const LibraryScan& scan) {
    // Any other shape, including an empty scan, becomes a marker text so that the comparison fails
    // with a readable message.
    if (scan.size() != 1 || !std::holds_alternative<LessonFileError>(scan[0])) return "(not one error)";
    return to_string(std::get<LessonFileError>(scan[0]));
}

TEST(LibraryScan, AFolderThatIsThereButCannotBeListedIsOneTransientRow) {
    TempDir dir;
    const auto file = dir.write("plain.json", lesson_file_text("Plain"));
    struct Row {
        std::filesystem::path folder;
        const char* text;
    };
    // A file in place of the folder, and a path beneath that file, each give one transient read
    // error.
    const std::vector<Row> rows = {
        {file, "transient read error: Not a directory (os error 20)"},
        {file / "lessons", "transient read error: Not a directory (os error 20)"},
    };
    for (const auto& r : rows) EXPECT_EQ(only_error(scan_library(r.folder)), r.text) << r.folder;
}

TEST(LibraryScan, AFolderWithoutReadPermissionIsOneTransientRow) {
    TempDir dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all, std::filesystem::perm_options::add);
    const auto locked = dir.mkdir("locked");
    lesson_at(dir, "locked/a.json", "Hidden", 10);
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    // Root lists any folder: the scan runs as an unprivileged user.
    const auto seen = tessaloom::testing::run_unprivileged([&] { return only_error(scan_library(locked)); });
    // Restored before asserting so the temporary folder can still be removed when the check fails.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    ASSERT_TRUE(seen.has_value()) << "could not drop privileges";
    EXPECT_EQ(*seen, "transient read error: Permission denied (os error 13)");
}

TEST(LibraryScan, AnEmptyFolderGivesNothing) {
    TempDir dir;
    EXPECT_TRUE(scan_library(dir.path()).empty());
}

TEST(LibraryScan, NamesThatShowAsTheSameTextAreBothListed) {
    // Neither name is UTF-8; shown, both read "\uFFFD.json".
    TempDir dir;
    lesson_at(dir, "\xff.json", "First", 10);
    lesson_at(dir, "\xfe.json", "Second", 20);
    const LibraryScan scan = scan_library(dir.path());
    EXPECT_EQ(titles(scan), (std::vector<std::string>{"First", "Second"}));
    std::vector<std::filesystem::path> paths;
    for (const auto& item : scan) paths.push_back(std::get<LibraryEntry>(item).path);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_NE(paths[0], paths[1]);
}

TEST(LibraryScan, KeepsTheSubSecondModificationTime) {
    TempDir dir;
    const auto p = dir.write("a.json", lesson_file_text("A"));
    // Sets both access and modification time to 7 seconds plus 250'000'000 nanoseconds.
    const timespec times[2] = {{7, 250'000'000}, {7, 250'000'000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
    const LibraryScan scan = scan_library(dir.path());
    ASSERT_EQ(scan.size(), 1u);
    EXPECT_EQ(std::get<LibraryEntry>(scan[0]).modified, (UtcDateTime{7, 250'000'000}));
}

}  // namespace
}  // namespace tessaloom::views
