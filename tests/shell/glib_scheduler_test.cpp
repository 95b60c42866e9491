#include "shell/glib_scheduler.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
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
    for (int i = 0; i < 100; ++i)
        sched.post([&, i] {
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

TEST(GlibScheduler, WorkPostedAfterEarlierBatchesStillRuns) {
    GlibScheduler sched;
    int ran = 0;
    for (int batch = 1; batch <= 500; ++batch) {
        sched.post([&] { ++ran; });
        run_until([&] { return ran == batch; });
        ASSERT_EQ(ran, batch) << "batch " << batch;
    }
    // Posted by a job of the batch being drained: it runs in the next one.
    bool second = false;
    sched.post([&] { sched.post([&] { second = true; }); });
    run_until([&] { return second; });
    EXPECT_TRUE(second);
}

// The loop stalled past every due time before it ran: the timers still fire
// in due-time order, not in the order they were started. Whatever the stall,
// the order is the same.
TEST(GlibScheduler, TimersFireByDueTimeAndCancelledOnesNever) {
    // Delays far apart, so a loaded machine pausing this thread between two
    // starts cannot swap their due times.
    GlibScheduler sched;
    std::vector<int> fired;
    sched.start_timer(std::chrono::milliseconds(300), [&] { fired.push_back(30); });
    const auto cancelled = sched.start_timer(std::chrono::milliseconds(100), [&] { fired.push_back(-1); });
    sched.start_timer(std::chrono::milliseconds(200), [&] { fired.push_back(20); });
    sched.start_timer(std::chrono::milliseconds(1), [&] { fired.push_back(1); });
    sched.start_timer(std::chrono::milliseconds(200), [&] { fired.push_back(21); });  // same due time: start order
    sched.cancel_timer(cancelled);
    sched.cancel_timer(9999);  // unknown: ignored
    bool done = false;
    sched.start_timer(std::chrono::milliseconds(400), [&] { done = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the stall
    run_until([&] { return done; });
    EXPECT_EQ(fired, (std::vector<int>{1, 20, 21, 30}));
}

TEST(GlibScheduler, ATimerCancelledByAnEarlierDueOneNeverFires) {
    GlibScheduler sched;
    std::vector<int> fired;
    ui::TimerId later = 0;
    sched.start_timer(std::chrono::milliseconds(100), [&] { fired.push_back(5); });
    later = sched.start_timer(std::chrono::milliseconds(50), [&] { fired.push_back(-1); });
    sched.start_timer(std::chrono::milliseconds(0), [&] {
        fired.push_back(0);
        sched.cancel_timer(later);
    });
    bool done = false;
    sched.start_timer(std::chrono::milliseconds(200), [&] { done = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the stall
    run_until([&] { return done; });
    EXPECT_EQ(fired, (std::vector<int>{0, 5}));
}

TEST(GlibScheduler, CancellingATimerThatHasFiredChangesNothing) {
    GlibScheduler sched;
    std::vector<int> fired;
    ui::TimerId self = 0;
    const auto first = sched.start_timer(std::chrono::milliseconds(0), [&] { fired.push_back(1); });
    self = sched.start_timer(std::chrono::milliseconds(0), [&] {
        fired.push_back(2);
        sched.cancel_timer(self);  // from its own job
    });
    run_until([&] { return fired.size() == 2; });
    sched.cancel_timer(first);
    sched.cancel_timer(self);
    // A timer started afterwards is not taken for one of the fired ones.
    sched.start_timer(std::chrono::milliseconds(0), [&] { fired.push_back(3); });
    sched.cancel_timer(first);
    run_until([&] { return fired.size() == 3; });
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 3}));
}

// Destroyed with jobs posted and timers pending: none of them runs afterwards.
TEST(GlibScheduler, DestroyedWithPostsAndTimersPendingRunsNothingAfterwards) {
    int after = 0;
    {
        GlibScheduler sched;
        sched.post([&] { ++after; });
        sched.start_timer(std::chrono::milliseconds(0), [&] { ++after; });
        sched.start_timer(std::chrono::milliseconds(60'000), [&] { ++after; });
    }
    for (int i = 0; i < 100; ++i) g_main_context_iteration(nullptr, FALSE);
    EXPECT_EQ(after, 0);
}

// Sets a promise when dropped: the job holding it is gone.
struct ReleaseOnDrop {
    std::shared_ptr<std::promise<void>> promise;
    ~ReleaseOnDrop() {
        if (promise) promise->set_value();
    }
    ReleaseOnDrop(std::shared_ptr<std::promise<void>> p) : promise(std::move(p)) {}
    ReleaseOnDrop(ReleaseOnDrop&& o) noexcept : promise(std::move(o.promise)) {}
};

// Blocking work still queued when the scheduler goes runs to its end, and
// what it posts then never runs on the freed scheduler (the sanitizer build
// sees any touch of it). The worker is held until the scheduler starts
// dropping its timers, so the posts land while it is being torn down; a
// scheduler that stops its pool first never releases it that way, and the
// held job gives up after a bound instead.
TEST(GlibScheduler, BlockingWorkQueuedAtDestructionPostsNothingThatRuns) {
    std::atomic<int> after{0};
    std::atomic<int> blocking_done{0};
    {
        GlibScheduler sched(1);
        auto release = std::make_shared<std::promise<void>>();
        auto released = release->get_future().share();
        sched.run_blocking([released] { released.wait_for(std::chrono::milliseconds(300)); });
        for (int i = 0; i < 50; ++i)
            sched.run_blocking([&] {
                sched.post([&] { ++after; });
                ++blocking_done;
            });
        sched.start_timer(std::chrono::milliseconds(60'000), [guard = std::make_shared<ReleaseOnDrop>(release)] {});
    }
    EXPECT_EQ(blocking_done, 50);
    for (int i = 0; i < 100; ++i) g_main_context_iteration(nullptr, FALSE);
    EXPECT_EQ(after, 0);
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
