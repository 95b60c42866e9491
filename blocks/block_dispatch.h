#pragma once
// Shows one lesson block with the component of its kind.
#include <optional>
#include <string>

#include "blocks/block_view.h"
#include "blocks/rule_hint.h"
#include "schema/block.h"

namespace tessaloom::blocks {

struct BlockDispatchProps {
    Block block;
    std::optional<RuleHint> rule;
    // Handed on to the six answerable components only.
    AnswerCallback on_answer;
    // Handed on to the six answerable components: false while the question
    // answered stays on the page and takes no further answer.
    bool answerable = true;
    bool operator==(const BlockDispatchProps&) const = default;
};

// The component element of the block's kind, with nothing around it and no
// key. A mounted component keeps its local state (answer state, typed text)
// through new props of the same kind; whoever shows one question after
// another keys this element by the question, so each mounts afresh.
Node BlockDispatch(const BlockDispatchProps& p);

// The explanation that the praise for a right answer to `block` carries:
// the block's own, or empty text when it has none (or takes no answer).
std::string praise_explanation(const Block& block);

}  // namespace tessaloom::blocks
