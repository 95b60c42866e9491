#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "ipc/generate_request.h"

namespace tessaloom {

namespace detail {
struct LinkQueue {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<GenerateRequest> items;
    bool senders_gone = false;
    bool receiver_gone = false;
};
// Shared by every copy of one sender; its end closes the channel.
struct LinkSenders {
    std::shared_ptr<LinkQueue> queue;
    ~LinkSenders();
};
}  // namespace detail

class DaemonLinkReceiver;

// Sending end of the unbounded first-in-first-out request channel that
// daemon_task drains. Copies share one channel; sending never blocks. The
// channel closes when the last copy is dropped. Two handles are equal when
// they send to the same channel.
class DaemonLink {
public:
    DaemonLink() = default;

    // Queues the request. When the receiver has gone (the daemon could not be
    // started), the request is dropped without effect.
    void send(GenerateRequest request) const;

    // How many requests wait in the channel for the receiver. Requests hold
    // the API key, so a channel without a receiver must keep none.
    std::size_t pending() const;

    friend bool operator==(const DaemonLink& a, const DaemonLink& b) { return a.senders_ == b.senders_; }

private:
    friend std::pair<DaemonLink, DaemonLinkReceiver> make_daemon_link();
    std::shared_ptr<detail::LinkSenders> senders_;
};

// Receiving end, owned by the one task that drains the channel.
class DaemonLinkReceiver {
public:
    DaemonLinkReceiver() = default;
    DaemonLinkReceiver(DaemonLinkReceiver&&) noexcept = default;
    DaemonLinkReceiver& operator=(DaemonLinkReceiver&&) noexcept;
    ~DaemonLinkReceiver();

    // Waits for the next request; absent once the channel is closed and empty.
    std::optional<GenerateRequest> receive();

private:
    friend std::pair<DaemonLink, DaemonLinkReceiver> make_daemon_link();
    void close();
    std::shared_ptr<detail::LinkQueue> queue_;
};

std::pair<DaemonLink, DaemonLinkReceiver> make_daemon_link();

}  // namespace tessaloom
