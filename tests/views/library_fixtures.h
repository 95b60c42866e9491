#pragma once
// Lesson files on disk for the library tests: valid files with a chosen
// title and modification time, broken ones, and a fixed time zone.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "session/lesson_file.h"
#include "tests/support/temp_dir.h"

namespace tessaloom::views::testing {

// The pretty text of a fresh lesson file whose lesson has `title`.
inline std::string lesson_file_text(std::string_view title) {
    Lesson lesson;
    lesson.id = "lesson-id";
    lesson.title = std::string(title);
    return lesson_file_to_json(new_lesson_file(new_lesson_session(std::move(lesson))));
}

// Sets a file's modification time to whole seconds since 1970.
inline void set_modified(const std::filesystem::path& p, std::int64_t seconds) {
    const timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    ::utimensat(AT_FDCWD, p.c_str(), times, 0);
}

// A lesson file named `name` in `dir` with `title`, modified at `seconds`.
inline std::filesystem::path lesson_at(const tessaloom::testing::TempDir& dir, std::string_view name,
                                       std::string_view title, std::int64_t seconds) {
    auto p = dir.write(name, lesson_file_text(title));
    set_modified(p, seconds);
    return p;
}

// Runs the process in one time zone for the life of the guard.
class TimeZone {
public:
    explicit TimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~TimeZone() {
        if (saved_) ::setenv("TZ", saved_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::optional<std::string> saved_;
};

}  // namespace tessaloom::views::testing
