// The settings file and the source documents may be anything but a regular
// file: a folder made by one mkdir too many, a pipe, a device link, or a file
// deleted after the folder was listed. None of them may stop or hold up the
// program.
#include <gtest/gtest.h>

#include <string>

#include "settings/endpoint_settings.h"
#include "settings/source_stats.h"
#include "tests/support/non_regular_files.h"
#include "tests/support/temp_dir.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> test_env(std::string_view name) {
    if (name == "LLM_BASE_URL") return "https://llm.example/v1";
    if (name == "LLM_API_KEY") return "";
    if (name == "LLM_MODEL") return "model-from-env";
    return std::nullopt;
}

TEST(LoadSettings, NonRegularFileGivesDefaultsAndVariables) {
    const Settings expected{"https://llm.example/v1", "", "model-from-env", std::nullopt};
    for (const auto& c : testing::non_regular_files()) {
        testing::TempDir home("tl-settings-home");
        const fs::path file = home.mkdir(".tessaloom") / "settings.json";
        c.make(file);
        auto loaded =
            testing::run_unless_blocked([&] { return settings_file_text(load_settings_from(file, test_env)); });
        EXPECT_EQ(loaded, settings_file_text(expected)) << c.name;
    }
}

TEST(SaveSettings, OverWhatStandsAtThePath) {
    // A folder cannot be replaced by a file: the save fails with the system's
    // text and leaves no temporary file. Anything else is replaced by the new
    // file, without waiting on a pipe or touching a device.
    const std::string failure[] = {"Is a directory (os error 21)", "", "", ""};
    const Settings s{"https://a.example/v1", "key", "m", "/usr/bin/python3"};
    auto cases = testing::non_regular_files();
    ASSERT_EQ(std::size(failure), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        testing::TempDir home("tl-settings-home");
        const fs::path folder = home.mkdir(".tessaloom");
        const fs::path file = folder / "settings.json";
        cases[i].make(file);
        auto outcome = testing::run_unless_blocked([&] {
            auto saved = save_settings_to(file, s);
            return saved ? std::string() : saved.error();
        });
        EXPECT_EQ(outcome, failure[i]) << cases[i].name;
        EXPECT_EQ(testing::names_in(folder), std::vector<std::string>{"settings.json"}) << cases[i].name;
        if (failure[i].empty()) {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << cases[i].name;
            EXPECT_EQ(testing::read_all(file), settings_file_text(s)) << cases[i].name;
        } else {
            EXPECT_TRUE(fs::is_directory(file)) << cases[i].name;
        }
    }
}

TEST(CountFileWords, NonRegularFileHasNoWords) {
    for (const auto& c : testing::non_regular_files()) {
        testing::TempDir dir("tl-sources");
        const fs::path file = dir.path() / "notes.md";
        c.make(file);
        auto words = testing::run_unless_blocked([&] {
            auto n = count_file_words(file);
            return n ? std::to_string(*n) : std::string("none");
        });
        EXPECT_EQ(words, "none") << c.name;
    }
}

TEST(CountFileWords, RegularFiles) {
    testing::TempDir dir("tl-sources");
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::uint64_t> words;
    } cases[] = {
        {"empty.md", "", 0},
        {"three.md", "một hai\u00A0ba", 3},
        {"latin1.txt", "caf\xe9", std::nullopt},
        {"cut.md", "broken \xe2\x82", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(count_file_words(dir.write(c.name, c.text)), c.words) << c.name;
    fs::create_symlink(dir.path() / "three.md", dir.path() / "link.txt");
    EXPECT_EQ(count_file_words(dir.path() / "link.txt"), 3u);
}

TEST(ScanSources, OnlyRegularFilesUnderSourceNamesCount) {
    // Every non-regular thing under a source name, next to one real file:
    // only the real file counts, and the scan does not wait on the pipe or
    // read the device.
    testing::TempDir dir("tl-sources");
    dir.write("real.md", "one two three");
    auto cases = testing::non_regular_files();
    for (std::size_t i = 0; i < cases.size(); ++i) cases[i].make(dir.path() / ("entry" + std::to_string(i) + ".md"));
    auto summary = testing::run_unless_blocked([&] { return summarize_sources(dir.path().string()); });
    EXPECT_EQ(summary, "1 files (.md/.txt/.pdf) · ~3 words");
}

}  // namespace
}  // namespace tessaloom
