/*
 * Draws the dashed placeholder card for a block still being generated: a label naming the block's
 * kind above three lines of decreasing length. The label comes from a table indexed by the kind's
 * underlying value.
 */
#include "views/skeletons.h"

#include <array>

namespace tessaloom::views {

namespace {

// Indexed by BlockKind.
constexpr std::array<std::string_view, kBlockKindCount> kSkeletonLabels = {
    "📄 Generating explanation…",
    "🔘 Generating question…",
    "🔢 Generating numeric problem…",
    "∑ Generating math display…",
    "✍️ Generating math problem…",
    "🃏 Generating flashcard…",
    "✏️ Generating fill-in-blank…",
    "↕️ Generating drag-order task…",
    "🎚️ Generating slider exploration…",
    "🪜 Generating reveal ladder…",
    "🔗 Generating match-pairs task…",
};

// Dashed border and grey background set the placeholder apart from finished blocks.
constexpr const char* kSkeletonStyle =
    "padding:1rem;border:1px dashed #ced4da;border-radius:8px;margin:0.75rem 0;background:#f8f9fa;";
constexpr const char* kLabelRowStyle = "display:flex;align-items:center;gap:0.5rem;margin-bottom:0.5rem;";
constexpr const char* kLabelStyle = "color:#6c757d;font-size:13px;font-weight:600;";

}  // namespace

// The kind's underlying value is the index, so the table must keep BlockKind's order and hold
// kBlockKindCount labels.
std::string_view skeleton_label(BlockKind kind) { return kSkeletonLabels[static_cast<std::size_t>(kind)]; }

Node BlockSkeleton(const BlockSkeletonProps& p) {
    // The shimmer and the line widths come from the polish sheet's classes.
    return el("div",
              {cls("block-skeleton"), style(kSkeletonStyle)},
              {
                  el("div",
                     {style(kLabelRowStyle)},
                     {el("span", {style(kLabelStyle)}, {std::string(skeleton_label(p.block_kind))})}),
                  el("div", {cls("block-skeleton-line long")}),
                  el("div", {cls("block-skeleton-line medium")}),
                  el("div", {cls("block-skeleton-line short")}),
              });
}

}  // namespace tessaloom::views
