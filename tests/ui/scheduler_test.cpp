#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/thread_state.h"
#include "ui/scheduler.h"

namespace tessaloom::ui {
namespace {

using namespace std::chrono_literals;

// Only ends a test that has already failed.
constexpr auto kLimit = 30s;

TEST(ThreadPool, RunsEveryJobOnceWhateverThreadSubmitsIt) {
    constexpr int kThreads = 4, kPerThread = 250;
    std::mutex m;
    std::map<int, int> runs;
    {
        ThreadPool pool(3);
        std::vector<std::thread> submitters;
        for (int t = 0; t < kThreads; ++t)
            submitters.emplace_back([&, t] {
                for (int i = 0; i < kPerThread; ++i)
                    pool.submit([&, n = t * kPerThread + i] {
                        std::lock_guard lk(m);
                        ++runs[n];
                    });
            });
        for (auto& s : submitters) s.join();
    }  // queued jobs run before the pool ends
    ASSERT_EQ(runs.size(), static_cast<std::size_t>(kThreads * kPerThread));
    for (const auto& [n, count] : runs) EXPECT_EQ(count, 1) << "job " << n;
}

TEST(ThreadPool, BlockingJobsRunSideBySide) {
    // The first job waits for the second: with one worker they would never
    // both finish.
    ThreadPool pool(2);
    std::promise<void> second_ran;
    auto second = second_ran.get_future().share();
    std::promise<bool> first_done;
    auto first = first_done.get_future();
    pool.submit([second, &first_done] { first_done.set_value(second.wait_for(kLimit) == std::future_status::ready); });
    pool.submit([&second_ran] { second_ran.set_value(); });
    ASSERT_EQ(first.wait_for(kLimit), std::future_status::ready);
    EXPECT_TRUE(first.get());
}

TEST(ThreadPool, AJobQueuedAtDestructionStillRuns) {
    std::atomic<int> ran = 0;
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    auto pool = std::make_unique<ThreadPool>(1);
    pool->submit([gate] { gate.wait(); });
    pool->submit([&ran] { ++ran; });  // queued behind the first
    std::promise<pid_t> tid;
    auto destroyer_id = tid.get_future();
    std::thread destroyer([&pool, tid = std::move(tid)]() mutable {
        tid.set_value(testing::current_thread_id());
        pool.reset();
    });
    // The pool is being destroyed (its destructor waits for the worker)
    // while the second job is still queued.
    EXPECT_TRUE(testing::wait_until_sleeping(destroyer_id.get(), 10s));
    EXPECT_EQ(ran, 0);
    release.set_value();
    destroyer.join();
    EXPECT_EQ(ran, 1);
}

// Blocking work on the pool hands its results to the UI thread through
// post(), as the shell's scheduler does; the UI thread here is the test's.
TEST(ManualScheduler, ResultsPostedFromWorkerThreadsArriveInOrderPerThread) {
    ManualScheduler ui;
    constexpr int kWorks = 4, kResults = 100;
    std::vector<std::vector<int>> seen(kWorks);  // touched only by posted jobs
    std::atomic<int> finished = 0;
    {
        ThreadPool pool(kWorks);
        for (int w = 0; w < kWorks; ++w)
            pool.submit([&, w] {
                for (int i = 0; i < kResults; ++i) ui.post([&seen, w, i] { seen[w].push_back(i); });
                ++finished;
            });
        const auto deadline = std::chrono::steady_clock::now() + kLimit;
        while (finished < kWorks && std::chrono::steady_clock::now() < deadline) ui.run_pending();
    }
    ui.run_pending();
    EXPECT_EQ(ui.pending_posts(), 0u);
    for (int w = 0; w < kWorks; ++w) {
        ASSERT_EQ(seen[w].size(), static_cast<std::size_t>(kResults)) << "work " << w;
        for (int i = 0; i < kResults; ++i) EXPECT_EQ(seen[w][i], i);
    }
}

}  // namespace
}  // namespace tessaloom::ui
