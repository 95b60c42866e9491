#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace tessaloom::ui {

using Job = std::function<void()>;
using TimerId = std::uint64_t;

// The event loop the runtime runs on. The shell implements it on the GLib
// main loop; tests use ManualScheduler.
class Scheduler {
public:
    virtual ~Scheduler() = default;
    // Runs `job` later on the UI thread. Callable from any thread.
    virtual void post(Job job) = 0;
    // Runs `job` once on the UI thread after `delay`. UI thread only.
    virtual TimerId start_timer(std::chrono::milliseconds delay, Job job) = 0;
    // A timer that has not fired yet never will. Unknown ids are ignored.
    virtual void cancel_timer(TimerId id) = 0;
    // Runs `work` on a worker thread of the pool for blocking work; the work
    // hands its result back with post(). Callable from the UI thread.
    virtual void run_blocking(Job work) = 0;
};

// A fixed pool of worker threads for blocking work (the GLib scheduler of
// the shell uses it). Jobs still queued at destruction are run first.
class ThreadPool {
public:
    explicit ThreadPool(unsigned threads = 2);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;
    void submit(Job job);

private:
    void worker();
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<Job> jobs_;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

// A scheduler driven by hand, with a fake clock: nothing runs until the test
// says so. post() is thread-safe; blocking work is queued and run on the
// calling thread by run_blocking_jobs(), so tests decide when it finishes.
class ManualScheduler : public Scheduler {
public:
    void post(Job job) override;
    TimerId start_timer(std::chrono::milliseconds delay, Job job) override;
    void cancel_timer(TimerId id) override;
    void run_blocking(Job work) override;

    std::chrono::milliseconds now() const { return now_; }
    // Runs posted jobs (and the jobs they post) until none is left; returns how many ran.
    std::size_t run_pending();
    // Moves the clock forward, firing due timers in time order (each followed
    // by run_pending()).
    void advance(std::chrono::milliseconds by);
    // Runs queued blocking work (not what it queues meanwhile); returns how many ran.
    std::size_t run_blocking_jobs();
    // Runs everything that can run now: posted jobs and blocking work, until quiet.
    void settle();

    std::size_t pending_posts() const;
    std::size_t pending_timers() const { return timers_.size(); }
    std::size_t pending_blocking() const { return blocking_.size(); }

private:
    mutable std::mutex m_;
    std::deque<Job> posted_;
    std::deque<Job> blocking_;
    // (due time, id) -> job; ids increase, so equal due times fire in start order.
    std::map<std::pair<std::chrono::milliseconds, TimerId>, Job> timers_;
    TimerId next_timer_ = 1;
    std::chrono::milliseconds now_{0};
};

}  // namespace tessaloom::ui
