// Host-side cost of rendering and diffing a table of 1,000 keyed rows, in
// the manner of the usual browser framework benchmark: what the runtime
// spends from a signal write to a finished edit batch (optionally also
// written as the JSON text the page receives).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "ui/ui.h"

namespace {

using namespace tessaloom::ui;

// One table row: a unique id and a three-word label.
struct RowData {
    std::uint64_t id;
    std::string label;
    bool operator==(const RowData&) const = default;
};

// Counts edits; with `json` set, also writes each batch as the wire text.
struct SinkDocument : Document {
    // `json` is set by the Fixture from the benchmark argument.
    bool json = false;
    std::size_t edits = 0;
    std::size_t bytes = 0;
    void apply(std::span<const Edit> batch) override {
        // Running totals; `run` takes the difference before and after each timed op.
        edits += batch.size();
        // Each batch is written to wire text only for its size, which goes into `bytes`.
        if (json) bytes += edits_to_json(batch).size();
    }
};

// The defaulted equality compares the row, the selection flag and both signals.
struct RowProps {
    RowData row;
    bool selected;
    Signal<std::uint64_t> selection;
    Signal<std::vector<RowData>> rows;
    bool operator==(const RowProps&) const = default;
};

// Handlers capture the signal and the id by value, so a click acts on this row's id even after the
// rows change.
Node TableRow(const RowProps& p) {
    auto id = p.row.id;
    return el(
        "tr",
        {cls(p.selected ? "danger" : "")},
        {
            el("td", {cls("col-md-1")}, {std::to_string(id)}),
            el("td", {cls("col-md-4")}, {el("a", {on_click([sel = p.selection, id] { sel.set(id); })}, {p.row.label})}),
            el("td",
               {cls("col-md-1")},
               {el("a",
                   {on_click([rows = p.rows, id] {
                       // Removes every row with this id, through with_mut on the rows signal.
                       rows.with_mut([id](auto& v) { std::erase_if(v, [id](auto& r) { return r.id == id; }); });
                   })},
                   {el("span", {cls("glyphicon glyphicon-remove"), attr("aria-hidden", "true")})})}),
            el("td", {cls("col-md-6")}),
        });
}

struct TableProps {
    Signal<std::vector<RowData>> rows;
    Signal<std::uint64_t> selection;
    bool operator==(const TableProps&) const = default;
};

// Reads both signals with the call operator while rendering; the answer header says such a read
// subscribes the component, so a write to either signal renders the table again.
Node Table(const TableProps& p) {
    auto sel = p.selection();
    return el(
        "table",
        {cls("table table-hover table-striped test-data")},
        {el("tbody", {id("tbody")}, each(p.rows(), [&](const RowData& r) {
                // Keying by id lets the diff match rows across swaps and removals. `selected` is
                // worked out here, so only rows whose flag changes get different props.
                return component(TableRow, RowProps{r, r.id == sel, p.selection, p.rows}).key(std::to_string(r.id));
            }))});
}

// Labels come from the id: adj[id%9], col[(id/9)%9], noun[(id/81)%9]. For example, id 10 gives
// "large yellow table". `next` moves on by n, so ids never repeat across calls.
std::vector<RowData> make_rows(std::size_t n, std::uint64_t& next) {
    static const char* adj[] = {"pretty", "large", "big", "small", "tall", "short", "long", "handsome", "plain"};
    static const char* col[] = {"red", "yellow", "blue", "green", "pink", "brown", "purple", "white", "black"};
    static const char* noun[] = {"table", "chair", "house", "bbq", "desk", "car", "pony", "cookie", "sandwich"};
    std::vector<RowData> v;
    v.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::uint64_t id = next++;
        v.push_back({id, std::string(adj[id % 9]) + " " + col[(id / 9) % 9] + " " + noun[(id / 81) % 9]});
    }
    return v;
}

// `sched` and `doc` are declared before `rt`, so they are built before the runtime that is given
// them.
struct Fixture {
    ManualScheduler sched;
    SinkDocument doc;
    Runtime rt{sched, doc};
    Signal<std::vector<RowData>> rows;
    // Ids start at 1, so selection 0 matches no row at first.
    Signal<std::uint64_t> selection{0};
    std::uint64_t next = 1;
    explicit Fixture(bool json) {
        doc.json = json;
        rt.mount(component(Table, TableProps{rows, selection}));
    }
};

// Each iteration runs setup and flushes it outside the timing, then times op plus its flush and
// reports that time by hand. Edits and JSON bytes are averaged over the iterations.
template <class Setup, class Op>
void run(benchmark::State& state, Setup setup, Op op) {
    const bool json = state.range(0) != 0;
    Fixture f(json);
    std::size_t edits = 0, bytes = 0, n = 0;
    for (auto _ : state) {
        setup(f);
        // Flushes the setup's edits before timing starts, so they stay out of the measured batch.
        f.rt.flush();
        std::size_t e0 = f.doc.edits, b0 = f.doc.bytes;
        auto t0 = std::chrono::steady_clock::now();
        op(f);
        f.rt.flush();
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        edits += f.doc.edits - e0;
        bytes += f.doc.bytes - b0;
        ++n;
    }
    // n ? n : 1 avoids a division by zero when no iteration ran.
    state.counters["edits"] = static_cast<double>(edits) / static_cast<double>(n ? n : 1);
    if (json) state.counters["json_bytes"] = static_cast<double>(bytes) / static_cast<double>(n ? n : 1);
}

// Rebuilds only when the count is not 1000, that is, after a removal or a clear. The rebuilt rows
// get new ids.
void ensure_rows(Fixture& f) {
    if (f.rows.peek().size() != 1000) f.rows.set(make_rows(1000, f.next));
}

void BM_Create1000(benchmark::State& s) {
    // The setup empties the table, so each timed op creates 1000 rows from nothing.
    run(s, [](Fixture& f) { f.rows.set({}); }, [](Fixture& f) { f.rows.set(make_rows(1000, f.next)); });
}
void BM_UpdateEveryTenth(benchmark::State& s) {
    run(s, ensure_rows, [](Fixture& f) {
        f.rows.with_mut([](auto& v) {
            // Toggled, so labels keep their length over many iterations.
            for (std::size_t i = 0; i < v.size(); i += 10) {
                auto& l = v[i].label;
                if (l.ends_with(" !!!")) l.resize(l.size() - 4);
                else l += " !!!";
            }
        });
    });
}
void BM_SwapTwo(benchmark::State& s) {
    // Swaps rows 1 and 998; the next iteration swaps them back.
    run(s, ensure_rows, [](Fixture& f) { f.rows.with_mut([](auto& v) { std::swap(v[1], v[998]); }); });
}
void BM_RemoveOne(benchmark::State& s) {
    // Leaves 999 rows, so the next setup rebuilds all 1000.
    run(s, ensure_rows, [](Fixture& f) { f.rows.with_mut([](auto& v) { v.erase(v.begin() + 500); }); });
}
void BM_Clear(benchmark::State& s) {
    run(s, ensure_rows, [](Fixture& f) { f.rows.set({}); });
}
void BM_SelectRow(benchmark::State& s) {
    run(s, ensure_rows, [](Fixture& f) {
        // Picks index (next*7) % 1000, for example next = 1001 gives 7007 % 1000 = 7, so the
        // selection moves on each iteration.
        f.selection.set(f.rows.peek()[(f.next * 7) % 1000].id);
        ++f.next;
    });
}

// One signal read by `readers` components, written again and again before
// the flush that renders them: the cost of a write itself, since the runtime
// ignores a mark on a component that is already due to re-render.
struct ReaderProps {
    Signal<int> value;
    bool operator==(const ReaderProps&) const = default;
};
Node Reader(const ReaderProps& p) { return el("i", {}, {std::to_string(p.value())}); }

struct ReadersProps {
    Signal<int> value;
    int count;
    bool operator==(const ReadersProps&) const = default;
};
Node Readers(const ReadersProps& p) {
    // The fill constructor copies one Reader node `count` times.
    std::vector<Node> rows(static_cast<std::size_t>(p.count), component(Reader, ReaderProps{p.value}));
    return el("div", {}, std::move(rows));
}

// Only the writes inside the loop are timed. The single flush comes after the loop and renders all
// the pending marks at once.
void BM_SignalWrite(benchmark::State& s) {
    ManualScheduler sched;
    SinkDocument doc;
    Runtime rt{sched, doc};
    Signal<int> value(0);
    rt.mount(component(Readers, ReadersProps{value, static_cast<int>(s.range(0))}));
    int n = 0;
    for (auto _ : s) value.set(++n);
    rt.flush();
}
BENCHMARK(BM_SignalWrite)->Arg(1)->Arg(1000)->ArgName("readers")->Unit(benchmark::kNanosecond);

// Registers each benchmark twice, with json 0 and 1, and uses the time that run reports by hand.
#define UI_BENCH(fn) BENCHMARK(fn)->Arg(0)->Arg(1)->ArgName("json")->UseManualTime()->Unit(benchmark::kMicrosecond)
UI_BENCH(BM_Create1000);
UI_BENCH(BM_UpdateEveryTenth);
UI_BENCH(BM_SwapTwo);
UI_BENCH(BM_RemoveOne);
UI_BENCH(BM_Clear);
UI_BENCH(BM_SelectRow);

}  // namespace

// Supplies main, which runs every registered benchmark.
BENCHMARK_MAIN();
