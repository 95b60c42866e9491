#pragma once
// Items the learner puts in order, by tapping two rows to swap them or by
// dragging a row onto another, then checks against the right order.
#include <optional>

#include "blocks/block_view.h"
#include "blocks/rule_hint.h"

namespace tessaloom::blocks {

struct DragOrderRenderProps {
    DragOrderBlock block;
    std::optional<RuleHint> rule;
    AnswerCallback on_answer;
    // False once the player has taken the answer and shows what follows it:
    // the controls are disabled, nothing is graded, the answer given stays
    // marked and the block shows no feedback of its own.
    bool answerable = true;
    bool operator==(const DragOrderRenderProps&) const = default;
};

Node DragOrderRender(const DragOrderRenderProps& p);

}  // namespace tessaloom::blocks
