#pragma once
// Running a piece of a test in a forked child: under limits that bind even
// root, or as an unprivileged user, so failure paths run in CI (as root) too.

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tessaloom::testing {

// The user and group "nobody".
inline constexpr uid_t kUnprivilegedId = 65534;

// Forks; the child runs `setup` (which returns false when it could not set
// itself up), then `body`, and hands the text `body` returns back. Absent
// when the child could not set itself up or did not end normally.
template <class Setup, class Body>
std::optional<std::string> run_in_child(Setup setup, Body body) {
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        ::close(fds[0]);
        if (!setup()) ::_exit(2);
        const std::string text = body();
        std::string_view rest = text;
        while (!rest.empty()) {
            ssize_t n = ::write(fds[1], rest.data(), rest.size());
            if (n <= 0) ::_exit(3);
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

// `body` as an unprivileged user sees things: root writes and reads through
// any permission bits, so under root it runs in a child that has dropped to
// "nobody"; otherwise it runs in a child as it is. Whatever the body touches
// must be reachable by that user.
template <class Body>
std::optional<std::string> run_unprivileged(Body body) {
    return run_in_child(
        [] {
            if (::geteuid() != 0) return true;
            return ::setgroups(0, nullptr) == 0 && ::setgid(kUnprivilegedId) == 0 && ::setuid(kUnprivilegedId) == 0;
        },
        body);
}

}  // namespace tessaloom::testing
