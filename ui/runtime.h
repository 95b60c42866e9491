#pragma once

#include <chrono>
#include <cstddef>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "ui/document.h"
#include "ui/event.h"
#include "ui/node.h"
#include "ui/scheduler.h"
#include "ui/task.h"

namespace tessaloom::ui {

// Renders a component tree into a Document and runs it on a Scheduler.
// Everything runs on the UI thread except post(), which any thread may call.
//
// Signal writes mark their subscribers dirty; the re-render happens in one
// flush: posted right away, or done at the end of the event handler that
// wrote. While a handler runs (it may spin a nested loop for a modal
// dialog), events, timers, posted jobs, task wake-ups and flushes that
// arrive are held, and run in arrival order once it returns.
class Runtime {
public:
    Runtime(Scheduler& scheduler, Document& document);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Renders `root` into the mount container (id 0) right away, replacing
    // whatever was mounted before.
    void mount(Node root);
    // Removes everything; every component is unmounted.
    void unmount();

    // An event from the page. Events for nodes that are gone are ignored.
    void dispatch_event(const PageEvent& e);
    // The same from its wire form; an unreadable message changes nothing.
    [[nodiscard]] std::expected<void, std::string> dispatch_event_json(std::string_view json);

    // Renders dirty components, applies the edits, runs due effects; repeats
    // while effects dirty more (up to a bound). Held while a handler runs.
    void flush();

    bool in_handler() const;
    void post(Job job);
    // Runs `job` on the UI thread after `delay` (held like an event while a
    // handler runs). A timer started by a component's code (its render, an
    // effect, a handler, a task of use_future, another of its timers) ends
    // when the component unmounts; one started by an unmounted component
    // is not started (id 0).
    TimerId start_timer(std::chrono::milliseconds delay, Job job);
    void cancel_timer(TimerId id);
    // Starts a task not bound to any component. `make` (usually a coroutine
    // lambda) is kept alive as long as the task, so its captures stay valid.
    TaskHandle spawn(std::function<Task()> make);
    // The same for a task of the component `owner` (the timers it starts
    // are the component's).
    TaskHandle spawn(std::function<Task()> make, std::weak_ptr<void> owner);

    Scheduler& scheduler();
    const std::shared_ptr<detail::RuntimeLink>& link() const;

    struct Stats {
        std::size_t renders = 0;  // component renders
        std::size_t batches = 0;  // non-empty edit batches applied
        std::size_t edits = 0;    // edits applied
    };
    const Stats& stats() const;

    struct Impl;

private:
    friend struct detail::RuntimeLink;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tessaloom::ui
