/*
 * Keeps a bounded, mutex-guarded tail of the daemon's error output. read_stderr_tail drains the
 * stream line by line and pushes each line into StderrTail. stderr_tail_text builds a failure
 * message from a snapshot copied under the same lock.
 */
#include "ipc/stderr_tail.h"

#include <variant>

#include "ipc/line_reader.h"
#include "platform/utf8.h"

namespace tessaloom {

void StderrTail::push(std::string line) {
    std::lock_guard lock(mutex);
    // Holds at most kMaxLines lines: the 21st push drops the oldest, so the deque keeps the latest
    // 20.
    if (lines.size() >= kMaxLines) lines.pop_front();
    lines.push_back(std::move(line));
}

std::deque<std::string> StderrTail::snapshot() const {
    std::lock_guard lock(mutex);
    return lines;
}

namespace {
// Longer lines are cut; the tail only serves short failure texts.
constexpr std::size_t kMaxLineBytes = 16 * 1024;
}  // namespace

void read_stderr_tail(int fd, StderrTail& tail) {
    LineReader reader(fd, 8192);
    for (;;) {
        auto raw = reader.read_raw_line(kMaxLineBytes);
        auto* line = std::get_if<std::string>(&raw);
        // A read error, or an empty result meaning end of stream, stops the draining.
        if (!line || line->empty()) return;
        if (line->back() == '\n') {
            line->pop_back();
            if (!line->empty() && line->back() == '\r') line->pop_back();
        }
        tail.push(is_valid_utf8(*line) ? std::move(*line) : utf8_lossy(*line));
    }
}

std::string stderr_tail_text(const StderrTail& tail) {
    auto lines = tail.snapshot();
    if (lines.empty()) return {};
    std::string text = "\n  daemon stderr (last " + std::to_string(lines.size()) + "):\n";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) text += '\n';
        text += lines[i];
    }
    return text;
}

}  // namespace tessaloom
