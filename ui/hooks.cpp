// The hooks: per-component state slots in call order, effects, futures,
// and the component being rendered.

#include "ui/hooks.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "ui/runtime_impl.h"

namespace tessaloom::ui {

namespace detail {

namespace {
// The instance whose render is running on this thread, or null outside any render.
thread_local Instance* tl_instance = nullptr;
}  // namespace

// Returns the previous instance so a caller can restore it after a nested render.
Instance* set_rendering(Instance* inst) { return std::exchange(tl_instance, inst); }

// Notifications for an instance that is not mounted are dropped.
void Instance::notify() {
    if (mounted) rt->mark_dirty(this);
}
// shared_from_this needs the state to be owned by a shared_ptr, as use_effect makes it.
void EffectState::notify() { rt->queue_effect(shared_from_this()); }

Instance& current_instance(const char* what) {
    if (!tl_instance) {
        std::fprintf(stderr, "ui: %s called outside a component render\n", what);
        std::abort();
    }
    return *tl_instance;
}

}  // namespace detail

// ---- hooks -------------------------------------------------------------------

namespace detail {

namespace {
constexpr const char* kSameHooks =
    "A component must call the same hooks in the same order on every render: not inside an if or a loop, not after "
    "an early return.";
}  // namespace

// Slots match by position through the cursor. An existing slot of the same type returns its stored
// value without running init, and a type mismatch aborts. Past the last slot, init runs and its
// result is appended, which happens on the first render or when a render calls more hooks than
// before.
std::shared_ptr<void> hook_slot(const std::type_info& type, const char* hook,
                                const std::function<std::shared_ptr<void>()>& init) {
    Instance& inst = current_instance(hook);
    if (inst.cursor < inst.hooks.size()) {
        auto& slot = inst.hooks[inst.cursor++];
        if (*slot.type != type) {
            const bool same_name = std::string_view(slot.hook) == hook;
            // The cursor has already advanced, so it prints as the 1-based number of the hook.
            std::fprintf(stderr,
                         "ui: hooks called in a different order: hook %zu of this render is a %s hook%s where the "
                         "last render had a %s hook. %s\n",
                         inst.cursor,
                         hook,
                         same_name ? " of another type" : "",
                         slot.hook,
                         kSameHooks);
            std::abort();
        }
        return slot.value;
    }
    auto v = init();
    inst.hooks.push_back(Instance::Slot{&type, hook, v});
    ++inst.cursor;
    return v;
}

// Aborts when a render used fewer slots than are stored; inst.hooks[inst.cursor] is the first
// skipped one.
void check_all_hooks_called(const Instance& inst) {
    if (inst.cursor == inst.hooks.size()) return;
    // Left alone, the skipped slots would hand their old state to whatever
    // hook comes at their place on a later render.
    std::fprintf(stderr,
                 "ui: hooks called in a different order: this render ended after %zu hook%s where the last render "
                 "had a %s hook as hook %zu. %s\n",
                 inst.cursor,
                 inst.cursor == 1 ? "" : "s",
                 inst.hooks[inst.cursor].hook,
                 inst.cursor + 1,
                 kSameHooks);
    std::abort();
}

Runtime& current_runtime() { return *current_instance("use_runtime").rt->self; }
std::shared_ptr<RuntimeLink> current_link() { return current_instance("a hook").rt->link; }

}  // namespace detail

// The closure is replaced on every render so the effect runs the newest one. The effect is queued
// only when its slot is created; later runs come through notify.
void use_effect(std::function<void()> fn) {
    Instance& inst = current_instance("use_effect");
    bool created = false;
    auto p = detail::hook_slot(typeid(EffectState), "use_effect", [&]() -> std::shared_ptr<void> {
        created = true;
        auto e = std::make_shared<EffectState>();
        e->rt = inst.rt;
        return e;
    });
    auto e = std::static_pointer_cast<EffectState>(p);
    e->fn = std::move(fn);
    if (created) e->owner = std::static_pointer_cast<Instance>(inst.host->inst);
    if (created) inst.rt->queue_effect(e);
}

namespace {
struct FutureSlot {
    TaskHandle handle;
};
}  // namespace

// The task is spawned only on the first render; make from later renders is ignored. The handle
// lives in the slot for as long as the hook does.
void use_future(std::function<Task()> make) {
    Instance& inst = current_instance("use_future");
    bool created = false;
    auto p = detail::hook_slot(typeid(FutureSlot), "use_future", [&]() -> std::shared_ptr<void> {
        created = true;
        return std::make_shared<FutureSlot>();
    });
    if (created) {
        auto& slot = *static_cast<FutureSlot*>(p.get());
        slot.handle = inst.rt->self->spawn(std::move(make), inst.host->inst);
    }
}

Runtime& use_runtime() { return detail::current_runtime(); }

}  // namespace tessaloom::ui
