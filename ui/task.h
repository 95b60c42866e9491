#pragma once

#include <chrono>
#include <coroutine>
#include <deque>
#include <exception>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "ui/pool_input.h"
#include "ui/scheduler.h"

namespace tessaloom::ui {

class Runtime;

namespace detail {

// The bridge from any thread back to the runtime: post() goes through the
// scheduler and runs the job on the UI thread only while the runtime lives
// (and holds it while a handler runs). `rt` is touched on the UI thread only.
struct RuntimeLink : std::enable_shared_from_this<RuntimeLink> {
    Scheduler* scheduler = nullptr;
    Runtime* rt = nullptr;
    // Any thread: runs `job` on the UI thread through the scheduler.
    void post(Job job);
    // UI thread: runs `job` now, or holds it while a handler runs; nothing
    // once the runtime is gone.
    void run(Job job);
    // UI thread: the component whose code runs now (its render, effect,
    // handler, task or timer), which owns the timers it starts; empty
    // outside any component.
    std::weak_ptr<void> owner;
};

// Makes `owner` the running component for as long as it lives.
class OwnerScope {
public:
    OwnerScope(RuntimeLink& link, std::weak_ptr<void> owner)
        : link_(link), prev_(std::exchange(link.owner, std::move(owner))) {}
    ~OwnerScope() { link_.owner = std::move(prev_); }
    OwnerScope(const OwnerScope&) = delete;
    OwnerScope& operator=(const OwnerScope&) = delete;

private:
    RuntimeLink& link_;
    std::weak_ptr<void> prev_;
};

struct TaskState {
    std::shared_ptr<RuntimeLink> link;
    std::coroutine_handle<> handle;
    bool alive = true;  // false once cancelled
    bool running = false;
    bool done = false;
    bool destroyed = false;
    // The coroutine lambda whose captures the frame refers to.
    std::shared_ptr<void> keep_alive;
    // The component the task belongs to (use_future), if any.
    std::weak_ptr<void> owner;
    // The timer of the sleep it waits in, cancelled with the task.
    std::optional<TimerId> timer;
};
// Resumes the task on the UI thread unless it was cancelled or has ended.
void resume_task(const std::shared_ptr<TaskState>& st);
void destroy_task(const std::shared_ptr<TaskState>& st);

}  // namespace detail

// A coroutine bound to a component (use_future) or to the runtime (spawn).
// It runs on the UI thread; between its co_awaits the page stays live.
// Cancelling (unmounting the component) destroys it where it waits: it
// never resumes, and whatever it waited for is dropped when it arrives.
//
//   use_future([filter, queue]() -> Task {
//       for (;;) {
//           std::string text = co_await queue.recv();
//           co_await sleep_for(std::chrono::milliseconds(100));
//           filter.set(text);
//       }
//   });
class Task {
public:
    struct promise_type {
        std::shared_ptr<detail::TaskState> state = std::make_shared<detail::TaskState>();
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&&) = delete;
    ~Task() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }

private:
    explicit Task(Handle h) : h_(h) {}
    Handle h_;
};

// Owns a started task: dropping it (or cancel()) cancels the task.
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::shared_ptr<detail::TaskState> st) : st_(std::move(st)) {}
    TaskHandle(TaskHandle&&) noexcept = default;
    TaskHandle& operator=(TaskHandle&& o) noexcept {
        if (this != &o) {
            cancel();
            st_ = std::move(o.st_);
        }
        return *this;
    }
    ~TaskHandle() { cancel(); }
    void cancel();
    bool done() const { return st_ && st_->done; }

private:
    std::shared_ptr<detail::TaskState> st_;
};

// co_await sleep_for(100ms): resumes on the UI thread after the delay.
struct SleepAwaiter {
    std::chrono::milliseconds delay;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h);
    void await_resume() const noexcept {}
};
inline SleepAwaiter sleep_for(std::chrono::milliseconds d) { return SleepAwaiter{d}; }

// co_await blocking(input, job): runs job(input) on the pool for blocking
// work and resumes with its result, or the exception's message when it
// threw. The job is a plain function taking its input by value (a
// captureless lambda converts with unary +), so nothing the UI thread owns,
// the coroutine's locals included, is reachable from the pool:
//   auto r = co_await blocking(text, +[](std::string t) { return t + "!"; });
// An input that is or holds a Signal, Callback, pointer or reference does
// not compile (see pool_input.h).
template <class Input, class R>
struct BlockingAwaiter {
    Input input;
    R (*job)(Input);
    std::shared_ptr<std::optional<std::expected<R, std::string>>> slot =
        std::make_shared<std::optional<std::expected<R, std::string>>>();

    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) {
        auto st = h.promise().state;
        auto link = st->link;
        link->scheduler->run_blocking([job = job, in = std::move(input), slot = slot, st, link]() mutable {
            try {
                if constexpr (std::is_void_v<R>) {
                    job(std::move(in));
                    slot->emplace();
                } else {
                    slot->emplace(job(std::move(in)));
                }
            } catch (const std::exception& e) {
                slot->emplace(std::unexpected(std::string(e.what())));
            } catch (...) {
                slot->emplace(std::unexpected(std::string("the blocking task failed")));
            }
            link->post([st] { detail::resume_task(st); });
        });
    }
    [[nodiscard]] std::expected<R, std::string> await_resume() { return std::move(**slot); }
};
template <class Input, class R>
BlockingAwaiter<Input, R> blocking(std::type_identity_t<Input> input, R (*job)(Input)) {
    detail::check_pool_job<Input, R>();
    return BlockingAwaiter<Input, R>{std::move(input), job};
}

// An unbounded first-in-first-out channel: any thread sends, one task
// receives with `co_await ch.recv()`. Copies are handles to one channel.
template <class T>
class Channel {
    struct State {
        std::mutex m;
        std::deque<T> q;
        std::shared_ptr<detail::TaskState> waiter;
    };

public:
    Channel() : s_(std::make_shared<State>()) {}

    void send(T v) const {
        std::shared_ptr<detail::TaskState> w;
        {
            std::lock_guard lk(s_->m);
            s_->q.push_back(std::move(v));
            w = std::move(s_->waiter);
            s_->waiter.reset();
        }
        if (w) w->link->post([w] { detail::resume_task(w); });
    }
    std::optional<T> try_recv() const {
        std::lock_guard lk(s_->m);
        if (s_->q.empty()) return std::nullopt;
        T v = std::move(s_->q.front());
        s_->q.pop_front();
        return v;
    }
    std::size_t size() const {
        std::lock_guard lk(s_->m);
        return s_->q.size();
    }

    struct RecvAwaiter {
        std::shared_ptr<State> s;
        std::optional<T> got;
        bool await_ready() { return take(); }
        bool await_suspend(Task::Handle h) {
            std::lock_guard lk(s->m);
            if (!s->q.empty()) return false;
            s->waiter = h.promise().state;
            return true;
        }
        T await_resume() {
            if (!got) take();
            return std::move(*got);
        }
        bool take() {
            std::lock_guard lk(s->m);
            if (s->q.empty()) return false;
            got.emplace(std::move(s->q.front()));
            s->q.pop_front();
            return true;
        }
    };
    RecvAwaiter recv() const { return RecvAwaiter{s_, std::nullopt}; }

    friend bool operator==(const Channel& a, const Channel& b) { return a.s_ == b.s_; }

private:
    std::shared_ptr<State> s_;
};

}  // namespace tessaloom::ui
