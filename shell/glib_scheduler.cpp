#include "shell/glib_scheduler.h"

#include <glib.h>

namespace tessaloom::shell {

struct GlibScheduler::TimerEntry {
  GlibScheduler* owner;
  ui::TimerId id;
  guint source;
  ui::Job job;
};

GlibScheduler::GlibScheduler(unsigned pool_threads) : pool_(pool_threads) {}

GlibScheduler::~GlibScheduler() {
  {
    std::lock_guard lock(m_);
    if (drain_source_ != 0) g_source_remove(drain_source_);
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
  auto* entry = new TimerEntry{this, next_timer_++, 0, std::move(job)};
  const auto ms = delay.count() < 0 ? 0u : static_cast<guint>(delay.count());
  entry->source = g_timeout_add_full(G_PRIORITY_DEFAULT, ms, &GlibScheduler::fire, entry, nullptr);
  timers_.emplace(entry->id, entry);
  return entry->id;
}

int GlibScheduler::fire(void* p) {
  auto* entry = static_cast<TimerEntry*>(p);
  entry->owner->timers_.erase(entry->id);
  ui::Job job = std::move(entry->job);
  delete entry;
  job();
  return G_SOURCE_REMOVE;
}

void GlibScheduler::cancel_timer(ui::TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  g_source_remove(it->second->source);
  delete it->second;
  timers_.erase(it);
}

void GlibScheduler::run_blocking(ui::Job work) { pool_.submit(std::move(work)); }

}  // namespace tessaloom::shell
