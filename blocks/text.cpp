#include "blocks/text.h"

namespace tessaloom::blocks {

Node TextBlock(const TextBlockProps& p) {
    // A text node: markup or Markdown in the content is shown as written.
    return el("p", {cls("lx-prose"), style("margin:0.5rem 0;")}, {text(text_at(p.block, "content"))});
}

}  // namespace tessaloom::blocks
