/*
 * Renders the top bar with two mode tabs. The tab for the current mode gets the active style, and
 * the score chip is shown only outside the author mode. It reads the mode signal, so a mode change
 * re-renders it. A tab click only reports the chosen mode through `on_switch`; whether the switch
 * happens is decided by the caller.
 */
#include "views/header.h"

namespace tessaloom::views {

using namespace ui;

namespace {

constexpr const char* kActiveTab =
    "padding:0.35rem 1rem;border-radius:4px;border:none;cursor:pointer;font-weight:600;background:#4a90d9;color:white;";
constexpr const char* kInactiveTab =
    "padding:0.35rem 1rem;border-radius:4px;border:none;cursor:pointer;font-weight:400;background:transparent;color:#adb5bd;";

constexpr const char* kScoreChip =
    "margin-left:auto;background:#2d3748;color:#e2e8f0;padding:0.25rem 0.75rem;"
    "border-radius:999px;font-size:0.85rem;font-weight:600;";

}  // namespace

Node Header(const HeaderProps& p) {
    const Mode mode = p.mode();
    // Any mode other than Author counts as learner here, both for the tab styles and for the score
    // chip.
    const bool author = mode == Mode::Author;
    auto on_switch = p.on_switch;
    return el(
        "div",
        {id("header-tab-bar"),
         style("background:#1a1a2e;color:white;padding:0.5rem 1.5rem;display:flex;align-items:center;gap:0.5rem;")},
        {
            el("span", {style("font-size:1.1rem;font-weight:700;margin-right:1rem;")}, {"🎓 Nerolith Bài Học"}),
            el("button",
               {id("tab-author"), style(author ? kActiveTab : kInactiveTab), on_click([on_switch] {
                    on_switch(Mode::Author);
                })},
               {"Tác giả"}),
            el("button",
               {id("tab-learner"), style(author ? kInactiveTab : kActiveTab), on_click([on_switch] {
                    on_switch(Mode::Learner);
                })},
               {"Học viên"}),
            when(!author, el("span", {id("score-chip"), style(kScoreChip)}, {"— / —"})),
        });
}

}  // namespace tessaloom::views
