#include "platform/read_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaloom {

namespace {

constexpr std::size_t kChunkSize = 64 * 1024;

}  // namespace

std::expected<UniqueFd, int> open_regular_file(const std::filesystem::path& path) {
    // O_NONBLOCK: opening a FIFO without writer (or a serial line) would
    // otherwise wait for one. O_NOCTTY: a terminal never becomes ours.
    int raw;
    do {
        raw = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (raw < 0 && errno == EINTR);
    if (raw < 0) return std::unexpected(errno);
    UniqueFd fd(raw);

    // Checked on what was opened, not on the path, so nothing swapped in
    // between a look and the open can slip through.
    struct stat st{};
    if (::fstat(fd.get(), &st) != 0) return std::unexpected(errno);
    if (S_ISDIR(st.st_mode)) return std::unexpected(EISDIR);
    if (!S_ISREG(st.st_mode)) return std::unexpected(kNotARegularFile);

    // Back to ordinary reads: some file systems honour O_NONBLOCK on
    // regular files too and would answer EAGAIN.
    int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return std::unexpected(errno);
    return fd;
}

std::expected<void, int> read_chunks(int fd, const std::function<bool(std::string_view)>& chunk) {
    std::string buf(kChunkSize, '\0');
    for (;;) {
        ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(errno);
        }
        if (n == 0) return {};
        if (!chunk(std::string_view(buf.data(), static_cast<std::size_t>(n)))) return {};
    }
}

std::expected<std::string, int> read_regular_file(const std::filesystem::path& path) {
    auto fd = open_regular_file(path);
    if (!fd) return std::unexpected(fd.error());
    std::string text;
    auto done = read_chunks(fd->get(), [&](std::string_view bytes) {
        text.append(bytes);
        return true;
    });
    if (!done) return std::unexpected(done.error());
    return text;
}

}  // namespace tessaloom
