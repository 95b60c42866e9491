#pragma once
// A sentence with a gap and a text field, graded against the accepted
// answers without regard to letter case.
#include <optional>

#include "blocks/block_view.h"
#include "blocks/rule_hint.h"
#include "schema/json_value.h"

namespace tessaloom::blocks {

struct FillInBlankProps {
    std::optional<RuleHint> rule;
    // The block's value form; null when it could not be made.
    JsonValue block;
    AnswerCallback on_answer;
    // False once the player has taken the answer and shows what follows it:
    // the controls are disabled, nothing is graded, the answer given stays
    // marked and the block shows no feedback of its own.
    bool answerable = true;
    bool operator==(const FillInBlankProps&) const = default;
};

Node FillInBlank(const FillInBlankProps& p);

}  // namespace tessaloom::blocks
