#pragma once
// Two columns of buttons, the left texts of the block's pairs in their order
// and the right texts in a fixed shuffled order; the learner matches them
// pick by pick, and the completed matching is reported once.
#include <optional>

#include "blocks/block_view.h"
#include "blocks/rule_hint.h"

namespace tessaloom::blocks {

struct MatchPairsRenderProps {
    MatchPairsBlock block;
    std::optional<RuleHint> rule;
    AnswerCallback on_answer;
    // False once the player has taken the answer and shows what follows it:
    // the controls are disabled, nothing is graded, the answer given stays
    // marked and the block shows no feedback of its own.
    bool answerable = true;
    bool operator==(const MatchPairsRenderProps&) const = default;
};

Node MatchPairsRender(const MatchPairsRenderProps& p);

}  // namespace tessaloom::blocks
