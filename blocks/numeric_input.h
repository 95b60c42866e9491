#pragma once
// A question answered with a number, graded within a tolerance.
#include <optional>

#include "blocks/block_view.h"
#include "blocks/rule_hint.h"

namespace tessaloom::blocks {

struct NumericInputRenderProps {
    NumericInputBlock block;
    std::optional<RuleHint> rule;
    AnswerCallback on_answer;
    // False while the player waits for something other than an answer (the
    // rule to be acknowledged, the next variant): the controls are disabled
    // and nothing is graded.
    bool answerable = true;
    bool operator==(const NumericInputRenderProps&) const = default;
};

Node NumericInputRender(const NumericInputRenderProps& p);

}  // namespace tessaloom::blocks
