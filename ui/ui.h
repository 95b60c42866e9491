#pragma once

// Our declarative UI framework: components are functions of their props
// returning a Node tree; a diff of the old and new trees becomes a list of
// document edits for the page (shell/bridge.js) or the in-memory TestDocument
// (ui/test_document.h, which tests and benchmarks include themselves).
//
// A small component, end to end:
//
//   #include "ui/ui.h"
//   using namespace tessaloom::ui;
//
//   struct CounterProps {
//       std::string label;
//       Signal<int> total;                 // shared with the parent
//       Callback<void(int)> on_change;     // always the parent's newest closure
//       bool operator==(const CounterProps&) const = default;
//   };
//
//   Node Counter(const CounterProps& p) {
//       auto count = use_signal(0);        // created on first render, kept after
//       auto text = use_signal(std::string());
//       use_effect([count] { std::printf("count %d\n", count()); });  // after render, on change
//       int n = count();                   // reading subscribes this component
//       return el("div", {cls("counter"), on_keydown([](const Event& e) {
//                     if (e.ctrl && e.key == "k") { /* ... */ }
//                 })},
//           {
//               el("span", {id("counter-label")}, {p.label + ": " + std::to_string(n)}),
//               el("button", {bool_attr("disabled", n >= 10),
//                             on_click([count, p] {
//                                 count.set(count.peek() + 1);
//                                 p.total.with_mut([](int& t) { ++t; });
//                                 p.on_change(count.peek());
//                             })},
//                  {"+1"}),
//               el("input", {attr("type", "text"), value(text()), autofocus(),
//                            on_input([text](std::string v) { text.set(std::move(v)); })}),
//               el("ul", {}, each(std::vector<std::string>{"a", "b"}, [](const std::string& s) {
//                   return el("li", {key(s)}, {s});          // keyed rows
//               })),
//               when(n > 3, el("p", {}, {"many"})),
//               el("style", {raw_html(".counter{color:red}")}),
//           });
//   }
//
//   // A parent renders it with: component(Counter, CounterProps{"Clicks", total, on_change})
//   // and a list item with:     component(Row, RowProps{...}).key(row.id)
//
//   // Start-up (the shell does this with its GLib scheduler and the bridge document):
//   ManualScheduler sched;  TestDocument doc;  Runtime rt(sched, doc);
//   rt.mount(component(Counter, CounterProps{"Clicks", Signal<int>(0), {}}));
//   doc.click(doc.by_text("+1").front());   // -> handlers run, page updated
//
// Futures and resources:
//   // The job runs on a pool thread: a plain function that gets a copy of its
//   // input, never a signal, callback, pointer or reference (those do not compile).
//   auto scan = use_resource(folder, +[](std::filesystem::path f) { return scan_library(f); });
//   if (const auto* rows = scan.value()) { ... } else if (scan.pending()) { ... }
//   use_future([queue, applied]() -> Task {
//       for (;;) {
//           auto t = co_await queue.recv();            // Channel<std::string>
//           co_await sleep_for(std::chrono::milliseconds(100));
//           auto words = co_await blocking(t, +[](std::string s) { return count_words(s); });
//           if (words) applied.set(t + ": " + std::to_string(*words));
//       }
//   });

#include "ui/callback.h"
#include "ui/document.h"
#include "ui/event.h"
#include "ui/hooks.h"
#include "ui/node.h"
#include "ui/runtime.h"
#include "ui/scheduler.h"
#include "ui/signal.h"
#include "ui/task.h"
