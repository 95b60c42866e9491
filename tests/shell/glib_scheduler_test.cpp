#include "shell/glib_scheduler.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace tessaloom::shell {
namespace {

// Runs the default main context until `done` holds (or a generous bound of
// iterations passes, so a fault fails instead of hanging).
void run_until(const std::function<bool()>& done) {
  for (int i = 0; i < 1'000'000 && !done(); ++i) g_main_context_iteration(nullptr, TRUE);
}

TEST(GlibScheduler, PostsRunInOrderOnTheLoopThread) {
  GlibScheduler sched;
  std::vector<int> seen;
  const auto loop_thread = std::this_thread::get_id();
  bool all_on_loop = true;
  for (int i = 0; i < 100; ++i) sched.post([&, i] {
    seen.push_back(i);
    all_on_loop = all_on_loop && std::this_thread::get_id() == loop_thread;
  });
  run_until([&] { return seen.size() == 100; });
  ASSERT_EQ(seen.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
  EXPECT_TRUE(all_on_loop);
}

TEST(GlibScheduler, PostsFromOtherThreadsKeepEachThreadsOrder) {
  GlibScheduler sched;
  std::vector<std::pair<int, int>> seen;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) sched.post([&, t, i] { seen.emplace_back(t, i); });
    });
  for (auto& th : threads) th.join();
  run_until([&] { return seen.size() == 200; });
  ASSERT_EQ(seen.size(), 200u);
  std::vector<int> next(4, 0);
  for (auto [t, i] : seen) EXPECT_EQ(i, next[t]++);
}

TEST(GlibScheduler, TimersFireByDueTimeAndCancelledOnesNever) {
  GlibScheduler sched;
  std::vector<int> fired;
  sched.start_timer(std::chrono::milliseconds(30), [&] { fired.push_back(30); });
  const auto cancelled = sched.start_timer(std::chrono::milliseconds(10), [&] { fired.push_back(-1); });
  sched.start_timer(std::chrono::milliseconds(1), [&] { fired.push_back(1); });
  sched.cancel_timer(cancelled);
  sched.cancel_timer(9999);  // unknown: ignored
  run_until([&] { return fired.size() == 2; });
  EXPECT_EQ(fired, (std::vector<int>{1, 30}));
}

TEST(GlibScheduler, BlockingWorkRunsOffTheLoopAndPostsBack) {
  GlibScheduler sched;
  const auto loop_thread = std::this_thread::get_id();
  std::atomic<bool> off_loop{false};
  bool back = false;
  sched.run_blocking([&] {
    off_loop = std::this_thread::get_id() != loop_thread;
    sched.post([&] { back = std::this_thread::get_id() == loop_thread; });
  });
  run_until([&] { return back; });
  EXPECT_TRUE(off_loop);
  EXPECT_TRUE(back);
}

}  // namespace
}  // namespace tessaloom::shell
