#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace tessaloom::ui {

template <class Sig>
class Callback;

// A callback prop that always forwards to the newest closure.
//
// A Callback made from a closure holds it. A copy of a Callback follows its
// source: it calls whatever the source holds at the time of the call.
// Assigning (or moving) takes over what the right-hand side holds, its
// closure or the callback it follows, and never changes the right-hand side.
// The runtime assigns the new props into the stored ones on every parent
// render, so a handler that captured (copied) `props.on_close` calls the
// closure of the parent's latest render, however many components the
// callback was handed through. Moving Callbacks around inside a container
// (erase, insert, sort, swap) keeps each element's closure. Callbacks always
// compare equal: a new closure alone never re-renders a child.
template <class R, class... Args>
class Callback<R(Args...)> {
    struct Slot {
        // Shared so that a call keeps its closure alive even if the closure
        // re-points the callback it was called through.
        std::shared_ptr<const std::function<R(Args...)>> fn;
        std::shared_ptr<const Slot> via;  // when set, the callback this one follows
    };

public:
    Callback() : slot_(std::make_shared<Slot>()) {}
    template <class F>
        requires(!std::same_as<std::remove_cvref_t<F>, Callback> && std::is_invocable_r_v<R, F&, Args...>)
    Callback(F&& f)
        : slot_(std::make_shared<Slot>(
              Slot{std::make_shared<const std::function<R(Args...)>>(std::forward<F>(f)), nullptr})) {}

    Callback(const Callback& o) : slot_(std::make_shared<Slot>(Slot{nullptr, o.slot_})) {}
    // Takes over what `o` holds; `o` stays usable and unchanged.
    Callback(Callback&& o) noexcept : slot_(std::make_shared<Slot>(*o.slot_)) {}
    Callback& operator=(const Callback& o) {
        // Taking over a link that leads back here would make a loop; `o`
        // then already calls what this one calls.
        for (const Slot* s = o.slot_.get(); s; s = s->via.get())
            if (s == slot_.get()) return *this;
        *slot_ = *o.slot_;
        return *this;
    }
    Callback& operator=(Callback&& o) { return *this = static_cast<const Callback&>(o); }

    // Calling an empty callback does nothing (and returns R{}).
    R operator()(Args... args) const {
        auto fn = target();
        if (!fn || !*fn) {
            if constexpr (std::is_void_v<R>) return;
            else return R{};
        }
        return (*fn)(std::forward<Args>(args)...);
    }
    explicit operator bool() const {
        auto fn = target();
        return fn && *fn;
    }

    friend bool operator==(const Callback&, const Callback&) { return true; }

private:
    std::shared_ptr<const std::function<R(Args...)>> target() const {
        const Slot* s = slot_.get();
        while (s->via) s = s->via.get();
        return s->fn;
    }
    std::shared_ptr<Slot> slot_;
};

}  // namespace tessaloom::ui
