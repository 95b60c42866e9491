/*
 * Renders a two-column matching exercise whose whole progress lives in one MatchProgress signal. A
 * click on the left selects a row; a click on the right passes the pick to pick_right_item, which
 * records a match or a mismatch. The row colours, the disabled states and the container class are
 * all derived from that state on each render. The right column is shown in right_column_order, but
 * each row keeps its pair's index, so a match means equal indices. A mismatch shows RuleOverlay,
 * whose dismiss clears the wrong flag; completion shows the praise box.
 */
#include "blocks/match_pairs.h"

#include <cstddef>
#include <ranges>
#include <string>
#include <vector>

#include "blocks/answerable.h"
#include "blocks/correct_reinforcement.h"
#include "blocks/match_order.h"
#include "blocks/match_progress.h"
#include "blocks/rule_overlay.h"

namespace tessaloom::blocks {

namespace {

constexpr const char* kContainer =
    "padding:1rem;border:1px solid #dee2e6;border-radius:8px;margin:0.75rem 0;background:#fff;";
constexpr const char* kPrompt = "font-weight:600;margin-bottom:0.75rem;";
constexpr const char* kColumns = "display:flex;gap:1.5rem;";
constexpr const char* kColumn = "flex:1;display:flex;flex-direction:column;gap:0.5rem;";
constexpr const char* kMatchedBackground = "#d3f9d8";
constexpr const char* kSelectedBackground = "#fff3bf";
constexpr const char* kItemBackground = "#f8f9fa";

std::string item_style(const char* background) {
    return std::string("padding:0.6rem;background:") + background +
           ";border:1px solid #dee2e6;border-radius:4px;cursor:pointer;text-align:left;";
}

// Done is checked before wrong, so a wrong flag left standing by the last mismatch does not shake
// a finished block.
std::string container_class(const MatchProgress& m) {
    std::string c = "block match-pairs lx-block ";
    if (m.done) return c + "lx-pulse-correct";
    if (m.wrong) return c + "lx-shake";
    return c;
}

}  // namespace

Node MatchPairsRender(const MatchPairsRenderProps& p) {
    const MatchPairsBlock& b = p.block;
    auto progress = use_signal(MatchProgress{});
    const MatchProgress& m = progress();
    const std::size_t count = b.pairs.size();
    const bool answerable = p.answerable;
    // Copied so that the click handlers, which capture by value and outlive this call, own the
    // callback.
    AnswerCallback on_answer = p.on_answer;

    // The row builders capture by reference and run only during this render, whereas the handlers
    // they create capture by value.
    auto left_pair_row = [&](std::size_t i) {
        const bool matched = left_matched(m, i);
        // Selecting again replaces the earlier selection; already matched rows are also disabled.
        auto select_left = [progress, i, answerable] {
            if (answerable) progress.with_mut([&](MatchProgress& x) { select_left_item(x, i); });
        };
        return el("button",
                  {key("L" + std::to_string(i)),
                   cls(matched ? "lx-pulse-correct" : ""),
                   style(item_style(matched                ? kMatchedBackground
                                    : m.selected_left == i ? kSelectedBackground
                                                           : kItemBackground)),
                   bool_attr("disabled", matched || !answerable),
                   on_click(select_left)},
                  {b.pairs[i].left});
    };
    auto right_pair_row = [&](std::size_t j) {
        const bool matched = right_matched(m, j);
        // Mismatches are not reported; on_answer(true) fires only on the pick for which
        // pick_right_item returns true, once per completed matching.
        auto pick_right = [progress, j, count, answerable, on_answer] {
            if (!answerable) return;
            const bool completed = progress.with_mut([&](MatchProgress& x) { return pick_right_item(x, j, count); });
            if (completed) on_answer(true);
        };
        return el("button",
                  {key("R" + std::to_string(j)),
                   cls(matched              ? "lx-pulse-correct"
                       : m.wrong_right == j ? "lx-shake"
                                            : ""),
                   style(item_style(matched ? kMatchedBackground : kItemBackground)),
                   bool_attr("disabled", matched || !answerable),
                   on_click(pick_right)},
                  {b.pairs[j].right});
    };

    // With no rule hint the overlay shows kFallbackRuleStatement and no examples.
    std::string statement(kFallbackRuleStatement);
    std::vector<std::string> examples;
    if (p.rule) {
        statement = p.rule->rule_statement;
        examples = p.rule->pattern_examples;
    }
    // Clears only the wrong flag: wrong_right stays, so the wrongly picked right row keeps
    // lx-shake until a right pick resets it.
    auto clear = [progress] { progress.with_mut([](MatchProgress& x) { clear_mismatch(x); }); };
    // The left column follows the pairs' own order, 0 to count - 1.
    const auto rows = std::views::iota(std::size_t{0}, count);
    return el("div",
              {cls(container_class(m)), style(kContainer)},
              {
                  el("p", {style(kPrompt)}, {b.prompt}),
                  el("div",
                     {style(kColumns)},
                     {
                         el("div", {style(kColumn)}, {fragment(each(rows, left_pair_row))}),
                         // Shuffled, so that no right item stands beside its
                         // partner; an item keeps its pair's index and key.
                         el("div", {style(kColumn)}, {fragment(each(right_column_order(b), right_pair_row))}),
                     }),
                  // A question that takes no answer shows no feedback.
                  when(answerable && m.wrong,
                       component(RuleOverlay, RuleOverlayProps{std::move(statement), std::move(examples), clear})),
                  when(answerable && m.done,
                       component(CorrectReinforcement, CorrectReinforcementProps{b.explanation.value_or("")})),
              });
}

}  // namespace tessaloom::blocks
