#pragma once
// The placeholder that stands for a block while a lesson is being generated.
#include <string_view>

#include "schema/block.h"
#include "views/view.h"

namespace tessaloom::views {

struct BlockSkeletonProps {
    BlockKind block_kind = BlockKind::Text;
    bool operator==(const BlockSkeletonProps&) const = default;
};

// The label of each kind, in kind order.
std::string_view skeleton_label(BlockKind kind);

Node BlockSkeleton(const BlockSkeletonProps& props);

}  // namespace tessaloom::views
