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
    // False once the player has taken the answer and shows what follows it:
    // the controls are disabled, nothing is graded, the answer given stays
    // marked and the block shows no feedback of its own.
    bool answerable = true;
    bool operator==(const MultipleChoiceProps&) const = default;
};

Node MultipleChoice(const MultipleChoiceProps& p);

}  // namespace tessaloom::blocks
