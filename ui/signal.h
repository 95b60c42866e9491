#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace tessaloom::ui {

namespace detail {

// Something that re-runs when a signal it read is written: a component
// instance (re-render) or an effect (re-run). Reads are recorded against
// the subscriber's current generation; a new render or run starts a new
// generation, so only the signals read last time keep it subscribed.
class Subscriber {
public:
    virtual ~Subscriber() = default;
    virtual void notify() = 0;
    std::uint64_t generation = 0;
};

// The subscriber of the render or effect running on this thread, if any.
Subscriber* current_subscriber();
std::shared_ptr<Subscriber> current_subscriber_shared();
class SubscriberScope {
public:
    explicit SubscriberScope(std::shared_ptr<Subscriber> s);
    ~SubscriberScope();
    SubscriberScope(const SubscriberScope&) = delete;
    SubscriberScope& operator=(const SubscriberScope&) = delete;

private:
    std::shared_ptr<Subscriber> prev_;
};

class SignalCore {
public:
    void track();
    void notify();

private:
    struct Entry {
        std::weak_ptr<Subscriber> sub;
        const Subscriber* raw;
        std::uint64_t generation;
    };
    std::vector<Entry> subs_;
    std::size_t compact_at_ = 16;
};

}  // namespace detail

// A shared, reactive value: copies are handles to the same value. Reading it
// while a component renders (or an effect runs) subscribes that component;
// every write notifies, even of an equal value. UI thread only.
template <class T>
class Signal {
public:
    Signal() : s_(std::make_shared<State>()) {}
    explicit Signal(T initial) : s_(std::make_shared<State>(std::move(initial))) {}

    // Subscribing read. The reference is valid until the next write.
    const T& get() const {
        s_->core.track();
        return s_->value;
    }
    // Subscribing read (the same as get()).
    const T& operator()() const { return get(); }
    // Read without subscribing.
    const T& peek() const { return s_->value; }

    void set(T v) const {
        s_->value = std::move(v);
        s_->core.notify();
    }
    // Changes the value in place; one notification whatever f does.
    template <class F>
    decltype(auto) with_mut(F&& f) const {
        if constexpr (std::is_void_v<std::invoke_result_t<F&, T&>>) {
            f(s_->value);
            s_->core.notify();
        } else {
            auto r = f(s_->value);
            s_->core.notify();
            return r;
        }
    }

    // Handles compare by identity, so a signal prop never makes props differ
    // unless it is another signal.
    friend bool operator==(const Signal& a, const Signal& b) { return a.s_ == b.s_; }

private:
    struct State {
        State() = default;
        explicit State(T v) : value(std::move(v)) {}
        T value{};
        detail::SignalCore core;
    };
    std::shared_ptr<State> s_;
};

}  // namespace tessaloom::ui
