/*
 * Fills a buffer with getrandom, looping because a call may return fewer bytes than asked for or
 * be interrupted by a signal.
 */
#include "platform/random.h"

#include <cerrno>
#include <sys/random.h>

#include "platform/os_error.h"

namespace tessaloom {

std::expected<void, std::string> fill_os_random(std::span<std::byte> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        ssize_t n = getrandom(out.data() + done, out.size() - done, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(os_error_text(errno));
        }
        done += static_cast<std::size_t>(n);
    }
    return {};
}

}  // namespace tessaloom
