// Coroutine tasks and timers: resuming and destroying tasks, sleeps, and
// the timers a component owns.

#include <cstdio>

#include "ui/runtime_impl.h"

namespace tessaloom::ui {

// ---- tasks -------------------------------------------------------------------

namespace detail {

void RuntimeLink::post(Job job) {
    // The job holds the link alive in the scheduler's queue; run() then drops it if the runtime
    // has gone meanwhile.
    scheduler->post([self = shared_from_this(), job = std::move(job)]() mutable { self->run(std::move(job)); });
}

void RuntimeLink::run(Job job) {
    if (!rt) return;
    rt->impl_->run_or_hold(std::move(job));
}

void resume_task(const std::shared_ptr<TaskState>& st) {
    // A resume that arrives while the task is already running, after it ended, or after
    // cancellation is ignored.
    if (!st->alive || st->done || st->destroyed || st->running) return;
    st->running = true;
    {
        // Timers the task starts during this resume belong to its component.
        OwnerScope own(*st->link, st->owner);
        st->handle.resume();
    }
    st->running = false;
    if (st->handle.done()) st->done = true;
    // A task cancelled while it ran could not be destroyed then, since destroy_task returns while
    // running, so it is destroyed here.
    if (st->done || !st->alive) destroy_task(st);
}

void destroy_task(const std::shared_ptr<TaskState>& st) {
    if (st->destroyed || st->running || !st->handle) return;
    st->destroyed = true;
    // The sleep it waits in ends with it (while the runtime, and so its
    // scheduler, is still there).
    if (st->timer && st->link && st->link->rt) st->link->scheduler->cancel_timer(*st->timer);
    st->timer.reset();
    // The handle is cleared before destroy, so a second call finds none and returns.
    auto h = std::exchange(st->handle, {});
    h.destroy();
    // Released after the frame, which refers to this lambda's captures.
    st->keep_alive.reset();
}

}  // namespace detail

void Task::promise_type::unhandled_exception() {
    try {
        // Rethrown only to read its message; the coroutine then reaches final_suspend and
        // resume_task marks it done.
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ui: task failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "ui: task failed\n");
    }
}

void TaskHandle::cancel() {
    if (!st_) return;
    st_->alive = false;
    detail::destroy_task(st_);
    st_.reset();
}

void SleepAwaiter::await_suspend(Task::Handle h) {
    auto st = h.promise().state;
    auto link = st->link;
    // The id is kept so destroy_task can cancel the sleep; the callback clears it because a fired
    // timer needs no cancelling.
    st->timer = link->scheduler->start_timer(delay, [st, link] {
        st->timer.reset();
        // Through run(), so the resume is held while a handler runs and dropped once the runtime
        // is gone.
        link->run([st] { detail::resume_task(st); });
    });
}

// ---- timers and spawned tasks ---------------------------------------------------

void Runtime::Impl::forget_timer(TimerId t) {
    auto it = timer_owner.find(t);
    if (it == timer_owner.end()) return;
    // The owner may be gone already; the map entry is erased either way.
    if (auto o = it->second.lock()) std::erase(o->timers, t);
    timer_owner.erase(it);
}

TimerId Runtime::start_timer(std::chrono::milliseconds delay, Job job) {
    auto& I = *impl_;
    auto link = I.link;
    // Started by a component's code: the timer is that component's.
    auto owner = std::static_pointer_cast<Instance>(link->owner.lock());
    // An unmounted component gets 0 and no timer is started.
    if (owner && !owner->mounted) return 0;
    const bool owned = owner != nullptr;
    std::weak_ptr<Instance> weak = owner;
    // Shared because the callback is built before start_timer returns the id it must forget.
    auto id = std::make_shared<TimerId>(0);
    const TimerId t = I.sched.start_timer(delay, [link, weak, owned, id, job = std::move(job)]() mutable {
        // Forgotten on firing, even if the job is later dropped.
        if (link->rt) link->rt->impl_->forget_timer(*id);
        link->run([link, weak, owned, job = std::move(job)] {
            // Held while a handler ran, the job may find its component gone.
            auto o = weak.lock();
            // A timer started outside any component always runs its job.
            if (owned && (!o || !o->mounted)) return;
            detail::OwnerScope own(*link, weak);
            job();
        });
    });
    *id = t;
    if (owner) {
        owner->timers.push_back(t);
        I.timer_owner[t] = owner;
    }
    return t;
}

void Runtime::cancel_timer(TimerId id) {
    impl_->forget_timer(id);
    impl_->sched.cancel_timer(id);
}

TaskHandle Runtime::spawn(std::function<Task()> make) { return spawn(std::move(make), {}); }

TaskHandle Runtime::spawn(std::function<Task()> make, std::weak_ptr<void> owner) {
    auto keep = std::make_shared<std::function<Task()>>(std::move(make));
    // release() keeps the Task's destructor from destroying the frame; `keep` holds the lambda
    // whose captures the frame uses.
    auto h = (*keep)().release();
    auto st = h.promise().state;
    st->keep_alive = keep;
    st->owner = std::move(owner);
    st->link = impl_->link;
    st->handle = h;
    // initial_suspend suspends, so the first resume is posted and the task starts on a later turn
    // of the loop.
    impl_->link->post([st] { detail::resume_task(st); });
    return TaskHandle(st);
}

}  // namespace tessaloom::ui
