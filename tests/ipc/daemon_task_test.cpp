/*
 * Tests daemon_task, which serves requests from a DaemonLinkReceiver through one daemon and
 * reports through DaemonTaskHooks. The hooks are positional: a poster for closures, a status hook,
 * a JSON hook and, where given, a hook that receives the start failure. FakeUi queues posted
 * closures and records only when the test drains them, which shows that reports cross to the UI
 * side. Waiter records directly on the task's thread and lets the test wait for a given count of
 * events.
 */
#include <condition_variable>
#include <deque>
#include <future>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "daemon_fixture.h"
#include "tests/support/thread_state.h"

namespace tessaloom {
namespace {

using testing::out;
using testing::ScriptedDaemon;
using P = DaemonStatus::Progress;
using F = DaemonStatus::Failed;
using Event = testing::Recorder::Event;

// A stand-in for the UI thread: closures queue up and run when drained.
struct FakeUi {
    std::mutex mutex;
    std::deque<std::function<void()>> queue;
    std::vector<Event> seen;  // touched only by drained closures

    DaemonTaskHooks hooks() {
        return DaemonTaskHooks{
            [this](std::function<void()> f) {
                // Posting only queues; the mutex guards the queue against the task's thread.
                std::lock_guard lock(mutex);
                queue.push_back(std::move(f));
            },
            [this](DaemonStatus s) { seen.emplace_back(std::move(s)); },
            [this](JsonValue v) { seen.emplace_back(std::move(v)); },
        };
    }
    // Runs closures oldest first and holds the mutex for the whole drain.
    void drain() {
        std::lock_guard lock(mutex);
        while (!queue.empty()) {
            queue.front()();
            queue.pop_front();
        }
    }
};

Settings settings_with_test_python() {
    Settings s = Settings::default_();
    // A real interpreter is needed so that the scripted daemon runs.
    s.python_path = testing::test_python();
    return s;
}

TEST(DaemonTask, ServesRequestsInOrderThroughTheUiQueue) {
    // One daemon serves both requests. It reads the first and answers with progress and then a
    // lesson, reads the second and answers with an error, then waits for its input to close.
    ScriptedDaemon script({R"({"ready": true})",
                           R"({"read": true})",
                           out(R"({"type":"progress","step_title":"a","step_n":1,"total_steps":2})"),
                           out(R"({"type":"lesson","payload":{"n":1}})"),
                           R"({"read": true})",
                           out(R"({"type":"error","message":"second"})"),
                           R"({"wait_eof": true})"});
    auto [link, requests] = make_daemon_link();
    link.send(GenerateRequest{});
    link.send(GenerateRequest{});  // queued while the first is served
    FakeUi ui;
    // The task owns the receiver; the test keeps only the sender.
    std::thread task([&, rx = std::move(requests)]() mutable {
        daemon_task(std::move(rx), settings_with_test_python(), ui.hooks(), testing::link_context());
    });
    link = DaemonLink{};  // the last sender: the task ends once the queue is empty
    {
        // If the replies never come, the guard kills the daemon so that join returns and the test
        // fails.
        testing::ReplyBound bound("the replies to both requests");
        task.join();
    }
    EXPECT_TRUE(ui.seen.empty()) << "nothing runs before the UI drains its queue";
    ui.drain();
    // Expected order: Connected once for the daemon, then for each request a Connecting progress
    // of 0 of 1. The lesson is followed by Done, while an error ends its request as Failed with no
    // Done.
    const P connecting{"Connecting\u2026", 0, 1};
    EXPECT_EQ(ui.seen,
              (std::vector<Event>{DaemonStatus::Connected{},
                                  connecting,
                                  P{"a", 1, 2},
                                  JsonValue(JsonValue::Object{{"n", JsonValue(1)}}),
                                  DaemonStatus::Done{},
                                  connecting,
                                  F{"second"}}));
}

TEST(DaemonTask, StartFailureEndsTheTaskAndDropsLaterRequests) {
    auto [link, requests] = make_daemon_link();
    Settings s = Settings::default_();
    // The padded path appears trimmed in the expected message, so the path is trimmed before the
    // spawn.
    s.python_path = "  /no/such/python ";
    link.send(GenerateRequest{});  // queued before the start fails
    std::vector<Event> seen;
    std::vector<std::string> start_failures;
    // With no poster and no JSON hook, the test still expects the status hook to hold the failure
    // by the time daemon_task returns.
    daemon_task(std::move(requests),
                s,
                DaemonTaskHooks{{},
                                [&](DaemonStatus st) { seen.emplace_back(std::move(st)); },
                                {},
                                [&](std::string failure) { start_failures.push_back(std::move(failure)); }},
                testing::link_context());
    // The spawn error from DaemonClient::connect, behind a prefix and followed by the interpreter
    // tried and a script to run.
    const std::string failure =
        "Failed to start daemon: daemon: failed to spawn `/no/such/python -m "
        "pipeline.daemon`: No such file or directory (os error 2)\n"
        "  python tried: /no/such/python\n"
        "  Run: bash scripts/check-python.sh";
    EXPECT_EQ(seen, (std::vector<Event>{F{failure}}));
    EXPECT_EQ(start_failures, (std::vector<std::string>{failure})) << "the failure that ended the task, once";
    EXPECT_EQ(link.pending(), 0u) << "the request queued before the failure is let go";
    link.send(GenerateRequest{});
    EXPECT_EQ(link.pending(), 0u) << "a request sent after the failure is dropped, not queued";
}

// Records what the task reports, on the task's own thread, and lets the
// test wait for a given number of events.
struct Waiter {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Event> seen;

    DaemonTaskHooks hooks() {
        // Notifies after the lock is released, so a woken waiter can take the lock at once.
        auto add = [this](Event e) {
            {
                std::lock_guard lock(mutex);
                seen.push_back(std::move(e));
            }
            changed.notify_all();
        };
        return DaemonTaskHooks{
            {}, [add](DaemonStatus s) { add(std::move(s)); }, [add](JsonValue v) { add(std::move(v)); }};
    }
    bool wait_for_count(std::size_t n) {
        std::unique_lock lock(mutex);
        // Gives up after 30 seconds and returns false, so a lost event fails the test instead of
        // hanging it.
        return changed.wait_for(lock, std::chrono::seconds(30), [&] { return seen.size() >= n; });
    }
    std::vector<Event> events() {
        std::lock_guard lock(mutex);
        // Returns a copy taken under the lock, because the task may still be adding events.
        return seen;
    }
};

TEST(DaemonTask, ARequestSentWhileTheTaskIdlesIsServed) {
    ScriptedDaemon script({R"({"ready": true})",
                           R"({"read": true})",
                           out(R"({"type":"error","message":"served"})"),
                           R"({"wait_eof": true})"});
    auto [link, requests] = make_daemon_link();
    Waiter waiter;
    std::promise<pid_t> tid;
    auto task_tid = tid.get_future();
    std::thread task([&, tid = std::move(tid), rx = std::move(requests)]() mutable {
        tid.set_value(testing::current_thread_id());
        daemon_task(std::move(rx), settings_with_test_python(), waiter.hooks(), testing::link_context());
    });
    // Blocks until the task thread has started and sent its id.
    const pid_t task_id = task_tid.get();
    // The first event, Connected, means the daemon is up.
    const bool connected = waiter.wait_for_count(1);
    // Once connected, the task's next sleep is its wait for a request.
    const bool idle = connected && testing::wait_until_sleeping(task_id, std::chrono::seconds(10));
    // Sent only once the task sleeps, so the request has to wake it. If the task never slept,
    // nothing is sent and the asserts below fail after the join.
    if (idle) link.send(GenerateRequest{});
    const bool served = idle && waiter.wait_for_count(3);
    link = DaemonLink{};  // ends the task, also one that missed the request
    {
        testing::ReplyBound bound("the error \"served\"");
        task.join();
    }
    // Checked after the join, so no thread outlives a failed assert.
    ASSERT_TRUE(connected);
    ASSERT_TRUE(idle) << "the task never went to wait for requests";
    EXPECT_TRUE(served) << "the request did not wake the idle task";
    EXPECT_EQ(waiter.events(),
              (std::vector<Event>{DaemonStatus::Connected{}, P{"Connecting\u2026", 0, 1}, F{"served"}}));
}

// Copies of a sender compare equal, and an empty sender differs from both. Requests from both
// copies are received in send order after their senders are dropped, and nullopt comes only when
// the queue is empty and no sender remains.
TEST(DaemonLinkChannel, FifoAndClosing) {
    auto [link, rx] = make_daemon_link();
    DaemonLink copy = link;
    EXPECT_EQ(copy, link);
    EXPECT_NE(DaemonLink{}, link);
    GenerateRequest a, b;
    a.topic_slug = "a";
    b.topic_slug = "b";
    link.send(a);
    copy.send(b);
    link = DaemonLink{};
    EXPECT_EQ(rx.receive(), a);
    copy = DaemonLink{};
    EXPECT_EQ(rx.receive(), b) << "queued requests outlive their senders";
    EXPECT_EQ(rx.receive(), std::nullopt);
}

}  // namespace
}  // namespace tessaloom
