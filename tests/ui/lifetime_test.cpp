// Hostile use of the framework: handlers that remove their own component,
// writes during render, effects that feed themselves, events for nodes that
// are gone, work that outlives its component or the runtime. Nothing may
// crash (these run under ASan too), hang, or leave the page inconsistent.

#include <gtest/gtest.h>

#include <memory>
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

// ---- handlers that remove what they run on ---------------------------------------

struct SelfProps {
    Signal<bool> shown;
    std::vector<std::string>* log;
    bool operator==(const SelfProps&) const = default;
};
Node Closer(const SelfProps& p) {
    auto count = use_signal(0);
    auto text = use_signal(std::string(64, 'c'));  // heap state, freed on unmount
    return el("div",
              {id("box"), on_click([log = p.log] { log->push_back("box"); })},
              {el("button",
                  {id("close"), on_click([p, count, text] {
                       p.shown.set(false);
                       count.set(count.peek() + 1);  // writes after its owner is doomed
                       p.log->push_back("close " + text.peek().substr(0, 1));
                   })},
                  {std::to_string(count())})});
}
Node SelfHost(const SelfProps& p) { return el("main", {}, {when(p.shown(), component(Closer, p))}); }

TEST(UiLifetime, HandlerThatUnmountsItsOwnComponent) {
    Page pg;
    Signal<bool> shown(true);
    std::vector<std::string> log;
    pg.rt.mount(component(SelfHost, SelfProps{shown, &log}));
    NodeId close = pg.doc.get("close"), box = pg.doc.get("box");
    pg.doc.click(close);  // the box's listener is reached after the close one removed it
    pg.sched.settle();
    EXPECT_EQ(log, (std::vector<std::string>{"close c"}));
    EXPECT_EQ(pg.doc.html(), "<main></main>");
    EXPECT_FALSE(pg.doc.exists(box));
    // Late messages for the removed nodes are ignored.
    pg.rt.dispatch_event(PageEvent{.id = close, .target = close, .type = "click"});
    pg.rt.dispatch_event(PageEvent{.id = box, .target = close, .type = "click", .value = "x"});
    EXPECT_EQ(log.size(), 1u);
    shown.set(true);  // remounted fresh
    pg.sched.settle();
    EXPECT_EQ(pg.doc.text_content(pg.doc.get("close")), "0");
}

TEST(UiLifetime, HandlerThatReplacesTheWholeTree) {
    Page pg;
    std::vector<std::string> log;
    Runtime* rt = &pg.rt;
    pg.rt.mount(el("div",
                   {id("outer"), on_click([&log] { log.push_back("outer"); })},
                   {el("button", {id("b"), on_click([rt, &log] {
                                      rt->mount(el("p", {}, {"replaced"}));
                                      log.push_back("inner");
                                  })})}));
    pg.doc.click(pg.doc.get("b"));
    pg.sched.settle();
    EXPECT_EQ(log, (std::vector<std::string>{"inner"}));
    EXPECT_EQ(pg.doc.html(), "<p>replaced</p>");
}

Node Held(const SelfProps& p) {
    auto rt = &use_runtime();
    (void)rt;
    return el("div",
              {},
              {el("button", {id("modal"), on_click([p] {
                                 // While "the dialog is open" the other button is
                                 // clicked, then the handler removes it.
                                 p.shown.set(false);
                             })}),
               when(p.shown(), el("button", {id("victim"), on_click([log = p.log] { log->push_back("victim"); })}))});
}

TEST(UiLifetime, HeldEventForANodeTheHandlerRemoved) {
    Page pg;
    Signal<bool> shown(true);
    std::vector<std::string> log;
    pg.rt.mount(component(Held, SelfProps{shown, &log}));
    NodeId victim = pg.doc.get("victim");
    NodeId modal = pg.doc.get("modal");
    // The page reports both clicks; the second arrives while the first runs.
    pg.rt.dispatch_event(PageEvent{.id = modal, .target = modal, .type = "click"});
    pg.rt.dispatch_event(PageEvent{.id = victim, .target = victim, .type = "click"});
    pg.sched.settle();
    EXPECT_FALSE(pg.doc.exists(victim));
    EXPECT_TRUE(log.empty());
}

// ---- writes while rendering, effects that feed themselves ----------------------

struct WriteProps {
    Signal<int> s;
    int* renders;
    bool before_read;
    bool operator==(const WriteProps&) const = default;
};
Node WritesWhileRendering(const WriteProps& p) {
    ++*p.renders;
    if (p.before_read) p.s.set(p.s.peek() + 1);
    int v = p.s();
    if (!p.before_read) p.s.set(v + 1);  // after reading: dirties itself again
    return el("span", {id("w")}, {std::to_string(v)});
}

TEST(UiLifetime, SignalWriteDuringRenderDoesNotHang) {
    for (bool before : {true, false}) {
        Page pg;
        Signal<int> s(0);
        int renders = 0;
        pg.rt.mount(component(WritesWhileRendering, WriteProps{s, &renders, before}));
        pg.sched.settle();
        EXPECT_LT(renders, 1000) << before;
        if (before) {
            EXPECT_EQ(renders, 1);  // a write before the read does not subscribe
        }
        // The component keeps answering to writes from outside.
        int was = renders;
        s.set(100);
        pg.sched.settle();
        EXPECT_GT(renders, was) << before;
        EXPECT_TRUE(pg.doc.exists(pg.doc.get("w")));
        EXPECT_EQ(pg.doc.text_content(pg.doc.get("w")), std::to_string(s.peek() - (before ? 0 : 1))) << before;
    }
}

struct ClampProps {
    Signal<int> s;
    int* runs;
    bool always;
    bool operator==(const ClampProps&) const = default;
};
Node Clamp(const ClampProps& p) {
    use_effect([p] {
        ++*p.runs;
        int v = p.s();
        if (p.always) p.s.set(v + 1);  // feeds itself for ever
        else if (v > 10) p.s.set(10);  // settles after one more run
    });
    return el("b", {}, {std::to_string(p.s())});
}

TEST(UiLifetime, EffectThatWritesTheSignalItReads) {
    {
        Page pg;
        Signal<int> s(50);
        int runs = 0;
        pg.rt.mount(component(Clamp, ClampProps{s, &runs, false}));
        EXPECT_EQ(runs, 2);
        EXPECT_EQ(pg.doc.html(), "<b>10</b>");
        s.set(30);
        pg.sched.settle();
        EXPECT_EQ(runs, 4);
        EXPECT_EQ(pg.doc.html(), "<b>10</b>");
    }
    {
        Page pg;
        Signal<int> s(0);
        int runs = 0;
        pg.rt.mount(component(Clamp, ClampProps{s, &runs, true}));
        pg.sched.settle();
        EXPECT_LT(runs, 1000);
        // Cut off, not dead: a later write runs it (and the render) again.
        int was = runs;
        s.set(-5);
        pg.sched.settle();
        EXPECT_GT(runs, was);
        EXPECT_EQ(pg.doc.by_tag("b").size(), 1u);
    }
}

// An effect whose write removes its own component.
struct GoneProps {
    Signal<bool> shown;
    int* runs;
    bool operator==(const GoneProps&) const = default;
};
Node Vanisher(const GoneProps& p) {
    use_effect([p] {
        ++*p.runs;
        p.shown.set(false);
    });
    use_effect([p] { ++*p.runs; });  // queued in the same pass, after its owner is gone
    return el("i", {}, {"v"});
}
Node VanishHost(const GoneProps& p) { return el("div", {}, {when(p.shown(), component(Vanisher, p))}); }

TEST(UiLifetime, EffectThatUnmountsItsOwnComponent) {
    Page pg;
    Signal<bool> shown(true);
    int runs = 0;
    pg.rt.mount(component(VanishHost, GoneProps{shown, &runs}));
    pg.sched.settle();
    EXPECT_EQ(pg.doc.html(), "<div></div>");
    EXPECT_EQ(runs, 2);  // both effects of the first render ran once
    shown.set(true);
    pg.sched.settle();
    EXPECT_EQ(runs, 4);
}

// ---- components and effects that throw ----------------------------------------------

struct ThrowProps {
    Signal<int> n;
    int* effect_runs;
    bool operator==(const ThrowProps&) const = default;
};
Node Fragile(const ThrowProps& p) {
    auto local = use_signal(std::string("kept"));
    int n = p.n();
    use_effect([p] {
        ++*p.effect_runs;
        if (p.n() == 2) throw std::runtime_error("effect broke");
    });
    if (n == 1) throw std::runtime_error("render broke");
    return el("p", {}, {local() + " " + std::to_string(n)});
}
Node FragileHost(const ThrowProps& p) {
    return el("div", {}, {component(Fragile, p), el("span", {}, {"sibling " + std::to_string(p.n())})});
}

TEST(UiLifetime, AThrowingRenderOrEffectLeavesTheRestWorking) {
    Page pg;
    Signal<int> n(0);
    int runs = 0;
    pg.rt.mount(component(FragileHost, ThrowProps{n, &runs}));
    EXPECT_EQ(pg.doc.html(), "<div><p>kept 0</p><span>sibling 0</span></div>");
    n.set(1);  // the component throws: it shows nothing, its sibling updates
    pg.sched.run_pending();
    EXPECT_EQ(pg.doc.html(), "<div><span>sibling 1</span></div>");
    n.set(2);  // renders again, with its state; its effect throws
    pg.sched.run_pending();
    EXPECT_EQ(pg.doc.html(), "<div><p>kept 2</p><span>sibling 2</span></div>");
    n.set(3);
    pg.sched.run_pending();
    EXPECT_EQ(pg.doc.html(), "<div><p>kept 3</p><span>sibling 3</span></div>");
    EXPECT_EQ(runs, 4);
}

// ---- work that outlives its component or the runtime ----------------------------

struct WorkProps {
    Signal<bool> shown;
    Signal<int> seen;
    bool operator==(const WorkProps&) const = default;
};
Node Worker(const WorkProps& p) {
    auto r = use_resource(std::size_t{100}, +[](std::size_t n) { return std::string(n, 'r'); });
    use_future([p]() -> Task {
        co_await sleep_for(10ms);
        p.seen.set(1);
        co_await sleep_for(10ms);
        p.seen.set(2);
    });
    return el("p", {}, {r.value() ? *r.value() : std::string("…")});
}
Node WorkHost(const WorkProps& p) { return el("div", {}, {when(p.shown(), component(Worker, p))}); }

struct FlushingProps {
    Signal<bool> shown;
    Signal<int> seen;
    bool operator==(const FlushingProps&) const = default;
};
Node FlushingWorker(const FlushingProps& p) {
    auto* rt = &use_runtime();
    use_future([p, rt, pad = std::string(80, 'p')]() -> Task {
        co_await sleep_for(10ms);
        p.shown.set(false);
        rt->flush();  // this component is unmounted right here, inside its own task
        p.seen.set(static_cast<int>(pad.size()));
        co_await sleep_for(10ms);
        p.seen.set(-1);
    });
    return el("p", {}, {"w"});
}
Node FlushingHost(const FlushingProps& p) { return el("div", {}, {when(p.shown(), component(FlushingWorker, p))}); }

TEST(UiLifetime, FutureThatUnmountsItsOwnComponent) {
    Page pg;
    Signal<bool> shown(true);
    Signal<int> seen(0);
    pg.rt.mount(component(FlushingHost, FlushingProps{shown, seen}));
    pg.sched.advance(15ms);
    EXPECT_EQ(pg.doc.html(), "<div></div>");
    EXPECT_EQ(seen.peek(), 80);
    pg.sched.advance(100ms);
    pg.sched.settle();
    EXPECT_EQ(seen.peek(), 80);
}

TEST(UiLifetime, RuntimeGoneBeforeItsWorkFinishes) {
    auto sched = std::make_unique<ManualScheduler>();
    Signal<bool> shown(true);
    Signal<int> seen(0);
    {
        TestDocument doc;
        Runtime rt(*sched, doc);
        rt.mount(component(WorkHost, WorkProps{shown, seen}));
        rt.start_timer(5ms, [seen] { seen.set(-7); });
        rt.post([seen] { seen.set(-8); });
        shown.set(false);  // a flush is posted, then the runtime goes
        EXPECT_TRUE(doc.errors().empty());
    }
    sched->settle();  // the resource's work and its delivery run without a runtime
    sched->advance(1000ms);
    sched->settle();
    EXPECT_EQ(seen.peek(), 0);
}

// ---- keys -------------------------------------------------------------------------

struct KeyedProps {
    Signal<std::vector<std::pair<std::string, int>>> rows;  // key, kind
    bool operator==(const KeyedProps&) const = default;
};
Node Stateful(const KeyedProps&) {
    auto n = use_signal(0);
    return el("li", {on_click([n] { n.set(n.peek() + 1); })}, {std::string("s").append(std::to_string(n()))});
}
Node Keyed(const KeyedProps& p) {
    std::vector<Node> items;
    for (const auto& [k, kind] : p.rows()) {
        Node n = kind == 0   ? el("li", {}, {k})
                 : kind == 1 ? component(Stateful, KeyedProps{})
                 : kind == 2 ? text(k)
                             : fragment({el("li", {}, {k + "1"}), el("li", {}, {k + "2"})});
        items.push_back(std::move(n).key(k));
    }
    return el("ul", {id("ul")}, std::move(items));
}

TEST(UiLifetime, DuplicateKeysAndKindChangesUnderOneKey) {
    using Rows = std::vector<std::pair<std::string, int>>;
    const Rows steps[] = {
        {{"a", 0}, {"a", 1}, {"b", 2}, {"a", 3}},
        {{"a", 3}, {"a", 0}, {"a", 1}, {"b", 1}},
        {{"b", 3}, {"a", 1}, {"a", 1}, {"a", 1}, {"b", 0}},
        {},
        {{"x", 1}, {"x", 1}},
        {{"x", 2}, {"x", 3}, {"x", 1}},
    };
    Page pg;
    Signal<Rows> rows(steps[0]);
    pg.rt.mount(component(Keyed, KeyedProps{rows}));
    for (const auto& s : steps) {
        rows.set(s);
        pg.sched.settle();
        // What a fresh mount of the same rows shows.
        Page fresh;
        fresh.rt.mount(component(Keyed, KeyedProps{Signal<Rows>(s)}));
        EXPECT_EQ(pg.doc.html(), fresh.doc.html());
    }
}

}  // namespace
}  // namespace tessaloom::ui
