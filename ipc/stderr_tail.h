#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace tessaloom {

// The last lines of the daemon's standard error, shared between the thread
// that drains the stream and the link that quotes them in failure texts.
struct StderrTail {
    static constexpr std::size_t kMaxLines = 20;

    mutable std::mutex mutex;
    std::deque<std::string> lines;  // oldest first, without line ends

    void push(std::string line);
    std::deque<std::string> snapshot() const;
};

// Reads `fd` to its end, keeping the last kMaxLines lines in `tail`. A line
// that is not UTF-8 is kept decoded lossily and reading goes on: stopping
// would leave the pipe undrained, and a chatty daemon would then block on
// its next write. Ends at the end of the stream or on a read error.
void read_stderr_tail(int fd, StderrTail& tail);

// "\n  daemon stderr (last N):\n" and the lines joined by "\n"; empty when
// the tail holds no line.
std::string stderr_tail_text(const StderrTail& tail);

}  // namespace tessaloom
