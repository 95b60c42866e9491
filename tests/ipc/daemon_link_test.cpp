/*
 * Tests of the request channel. make_daemon_link returns a copyable DaemonLink sender and a
 * DaemonLinkReceiver whose receive blocks until a request arrives or every sender is gone.
 * WaitingReceiver runs receive on its own thread and confirms through the thread-state helper that
 * the thread sleeps before the test acts, so a real wake-up is tested rather than an already
 * queued request. The cases cover waking, closing when the last sender goes, dropping requests
 * once no receiver exists, receiver replacement and empty handles.
 */
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "ipc/ipc.h"
#include "tests/support/thread_state.h"

namespace tessaloom {
namespace {

using namespace std::chrono_literals;

// Generous bounds: they only end a test that has already failed.
constexpr auto kBlockLimit = 10s;
constexpr auto kWakeLimit = 30s;

GenerateRequest request_on(std::string topic) {
    GenerateRequest r;
    r.topic_slug = std::move(topic);
    return r;
}

// A receiver waiting on its own thread, as daemon_task waits between requests.
struct WaitingReceiver {
    // Held by shared_ptr so a detached thread still owns the promise it fulfils after the
    // WaitingReceiver is destroyed.
    struct Shared {
        std::promise<std::optional<GenerateRequest>> got;
    };
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    std::future<std::optional<GenerateRequest>> result = shared->got.get_future();
    std::thread thread;
    bool asleep = false;

    explicit WaitingReceiver(DaemonLinkReceiver rx) {
        std::promise<pid_t> tid;
        auto tid_ready = tid.get_future();
        // The thread takes its own copy of shared, the promise for its id and the receiver.
        thread = std::thread([shared = shared, tid = std::move(tid), rx = std::move(rx)]() mutable {
            // Published before receive, so the constructor can watch this very thread go to sleep.
            tid.set_value(testing::current_thread_id());
            shared->got.set_value(rx.receive());
        });
        // tid_ready.get() waits for the thread to start; asleep stays false if the thread is not
        // seen sleeping within kBlockLimit.
        asleep = testing::wait_until_sleeping(tid_ready.get(), kBlockLimit);
    }
    // After result.get() the future is no longer valid and the value was the thread's last step,
    // so the thread is joined.
    ~WaitingReceiver() {
        // A receiver that never woke has failed its test already; it must
        // not hang the rest of the run as well.
        if (result.valid() && result.wait_for(0s) != std::future_status::ready) thread.detach();
        else thread.join();
    }
};

TEST(DaemonLinkChannel, ARequestSentWhileTheReceiverWaitsWakesIt) {
    auto [link, rx] = make_daemon_link();
    WaitingReceiver waiting(std::move(rx));
    ASSERT_TRUE(waiting.asleep) << "the receiver never went to wait";
    // A zero wait polls without blocking.
    EXPECT_EQ(waiting.result.wait_for(0s), std::future_status::timeout) << "nothing to receive yet";
    link.send(request_on("late"));
    const bool woke = waiting.result.wait_for(kWakeLimit) == std::future_status::ready;
    link = DaemonLink{};  // lets a receiver that missed the request end, so the thread can be joined
    ASSERT_TRUE(woke) << "the request did not wake the waiting receiver";
    // get() consumes the future, so the destructor joins the thread.
    EXPECT_EQ(waiting.result.get(), request_on("late"));
}

TEST(DaemonLinkChannel, DroppingTheLastSenderWakesAWaitingReceiverEmptyHanded) {
    auto [link, rx] = make_daemon_link();
    // The copy shares the channel, so it also keeps the receiver waiting.
    DaemonLink copy = link;
    WaitingReceiver waiting(std::move(rx));
    ASSERT_TRUE(waiting.asleep);
    link = DaemonLink{};
    EXPECT_EQ(waiting.result.wait_for(0s), std::future_status::timeout) << "a copy still sends";
    copy = DaemonLink{};
    ASSERT_EQ(waiting.result.wait_for(kWakeLimit), std::future_status::ready);
    EXPECT_EQ(waiting.result.get(), std::nullopt);
}

// Requests hold the API key: once nobody can take them, the channel keeps
// none, neither those already queued nor those sent later.
TEST(DaemonLinkChannel, WithoutItsReceiverTheChannelKeepsNoRequest) {
    // Three ways the receiver can stop serving this channel: destroyed, emptied, or swapped for
    // the receiver of a new channel.
    struct Case {
        const char* name;
        void (*end_receiver)(DaemonLinkReceiver&);
    };
    const Case cases[] = {
        {"receiver dropped", [](DaemonLinkReceiver& rx) { DaemonLinkReceiver gone = std::move(rx); }},
        {"receiver replaced by an empty one", [](DaemonLinkReceiver& rx) { rx = DaemonLinkReceiver{}; }},
        {"receiver replaced by another channel's", [](DaemonLinkReceiver& rx) { rx = make_daemon_link().second; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto [link, rx] = make_daemon_link();
        link.send(request_on("queued"));
        EXPECT_EQ(link.pending(), 1u);
        c.end_receiver(rx);
        EXPECT_EQ(link.pending(), 0u) << "queued requests are let go";
        link.send(request_on("late"));
        // A copy made after the receiver has gone drops its sends as well.
        DaemonLink copy = link;
        copy.send(request_on("later"));
        EXPECT_EQ(link.pending(), 0u) << "later sends are dropped, not queued";
    }
}

TEST(DaemonLinkChannel, AReplacingReceiverServesItsOwnChannel) {
    auto [old_link, rx] = make_daemon_link();
    auto [new_link, new_rx] = make_daemon_link();
    // Moving new_rx in leaves the old channel with no receiver, so old_link's send is dropped.
    rx = std::move(new_rx);
    old_link.send(request_on("old"));
    new_link.send(request_on("new"));
    EXPECT_EQ(old_link.pending(), 0u);
    EXPECT_EQ(rx.receive(), request_on("new"));
    new_link = DaemonLink{};
    // With new_link, the only sender, gone and its queue empty, receive returns nullopt instead of
    // blocking.
    EXPECT_EQ(rx.receive(), std::nullopt);
    EXPECT_EQ(new_rx.receive(), std::nullopt) << "a moved-from receiver holds no channel";
}

TEST(DaemonLinkChannel, AnEmptyHandleSendsNowhere) {
    // Default-constructed handles belong to no channel.
    DaemonLink none;
    none.send(request_on("x"));
    EXPECT_EQ(none.pending(), 0u);
    DaemonLinkReceiver nothing;
    EXPECT_EQ(nothing.receive(), std::nullopt);
}

}  // namespace
}  // namespace tessaloom
