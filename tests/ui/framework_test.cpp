/*
 * Tests a UI runtime end to end by driving a TestDocument through a ManualScheduler. Each test
 * builds a Page (scheduler, document and a Runtime bound to both) and mounts a component tree. It
 * then writes signals, dispatches events or runs the scheduler (run_pending, settle or advance),
 * and checks the document's HTML, its node ids, its edit log or counters kept by the components.
 * The areas covered are component state, keyed and unkeyed child matching, signal subscription,
 * effects, pool resources, coroutine futures, forwarding callbacks, event bubbling and listener
 * flags, element properties, and subtrees passed as props. Several components keep file-level
 * counters, so tests either reset them or compare against a value read before acting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <tuple>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ui/test_document.h"
#include "ui/ui.h"

namespace tessaloom::ui {
namespace {

using namespace std::chrono_literals;

// Members are declared in this order so the runtime is constructed after the scheduler and
// document it refers to, and destroyed before them.
struct Page {
    ManualScheduler sched;
    TestDocument doc;
    Runtime rt{sched, doc};
    // Every test that uses a Page also fails if the document recorded an error. The streamed
    // front() is only evaluated when the expectation fails, so it never runs on an empty list.
    ~Page() { EXPECT_TRUE(doc.errors().empty()) << doc.errors().front(); }
    // Finds the single node whose text matches. If the count is not one, the expectation fails but
    // a value is still returned: 0 when nothing matched, otherwise the first match.
    NodeId only(std::string_view text) {
        auto v = doc.by_text(text);
        EXPECT_EQ(v.size(), 1u) << text;
        return v.empty() ? 0 : v.front();
    }
};

// ---- state across renders ----------------------------------------------------

struct CounterProps {
    std::string label;
    bool operator==(const CounterProps&) const = default;
};
int counter_renders = 0;
// The count lives in per-instance state from use_signal, so it survives re-renders. The click
// handler reads it with peek, outside rendering, and writes count+1.
Node Counter(const CounterProps& p) {
    ++counter_renders;
    auto count = use_signal(0);
    return el("button",
              {cls("counter"), on_click([count] { count.set(count.peek() + 1); })},
              {p.label + "=" + std::to_string(count())});
}

struct HostProps {
    Signal<std::string> label;
    Signal<bool> shown;
    bool operator==(const HostProps&) const = default;
};
// When shown is false, the Counter is left out of the tree, which the next test relies on to
// unmount it and drop its state.
Node Host(const HostProps& p) {
    return el("div", {id("host")}, {when(p.shown(), component(Counter, CounterProps{p.label()}))});
}

// Two clicks take the count from 0 to 2. A new label then reaches the same Counter instance, so
// the text becomes "b=2", not "b=0".
TEST(UiState, KeptAcrossRendersAndNotResetByNewProps) {
    Page pg;
    Signal<std::string> label("a");
    Signal<bool> shown(true);
    pg.rt.mount(component(Host, HostProps{label, shown}));
    pg.doc.click(pg.only("a=0"));
    pg.doc.click(pg.only("a=1"));
    label.set("b");
    pg.sched.run_pending();
    EXPECT_EQ(pg.doc.text_content(pg.doc.get("host")), "b=2");
}

// Hiding the counter after one click and showing it again gives "a=0": the remounted instance gets
// new state.
TEST(UiState, UnmountDropsStateAndRemountStartsFresh) {
    Page pg;
    Signal<std::string> label("a");
    Signal<bool> shown(true);
    pg.rt.mount(component(Host, HostProps{label, shown}));
    pg.doc.click(pg.only("a=0"));
    shown.set(false);
    pg.sched.run_pending();
    EXPECT_EQ(pg.doc.text_content(pg.doc.get("host")), "");
    shown.set(true);
    pg.sched.run_pending();
    EXPECT_EQ(pg.doc.text_content(pg.doc.get("host")), "a=0");
}

// ---- keyed and unkeyed children ----------------------------------------------

struct RowProps {
    std::string name;
    bool operator==(const RowProps&) const = default;
};
// Each row keeps its own click count. with_mut increments in place, so the count is attached to
// the row instance, which the key ties to its name.
Node Row(const RowProps& p) {
    auto clicks = use_signal(0);
    return el("li",
              {on_click([clicks] { clicks.with_mut([](int& c) { ++c; }); })},
              {p.name + ":" + std::to_string(clicks())});
}
struct ListProps {
    Signal<std::vector<std::string>> items;
    bool operator==(const ListProps&) const = default;
};
// Every row is keyed by its own string, so equal strings give duplicate keys, a case the next
// tests exercise.
Node List(const ListProps& p) {
    return el(
        "ul", {id("list")}, each(p.items(), [](const std::string& s) { return component(Row, RowProps{s}).key(s); }));
}

// Collects the text of each direct child in page order, so a test can check both order and per-row
// state.
std::vector<std::string> texts(const TestDocument& doc, NodeId parent) {
    std::vector<std::string> out;
    for (NodeId c : doc.children(parent)) out.push_back(doc.text_content(c));
    return out;
}

// Row state and node identity must follow the key. b gets one click and d gets two before the list
// is reordered.
TEST(UiKeyed, ReorderKeepsStateAndMovesNodes) {
    Page pg;
    Signal<std::vector<std::string>> items(std::vector<std::string>{"a", "b", "c", "d"});
    pg.rt.mount(component(List, ListProps{items}));
    pg.doc.click(pg.only("b:0"));
    pg.doc.click(pg.only("d:0"));
    pg.doc.click(pg.only("d:1"));
    NodeId ul = pg.doc.get("list");
    auto before = pg.doc.children(ul);
    pg.doc.clear_log();
    // The old positions in the new order are 3,1,2,0. The longest run already in order is 1,2 (b
    // and c), so only d and a must move. That gives the two moves asserted below.
    items.set({"d", "b", "c", "a"});
    pg.sched.run_pending();
    EXPECT_EQ(texts(pg.doc, ul), (std::vector<std::string>{"d:2", "b:1", "c:0", "a:0"}));
    auto after = pg.doc.children(ul);
    // Node ids are compared against the ids captured before the reorder: the rows are moved, never
    // recreated.
    EXPECT_EQ(after, (std::vector<NodeId>{before[3], before[1], before[2], before[0]}));
    EXPECT_EQ(pg.doc.count(Edit::Op::Create), 0u);
    EXPECT_EQ(pg.doc.count(Edit::Op::Remove), 0u);
    EXPECT_EQ(pg.doc.count(Edit::Op::Move), 2u);  // a swap moves two rows
}

// The cases cover an insert in the middle, removal down to one row and to none, growth from empty,
// duplicate keys in both lists, and a full reversal. The first tree and the second must agree on
// final order and text.
TEST(UiKeyed, InsertRemoveAndDuplicateKeys) {
    struct Case {
        std::vector<std::string> from, to;
    };
    const Case cases[] = {
        {{"a", "b", "c"}, {"a", "x", "b", "c"}},
        {{"a", "b", "c"}, {"c"}},
        {{"a", "b", "c"}, {}},
        {{}, {"a", "b"}},
        {{"a", "a", "b"}, {"b", "a", "a", "a"}},
        {{"a", "b", "a"}, {"a"}},
        {{"a", "b", "c", "d", "e"}, {"e", "d", "c", "b", "a"}},
    };
    for (const auto& c : cases) {
        Page pg;
        Signal<std::vector<std::string>> items(c.from);
        pg.rt.mount(component(List, ListProps{items}));
        items.set(c.to);
        pg.sched.run_pending();
        std::vector<std::string> want;
        // No row is ever clicked, so every row must read name:0 in the new order. This checks only
        // the final order and text, not which nodes were reused.
        for (const auto& s : c.to) want.push_back(s + ":0");
        EXPECT_EQ(texts(pg.doc, pg.doc.get("list")), want);
    }
}

struct SwitchProps {
    Signal<int> which;
    bool operator==(const SwitchProps&) const = default;
};
Node Other(const RowProps& p) { return el("li", {}, {"other " + p.name}); }
// Both children stay at fixed positions; which sets the tag or component at each. 0 and 3 give
// div+Row, 1 gives div+Other, 2 gives p+Row.
Node Switcher(const SwitchProps& p) {
    int w = p.which();
    Node first = w == 2 ? el("p", {}, {"para"}) : el("div", {}, {"block"});
    Node second = w == 1 ? component(Other, RowProps{"x"}) : component(Row, RowProps{"r"});
    return el("section", {id("sw")}, {first, second});
}

// Unkeyed children at the same position are reused when the tag or component function matches, and
// replaced when it differs.
TEST(UiUnkeyed, SameTypeReusedTypeChangeRemounts) {
    Page pg;
    Signal<int> which(0);
    pg.rt.mount(component(Switcher, SwitchProps{which}));
    NodeId div = pg.only("block");
    pg.doc.click(pg.only("r:0"));
    // Switching from 0 to 3 keeps both types, so the div keeps its node id and the Row keeps the
    // click count ("r:1").
    which.set(3);  // same types: reused, state kept
    pg.sched.run_pending();
    EXPECT_EQ(pg.only("block"), div);
    EXPECT_EQ(pg.doc.text_content(pg.doc.get("sw")), "blockr:1");
    which.set(1);  // Row -> Other
    pg.sched.run_pending();
    EXPECT_EQ(pg.doc.text_content(pg.doc.get("sw")), "blockother x");
    // Row was replaced by Other in the previous step, so bringing Row back mounts a new instance
    // at "r:0". The div is also swapped for a p, and the old div node must no longer exist.
    which.set(2);  // div -> p, Other -> Row: Row starts fresh
    pg.sched.run_pending();
    EXPECT_EQ(pg.doc.text_content(pg.doc.get("sw")), "parar:0");
    EXPECT_FALSE(pg.doc.exists(div));
    EXPECT_EQ(pg.doc.html(), "<section id=\"sw\"><p>para</p><li>r:0</li></section>");
}

// ---- signals -----------------------------------------------------------------

struct ReadProps {
    Signal<std::vector<int>> v;
    bool operator==(const ReadProps&) const = default;
};
int reader_renders = 0;
// Reads the signal during rendering, which subscribes this component. The global counter records
// how many times it renders.
Node Reader(const ReadProps& p) {
    ++reader_renders;
    return el("span", {}, {std::to_string(p.v().size())});
}

// A set with an equal value still notifies and re-renders, but the diff then finds nothing to
// change. A with_mut holding three pushes causes one render, not three.
TEST(UiSignal, EqualWriteNotifiesAndWithMutRendersOnce) {
    Page pg;
    Signal<std::vector<int>> v;
    reader_renders = 0;
    pg.rt.mount(component(Reader, ReadProps{v}));
    EXPECT_EQ(reader_renders, 1);
    pg.doc.clear_log();
    // The vector is already empty, so this write changes nothing; the test still expects a second
    // render and no edits.
    v.set({});  // equal value
    pg.sched.run_pending();
    EXPECT_EQ(reader_renders, 2);
    EXPECT_TRUE(pg.doc.log().empty());  // re-rendered, nothing changed, no edit
    v.with_mut([](std::vector<int>& x) {
        x.push_back(1);
        x.push_back(2);
        x.push_back(3);
    });
    pg.sched.run_pending();
    EXPECT_EQ(reader_renders, 3);
    EXPECT_EQ(pg.doc.html(), "<span>3</span>");
}

// Subscriptions are rebuilt on each render. After use_a turns false, the render reads b instead of
// a. Writes to a then cause no render; writes to b cause one.
TEST(UiSignal, OnlySignalsReadInTheLastRenderSubscribe) {
    Page pg;
    Signal<bool> use_a(true);
    Signal<int> a(1), b(2);
    // The component is a captureless lambda turned into a function pointer by unary +, so it
    // reaches the test's signals through these statics.
    static Signal<bool>* pu;
    static Signal<int>*pa, *pb;
    static int renders;
    pu = &use_a, pa = &a, pb = &b, renders = 0;
    struct P {
        bool operator==(const P&) const = default;
    };
    pg.rt.mount(component(
        +[](const P&) {
            ++renders;
            return Node(std::to_string((*pu)() ? (*pa)() : (*pb)()));
        },
        P{}));
    use_a.set(false);
    pg.sched.run_pending();
    EXPECT_EQ(renders, 2);
    a.set(5);  // no longer read
    pg.sched.run_pending();
    EXPECT_EQ(renders, 2);
    b.set(7);
    pg.sched.run_pending();
    EXPECT_EQ(renders, 3);
    EXPECT_EQ(pg.doc.html(), "7");
}

// ---- effects, resources, futures -----------------------------------------------

struct EffProps {
    Signal<int> n;
    std::vector<std::string>* log;
    TestDocument* doc;
    bool operator==(const EffProps&) const = default;
};
// The effect reads n, so a write to n re-runs it. It also records whether the element with id
// "eff" is in the document when the effect runs.
Node Eff(const EffProps& p) {
    use_effect([n = p.n, log = p.log, doc = p.doc] {
        log->push_back("effect " + std::to_string(n()) + (doc->get("eff") ? " mounted" : " missing"));
    });
    return el("div", {id("eff")});
}

// The first entry is checked right after mount, with no run_pending: the effect has run by then
// and already sees its element in the page. Writing 2 twice gives two more entries, because an
// equal write still notifies.
TEST(UiEffect, RunsAfterFirstRenderAndOnChange) {
    Page pg;
    Signal<int> n(1);
    std::vector<std::string> log;
    pg.rt.mount(component(Eff, EffProps{n, &log, &pg.doc}));
    EXPECT_EQ(log, (std::vector<std::string>{"effect 1 mounted"}));
    n.set(2);
    pg.sched.run_pending();
    n.set(2);
    pg.sched.run_pending();
    EXPECT_EQ(log, (std::vector<std::string>{"effect 1 mounted", "effect 2 mounted", "effect 2 mounted"}));
}

struct ResProps {
    bool operator==(const ResProps&) const = default;
};
// The pool job sees only its input; what it did is counted here.
std::atomic<int> res_jobs_run{0};
// The input string is passed by value to a plain function run as a pool job. The result is read on
// the next render, with the pending state shown until it arrives.
Node Res(const ResProps&) {
    auto r = use_resource(
        std::string("load"), +[](std::string what) {
            ++res_jobs_run;
            return what + "ed";
        });
    if (r.pending()) return el("p", {}, {"loading"});
    return el("p", {}, {*r.value()});
}
struct MaybeProps {
    Signal<bool> on;
    Node (*inner)(const ResProps&);
    bool operator==(const MaybeProps&) const = default;
};
// Mounts the given component only while on is true, which lets the resource tests unmount it while
// a job is still running.
Node Maybe(const MaybeProps& p) { return when(p.on(), component(p.inner, ResProps{})); }

// The first load shows "loading" until settle delivers "loaded". Then the component is removed,
// mounted again and removed before its second job finishes.
TEST(UiResource, DeliversOnUiThreadAndIsIgnoredAfterUnmount) {
    Page pg;
    Signal<bool> on(true);
    const int before = res_jobs_run;
    pg.rt.mount(component(Maybe, MaybeProps{on, Res}));
    EXPECT_EQ(pg.doc.html(), "<p>loading</p>");
    pg.sched.settle();
    EXPECT_EQ(pg.doc.html(), "<p>loaded</p>");

    on.set(false);
    pg.sched.run_pending();
    on.set(true);  // a fresh instance starts a new load
    pg.sched.run_pending();
    on.set(false);
    pg.sched.run_pending();
    pg.doc.clear_log();
    pg.sched.settle();  // the work finishes after the unmount
    // Both jobs ran (the counter is global, hence the difference from before). The late result of
    // the second one must produce no edit and leave the page empty.
    EXPECT_EQ(res_jobs_run - before, 2);
    EXPECT_TRUE(pg.doc.log().empty());
    EXPECT_EQ(pg.doc.html(), "");
}

// The job always throws. The test expects r.error() to hold the exception's message; "…" would
// only show while no error is set.
Node Throws(const ResProps&) {
    auto r = use_resource(0, +[](int) -> int { throw std::runtime_error("disk gone"); });
    return el("p", {}, {r.error() ? *r.error() : std::string("…")});
}

TEST(UiResource, FailureBecomesItsMessage) {
    Page pg;
    Signal<bool> on(true);
    pg.rt.mount(component(Maybe, MaybeProps{on, Throws}));
    pg.sched.settle();
    EXPECT_EQ(pg.doc.html(), "<p>disk gone</p>");
}

// What a pool job may take: values, and containers of values. Anything
// that reaches the UI thread's objects (a signal, a callback, a pointer or
// a reference, also inside a pair, tuple, optional, vector or array) is
// refused when the call compiles; these are the checks it makes.
template <class T>
constexpr bool pool_ok = !detail::PoolInput<T>::ui_handle && !detail::PoolInput<T>::indirect;
static_assert(pool_ok<int> && pool_ok<std::string> && pool_ok<std::vector<std::pair<int, std::string>>> &&
              pool_ok<std::tuple<std::optional<std::string>, std::array<int, 2>>> && pool_ok<Channel<int>>);
// Signals, callbacks and resources are flagged as UI handles even when passed alone by value.
static_assert(detail::PoolInput<Signal<int>>::ui_handle && detail::PoolInput<Callback<void()>>::ui_handle &&
              detail::PoolInput<Resource<int>>::ui_handle);
// The UI-handle check looks inside containers: a vector element, a pair member or a tuple nested
// in an optional are enough to flag the whole type.
static_assert(detail::PoolInput<std::vector<Signal<int>>>::ui_handle &&
              detail::PoolInput<std::pair<int, Callback<void()>>>::ui_handle &&
              detail::PoolInput<std::optional<std::tuple<int, Signal<std::string>>>>::ui_handle);
// Raw pointers, references, string views, spans, a const char* inside a tuple, reference_wrapper
// elements and a pointer inside an optional pair are all flagged as indirect.
static_assert(detail::PoolInput<int*>::indirect && detail::PoolInput<const std::string&>::indirect &&
              detail::PoolInput<std::string_view>::indirect && detail::PoolInput<std::span<int>>::indirect &&
              detail::PoolInput<std::tuple<int, const char*>>::indirect &&
              detail::PoolInput<std::vector<std::reference_wrapper<int>>>::indirect &&
              detail::PoolInput<std::optional<std::pair<int, int*>>>::indirect);

struct TickProps {
    Signal<int> ticks;
    Channel<std::string> queue;
    Signal<std::string> applied;
    bool operator==(const TickProps&) const = default;
};
// Two coroutines run for as long as the component is mounted: one bumps ticks every 100ms, the
// other handles queued strings one at a time.
Node Ticker(const TickProps& p) {
    use_future([ticks = p.ticks]() -> Task {
        for (;;) {
            co_await sleep_for(100ms);
            ticks.with_mut([](int& t) { ++t; });
        }
    });
    // For each received string this loop waits 100ms, runs a pool job that appends "!", and
    // publishes the job's result to applied.
    use_future([q = p.queue, applied = p.applied]() -> Task {
        for (;;) {
            std::string t = co_await q.recv();
            co_await sleep_for(100ms);
            auto r = co_await blocking(t, +[](std::string s) { return s + "!"; });
            applied.set(*r);
        }
    });
    return el("div");
}
struct TickHostProps {
    Signal<bool> on;
    TickProps inner;
    bool operator==(const TickHostProps&) const = default;
};
Node TickHost(const TickHostProps& p) { return when(p.on(), component(Ticker, p.inner)); }

// The futures start on run_pending. After 250ms of virtual time the ticker has fired at 100 and
// 200, so ticks is 2.
TEST(UiFuture, RunsBoundToComponentAndIsCancelledOnUnmount) {
    Page pg;
    Signal<bool> on(true);
    TickProps tp{Signal<int>(0), Channel<std::string>(), Signal<std::string>()};
    pg.rt.mount(component(TickHost, TickHostProps{on, tp}));
    pg.sched.run_pending();
    pg.sched.advance(250ms);
    EXPECT_EQ(tp.ticks.peek(), 2);

    tp.queue.send("a");
    tp.queue.send("ab");
    // "a" is taken at once and its 100ms wait ends in this advance. settle then lets the pool job
    // finish and deliver "a!". "ab" follows the same path in the next step.
    pg.sched.advance(100ms);
    pg.sched.settle();
    EXPECT_EQ(tp.applied.peek(), "a!");
    pg.sched.advance(100ms);
    pg.sched.settle();
    EXPECT_EQ(tp.applied.peek(), "ab!");

    // After the unmount, the futures no longer run. ticks stays at 4 (ticks at 300 and 400 came
    // from the two earlier advances), applied keeps "ab!", and "abc" stays in the channel.
    on.set(false);
    pg.sched.run_pending();
    tp.queue.send("abc");
    pg.sched.advance(1000ms);
    pg.sched.settle();
    EXPECT_EQ(tp.ticks.peek(), 4);
    EXPECT_EQ(tp.applied.peek(), "ab!");
    EXPECT_EQ(tp.queue.size(), 1u);  // nobody takes it any more
}

// ---- callbacks -----------------------------------------------------------------

struct ChildProps {
    Callback<void(int)> on_pick;
    bool operator==(const ChildProps&) const = default;
};
int child_renders = 0;
// The handler captures a copy of the props and calls whatever on_pick holds at click time. The
// counter shows when the child renders.
Node Child(const ChildProps& p) {
    ++child_renders;
    return el("button", {on_click([p] { p.on_pick(7); })}, {"pick"});
}
struct ParentProps {
    Signal<int> gen;
    std::vector<std::string>* seen;
    bool operator==(const ParentProps&) const = default;
};
// The first child receives a new closure on every render; the second receives one made by
// use_callback. Both capture the current gen.
Node Parent(const ParentProps& p) {
    int g = p.gen();
    auto stable = use_callback<void(int)>([g, seen = p.seen](int v) {
        seen->push_back("stable gen " + std::to_string(g) + " got " + std::to_string(v));
    });
    return fragment({
        component(Child, ChildProps{[g, seen = p.seen](int v) {
                      seen->push_back("gen " + std::to_string(g) + " got " + std::to_string(v));
                  }}),
        component(Child, ChildProps{stable}),
    });
}

// After gen changes, neither child renders again, yet clicks on both reach the gen-2 closures. A
// Callback prop therefore compares equal across renders and forwards to the newest closure.
TEST(UiCallback, ForwardsToNewestClosureWithoutRerenderingTheChild) {
    Page pg;
    Signal<int> gen(1);
    std::vector<std::string> seen;
    child_renders = 0;
    pg.rt.mount(component(Parent, ParentProps{gen, &seen}));
    gen.set(2);
    pg.sched.run_pending();
    EXPECT_EQ(child_renders, 2);  // only the first render of each child
    auto buttons = pg.doc.by_text("pick");
    ASSERT_EQ(buttons.size(), 2u);
    pg.doc.click(buttons[0]);
    pg.doc.click(buttons[1]);
    EXPECT_EQ(seen, (std::vector<std::string>{"gen 2 got 7", "stable gen 2 got 7"}));
}

// A child handed one of its parent's callbacks in one render and another one
// in the next must not write through into the parent's own callbacks.
std::string picked;
struct PickProps {
    Callback<void()> on_go;
    std::string label;
    bool operator==(const PickProps&) const = default;
};
// The button calls whatever callback the props hold at click time.
Node Pick(const PickProps& p) {
    return el("button", {on_click([p] { p.on_go(); })}, {p.label});
}
struct PickMidProps {
    Callback<void()> on_a, on_b;
    Signal<bool> swap;
    bool operator==(const PickMidProps&) const = default;
};
// When swap is on, the first Pick gets on_b in place of on_a, while the second always gets on_a.
// The test checks that this handover does not make on_a itself start calling B.
Node PickMid(const PickMidProps& p) {
    bool s = p.swap();
    return fragment({component(Pick, PickProps{s ? p.on_b : p.on_a, "x"}), component(Pick, PickProps{p.on_a, "a"})});
}
struct PickTopProps {
    Signal<bool> swap;
    Signal<int> gen;
    bool operator==(const PickTopProps&) const = default;
};
// Builds new A and B closures capturing gen on every render and hands them down through PickMid.
Node PickTop(const PickTopProps& p) {
    int g = p.gen();
    return component(PickMid,
                     PickMidProps{[g] { picked.append(1, 'A').append(std::to_string(g)); },
                                  [g] { picked.append(1, 'B').append(std::to_string(g)); },
                                  p.swap});
}

// The expected strings encode which closure each button reached and with which gen. "B0A0" shows
// the second button still reaches A after the first switched to B. "B1A1" shows both follow the
// gen-1 closures.
TEST(UiCallback, HandedOnCallbacksStayApartAndFollowTheNewestClosure) {
    Page pg;
    Signal<bool> swap(false);
    Signal<int> gen(0);
    pg.rt.mount(component(PickTop, PickTopProps{swap, gen}));
    auto press = [&] {
        picked.clear();
        pg.doc.click(pg.only("x"));
        pg.doc.click(pg.only("a"));
        return picked;
    };
    EXPECT_EQ(press(), "A0A0");
    swap.set(true);
    pg.sched.run_pending();
    EXPECT_EQ(press(), "B0A0");
    gen.set(1);  // the middle component does not re-render; its children follow anyway
    pg.sched.run_pending();
    EXPECT_EQ(press(), "B1A1");
}

// Copies made by construction follow their source, so after a takes closure 2, b calls 2.
// Assigning b a new closure leaves a on 2 and b on 3, giving "223" so far.
TEST(UiCallback, CopiesFollowTheirSourceAndAssigningACopyLeavesTheSourceAlone) {
    std::string seen;
    Callback<void()> a([&] { seen += "1"; });
    Callback<void()> b = a;
    a = Callback<void()>([&] { seen += "2"; });
    b();
    b = Callback<void()>([&] { seen += "3"; });
    a();
    b();
    // a takes b's closure 3. c is copied from a, then a is assigned from c, and both calls still
    // print "3", for "22333".
    a = b;  // b follows a no longer, so this is no loop
    Callback<void()> c = a;
    a = c;  // c follows a: nothing changes, and no loop
    a();
    c();
    EXPECT_EQ(seen, "22333");
    // Shifting Callbacks inside a container keeps each one's closure.
    std::vector<Callback<void()>> v;
    // The erase and insert give q ! r s, and the swap of the ends gives s ! r q. Each element
    // keeps its own closure while shifted.
    for (char c : std::string("pqrs")) v.emplace_back([&seen, c] { seen += c; });
    v.erase(v.begin());
    v.insert(v.begin() + 1, Callback<void()>([&seen] { seen += "!"; }));
    std::swap(v[0], v[3]);
    for (auto& f : v) f();
    EXPECT_EQ(seen, "22333s!rq");
    seen = "22333";
    // An empty Callback converts to false, and calling it returns a value-initialized result, here
    // 0.
    Callback<int()> empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty(), 0);
    // A closure that re-points the callback it was called through finishes safely.
    Callback<void()> self;
    // The closure clears self and then still uses its captured string. The call must keep the
    // closure alive until it returns. The second call hits the now empty callback and adds
    // nothing.
    self = Callback<void()>([&self, &seen, keep = std::string(64, 'x')] {
        self = Callback<void()>();
        seen += keep.substr(0, 1);
    });
    self();
    self();
    EXPECT_EQ(seen, "22333x");
}

// ---- events ----------------------------------------------------------------------

struct LogProps {
    std::vector<std::string>* log;
    bool operator==(const LogProps&) const = default;
};
// The element ids give each event test a target: a panel that stops clicks, a button with no
// handler, a drop zone that prevents default, an enter listener, a text field, and a disabled
// button with content.
Node Bubbles(const LogProps& p) {
    auto log = p.log;
    auto rec = [log](std::string s) { return [log, s] { log->push_back(s); }; };
    return el("div",
              {id("outer"), on_click(rec("outer")), on_keydown([log](const Event& e) {
                   log->push_back("key " + e.key + (e.ctrl ? " ctrl" : "") + (e.shift ? " shift" : ""));
               })},
              {
                  el("div",
                     {id("panel"), on_click(rec("panel"), kStopPropagation)},
                     {el("button", {id("inner"), on_click(rec("inner"))}, {"in"})}),
                  el("button", {id("free")}, {"free"}),
                  el("div",
                     {id("drop"),
                      on_drag_over(rec("over"), kPreventDefault),
                      on_drop(rec("drop"), kPreventDefault),
                      on_mouse_enter(rec("enter"))},
                     {el("span", {id("drop-child")}, {"x"})}),
                  el("input", {id("field"), attr("type", "text")}),
                  el("button",
                     {id("off"), bool_attr("disabled", true), on_click(rec("off"))},
                     {el("span", {id("off-label")}, {"off"})}),
              });
}

// Each case runs on a fresh page. act returns whether the default action was kept, i.e. false when
// a listener prevented it, and the log shows which listeners fired, in order.
TEST(UiEvents, BubbleAndHonourStaticFlags) {
    struct Case {
        const char* what;
        std::function<bool(Page&)> act;
        std::vector<std::string> log;
        bool default_kept;
    };
    const Case cases[] = {
        {"click stops at the panel", [](Page& p) { return p.doc.click(p.doc.get("inner")); }, {"inner", "panel"}, true},
        {"click bubbles to outer", [](Page& p) { return p.doc.click(p.doc.get("free")); }, {"outer"}, true},
        {"drag over prevented", [](Page& p) { return p.doc.drag_over(p.doc.get("drop-child")); }, {"over"}, false},
        {"drop prevented", [](Page& p) { return p.doc.drop(p.doc.get("drop")); }, {"drop"}, false},
        {"mouse enter does not bubble", [](Page& p) { return p.doc.mouse_enter(p.doc.get("drop-child")); }, {}, true},
        {"mouse enter on its node", [](Page& p) { return p.doc.mouse_enter(p.doc.get("drop")); }, {"enter"}, true},
        {"key from a field reaches outer",
         [](Page& p) { return p.doc.keydown(p.doc.get("field"), "K", {.ctrl = true, .shift = true}); },
         {"key K ctrl shift"},
         true},
        {"a disabled button takes no click", [](Page& p) { return p.doc.click(p.doc.get("off")); }, {}, true},
        {"nor does its content", [](Page& p) { return p.doc.click(p.doc.get("off-label")); }, {}, true},
    };
    for (const auto& c : cases) {
        Page pg;
        std::vector<std::string> log;
        pg.rt.mount(component(Bubbles, LogProps{&log}));
        // For the drag-over case, the event starts on drop-child and bubbles to drop, whose flag
        // prevents default, so false is expected. Mouse enter fires only on the node it targets.
        EXPECT_EQ(c.act(pg), c.default_kept) << c.what;
        EXPECT_EQ(log, c.log) << c.what;
    }
}

struct FlagsProps {
    std::vector<std::string>* log;
    Signal<ListenerFlags> panel_flags;
    bool operator==(const FlagsProps&) const = default;
};
// The panel's listener stays in place across renders; only its flags come from the signal.
Node FlagsPanel(const FlagsProps& p) {
    auto log = p.log;
    auto rec = [log](std::string s) { return [log, s] { log->push_back(s); }; };
    return el(
        "div",
        {id("outer"), on_click(rec("outer"))},
        {el("div", {id("panel"), on_click(rec("panel"), p.panel_flags())}, {el("button", {id("inner")}, {"in"})})});
}

// The flags act in the page, so a render that changes them on a listener
// already there must reach the page, or the old ones go on applying.
TEST(UiEvents, FlagsChangedByARenderReachThePage) {
    // Each step sets new flags, re-renders, then clicks the inner button. log is the expected
    // listener order and default_kept is the expected click result. {true, true} sets both flags.
    struct Step {
        const char* what;
        ListenerFlags flags;
        std::vector<std::string> log;
        bool default_kept;
    };
    // Each step changes one flag of the listener that is already there.
    const Step steps[] = {
        {"no flags", {}, {"panel", "outer"}, true},
        {"stop propagation added", kStopPropagation, {"panel"}, true},
        {"prevent default added", {true, true}, {"panel"}, false},
        {"stop propagation dropped", kPreventDefault, {"panel", "outer"}, false},
        {"prevent default dropped", {}, {"panel", "outer"}, true},
    };
    Page pg;
    std::vector<std::string> log;
    // The first step writes the same flags the page was mounted with, so it checks the unchanged
    // case before any flag is switched.
    Signal<ListenerFlags> flags(steps[0].flags);
    pg.rt.mount(component(FlagsPanel, FlagsProps{&log, flags}));
    for (const Step& step : steps) {
        flags.set(step.flags);
        pg.sched.run_pending();
        log.clear();
        EXPECT_EQ(pg.doc.click(pg.doc.get("inner")), step.default_kept) << step.what;
        EXPECT_EQ(log, step.log) << step.what;
    }
}

// A keydown with ctrl false and shift true reaches the outer listener and is logged as "key Escape
// shift".
TEST(UiEvents, WireMessagesAndStaleIds) {
    Page pg;
    std::vector<std::string> log;
    pg.rt.mount(component(Bubbles, LogProps{&log}));
    NodeId outer = pg.doc.get("outer");
    auto ok = pg.rt.dispatch_event_json(R"({"id":)" + std::to_string(outer) +
                                        R"(,"type":"keydown","key":"Escape","ctrl":false,"shift":true})");
    EXPECT_TRUE(ok.has_value());
    // A message with no id and text that is not JSON both yield an empty result. An id that
    // matches no node is accepted and ignored.
    EXPECT_FALSE(pg.rt.dispatch_event_json("{\"type\":\"click\"}").has_value());
    EXPECT_FALSE(pg.rt.dispatch_event_json("not json").has_value());
    EXPECT_TRUE(pg.rt.dispatch_event_json(R"({"id":999999,"type":"click"})").has_value());  // gone: ignored
    EXPECT_EQ(log, (std::vector<std::string>{"key Escape shift"}));
}

struct HeldProps {
    ManualScheduler* sched;
    TestDocument* doc;
    std::vector<std::string>* log;
    Signal<int> n;
    bool operator==(const HeldProps&) const = default;
};
// The modal's click handler stands in for a nested event loop. During it, a timer is started, a
// job is posted, another button is clicked, n is written and time advances. All of this must wait
// until the handler returns.
Node Held(const HeldProps& p) {
    auto log = p.log;
    // The runtime reference is turned into a pointer so the click handler can capture it by value.
    auto rt = &use_runtime();
    return el("div",
              {},
              {el("button", {id("modal"), on_click([p, log, rt] {
                                 log->push_back("modal opens");
                                 // A nested loop while the dialog is up: a click,
                                 // a timer and a posted job arrive and must wait.
                                 rt->start_timer(10ms, [log] { log->push_back("timer"); });
                                 rt->post([log] { log->push_back("posted"); });
                                 p.doc->click(p.doc->get("other"));
                                 p.n.set(5);
                                 p.sched->advance(20ms);
                                 log->push_back("modal closes, page shows " + p.doc->text_content(p.doc->get("n")));
                             })}),
               el("button", {id("other"), on_click([log] { log->push_back("other click"); })}),
               el("span", {id("n")}, {std::to_string(p.n())})});
}

// Inside the handler, the page still shows 0. After it returns, the held work runs as the click
// first, then the posted job, then the timer. The span shows 5.
TEST(UiEvents, HeldWhileAHandlerRuns) {
    Page pg;
    std::vector<std::string> log;
    Signal<int> n(0);
    pg.rt.mount(component(Held, HeldProps{&pg.sched, &pg.doc, &log, n}));
    pg.doc.click(pg.doc.get("modal"));
    pg.sched.run_pending();
    EXPECT_EQ(
        log, (std::vector<std::string>{"modal opens", "modal closes, page shows 0", "other click", "posted", "timer"}));
    EXPECT_EQ(pg.doc.text_content(pg.doc.get("n")), "5");
}

struct WakeProps {
    Channel<int> ch;
    ManualScheduler* sched;
    std::vector<std::string>* log;
    bool operator==(const WakeProps&) const = default;
};
// The task logs each value the channel delivers. The click handler sends one value from the UI
// thread and one from a joined second thread, then settles as if in a dialog loop.
Node Wake(const WakeProps& p) {
    use_future([p]() -> Task {
        for (;;) {
            int v = co_await p.ch.recv();
            p.log->push_back("task got " + std::to_string(v));
        }
    });
    return el("button", {id("send"), on_click([p] {
                             p.log->push_back("dialog opens");
                             p.ch.send(1);
                             std::thread([ch = p.ch] { ch.send(2); }).join();  // from another thread too
                             p.sched->settle();                                // the nested loop
                             p.log->push_back("dialog closes");
                         })});
}

// Both channel wake-ups happen while the handler runs, but the task only logs them after "dialog
// closes", in send order.
TEST(UiEvents, TaskWakeUpsHeldWhileAHandlerRuns) {
    Page pg;
    std::vector<std::string> log;
    pg.rt.mount(component(Wake, WakeProps{Channel<int>(), &pg.sched, &log}));
    // The task must already be waiting in recv before the click, otherwise the sends would not be
    // wake-ups.
    pg.sched.run_pending();  // the task starts and waits
    pg.doc.click(pg.doc.get("send"));
    pg.sched.settle();
    EXPECT_EQ(log, (std::vector<std::string>{"dialog opens", "dialog closes", "task got 1", "task got 2"}));
}

// ---- elements ------------------------------------------------------------------

struct FormProps {
    Signal<std::string> text;
    Signal<bool> on;
    bool operator==(const FormProps&) const = default;
};
// value and checked are properties, not attributes, so they do not show in the HTML. The style's
// raw_html content replaces its "ignored" text child. Label, span and title text contain
// characters that must be escaped.
Node Form(const FormProps& p) {
    bool on = p.on();
    return el(
        "form",
        {},
        {
            el("style", {raw_html(".a > b { color: red }")}, {"ignored"}),
            el("input",
               {id("t"), attr("type", "text"), value(p.text()), autofocus(), on_input([t = p.text](std::string v) {
                    t.set(std::move(v));
                })}),
            el("label",
               {id("lab")},
               {el("input", {id("box"), attr("type", "checkbox"), checked(on), on_change([o = p.on](const Event& e) {
                                 o.set(e.checked.value_or(false));
                             })}),
                el("span", {id("cap")}, {"Bật <b>"})}),
            el("button",
               {id("go"), bool_attr("disabled", !on), attr("title", "say \"hi\""), on_click([t = p.text] {
                    t.set("");
                })},
               {"go"}),
        });
}

TEST(UiElements, PropertiesBooleanAttributesFocusAndRawSheet) {
    Page pg;
    Signal<std::string> text("");
    Signal<bool> on(false);
    pg.rt.mount(component(Form, FormProps{text, on}));
    NodeId t = pg.doc.get("t"), box = pg.doc.get("box"), go = pg.doc.get("go");
    // autofocus puts focus on the text field at mount. The expected HTML shows an escaped < > in
    // the span, escaped quotes in the title, and disabled present because on starts false.
    EXPECT_EQ(pg.doc.focused(), t);
    EXPECT_EQ(pg.doc.html(),
              "<form><style>.a > b { color: red }</style><input id=\"t\" type=\"text\" autofocus>"
              "<label id=\"lab\"><input id=\"box\" type=\"checkbox\"><span id=\"cap\">Bật &lt;b&gt;</span></label>"
              "<button id=\"go\" disabled title=\"say &quot;hi&quot;\">go</button></form>");

    pg.doc.clear_log();
    // Typing updates the signal. The re-render yields the same value the page already holds, so no
    // SetProp edit is recorded since clear_log.
    pg.doc.input(t, "abc");  // the page already holds it: nothing written back
    EXPECT_EQ(text.peek(), "abc");
    EXPECT_EQ(pg.doc.count(Edit::Op::SetProp), 0u);

    // The click on the span inside the label toggles the box. Its change handler sets on, which
    // checks the box and removes disabled from the button.
    pg.doc.click(pg.doc.get("cap"));  // the label's click reaches the box
    EXPECT_TRUE(on.peek());
    EXPECT_TRUE(pg.doc.checked(box));
    EXPECT_FALSE(pg.doc.attr(go, "disabled").has_value());

    pg.doc.click(go);  // the handler empties the field: written to the page
    EXPECT_EQ(pg.doc.value(t), "");
    // The single SetProp since clear_log is the field value cleared by the go click. The toggled
    // box added none. The page is read right after the click, with no run_pending.
    EXPECT_EQ(pg.doc.count(Edit::Op::SetProp), 1u);
    EXPECT_EQ(pg.doc.focused(), t);  // focus only on mount
    EXPECT_EQ(pg.doc.count(Edit::Op::Focus), 0u);
}

// The same style element alternates between raw sheet content and a text child. The loop covers
// raw to text, text to raw, raw to different raw, and back to text.
TEST(UiElements, AStyleElementSwitchesBetweenSheetAndText) {
    Page pg;
    Signal<int> mode(0);
    struct P {
        Signal<int> mode;
        bool operator==(const P&) const = default;
    };
    pg.rt.mount(component(
        +[](const P& p) {
            switch (p.mode()) {
            case 0:
                return el("style", {raw_html("a{}")});
            case 1:
                return el("style", {}, {"b{}"});
            default:
                return el("style", {raw_html("c{}")});
            }
        },
        P{mode}));
    for (int m : {1, 2, 0, 1}) {
        mode.set(m);
        pg.sched.run_pending();
        EXPECT_EQ(pg.doc.html(), m == 1 ? "<style>b{}</style>" : m == 2 ? "<style>c{}</style>" : "<style>a{}</style>");
    }
}

// Mounting a second root replaces the whole first tree, and unmount leaves an empty page.
TEST(UiElements, RemountingTheRootLeavesNoStrayNodes) {
    Page pg;
    Signal<std::string> text("x");
    Signal<bool> on(true);
    pg.rt.mount(component(Form, FormProps{text, on}));
    pg.rt.mount(el("p", {}, {"other"}));
    EXPECT_EQ(pg.doc.html(), "<p>other</p>");
    pg.rt.unmount();
    EXPECT_EQ(pg.doc.html(), "");
}

// ---- subtrees as props -------------------------------------------------------

struct CardProps {
    std::string title;
    Node body;
    bool operator==(const CardProps&) const = default;
};
int card_renders = 0;
// open is per-instance state toggled by clicking the heading. The body subtree is shown only while
// open is true.
Node Card(const CardProps& p) {
    ++card_renders;
    auto open = use_signal(true);
    return el("section",
              {cls("card")},
              {el("h2", {on_click([open] { open.set(!open.peek()); })}, {p.title}), when(open(), p.body)});
}

struct CardHolderProps {
    Signal<int> tick;
    Signal<bool> rebuild;
    std::shared_ptr<Node> kept;  // the body the parent built last
    // kept is compared by pointer identity, not by the Node it points to. The holder's props
    // therefore stay equal while the pointer stays the same, even after *kept is reassigned.
    bool operator==(const CardHolderProps& o) const {
        return tick == o.tick && rebuild == o.rebuild && kept.get() == o.kept.get();
    }
};
// Reading tick subscribes the holder without using the value. Reading rebuild does the same, and
// when true the shared body is replaced before being handed to the Card.
Node CardHolder(const CardHolderProps& h) {
    (void)h.tick();
    if (h.rebuild()) *h.kept = component(Counter, CounterProps{"m"});
    return component(Card, CardProps{"Thẻ", *h.kept});
}

// The first body is a Counter labelled "n", clicked once so its count is 1.
TEST(UiChildrenProp, CardRerendersForANewBodyOnlyAndTheBodyKeepsItsState) {
    Page pg;
    Signal<int> tick(0);
    Signal<bool> rebuild(false);
    // The parent keeps one built body and hands it on until told to build anew.
    auto kept = std::make_shared<Node>(component(Counter, CounterProps{"n"}));
    pg.rt.mount(component(CardHolder, CardHolderProps{tick, rebuild, kept}));
    pg.sched.run_pending();
    ASSERT_EQ(pg.doc.html(), "<section class=\"card\"><h2>Thẻ</h2><button class=\"counter\">n=0</button></section>");
    pg.doc.click(pg.only("n=0"));
    pg.sched.run_pending();
    const int before = card_renders;

    // The holder re-renders and hands on an equal body, so the Card's render counter does not
    // move.
    tick.set(1);  // same body handed on: the card is not rendered again
    pg.sched.run_pending();
    EXPECT_EQ(card_renders, before);

    // The new body is a Counter with label "m" at the same place, so the Card renders once. The
    // counter keeps its count and shows "m=1".
    rebuild.set(true);  // a new body: the card renders it, the counter keeps its count
    pg.sched.run_pending();
    EXPECT_EQ(card_renders, before + 1);
    EXPECT_EQ(pg.doc.by_text("m=1").size(), 1u);

    // Closing removes the body, so its state is lost, and reopening shows a new counter at "m=0".
    pg.doc.click(pg.only("Thẻ"));  // closing the card unmounts its body
    pg.sched.run_pending();
    EXPECT_TRUE(pg.doc.by_text("m=1").empty());
    pg.doc.click(pg.only("Thẻ"));
    pg.sched.run_pending();
    EXPECT_EQ(pg.doc.by_text("m=0").size(), 1u);
}

}  // namespace
}  // namespace tessaloom::ui
