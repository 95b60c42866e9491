#pragma once
// What may stand at a path where a reader expects a regular file, and a way
// to run a reader so that a reader which blocks fails its test instead of
// hanging the run.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tessaloom::testing {

struct NonRegularFile {
    const char* name;
    // Puts the thing at `path` (whose folder exists).
    std::function<void(const std::filesystem::path&)> make;
};

// A folder, a FIFO that nobody writes to, /dev/zero linked under the name
// (endless bytes), and a file that was there and is gone.
inline std::vector<NonRegularFile> non_regular_files() {
    return {
        {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
        {"fifo without writer",
         [](const std::filesystem::path& p) {
             if (::mkfifo(p.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed: " + p.string());
         }},
        {"/dev/zero linked", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"vanished file",
         [](const std::filesystem::path& p) {
             std::ofstream(p) << "listed once";
             std::filesystem::remove(p);
         }},
    };
}

// Runs `work` in a child process and returns the short text it produced, or none
// when the child has not finished after a bound far beyond any honest read
// (it is then killed). The bound only turns a hang into a failure.
inline std::optional<std::string> run_unless_blocked(const std::function<std::string()>& work) {
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::close(fds[0]);
        std::string out = work();
        ssize_t put = ::write(fds[1], out.data(), out.size());
        ::_exit(put == static_cast<ssize_t>(out.size()) ? 0 : 3);
    }
    ::close(fds[1]);
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + seconds(30);
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(child, &status, WNOHANG)) == 0 && steady_clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(5));
    if (done == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        ::close(fds[0]);
        return std::nullopt;
    }
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return out;
}

}  // namespace tessaloom::testing
