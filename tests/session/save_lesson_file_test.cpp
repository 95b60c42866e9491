#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "lesson_fixtures.h"
#include "session/session.h"
#include "tests/support/temp_dir.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;
using namespace tessaloom::testing;

class SaveLessonFile : public ::testing::Test {
protected:
    TempDir tmp_{"tessaloom-save"};

    static LessonFile file_titled(std::string title, std::size_t size = 0) {
        Lesson l = size ? lesson_of_size(size) : lesson_of({});
        l.title = std::move(title);
        return new_lesson_file(new_lesson_session(std::move(l)));
    }

    fs::path dir_ = tmp_.path();
};

TEST_F(SaveLessonFile, CreatesMissingFoldersAndWritesTheJsonText) {
    LessonFile f = file_titled("Bài một");
    fs::path dest = dir_ / "lessons" / "deep" / (slugify("Bài một") + "-lesson-1.json");
    auto saved = save_lesson_file(f, dest);
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(*saved, dest);
    const std::string text = read_all(dest);
    EXPECT_EQ(text, lesson_file_to_json(f));
    EXPECT_TRUE(text.starts_with("{\n  \"schema_version\": \"nerolith-v3.0\",\n"));
    EXPECT_EQ(text.back(), '}');
    auto back = load_lesson_file(dest);
    ASSERT_TRUE(back) << to_string(back.error());
    EXPECT_EQ(*back, f);
}

TEST_F(SaveLessonFile, BareFileNameGoesToTheCurrentFolder) {
    fs::path before = fs::current_path();
    fs::current_path(dir_);
    auto saved = save_lesson_file(file_titled("a"), "bare.json");
    fs::current_path(before);
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(*saved, fs::path("bare.json"));
    EXPECT_EQ(names_in(dir_), std::vector<std::string>{"bare.json"});
}

TEST_F(SaveLessonFile, ReplacesAnExistingFileWhole) {
    fs::path dest = dir_ / "l.json";
    ASSERT_TRUE(save_lesson_file(file_titled("old", 20'000), dest));
    LessonFile small = file_titled("new");
    ASSERT_TRUE(save_lesson_file(small, dest));
    EXPECT_EQ(read_all(dest), lesson_file_to_json(small));
    EXPECT_EQ(names_in(dir_), std::vector<std::string>{"l.json"});
}

TEST_F(SaveLessonFile, FailedMoveLeavesTheOldContentAndNoTemporaryFile) {
    fs::path dest = dir_ / "l.json";
    fs::create_directory(dest);
    std::ofstream(dest / "keep.json") << "old";
    auto saved = save_lesson_file(file_titled("x"), dest);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), "Is a directory (os error 21)");
    EXPECT_EQ(read_all(dest / "keep.json"), "old");
    EXPECT_EQ(names_in(dir_), std::vector<std::string>{"l.json"});
}

// A child saves two lessons over one file, again and again, and is killed at
// a random moment. Whatever moment that is, the file holds one of the two
// lessons whole; any leftover temporary file is never a ".json" file.
TEST_F(SaveLessonFile, KilledSaverNeverLeavesAPartialFile) {
    const fs::path dest = dir_ / "lesson.json";
    const LessonFile a = file_titled("A", 64 * 1024), b = file_titled("B", 48 * 1024);
    const std::string text_a = lesson_file_to_json(a), text_b = lesson_file_to_json(b);
    ASSERT_TRUE(save_lesson_file(a, dest));
    std::mt19937 rng(12345);
    int kills_mid_run = 0;
    for (int round = 0; round < 30; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0;; ++i)
                if (!save_lesson_file(i % 2 ? a : b, dest)) _exit(1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 4000));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        kills_mid_run += WIFSIGNALED(status);
        const std::string bytes = read_all(dest);
        EXPECT_TRUE(bytes == text_a || bytes == text_b) << "round " << round << ": " << bytes.size() << " bytes";
        auto loaded = load_lesson_file(dest);
        ASSERT_TRUE(loaded) << "round " << round << ": " << to_string(loaded.error());
        EXPECT_TRUE(*loaded == a || *loaded == b) << "round " << round;
        for (const auto& name : names_in(dir_))
            EXPECT_TRUE(name == "lesson.json" || !name.ends_with(".json")) << name;
    }
    EXPECT_EQ(kills_mid_run, 30);
}

}  // namespace
}  // namespace tessaloom
