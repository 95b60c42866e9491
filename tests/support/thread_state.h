#pragma once
// Telling when another thread of this process has gone to sleep, so a test
// can act while it waits instead of guessing with a fixed pause.

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <sys/types.h>
#include <unistd.h>

namespace tessaloom::testing {

// The calling thread's id, as /proc/self/task names it.
inline pid_t current_thread_id() { return ::gettid(); }

// Waits until the thread `tid` sleeps (for the tests here: blocked on a
// condition variable or a read), giving up after `limit`.
inline bool wait_until_sleeping(pid_t tid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const std::string stat = "/proc/self/task/" + std::to_string(tid) + "/stat";
    for (;;) {
        std::ifstream in(stat);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // "tid (name) S ...": the name may hold anything, so look behind its last ')'.
        auto close = text.rfind(')');
        if (close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'S') return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace tessaloom::testing
