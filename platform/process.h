#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/types.h>

#include "platform/unique_fd.h"

namespace tessaloom {

// What a child's standard stream is connected to.
enum class Stdio {
    Pipe,     // a pipe whose other end the parent gets
    Null,     // /dev/null
    Inherit,  // the parent's own stream
};

struct ProcessSpec {
    // A path (anything containing "/"), or a bare name looked up in the PATH
    // entries. A relative path is taken against the parent's working folder,
    // even when `working_dir` moves the child elsewhere.
    std::string program;
    std::vector<std::string> args;  // without the program itself
    // Set on top of the parent's own environment; later entries win.
    std::vector<std::pair<std::string, std::string>> env;
    std::optional<std::filesystem::path> working_dir;
    Stdio in = Stdio::Null;
    Stdio out = Stdio::Null;
    Stdio err = Stdio::Null;
};

// A started child. The pipe ends exist for the streams spawned as Pipe; all
// of them are close-on-exec, so later children never inherit them.
struct ChildProcess {
    pid_t pid = -1;
    UniqueFd in;   // write end of the child's standard input
    UniqueFd out;  // read end of its standard output
    UniqueFd err;  // read end of its standard error
};

// Starts a child process. The error is an errno value (ENOENT when the
// program cannot be found). SIGPIPE is reset to its default in the child.
[[nodiscard]] std::expected<ChildProcess, int> spawn_process(const ProcessSpec& cmd);

// Looks a program up the way spawn_process does: a text holding "/" is a
// path (made absolute against the current working folder); a bare name is
// searched in the absolute, non-empty entries of `path_env` only, never in
// the current folder. Absent when no executable regular file is found.
std::optional<std::filesystem::path> find_program(std::string_view program, std::string_view path_env);

// Every executable regular file called `name` in the absolute, non-empty
// entries of `path_env`, in PATH order.
std::vector<std::filesystem::path> find_programs_on_path(std::string_view name, std::string_view path_env);

// How a reaped child ended: its exit code, or 128 + the signal that ended it.
// Waits for the child; the error is an errno value.
[[nodiscard]] std::expected<int, int> wait_process(pid_t pid);

// Like wait_process, but gives up after `timeout`: the child is then killed
// and reaped, and the result is absent.
std::optional<int> wait_process_for(pid_t pid, std::chrono::milliseconds timeout);

// Writes all of `bytes`, retrying short writes and interrupts; errno on failure.
[[nodiscard]] std::expected<void, int> write_all(int fd, std::string_view bytes);

// Ignores SIGPIPE in this process, once, so a write to a pipe whose reader
// has gone fails with EPIPE instead of ending the program.
void ignore_sigpipe();

// Path of the running executable, absent when the system cannot tell.
std::optional<std::filesystem::path> executable_path();

}  // namespace tessaloom
