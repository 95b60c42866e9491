/*
 * Splits a file descriptor's bytes into lines through one reusable buffer. read_raw_line serves
 * the bytes between start_ and end_ and calls read() again only when they run out. Bytes after a
 * returned line stay buffered for the next call. read_line builds on it to check UTF-8 and strip
 * the line end.
 */
#include "ipc/line_reader.h"

#include <cerrno>
#include <algorithm>
#include <cstring>

#include <unistd.h>

#include "platform/os_error.h"
#include "platform/utf8.h"

namespace tessaloom {

LineReader::LineReader(int fd, std::size_t buffer_size) : fd_(fd), buf_(buffer_size, '\0') {}

std::variant<std::string, LineReader::Error> LineReader::read_raw_line(std::size_t max_bytes) {
    std::string line;
    for (;;) {
        if (start_ < end_) {
            const char* begin = buf_.data() + start_;
            const void* nl = std::memchr(begin, '\n', end_ - start_);
            std::size_t take = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - begin) + 1 : end_ - start_;
            // Bytes past max_bytes are consumed but not kept, and a cut line still gets its line
            // feed back so the caller can tell it ended; with max 4, "abcdef\n" gives "abcd\n".
            std::size_t room = max_bytes > line.size() ? max_bytes - line.size() : 0;
            line.append(begin, std::min(take, room));
            if (nl && take > room) line.push_back('\n');
            start_ += take;
            if (nl) return line;
        }
        // An empty result here means the stream ended with nothing pending.
        if (eof_) return line;
        ssize_t n = ::read(fd_, buf_.data(), buf_.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return Error{os_error_text(errno)};
        }
        start_ = 0;
        end_ = static_cast<std::size_t>(n);
        if (n == 0) eof_ = true;
    }
}

LineReader::Result LineReader::read_line() {
    auto raw = read_raw_line();
    if (auto* e = std::get_if<Error>(&raw)) return *e;
    std::string& line = std::get<std::string>(raw);
    if (line.empty()) return End{};
    if (!is_valid_utf8(line)) return Error{"stream did not contain valid UTF-8"};
    if (line.back() == '\n') {
        line.pop_back();
        if (!line.empty() && line.back() == '\r') line.pop_back();
    }
    return Line{std::move(line)};
}

}  // namespace tessaloom
