/*
 * Finds programs on PATH, starts children with posix_spawn, and waits for them. spawn_process
 * merges the environment and resolves the program against the PATH the child will see. It connects
 * each standard stream to a pipe, /dev/null or the parent's own stream through spawn file actions,
 * and hands the parent's pipe ends back in a ChildProcess. wait_process and wait_process_for reap
 * a child by pid and turn its status into an exit code or 128 + signal. Errors are errno values
 * rather than text.
 */
#include "platform/process.h"

#include <cerrno>
#include <csignal>
#include <map>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tessaloom {

namespace fs = std::filesystem;

namespace {

bool is_executable_file(const fs::path& p) {
    struct stat st{};
    if (::stat(p.c_str(), &st) != 0) return false;
    return S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

template <typename F>
void for_each_path_entry(std::string_view path_env, F&& f) {
    std::size_t start = 0;
    while (start <= path_env.size()) {
        std::size_t end = path_env.find(':', start);
        if (end == std::string_view::npos) end = path_env.size();
        std::string_view entry = path_env.substr(start, end - start);
        // An empty or relative entry would make the result depend on the
        // current folder, which is how a planted program gets run.
        if (!entry.empty() && entry.front() == '/') f(fs::path(entry));
        start = end + 1;
    }
}

// Both ends close-on-exec; the child's end is dup2'ed onto its stream, which
// clears the flag on that copy only.
[[nodiscard]] std::expected<std::pair<UniqueFd, UniqueFd>, int> make_pipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return std::unexpected(errno);
    return std::pair{UniqueFd(fds[0]), UniqueFd(fds[1])};
}

std::string current_path_env() {
    const char* p = ::getenv("PATH");
    return p ? p : "";
}

}  // namespace

std::optional<fs::path> find_program(std::string_view program, std::string_view path_env) {
    if (program.empty()) return std::nullopt;
    if (program.find('/') != std::string_view::npos) {
        std::error_code ec;
        fs::path p = fs::absolute(fs::path(program), ec);
        if (ec) return std::nullopt;
        return p;  // existence and rights are left for exec to report
    }
    std::optional<fs::path> found;
    for_each_path_entry(path_env, [&](const fs::path& dir) {
        // Only the first match counts; later entries are still visited but ignored.
        if (found) return;
        fs::path candidate = dir / fs::path(program);
        if (is_executable_file(candidate)) found = candidate;
    });
    return found;
}

std::vector<fs::path> find_programs_on_path(std::string_view name, std::string_view path_env) {
    std::vector<fs::path> result;
    if (name.empty() || name.find('/') != std::string_view::npos) return result;
    for_each_path_entry(path_env, [&](const fs::path& dir) {
        fs::path candidate = dir / fs::path(name);
        if (is_executable_file(candidate)) result.push_back(candidate);
    });
    return result;
}

std::expected<ChildProcess, int> spawn_process(const ProcessSpec& cmd) {
    // Environment: ours, with the command's entries replacing or adding.
    std::map<std::string, std::string> env_map;
    std::vector<std::string> env_order;
    // A key repeated in our environment keeps its first value, because emplace never overwrites.
    // env_order records keys in first-seen order, so the child's environment keeps the parent's
    // order with new keys appended.
    for (char** e = environ; e && *e; ++e) {
        std::string_view kv(*e);
        auto eq = kv.find('=');
        std::string key(kv.substr(0, eq));
        std::string value = eq == std::string_view::npos ? "" : std::string(kv.substr(eq + 1));
        if (env_map.emplace(key, value).second) env_order.push_back(key);
    }
    for (const auto& [k, v] : cmd.env) {
        // insert_or_assign reports true only for a new key; a replaced key keeps its original
        // position.
        if (env_map.insert_or_assign(k, v).second) env_order.push_back(k);
    }
    std::vector<std::string> env_strings;
    env_strings.reserve(env_order.size());
    for (const auto& k : env_order) env_strings.push_back(k + "=" + env_map[k]);

    // The lookup uses the PATH the child will receive, so a PATH in cmd.env decides where a bare
    // name is found.
    std::string path_env = env_map.contains("PATH") ? env_map["PATH"] : current_path_env();
    auto program = find_program(cmd.program, path_env);
    if (!program) return std::unexpected(ENOENT);
    // program_text is absolute, so the change of folder below does not change which file is
    // executed; argv[0] still carries the name as given.
    std::string program_text = program->string();

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(cmd.program.c_str()));
    for (const auto& a : cmd.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& s : env_strings) envp.push_back(s.data());
    envp.push_back(nullptr);

    ChildProcess child;
    UniqueFd child_ends[3];
    const Stdio modes[3] = {cmd.in, cmd.out, cmd.err};
    // For standard input the child gets the pipe's read end and the parent its write end; for the
    // output streams it is the reverse.
    for (int i = 0; i < 3; ++i) {
        if (modes[i] != Stdio::Pipe) continue;
        auto p = make_pipe();
        if (!p) return std::unexpected(p.error());
        auto& [read_end, write_end] = *p;
        if (i == 0) {
            child_ends[0] = std::move(read_end);
            child.in = std::move(write_end);
        } else {
            child_ends[i] = std::move(write_end);
            (i == 1 ? child.out : child.err) = std::move(read_end);
        }
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    struct Cleanup {
        posix_spawn_file_actions_t* a;
        posix_spawnattr_t* t;
        ~Cleanup() {
            posix_spawn_file_actions_destroy(a);
            posix_spawnattr_destroy(t);
        }
    } cleanup{&actions, &attr};

    int rc = 0;
    for (int i = 0; i < 3 && rc == 0; ++i) {
        switch (modes[i]) {
        case Stdio::Pipe:
            // Duplicates the child's end onto descriptor i in the child; the close-on-exec
            // original disappears at exec.
            rc = posix_spawn_file_actions_adddup2(&actions, child_ends[i].get(), i);
            break;
        case Stdio::Null:
            rc = posix_spawn_file_actions_addopen(&actions, i, "/dev/null", i == 0 ? O_RDONLY : O_WRONLY, 0);
            break;
        case Stdio::Inherit:
            break;
        }
    }
    // File actions run in the order they were added, so the streams are set up before the change
    // of folder.
    if (rc == 0 && cmd.working_dir) rc = posix_spawn_file_actions_addchdir_np(&actions, cmd.working_dir->c_str());
    // Our own SIGPIPE may be ignored (see ignore_sigpipe); the child starts
    // with the default, as programs expect.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    if (rc == 0) rc = posix_spawnattr_setsigdefault(&attr, &defaults);
    if (rc == 0) rc = posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    // The posix_spawn functions return an error number instead of setting errno, so rc is passed
    // on unchanged.
    if (rc != 0) return std::unexpected(rc);

    pid_t pid = -1;
    rc = posix_spawn(&pid, program_text.c_str(), &actions, &attr, argv.data(), envp.data());
    if (rc != 0) return std::unexpected(rc);
    child.pid = pid;
    return child;
}

std::expected<int, int> wait_process(pid_t pid) {
    int status = 0;
    for (;;) {
        // Retries when a signal interrupts the wait. Any other failure, such as ECHILD for a pid
        // that is not our child, is returned.
        pid_t r = ::waitpid(pid, &status, 0);
        if (r == pid) break;
        if (r < 0 && errno == EINTR) continue;
        return std::unexpected(errno);
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child ended by a signal reports 128 plus its number, e.g. 137 for SIGKILL (9).
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return status;
}

std::optional<int> wait_process_for(pid_t pid, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // A pidfd lets us sleep until the child ends; without one, poll gently.
    UniqueFd pidfd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    for (;;) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
            return status;
        }
        // r is 0 while the child runs. An error other than an interrupt ends the wait with no
        // result, and the child is not killed.
        if (r < 0 && errno != EINTR) return std::nullopt;
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) break;
        // Adds one millisecond because the count is rounded down; without it poll could wake just
        // before the deadline and go round once more.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1;
        if (pidfd.valid()) {
            // The pidfd becomes readable when the process ends, so poll returns early instead of
            // sleeping the whole time left.
            pollfd p{pidfd.get(), POLLIN, 0};
            ::poll(&p, 1, static_cast<int>(left));
        } else {
            ::poll(nullptr, 0, static_cast<int>(std::min<long long>(left, 10)));
        }
    }
    ::kill(pid, SIGKILL);
    // Reaps the killed child; the caller learns only that it timed out.
    (void)wait_process(pid);
    return std::nullopt;
}

std::expected<void, int> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(errno);
        }
        // A short write leaves the rest of bytes for the next round.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

void ignore_sigpipe() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

std::optional<fs::path> executable_path() {
    std::error_code ec;
    // /proc/self/exe is the Linux symlink to the file of the running program.
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    if (ec || p.empty()) return std::nullopt;
    return p;
}

}  // namespace tessaloom
