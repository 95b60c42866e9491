// Timers end with what started them: a task's sleep when the task ends or
// is cancelled, a component's timer when the component is unmounted.
// ManualScheduler shows what is still pending.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/test_document.h"
#include "ui/ui.h"

namespace tessaloom::ui {
namespace {

using namespace std::chrono_literals;

struct Page {
    ManualScheduler sched;
    TestDocument doc;
    Runtime rt{sched, doc};
    ~Page() { EXPECT_TRUE(doc.errors().empty()) << doc.errors().front(); }
};

// ---- sleep_for ------------------------------------------------------------------

struct SleeperProps {
    Signal<int> woke;
    bool operator==(const SleeperProps&) const = default;
};
Node Sleeper(const SleeperProps& p) {
    use_future([woke = p.woke]() -> Task {
        co_await sleep_for(10s);
        woke.set(1);
    });
    return el("p", {}, {"sleeping"});
}
struct ShowProps {
    Signal<bool> on;
    SleeperProps inner;
    bool operator==(const ShowProps&) const = default;
};
Node Show(const ShowProps& p) { return el("div", {}, {when(p.on(), component(Sleeper, p.inner))}); }

TEST(UiTimers, ASleepEndsWithItsCancelledTask) {
    Page pg;
    Signal<bool> on(true);
    Signal<int> woke(0);
    pg.rt.mount(component(Show, ShowProps{on, SleeperProps{woke}}));
    pg.sched.run_pending();
    EXPECT_EQ(pg.sched.pending_timers(), 1u);
    on.set(false);  // the component goes, and its task with it
    pg.sched.run_pending();
    EXPECT_EQ(pg.sched.pending_timers(), 0u);
    pg.sched.advance(20s);
    EXPECT_EQ(woke.peek(), 0);

    // A task not bound to a component: cancelling its handle, or dropping
    // the runtime, ends its sleep too.
    auto h = pg.rt.spawn([]() -> Task { co_await sleep_for(10s); });
    pg.sched.run_pending();
    EXPECT_EQ(pg.sched.pending_timers(), 1u);
    h.cancel();
    EXPECT_EQ(pg.sched.pending_timers(), 0u);
}

TEST(UiTimers, ASleepThatFiredLeavesNothingBehind) {
    Page pg;
    Signal<bool> on(true);
    Signal<int> woke(0);
    pg.rt.mount(component(Show, ShowProps{on, SleeperProps{woke}}));
    pg.sched.run_pending();
    pg.sched.advance(10s);
    EXPECT_EQ(woke.peek(), 1);
    EXPECT_EQ(pg.sched.pending_timers(), 0u);
    on.set(false);
    pg.sched.run_pending();
    EXPECT_EQ(pg.sched.pending_timers(), 0u);
}

// ---- Runtime::start_timer ------------------------------------------------------

// Starts a timer from each place a component's code runs: its render, an
// effect, a handler and a task.
struct StarterProps {
    std::vector<std::string>* fired;
    bool operator==(const StarterProps&) const = default;
};
Node Starter(const StarterProps& p) {
    auto& rt = use_runtime();
    auto once = use_signal(false);
    if (!once.peek()) {
        once.set(true);
        rt.start_timer(5s, [f = p.fired] { f->push_back("render"); });
    }
    use_effect([&rt, f = p.fired] { rt.start_timer(5s, [f] { f->push_back("effect"); }); });
    use_future([&rt, f = p.fired]() -> Task {
        co_await sleep_for(1s);
        rt.start_timer(5s, [f] { f->push_back("task"); });
    });
    return el("button",
              {id("go"), on_click([&rt, f = p.fired] { rt.start_timer(5s, [f] { f->push_back("handler"); }); })},
              {"go"});
}
struct StarterHostProps {
    Signal<bool> on;
    std::vector<std::string>* fired;
    bool operator==(const StarterHostProps&) const = default;
};
Node StarterHost(const StarterHostProps& p) {
    return el("div", {}, {when(p.on(), component(Starter, StarterProps{p.fired}))});
}

TEST(UiTimers, AComponentsTimersEndWhenItUnmounts) {
    Page pg;
    Signal<bool> on(true);
    std::vector<std::string> fired;
    pg.rt.mount(component(StarterHost, StarterHostProps{on, &fired}));
    pg.sched.advance(1s);  // the task starts its timer
    pg.doc.click(pg.doc.get("go"));
    EXPECT_EQ(pg.sched.pending_timers(), 4u);
    on.set(false);
    pg.sched.run_pending();
    EXPECT_EQ(pg.sched.pending_timers(), 0u);
    pg.sched.advance(10s);
    EXPECT_TRUE(fired.empty());
}

TEST(UiTimers, TimersThatFireOrAreCancelledBeforeTheUnmountRunOnce) {
    Page pg;
    Signal<bool> on(true);
    std::vector<std::string> fired;
    pg.rt.mount(component(StarterHost, StarterHostProps{on, &fired}));
    pg.sched.advance(1s);
    pg.sched.advance(5s);
    std::sort(fired.begin(), fired.end());
    EXPECT_EQ(fired, (std::vector<std::string>{"effect", "render", "task"}));
    // A timer the component cancels itself is gone too.
    TimerId t = 0;
    int free_runs = 0;
    pg.rt.start_timer(3s, [&free_runs] { ++free_runs; });  // nobody's: runs whatever unmounts
    {
        bool ran = false;
        t = pg.rt.start_timer(1s, [&ran] { ran = true; });
        pg.rt.cancel_timer(t);
        pg.sched.advance(2s);
        EXPECT_FALSE(ran);
    }
    on.set(false);
    pg.sched.run_pending();
    EXPECT_EQ(pg.sched.pending_timers(), 1u);
    pg.sched.advance(1s);
    EXPECT_EQ(free_runs, 1);
    EXPECT_EQ(pg.sched.pending_timers(), 0u);
}

// A timer that fired while a handler held the page, and whose component the
// handler then removed, does not run its job.
struct HoldProps {
    Signal<bool> on;
    std::vector<std::string>* fired;
    ManualScheduler* sched;
    bool operator==(const HoldProps&) const = default;
};
Node Holder(const HoldProps& p) {
    auto& rt = use_runtime();
    use_effect([&rt, f = p.fired] { rt.start_timer(1s, [f] { f->push_back("late"); }); });
    return el("p", {}, {"held"});
}
Node HoldHost(const HoldProps& p) {
    return el("div",
              {},
              {el("button",
                  {id("close"), on_click([p] {
                       p.sched->advance(2s);  // a nested loop runs the timer: held
                       p.on.set(false);
                   })},
                  {"close"}),
               when(p.on(), component(Holder, p))});
}

TEST(UiTimers, AHeldTimerJobOfAnUnmountedComponentIsDropped) {
    Page pg;
    Signal<bool> on(true);
    std::vector<std::string> fired;
    pg.rt.mount(component(HoldHost, HoldProps{on, &fired, &pg.sched}));
    pg.doc.click(pg.doc.get("close"));
    pg.sched.run_pending();
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(pg.sched.pending_timers(), 0u);
}

}  // namespace
}  // namespace tessaloom::ui
