#pragma once
// Stands in for a block whose kind has no component yet: it names the kind
// and shows nothing of the block's content.
#include "blocks/block_view.h"
#include "schema/block.h"

namespace tessaloom::blocks {

struct BlockPlaceholderProps {
    BlockKind kind = BlockKind::Text;
    bool operator==(const BlockPlaceholderProps&) const = default;
};

Node BlockPlaceholder(const BlockPlaceholderProps& p);

}  // namespace tessaloom::blocks
