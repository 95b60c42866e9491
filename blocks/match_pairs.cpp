#include "blocks/match_pairs.h"

#include <cstddef>
#include <string>
#include <vector>

#include "blocks/answerable.h"
#include "blocks/content_change.h"
#include "blocks/correct_reinforcement.h"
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
    // Another block starts unmatched: the old progress would show the new
    // question as done, and it could never be reported.
    if (use_content_change(b)) progress.set(MatchProgress{});

    const MatchProgress& m = progress();
    const std::size_t count = b.pairs.size();
    AnswerCallback on_answer = p.on_answer;

    std::vector<Node> left, right;
    for (std::size_t i = 0; i < count; ++i) {
        const bool matched = left_matched(m, i);
        auto select_left = [progress, i] { progress.with_mut([&](MatchProgress& x) { select_left_item(x, i); }); };
        left.push_back(el("button",
                          {key("L" + std::to_string(i)),
                           cls(matched ? "lx-pulse-correct" : ""),
                           style(item_style(matched                ? kMatchedBackground
                                            : m.selected_left == i ? kSelectedBackground
                                                                   : kItemBackground)),
                           bool_attr("disabled", matched),
                           on_click(select_left)},
                          {b.pairs[i].left}));
    }
    for (std::size_t j = 0; j < count; ++j) {
        const bool matched = right_matched(m, j);
        auto pick_right = [progress, j, count, on_answer] {
            const bool completed = progress.with_mut([&](MatchProgress& x) { return pick_right_item(x, j, count); });
            if (completed) on_answer(true);
        };
        right.push_back(el("button",
                           {key("R" + std::to_string(j)),
                            cls(matched              ? "lx-pulse-correct"
                                : m.wrong_right == j ? "lx-shake"
                                                     : ""),
                            style(item_style(matched ? kMatchedBackground : kItemBackground)),
                            bool_attr("disabled", matched),
                            on_click(pick_right)},
                           {b.pairs[j].right}));
    }

    std::string statement(kFallbackRuleStatement);
    std::vector<std::string> examples;
    if (p.rule) {
        statement = p.rule->rule_statement;
        examples = p.rule->pattern_examples;
    }
    auto clear = [progress] { progress.with_mut([](MatchProgress& x) { clear_mismatch(x); }); };
    return el(
        "div",
        {cls(container_class(m)), style(kContainer)},
        {
            el("p", {style(kPrompt)}, {b.prompt}),
            el("div",
               {style(kColumns)},
               {
                   el("div", {style(kColumn)}, std::move(left)),
                   el("div", {style(kColumn)}, std::move(right)),
               }),
            when(m.wrong, component(RuleOverlay, RuleOverlayProps{std::move(statement), std::move(examples), clear})),
            when(m.done, component(CorrectReinforcement, CorrectReinforcementProps{b.explanation.value_or("")})),
        });
}

}  // namespace tessaloom::blocks
