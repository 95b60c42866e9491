// The library loads every *.json entry of a folder the user controls: a
// folder, a pipe or a device link under such a name, or a file removed after
// the listing, is a read failure of that one entry, never a hang.
#include <gtest/gtest.h>

#include "lesson_fixtures.h"
#include "session/session.h"
#include "tests/support/non_regular_files.h"
#include "tests/support/temp_dir.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;

std::string load_outcome(const fs::path& p) {
    auto f = load_lesson_file(p);
    return f ? "loaded" : to_string(f.error());
}

TEST(LoadLessonFile, WhatStandsAtThePath) {
    const std::string expected[] = {
        "transient read error: Is a directory (os error 21)",
        "transient read error: Invalid argument (os error 22)",
        "transient read error: Invalid argument (os error 22)",
        "transient read error: No such file or directory (os error 2)",
    };
    auto cases = testing::non_regular_files();
    ASSERT_EQ(std::size(expected), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        testing::TempDir dir("tl-lessons");
        const fs::path p = dir.path() / "lesson.json";
        cases[i].make(p);
        EXPECT_EQ(testing::run_unless_blocked([&] { return load_outcome(p); }), expected[i]) << cases[i].name;
    }
}

TEST(LoadLessonFile, BytesThatAreNotUtf8AreACorruptFile) {
    testing::TempDir dir("tl-lessons");
    const std::string saved = lesson_file_to_json(new_lesson_file(new_lesson_session(testing::lesson_of({}))));
    EXPECT_EQ(load_outcome(dir.write("good.json", saved)), "loaded");
    EXPECT_EQ(load_outcome(dir.write("latin1.json", "{\"schema_version\":\"caf\xe9\"}")),
              "file is corrupt: stream did not contain valid UTF-8");
    // The same text handed over in memory reads the same.
    EXPECT_EQ(to_string(parse_lesson_file("{\"schema_version\":\"caf\xe9\"}").error()),
              "file is corrupt: stream did not contain valid UTF-8");
}

}  // namespace
}  // namespace tessaloom
