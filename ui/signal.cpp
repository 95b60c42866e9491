#include "ui/signal.h"

#include <algorithm>
#include <unordered_set>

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
    // Notifying may subscribe or re-render; work on a snapshot.
    std::vector<std::shared_ptr<Subscriber>> live;
    live.reserve(subs_.size());
    std::vector<Entry> keep;
    keep.reserve(subs_.size());
    // Many readers (a long list whose rows all read one signal) must not
    // make a write quadratic; the order of first subscription is kept.
    std::unordered_set<const Subscriber*> seen;
    for (auto& e : subs_) {
        auto p = e.sub.lock();
        if (!p || p->generation != e.generation) continue;
        if (seen.insert(p.get()).second) live.push_back(p);
        keep.push_back(e);
    }
    subs_ = std::move(keep);
    for (auto& p : live) p->notify();
}

}  // namespace tessaloom::ui::detail
