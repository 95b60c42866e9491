#include <deque>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "daemon_fixture.h"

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
                std::lock_guard lock(mutex);
                queue.push_back(std::move(f));
            },
            [this](DaemonStatus s) { seen.emplace_back(std::move(s)); },
            [this](JsonValue v) { seen.emplace_back(std::move(v)); },
        };
    }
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
    s.python_path = testing::test_python();
    return s;
}

TEST(DaemonTask, ServesRequestsInOrderThroughTheUiQueue) {
    ScriptedDaemon script({R"({"ready": true})", R"({"read": true})",
                           out(R"({"type":"progress","step_title":"a","step_n":1,"total_steps":2})"),
                           out(R"({"type":"lesson","payload":{"n":1}})"), R"({"read": true})",
                           out(R"({"type":"error","message":"second"})"), R"({"wait_eof": true})"});
    auto [link, requests] = make_daemon_link();
    link.send(GenerateRequest{});
    link.send(GenerateRequest{});  // queued while the first is served
    FakeUi ui;
    std::thread task([&, rx = std::move(requests)]() mutable {
        daemon_task(std::move(rx), settings_with_test_python(), ui.hooks(), testing::link_context());
    });
    link = DaemonLink{};  // the last sender: the task ends once the queue is empty
    task.join();
    EXPECT_TRUE(ui.seen.empty()) << "nothing runs before the UI drains its queue";
    ui.drain();
    const P connecting{"Connecting\u2026", 0, 1};
    EXPECT_EQ(ui.seen, (std::vector<Event>{DaemonStatus::Connected{}, connecting, P{"a", 1, 2},
                                            JsonValue(JsonValue::Object{{"n", JsonValue(1)}}),
                                            DaemonStatus::Done{}, connecting, F{"second"}}));
}

TEST(DaemonTask, StartFailureEndsTheTaskAndDropsLaterRequests) {
    auto [link, requests] = make_daemon_link();
    Settings s = Settings::default_();
    s.python_path = "  /no/such/python ";
    std::vector<Event> seen;
    daemon_task(std::move(requests), s,
                DaemonTaskHooks{{}, [&](DaemonStatus st) { seen.emplace_back(std::move(st)); }, {}},
                testing::link_context());
    EXPECT_EQ(seen, (std::vector<Event>{F{"Failed to start daemon: daemon: failed to spawn `/no/such/python -m "
                                          "pipeline.daemon`: No such file or directory (os error 2)\n"
                                          "  python tried: /no/such/python\n"
                                          "  Run: bash scripts/check-python.sh"}}));
    link.send(GenerateRequest{});  // dropped without effect
    EXPECT_EQ(seen.size(), 1u);
}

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
