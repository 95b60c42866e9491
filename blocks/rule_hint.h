#pragma once
// The two values the player hands to every answerable block: the rule a
// wrong answer recalls, and the callback that hears each graded answer.
#include <string>
#include <vector>

#include "blocks/block_view.h"

namespace tessaloom::blocks {

// Copied from the shown step's concept; a step without a concept gives none.
struct RuleHint {
    std::string rule_statement;
    std::vector<std::string> pattern_examples;
    friend bool operator==(const RuleHint&, const RuleHint&) = default;
};

// Called with true for a right answer and false for a wrong one.
using AnswerCallback = Callback<void(bool)>;

}  // namespace tessaloom::blocks
