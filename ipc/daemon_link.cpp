/*
 * Implements a mutex-guarded request queue shared by the sender copies and one receiver: sends
 * append and wake the receiver, which blocks until an item arrives or the senders are gone, and
 * each side marks its departure so the other stops.
 */
#include "ipc/daemon_link.h"

namespace tessaloom {

detail::LinkSenders::~LinkSenders() {
    {
        std::lock_guard lock(queue->mutex);
        queue->senders_gone = true;
    }
    // Wakes a blocked receive(), which returns empty once the queue is drained.
    queue->ready.notify_all();
}

void DaemonLink::send(GenerateRequest request) const {
    if (!senders_) return;
    auto& q = *senders_->queue;
    {
        std::lock_guard lock(q.mutex);
        // After the receiver closed nothing is queued, so pending() stays 0 and no request is
        // held.
        if (q.receiver_gone) return;
        q.items.push_back(std::move(request));
    }
    q.ready.notify_one();
}

std::size_t DaemonLink::pending() const {
    if (!senders_) return 0;
    auto& q = *senders_->queue;
    std::lock_guard lock(q.mutex);
    return q.items.size();
}

DaemonLinkReceiver& DaemonLinkReceiver::operator=(DaemonLinkReceiver&& o) noexcept {
    if (this != &o) {
        close();
        queue_ = std::move(o.queue_);
    }
    return *this;
}

DaemonLinkReceiver::~DaemonLinkReceiver() { close(); }

void DaemonLinkReceiver::close() {
    if (!queue_) return;
    std::lock_guard lock(queue_->mutex);
    queue_->receiver_gone = true;
    // Queued requests are dropped now, not when the last sender goes.
    queue_->items.clear();
}

std::optional<GenerateRequest> DaemonLinkReceiver::receive() {
    if (!queue_) return std::nullopt;
    std::unique_lock lock(queue_->mutex);
    queue_->ready.wait(lock, [&] { return !queue_->items.empty() || queue_->senders_gone; });
    // The queue is empty here only when the senders are gone.
    if (queue_->items.empty()) return std::nullopt;
    GenerateRequest r = std::move(queue_->items.front());
    queue_->items.pop_front();
    return r;
}

std::pair<DaemonLink, DaemonLinkReceiver> make_daemon_link() {
    auto queue = std::make_shared<detail::LinkQueue>();
    DaemonLink link;
    // All DaemonLink copies share this one object, so its destructor closes the channel exactly
    // when the last copy drops.
    link.senders_ = std::shared_ptr<detail::LinkSenders>(new detail::LinkSenders{queue});
    DaemonLinkReceiver rx;
    rx.queue_ = queue;
    return {std::move(link), std::move(rx)};
}

}  // namespace tessaloom
