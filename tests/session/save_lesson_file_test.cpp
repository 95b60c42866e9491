#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <random>
#include <sstream>
#include <poll.h>
#include <sys/inotify.h>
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
// a random moment soon after one of its temporary files appears. Whatever
// moment that is, the file holds one of the two lessons whole; a temporary
// file left behind is never a ".json" file. Only kills that cut a save
// (leaving its temporary file behind) test the replace, so the rounds go on
// until enough of them did.
TEST_F(SaveLessonFile, KilledSaverNeverLeavesAPartialFile) {
    const fs::path dest = dir_ / "lesson.json";
    const LessonFile a = file_titled("A", 64 * 1024), b = file_titled("B", 48 * 1024);
    const std::string text_a = lesson_file_to_json(a), text_b = lesson_file_to_json(b);
    ASSERT_TRUE(save_lesson_file(a, dest));
    std::mt19937 rng(12345);
    constexpr int kWanted = 10;
    int kills_cutting_a_save = 0;
    for (int round = 0; round < 1000 && kills_cutting_a_save < kWanted; ++round) {
        // Serialising takes most of a save's time; the kill aims at the
        // short stretch from the temporary file's creation to the rename.
        const int watch = inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(inotify_add_watch(watch, dir_.c_str(), IN_CREATE), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0;; ++i)
                if (!save_lesson_file(i % 2 ? a : b, dest)) _exit(1);
        }
        // A saver that fails before making a file is caught by the status below.
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, 30'000) == 1) {
            alignas(inotify_event) char events[4096];
            (void)!read(watch, events, sizeof events);
        }
        close(watch);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 1000));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the saver failed on its own";
        const std::string bytes = read_all(dest);
        EXPECT_TRUE(bytes == text_a || bytes == text_b) << "round " << round << ": " << bytes.size() << " bytes";
        auto loaded = load_lesson_file(dest);
        ASSERT_TRUE(loaded) << "round " << round << ": " << to_string(loaded.error());
        EXPECT_TRUE(*loaded == a || *loaded == b) << "round " << round;
        bool cut = false;
        for (const auto& name : names_in(dir_)) {
            if (name == "lesson.json") continue;
            EXPECT_FALSE(name.ends_with(".json")) << name;
            cut = true;
            fs::remove(dir_ / name);  // so that a later round only sees its own
        }
        kills_cutting_a_save += cut;
    }
    EXPECT_EQ(kills_cutting_a_save, kWanted) << "too few kills landed inside a save";
}

}  // namespace
}  // namespace tessaloom
