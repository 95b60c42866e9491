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
    // False while the player waits for something other than an answer (the
    // rule to be acknowledged, the next variant): the controls are disabled
    // and nothing is graded.
    bool answerable = true;
    bool operator==(const DragOrderRenderProps&) const = default;
};

Node DragOrderRender(const DragOrderRenderProps& p);

}  // namespace tessaloom::blocks
