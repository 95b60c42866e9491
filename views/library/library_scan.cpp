#include "views/library/library_scan.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <string_view>

#include "platform/os_error.h"

namespace tessaloom::views {

namespace {

LibraryItem transient(std::string message) { return LessonFileError{LessonFileTransientRead{std::move(message)}}; }

// The failure of something that is not an input/output error (memory, a
// broken invariant) still becomes a row, with its own words.
std::string describe(std::exception_ptr e) {
    try {
        std::rethrow_exception(std::move(e));
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
        return "unknown failure";
    }
}

UtcDateTime modified_time(const std::filesystem::path& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return UtcDateTime{};
    // Nanoseconds are kept so that ordering by time separates files written
    // within the same second.
    return UtcDateTime{static_cast<std::int64_t>(st.st_mtim.tv_sec), static_cast<std::uint32_t>(st.st_mtim.tv_nsec)};
}

LibraryItem load_item(const std::filesystem::path& path) {
    auto file = load_lesson_file(path);
    if (!file) return std::move(file).error();
    return LibraryEntry{path, std::move(file->lesson.lesson.title), modified_time(path)};
}

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

}  // namespace

bool has_json_extension(std::string_view file_name) {
    const auto dot = file_name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    return file_name.substr(dot + 1) == "json";
}

std::vector<LibraryCandidate> list_library(std::filesystem::path folder) noexcept {
    try {
        std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
        if (!dir) {
            // A lessons folder not made yet holds no lessons; one that is
            // there but cannot be listed is a failure worth a row.
            if (errno == ENOENT) return {};
            return {transient(os_error_text(errno))};
        }
        std::vector<LibraryCandidate> out;
        for (;;) {
            errno = 0;
            const dirent* item = ::readdir(dir.get());
            if (!item) {
                // A failed read of the listing leaves its position unknown:
                // report it and stop rather than risk reading forever.
                if (errno != 0) out.push_back(transient(os_error_text(errno)));
                break;
            }
            const std::string_view name = item->d_name;
            if (name == "." || name == "..") continue;
            if (!has_json_extension(name)) continue;
            out.push_back(folder / name);
        }
        return out;
    } catch (...) {
        try {
            return {transient(describe(std::current_exception()))};
        } catch (...) {
            return {};
        }
    }
}

LibraryItem load_library_item(std::filesystem::path path) noexcept {
    try {
        return load_item(path);
    } catch (...) {
        try {
            return transient(describe(std::current_exception()));
        } catch (...) {
            return LessonFileError{LessonFileTransientRead{}};
        }
    }
}

LibraryScan scan_library(std::filesystem::path folder) noexcept {
    try {
        LibraryScan out;
        for (auto& candidate : list_library(std::move(folder))) {
            if (auto* path = std::get_if<std::filesystem::path>(&candidate)) out.push_back(load_library_item(*path));
            else out.push_back(std::move(std::get<LibraryItem>(candidate)));
        }
        return out;
    } catch (...) {
        try {
            return {transient(describe(std::current_exception()))};
        } catch (...) {
            return {};
        }
    }
}

}  // namespace tessaloom::views
