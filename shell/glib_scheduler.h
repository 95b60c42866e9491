#pragma once
// The UI framework's event loop on the GLib main loop of the window.
#include <deque>
#include <map>
#include <mutex>

#include "ui/scheduler.h"

namespace tessaloom::shell {

class GlibScheduler : public ui::Scheduler {
 public:
  explicit GlibScheduler(unsigned pool_threads = 2);
  ~GlibScheduler() override;

  // Jobs run in the order posted, from any thread, on the default main context.
  void post(ui::Job job) override;
  ui::TimerId start_timer(std::chrono::milliseconds delay, ui::Job job) override;
  void cancel_timer(ui::TimerId id) override;
  void run_blocking(ui::Job work) override;

 private:
  struct TimerEntry;
  static int drain(void* self);
  static int fire(void* entry);
  void run_posted();

  std::mutex m_;
  std::deque<ui::Job> posted_;
  unsigned drain_source_ = 0;  // the pending drain, 0 when none
  std::map<ui::TimerId, TimerEntry*> timers_;  // UI thread only
  ui::TimerId next_timer_ = 1;
  ui::ThreadPool pool_;
};

}  // namespace tessaloom::shell
