#include "blocks/text.h"

namespace tessaloom::blocks {

Node TextBlock(const TextBlockProps& p) {
    const JsonValue* content = p.block.find("content");
    std::string shown = content && content->is_string() ? content->as_string() : std::string();
    // A text node: markup or Markdown in the content is shown as written.
    return el("p", {cls("lx-prose"), style("margin:0.5rem 0;")}, {text(std::move(shown))});
}

}  // namespace tessaloom::blocks
