#include "shell/glib_scheduler.h"

#include <glib.h>

#include <utility>

namespace tessaloom::shell {

struct GlibScheduler::TimerEntry {
    GlibScheduler* owner;
    ui::TimerId id;
    std::int64_t due;  // monotonic microseconds
    guint source;
    ui::Job job;
};

GlibScheduler::GlibScheduler(unsigned pool_threads) : pool_(std::make_unique<ui::ThreadPool>(pool_threads)) {}

GlibScheduler::~GlibScheduler() {
    // Queued blocking work still runs and may post; it must finish while the
    // scheduler is whole, and only then can the sources go for good.
    pool_.reset();
    {
        std::lock_guard lock(m_);
        closing_ = true;
        if (drain_source_ != 0) g_source_remove(drain_source_);
        drain_source_ = 0;
        posted_.clear();
    }
    for (auto& [id, entry] : timers_) {
        g_source_remove(entry->source);
        delete entry;
    }
}

// One idle source drains the whole queue, so jobs keep their order however
// GLib orders sources of equal priority.
void GlibScheduler::post(ui::Job job) {
    std::lock_guard lock(m_);
    if (closing_) return;
    posted_.push_back(std::move(job));
    if (drain_source_ == 0) drain_source_ = g_idle_add_full(G_PRIORITY_DEFAULT, &GlibScheduler::drain, this, nullptr);
}

int GlibScheduler::drain(void* self) {
    static_cast<GlibScheduler*>(self)->run_posted();
    return G_SOURCE_REMOVE;
}

void GlibScheduler::run_posted() {
    std::deque<ui::Job> batch;
    {
        std::lock_guard lock(m_);
        batch.swap(posted_);
        drain_source_ = 0;
    }
    for (auto& job : batch) job();
}

ui::TimerId GlibScheduler::start_timer(std::chrono::milliseconds delay, ui::Job job) {
    const auto ms = delay.count() < 0 ? 0u : static_cast<guint>(delay.count());
    auto* entry =
        new TimerEntry{this, next_timer_++, g_get_monotonic_time() + std::int64_t{ms} * 1000, 0, std::move(job)};
    entry->source = g_timeout_add_full(G_PRIORITY_DEFAULT, ms, &GlibScheduler::fire, entry, nullptr);
    timers_.emplace(entry->id, entry);
    return entry->id;
}

int GlibScheduler::fire(void* p) {
    auto* entry = static_cast<TimerEntry*>(p);
    entry->owner->run_due_through(entry->due, entry->id);
    return G_SOURCE_REMOVE;
}

// Runs, in (due time, start order), every timer due no later than the one
// GLib fired, that one last. The earlier ones are due as well: GLib just
// had not come to them yet.
void GlibScheduler::run_due_through(std::int64_t due, ui::TimerId id) {
    for (;;) {
        TimerEntry* next = nullptr;
        for (auto& [_, entry] : timers_) {
            if (std::pair(entry->due, entry->id) > std::pair(due, id)) continue;
            if (next == nullptr || std::pair(entry->due, entry->id) < std::pair(next->due, next->id)) next = entry;
        }
        if (next == nullptr) return;  // the fired one was cancelled by an earlier job
        timers_.erase(next->id);
        const bool last = next->id == id;
        // The fired source is being dispatched and goes when fire() returns.
        if (!last) g_source_remove(next->source);
        ui::Job job = std::move(next->job);
        delete next;
        job();
        if (last) return;
    }
}

void GlibScheduler::cancel_timer(ui::TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    g_source_remove(it->second->source);
    delete it->second;
    timers_.erase(it);
}

void GlibScheduler::run_blocking(ui::Job work) { pool_->submit(std::move(work)); }

}  // namespace tessaloom::shell
