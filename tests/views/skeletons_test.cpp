/*
 * Checks the placeholder BlockSkeleton renders for a block that is still being generated: a boxed
 * label row followed by three lines. One test pins the full HTML for the text kind, and the other
 * walks every BlockKind and checks its label both through skeleton_label and in the rendered tree.
 */
#include "views/skeletons.h"

#include <gtest/gtest.h>

#include "page.h"

namespace tessaloom::views {
namespace {

using testing::Page;

TEST(BlockSkeleton, TextKindTree) {
    Page pg;
    pg.rt.mount(component(BlockSkeleton, BlockSkeletonProps{BlockKind::Text}));
    pg.settle();
    // This is an exact string compare, so any change to inline style order, punctuation or spacing
    // fails here. The class names on the three lines are what the polish sheet targets, giving
    // widths of 85%, 60% and 30%.
    EXPECT_EQ(pg.doc.html(),
              "<div class=\"block-skeleton\" style=\"padding:1rem;border:1px dashed #ced4da;border-radius:8px;"
              "margin:0.75rem 0;background:#f8f9fa;\">"
              "<div style=\"display:flex;align-items:center;gap:0.5rem;margin-bottom:0.5rem;\">"
              "<span style=\"color:#6c757d;font-size:13px;font-weight:600;\">📄 Generating explanation…</span></div>"
              "<div class=\"block-skeleton-line long\"></div>"
              "<div class=\"block-skeleton-line medium\"></div>"
              "<div class=\"block-skeleton-line short\"></div></div>");
}

TEST(BlockSkeleton, EveryKindHasItsLabelAndTheThreeLines) {
    const std::vector<std::pair<BlockKind, const char*>> rows = {
        {BlockKind::Text, "📄 Generating explanation…"},
        {BlockKind::MultipleChoice, "🔘 Generating question…"},
        {BlockKind::NumericInput, "🔢 Generating numeric problem…"},
        {BlockKind::MathDisplay, "∑ Generating math display…"},
        {BlockKind::MathInput, "✍️ Generating math problem…"},
        {BlockKind::Flashcard, "🃏 Generating flashcard…"},
        {BlockKind::FillInBlank, "✏️ Generating fill-in-blank…"},
        {BlockKind::DragOrder, "↕️ Generating drag-order task…"},
        {BlockKind::SliderExplore, "🎚️ Generating slider exploration…"},
        {BlockKind::RevealLadder, "🪜 Generating reveal ladder…"},
        {BlockKind::MatchPairs, "🔗 Generating match-pairs task…"},
    };
    // Guards the table: if a BlockKind is added without a row here, this assert stops the test.
    ASSERT_EQ(rows.size(), kBlockKindCount);
    for (const auto& [kind, label] : rows) {
        EXPECT_EQ(skeleton_label(kind), label);
        Page pg;
        pg.rt.mount(component(BlockSkeleton, BlockSkeletonProps{kind}));
        pg.settle();
        // The skeleton's outer div is the first child of the document root. Its four children are
        // the label row, then the long, medium and short lines, in that order.
        const auto root = pg.doc.children(ui::kRootId).front();
        const auto parts = pg.doc.children(root);
        ASSERT_EQ(parts.size(), 4u) << label;
        EXPECT_EQ(pg.doc.text_content(parts[0]), label);
        EXPECT_EQ(pg.doc.attr(parts[1], "class"), "block-skeleton-line long");
        EXPECT_EQ(pg.doc.attr(parts[2], "class"), "block-skeleton-line medium");
        EXPECT_EQ(pg.doc.attr(parts[3], "class"), "block-skeleton-line short");
    }
}

}  // namespace
}  // namespace tessaloom::views
