/*
 * Renders one collapsible card whose header button flips the shared open flag and whose body is
 * present only while the flag holds.
 */
#include "views/section.h"

namespace tessaloom::views {

namespace {

constexpr const char* kCardStyle =
    "background:white;border-radius:8px;margin-bottom:1rem;border:1px solid #dee2e6;overflow:hidden;";
constexpr const char* kHeaderStyle =
    "width:100%;text-align:left;padding:0.85rem 1rem;background:#f1f3f5;border:none;cursor:pointer;display:flex;"
    "align-items:center;justify-content:space-between;font-size:1rem;font-weight:600;border-bottom:1px solid #dee2e6;";
constexpr const char* kArrowStyle = "color:#6c757d;font-size:14px;";
constexpr const char* kBodyStyle = "padding:1rem 1.25rem;";

}  // namespace

Node Section(const SectionProps& p) {
    // Reading the flag subscribes the card, so a flip re-renders it.
    const bool open = p.open();
    // A copy of the signal handle, because the click lambda outlives `p`.
    auto flag = p.open;
    return el("section",
              {id(p.id), style(kCardStyle)},
              {
                  el("button",
                     {style(kHeaderStyle), on_click([flag] { flag.set(!flag.peek()); })},
                     {
                         el("span", {}, {p.title}),
                         el("span", {style(kArrowStyle)}, {open ? "▼" : "▶"}),
                     }),
                  when(open, el("div", {style(kBodyStyle)}, {p.body})),
              });
}

}  // namespace tessaloom::views
