#pragma once
// Shows one lesson block with the component of its kind.
#include <optional>

#include "blocks/block_view.h"
#include "blocks/rule_hint.h"
#include "schema/block.h"

namespace tessaloom::blocks {

struct BlockDispatchProps {
    Block block;
    std::optional<RuleHint> rule;
    // Handed on to the six answerable components only.
    AnswerCallback on_answer;
    bool operator==(const BlockDispatchProps&) const = default;
};

// The component element of the block's kind, with nothing around it and no
// key: the framework keeps a mounted component while the shown block keeps
// its kind, so its local state (answer state, typed text) carries over to
// the next block of the same kind; a block of another kind starts afresh.
Node BlockDispatch(const BlockDispatchProps& p);

}  // namespace tessaloom::blocks
