/*
 * Finds the home folder from HOME, then from the password database entry of the real user id, with
 * "." as the last fallback.
 */
#include "platform/home.h"

#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace tessaloom {

std::optional<std::filesystem::path> known_home_folder() {
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home);
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it sets no limit, so 16'384 bytes are used instead.
    std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd pw{};
    passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir &&
        *result->pw_dir)
        return std::filesystem::path(result->pw_dir);
    return std::nullopt;
}

std::filesystem::path home_folder() { return known_home_folder().value_or(std::filesystem::path(".")); }

}  // namespace tessaloom
