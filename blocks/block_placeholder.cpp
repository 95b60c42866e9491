/*
 * Renders a dashed grey box that names the block's kind tag, both in a fixed message and in the
 * data-block-type attribute, and shows none of its content.
 */
#include "blocks/block_placeholder.h"

namespace tessaloom::blocks {

namespace {

constexpr const char* kBox =
    "padding:1rem;border:1px dashed #ced4da;border-radius:8px;margin:0.75rem 0;background:#f8f9fa;color:#6c757d;";

}  // namespace

Node BlockPlaceholder(const BlockPlaceholderProps& p) {
    const std::string tag(block_tag(p.kind));
    return el("div", {cls("block-placeholder"), attr("data-block-type", tag), style(kBox)},
              {text("Chưa hiển thị được khối loại \"" + tag + "\".")});
}

}  // namespace tessaloom::blocks
