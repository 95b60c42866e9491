/*
 * Renders a hint ladder whose only state is a count of opened rungs, starting at zero. The first
 * count rungs are drawn in list order. A button below raises the count by one per click until
 * every rung is open, and then a completion line replaces it.
 */
#include "blocks/reveal_ladder.h"

#include <cstddef>

namespace tessaloom::blocks {

namespace {

constexpr const char* kContainer =
    "padding:1rem;border:1px solid #dee2e6;border-radius:8px;margin:0.75rem 0;background:#fff;";
constexpr const char* kPrompt = "font-weight:600;margin-bottom:0.75rem;";
constexpr const char* kRungList = "display:flex;flex-direction:column;gap:0.5rem;";
constexpr const char* kRung =
    "padding:0.6rem 0.85rem;background:#e7f5ff;border-left:4px solid #0d6efd;border-radius:4px;";
constexpr const char* kRungLevel = "color:#0d6efd;font-weight:600;margin-right:0.5rem;";
constexpr const char* kNextButton =
    "margin-top:0.85rem;padding:0.5rem 1rem;background:#0d6efd;color:white;border:none;border-radius:4px;"
    "cursor:pointer;";
constexpr const char* kAllOpen = "margin-top:0.5rem;color:#198754;font-weight:600;";

// Keyed by position k and labelled with the rung's own level field, which need not equal k + 1.
Node rung_row(std::size_t k, const Rung& rung) {
    return el("div",
              {key(std::to_string(k)), cls("lx-fade-slide-in"), style(kRung)},
              {
                  el("span", {style(kRungLevel)}, {"Mức " + std::to_string(rung.level) + ":"}),
                  text(rung.text),
              });
}

}  // namespace

Node RevealLadderRender(const RevealLadderRenderProps& p) {
    auto revealed_count = use_signal(std::size_t{0});

    const std::size_t shown = revealed_count();
    const std::size_t total = p.rungs.size();
    std::vector<Node> rows;
    // Bounded by both counts, so a count left above a shorter rung list never indexes past its
    // end.
    for (std::size_t k = 0; k < total && k < shown; ++k) rows.push_back(rung_row(k, p.rungs[k]));

    auto reveal_next_rung = [revealed_count] { revealed_count.set(revealed_count.peek() + 1); };
    // The button shows the number of the rung it would open: with 0 of 3 open it reads (1/3), and
    // with 2 open it reads (3/3).
    Node tail = shown < total ? el("button",
                                   {style(kNextButton), on_click(reveal_next_rung)},
                                   {"Mở gợi ý tiếp (" + std::to_string(shown + 1) + "/" + std::to_string(total) + ")"})
                              : el("p", {style(kAllOpen)}, {"✓ Đã mở tất cả các gợi ý"});
    return el("div",
              {cls("block reveal-ladder"), style(kContainer)},
              {
                  el("p", {style(kPrompt)}, {p.prompt}),
                  el("div", {style(kRungList)}, std::move(rows)),
                  tail,
              });
}

}  // namespace tessaloom::blocks
