#include "ui/signal.h"

#include <algorithm>

namespace tessaloom::ui::detail {

namespace {
thread_local std::shared_ptr<Subscriber> tl_current;
}

Subscriber* current_subscriber() { return tl_current.get(); }
std::shared_ptr<Subscriber> current_subscriber_shared() { return tl_current; }

SubscriberScope::SubscriberScope(std::shared_ptr<Subscriber> s) : prev_(std::move(tl_current)) {
    tl_current = std::move(s);
}
SubscriberScope::~SubscriberScope() { tl_current = std::move(prev_); }

void SignalCore::track() {
    Subscriber* s = tl_current.get();
    if (!s) return;
    for (auto it = subs_.rbegin(); it != subs_.rend() && it - subs_.rbegin() < 4; ++it) {
        if (it->raw == s && it->generation == s->generation) return;
    }
    if (subs_.size() >= compact_at_) {
        std::erase_if(subs_, [](const Entry& e) {
            auto p = e.sub.lock();
            return !p || p->generation != e.generation;
        });
        compact_at_ = std::max<std::size_t>(16, subs_.size() * 2);
    }
    subs_.push_back(Entry{tl_current, s, s->generation});
}

void SignalCore::notify() {
    // Without allocating: entries of subscribers that are gone or have run
    // again without reading this signal are dropped in place, then each one
    // left is notified in the order it subscribed. A subscriber listed twice
    // is notified twice, which the runtime ignores as it does any repeated
    // mark. Indexes, not iterators: a notification may subscribe.
    std::erase_if(subs_, [](const Entry& e) {
        auto p = e.sub.lock();
        return !p || p->generation != e.generation;
    });
    for (std::size_t i = 0, n = subs_.size(); i < n && i < subs_.size(); ++i)
        if (auto p = subs_[i].sub.lock()) p->notify();
}

}  // namespace tessaloom::ui::detail
