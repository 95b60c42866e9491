#pragma once
// A multiple-choice question: one radio per choice, graded on the learner's
// deliberate choice (a click or tap, Space or Enter), never on the arrow keys
// that move through the choices.
#include <optional>

#include "blocks/block_view.h"
#include "blocks/rule_hint.h"
#include "schema/json_value.h"

namespace tessaloom::blocks {

struct MultipleChoiceProps {
    std::optional<RuleHint> rule;
    // The block's value form; null when it could not be made.
    JsonValue block;
    AnswerCallback on_answer;
    // False while the player waits for something other than an answer (the
    // rule to be acknowledged, the next variant): the controls are disabled
    // and nothing is graded.
    bool answerable = true;
    bool operator==(const MultipleChoiceProps&) const = default;
};

Node MultipleChoice(const MultipleChoiceProps& p);

}  // namespace tessaloom::blocks
