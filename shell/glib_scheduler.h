#pragma once
// The UI framework's event loop on the GLib main loop of the window.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "ui/scheduler.h"

namespace tessaloom::shell {

class GlibScheduler : public ui::Scheduler {
public:
    explicit GlibScheduler(unsigned pool_threads = 2);
    // Finishes the pool's work first (what it posts meanwhile is dropped), then
    // removes every source, so nothing can run on a freed scheduler.
    ~GlibScheduler() override;

    // Jobs run in the order posted, from any thread, on the default main context.
    void post(ui::Job job) override;
    // Timers run in the order of their due times, even when the loop was stalled
    // past several of them: GLib alone would run them in the order they started.
    ui::TimerId start_timer(std::chrono::milliseconds delay, ui::Job job) override;
    void cancel_timer(ui::TimerId id) override;
    void run_blocking(ui::Job work) override;

private:
    struct TimerEntry;
    static int drain(void* self);
    static int fire(void* entry);
    void run_posted();
    void run_due_through(std::int64_t due, ui::TimerId id);

    std::mutex m_;
    std::deque<ui::Job> posted_;
    unsigned drain_source_ = 0;                  // the pending drain, 0 when none
    bool closing_ = false;                       // set by the destructor; later posts are dropped
    std::map<ui::TimerId, TimerEntry*> timers_;  // UI thread only
    ui::TimerId next_timer_ = 1;
    std::unique_ptr<ui::ThreadPool> pool_;
};

}  // namespace tessaloom::shell
