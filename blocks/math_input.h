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
    // False once the player has taken the answer and shows what follows it:
    // the controls are disabled, nothing is graded, the answer given stays
    // marked and the block shows no feedback of its own.
    bool answerable = true;
    bool operator==(const MathInputRenderProps&) const = default;
};

Node MathInputRender(const MathInputRenderProps& p);

}  // namespace tessaloom::blocks
