#pragma once
// A question answered with a typed expression, compared as text without blanks.
#include <optional>

#include "blocks/block_view.h"
#include "blocks/rule_hint.h"

namespace tessaloom::blocks {

struct MathInputRenderProps {
    MathInputBlock block;
    std::optional<RuleHint> rule;
    AnswerCallback on_answer;
    // False while the player waits for something other than an answer (the
    // rule to be acknowledged, the next variant): the controls are disabled
    // and nothing is graded.
    bool answerable = true;
    bool operator==(const MathInputRenderProps&) const = default;
};

Node MathInputRender(const MathInputRenderProps& p);

}  // namespace tessaloom::blocks
