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
    // False while the player waits for something other than an answer (the
    // rule to be acknowledged, the next variant): the controls are disabled
    // and nothing is graded.
    bool answerable = true;
    bool operator==(const MatchPairsRenderProps&) const = default;
};

Node MatchPairsRender(const MatchPairsRenderProps& p);

}  // namespace tessaloom::blocks
