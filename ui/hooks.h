#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "ui/callback.h"
#include "ui/pool_input.h"
#include "ui/signal.h"
#include "ui/task.h"

namespace tessaloom::ui {

class Runtime;

namespace detail {
// The next hook slot of the component being rendered, created by `init` on
// its first render. Hooks must be called in the same order on every render:
// a slot that held another hook last time aborts with a message naming
// both hooks (`hook` is the name the user called, "use_signal", ...), and so
// does a render that ends before calling every hook of the last one.
std::shared_ptr<void> hook_slot(const std::type_info& type, const char* hook,
                                const std::function<std::shared_ptr<void>()>& init);

template <class T, class Init>
T& named_hook(const char* hook, Init&& init) {
    auto p = hook_slot(typeid(T), hook, [&]() -> std::shared_ptr<void> { return std::make_shared<T>(init()); });
    return *static_cast<T*>(p.get());
}
Runtime& current_runtime();
}  // namespace detail

// Per-component state of any type, created on the first render and kept
// until the component is unmounted.
template <class T, class Init>
T& use_hook(Init&& init) {
    return detail::named_hook<T>("use_hook", std::forward<Init>(init));
}

// A local signal, created with `initial` on the first render; later renders
// ignore the argument (new props do not reset it).
template <class T>
Signal<T> use_signal(T initial) {
    return detail::named_hook<Signal<T>>("use_signal", [&] { return Signal<T>(std::move(initial)); });
}
// The same with a lazily computed initial value.
template <class F>
auto use_signal_with(F&& make) {
    using T = std::invoke_result_t<F&>;
    return detail::named_hook<Signal<T>>("use_signal_with", [&] { return Signal<T>(make()); });
}

// Runs `fn` after the first render has reached the page, and again after any
// signal it read (during its last run) is written. The newest closure runs.
void use_effect(std::function<void()> fn);

// Blocking work run once on the pool, its result delivered on the UI thread.
// Reading it while rendering subscribes. A result that arrives after the
// component is gone is dropped.
template <class T>
class Resource {
public:
    using Result = std::expected<T, std::string>;
    Resource() = default;
    explicit Resource(Signal<std::optional<Result>> s) : s_(std::move(s)) {}
    bool pending() const { return !s_.get().has_value(); }
    // The value, or null while pending or when the work failed.
    const T* value() const {
        const auto& r = s_.get();
        return r && r->has_value() ? &**r : nullptr;
    }
    // The failure's text (the work threw), or null.
    const std::string* error() const {
        const auto& r = s_.get();
        return r && !r->has_value() ? &r->error() : nullptr;
    }
    const std::optional<Result>& read() const { return s_.get(); }
    friend bool operator==(const Resource& a, const Resource& b) { return a.s_ == b.s_; }

private:
    Signal<std::optional<Result>> s_;
};

namespace detail {
std::shared_ptr<RuntimeLink> current_link();
}  // namespace detail

// Runs `job(input)` once on the pool, on the first render; later renders
// ignore their arguments. The job is a plain function and takes its input
// by value, so it cannot reach the component's signals, callbacks or state:
//   auto scan = use_resource(folder, +[](std::filesystem::path f) { return scan_library(f); });
// An input that is or holds a Signal, Callback, pointer or reference does
// not compile (see pool_input.h).
template <class Input, class R>
Resource<R> use_resource(std::type_identity_t<Input> input, R (*job)(Input)) {
    detail::check_pool_job<Input, R>();
    using Result = typename Resource<R>::Result;
    struct Slot {
        Signal<std::optional<Result>> sig;
    };
    bool created = false;
    auto& slot = detail::named_hook<std::shared_ptr<Slot>>("use_resource", [&] {
        created = true;
        return std::make_shared<Slot>();
    });
    if (created) {
        std::weak_ptr<Slot> weak = slot;
        auto link = detail::current_link();
        link->scheduler->run_blocking([job, in = std::move(input), weak, link]() mutable {
            auto out = std::make_shared<Result>(std::unexpected(std::string()));
            try {
                *out = Result(job(std::move(in)));
            } catch (const std::exception& e) {
                *out = std::unexpected(std::string(e.what()));
            } catch (...) {
                *out = std::unexpected(std::string("the blocking task failed"));
            }
            link->post([weak, out] {
                if (auto s = weak.lock()) s->sig.set(std::move(*out));
            });
        });
    }
    return Resource<R>(slot->sig);
}

// A task bound to the component: started after the first render, cancelled
// when the component is unmounted. `make` is called once and kept alive with
// the task, so a coroutine lambda may use its captures.
void use_future(std::function<Task()> make);

// A stable callback whose closure is replaced by the newest one at each
// render: hand it to children as a prop without ever making props differ.
template <class Sig, class F>
Callback<Sig> use_callback(F&& f) {
    auto& cb = detail::named_hook<Callback<Sig>>("use_callback", [] { return Callback<Sig>(); });
    cb = Callback<Sig>(std::forward<F>(f));
    return cb;
}

// The runtime the component renders in (timers, posting, blocking work).
Runtime& use_runtime();

}  // namespace tessaloom::ui
