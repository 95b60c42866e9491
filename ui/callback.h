#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace tessaloom::ui {

template <class Sig>
class Callback;

// A callback prop that always forwards to the newest closure.
//
// Copies of a Callback share one slot. Assigning a Callback to another
// stores the new closure in the shared slot instead of rebinding, so a
// handler that captured an old copy calls the closure of the latest render.
// The runtime assigns new props into the stored ones on every parent render,
// which is what makes `props.on_close` inside a child's handlers current.
// Callbacks always compare equal: a new closure alone never re-renders a child.
// Because assignment writes through, do not swap or sort Callbacks.
template <class R, class... Args>
class Callback<R(Args...)> {
public:
    Callback() : slot_(std::make_shared<std::function<R(Args...)>>()) {}
    template <class F>
        requires(!std::same_as<std::remove_cvref_t<F>, Callback> &&
                 std::is_invocable_r_v<R, F&, Args...>)
    Callback(F&& f) : slot_(std::make_shared<std::function<R(Args...)>>(std::forward<F>(f))) {}

    Callback(const Callback&) = default;
    // Never leaves an empty slot behind, so a moved-from Callback stays usable.
    Callback(Callback&& o) noexcept : slot_(o.slot_) {}
    Callback& operator=(const Callback& o) {
        if (slot_ != o.slot_) *slot_ = *o.slot_;
        return *this;
    }
    Callback& operator=(Callback&& o) {
        if (slot_ != o.slot_) *slot_ = *o.slot_;
        return *this;
    }

    // Calling an empty callback does nothing (and returns R{}).
    R operator()(Args... args) const {
        if (!*slot_) {
            if constexpr (std::is_void_v<R>) return;
            else return R{};
        }
        return (*slot_)(std::forward<Args>(args)...);
    }
    explicit operator bool() const { return static_cast<bool>(*slot_); }

    friend bool operator==(const Callback&, const Callback&) { return true; }

private:
    std::shared_ptr<std::function<R(Args...)>> slot_;
};

}  // namespace tessaloom::ui
