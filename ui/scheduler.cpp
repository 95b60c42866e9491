/*
 * Two schedulers share this file. ThreadPool's workers take jobs from one locked deque; its
 * destructor sets stop_, wakes every worker and joins them, and each worker still drains the queue
 * before it exits. ManualScheduler only queues posted jobs, blocking work and timers, and runs
 * them when a test calls run_pending, advance, run_blocking_jobs or settle. Timers are keyed by
 * (due time, id), so the map's order is the order they fire in.
 */
#include "ui/scheduler.h"

namespace tessaloom::ui {

ThreadPool::ThreadPool(unsigned threads) {
    // Zero is raised to one, so submitted jobs always have a worker.
    if (threads == 0) threads = 1;
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { worker(); });
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lk(m_);
        stop_ = true;
    }
    cv_.notify_all();
    for (auto& t : threads_) t.join();
}

void ThreadPool::submit(Job job) {
    {
        std::lock_guard lk(m_);
        jobs_.push_back(std::move(job));
    }
    cv_.notify_one();
}

void ThreadPool::worker() {
    for (;;) {
        Job job;
        {
            std::unique_lock lk(m_);
            cv_.wait(lk, [this] { return stop_ || !jobs_.empty(); });
            // The wait also wakes on stop_, but a worker returns only once the queue is empty, so
            // jobs queued before destruction still run.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Run outside the lock, so submit and the other workers are not blocked meanwhile.
        job();
    }
}

void ManualScheduler::post(Job job) {
    std::lock_guard lk(m_);
    posted_.push_back(std::move(job));
}

TimerId ManualScheduler::start_timer(std::chrono::milliseconds delay, Job job) {
    // A negative delay becomes zero, so no timer is due before now_.
    if (delay.count() < 0) delay = std::chrono::milliseconds(0);
    TimerId id = next_timer_++;
    timers_.emplace(std::make_pair(now_ + delay, id), std::move(job));
    return id;
}

void ManualScheduler::cancel_timer(TimerId id) {
    // A linear scan, because the map is keyed by due time first; an unknown id falls through and
    // does nothing.
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->first.second == id) {
            timers_.erase(it);
            return;
        }
    }
}

void ManualScheduler::run_blocking(Job work) {
    std::lock_guard lk(m_);
    blocking_.push_back(std::move(work));
}

std::size_t ManualScheduler::pending_posts() const {
    std::lock_guard lk(m_);
    return posted_.size();
}

std::size_t ManualScheduler::run_pending() {
    std::size_t n = 0;
    for (;;) {
        Job job;
        {
            std::lock_guard lk(m_);
            if (posted_.empty()) return n;
            job = std::move(posted_.front());
            posted_.pop_front();
        }
        // The lock is already released, so the job may post; what it posts is picked up by the
        // next round of this loop.
        job();
        ++n;
    }
}

void ManualScheduler::advance(std::chrono::milliseconds by) {
    auto until = now_ + by;
    run_pending();
    for (;;) {
        auto it = timers_.begin();
        // A timer due exactly at `until` still fires: from 0, advance(100ms) fires a timer due at
        // 100.
        if (it == timers_.end() || it->first.first > until) break;
        // The clock steps to each due time, so a timer started by this job counts its delay from
        // there.
        now_ = it->first.first;
        // Moved and erased before it runs, so the job can start or cancel timers without touching
        // its own entry.
        Job job = std::move(it->second);
        timers_.erase(it);
        job();
        run_pending();
    }
    now_ = until;
}

std::size_t ManualScheduler::run_blocking_jobs() {
    std::deque<Job> jobs;
    {
        std::lock_guard lk(m_);
        // Swapping out the queue means work queued while these run waits for the next call.
        jobs.swap(blocking_);
    }
    for (auto& j : jobs) j();
    return jobs.size();
}

void ManualScheduler::settle() {
    // At most 1000 rounds, so jobs that keep posting each other cannot spin forever.
    for (int i = 0; i < 1000; ++i) {
        std::size_t n = run_pending();
        n += run_blocking_jobs();
        if (n == 0) return;
    }
}

}  // namespace tessaloom::ui
