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
    // False while the player waits for something other than an answer (the
    // rule to be acknowledged, the next variant): the controls are disabled
    // and nothing is graded.
    bool answerable = true;
    bool operator==(const FillInBlankProps&) const = default;
};

Node FillInBlank(const FillInBlankProps& p);

}  // namespace tessaloom::blocks
