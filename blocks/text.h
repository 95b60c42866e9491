#pragma once
// A text block shown as one paragraph.
#include "blocks/block_view.h"
#include "schema/json_value.h"

namespace tessaloom::blocks {

struct TextBlockProps {
    // The block's value form; null when it could not be made.
    JsonValue block;
    bool operator==(const TextBlockProps&) const = default;
};

Node TextBlock(const TextBlockProps& p);

}  // namespace tessaloom::blocks
