#pragma once
// The concept reminder shown after a wrong answer: the rule, its example
// lines and one button that hands control back to whoever showed it.
#include <string>
#include <vector>

#include "blocks/block_view.h"

namespace tessaloom::blocks {

struct RuleOverlayProps {
    std::string rule_statement;
    std::vector<std::string> pattern_examples;
    // The button only calls this; hiding the box is the caller's business.
    Callback<void()> on_dismiss;
    bool operator==(const RuleOverlayProps&) const = default;
};

Node RuleOverlay(const RuleOverlayProps& p);

}  // namespace tessaloom::blocks
