#pragma once
// The player keeps a block component mounted while the blocks it shows keep
// their kind, and a component's signals outlive new props. State that
// belongs to one block's content (the rows of a list, a card's face, a
// slider's value) must start afresh when another block arrives; this tells
// the component when that happens.
#include <optional>

#include "blocks/block_view.h"

namespace tessaloom::blocks {

// True on a render whose `content` differs from that of the component's
// previous render; false on the first render. A hook: call it on every
// render, in the same place.
template <class T>
bool use_content_change(const T& content) {
    auto& last = use_hook<std::optional<T>>([] { return std::optional<T>(); });
    if (last && *last == content) return false;
    const bool changed = last.has_value();
    last = content;
    return changed;
}

}  // namespace tessaloom::blocks
