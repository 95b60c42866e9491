/*
 * Tests the reveal ladder block: each click on the next-hint button opens one more rung, in list
 * order rather than by level number, until a done line replaces the button. shown_rungs reads the
 * opened rungs through their fade-in class, each one as its level label followed by its text.
 */
#include <gtest/gtest.h>

#include "blocks/reveal_ladder.h"
#include "block_page.h"

namespace tessaloom::blocks {
namespace {

using testing::BlockPage;

// Builds the props with a fixed prompt and version 1.0.
RevealLadderRenderProps ladder(std::string id, std::vector<Rung> rungs) {
    return RevealLadderRenderProps{std::move(id), "Gợi ý cho câu hỏi", std::move(rungs), Version{1, 0}};
}

std::vector<std::string> shown_rungs(const BlockPage& pg) {
    std::vector<std::string> out;
    for (auto n : pg.doc.by_class("lx-fade-slide-in")) out.push_back(pg.doc.text_content(n));
    return out;
}

TEST(RevealLadder, OpensRungByRungInListOrder) {
    BlockPage pg;
    // The levels are 3, 1 and 2, so the opening order shows that the rungs are not sorted by
    // level.
    pg.mount(RevealLadderRender, ladder("l1", {{3, "first"}, {1, "second"}, {2, "third"}}));
    EXPECT_EQ(pg.cls_of(pg.root()), "block reveal-ladder");
    EXPECT_EQ(pg.style_of(pg.root()),
              "padding:1rem;border:1px solid #dee2e6;border-radius:8px;margin:0.75rem 0;background:#fff;");
    EXPECT_TRUE(shown_rungs(pg).empty());
    for (int n = 1; n <= 3; ++n) {
        // The button label counts the rung about to open out of the total.
        const std::string label = "Mở gợi ý tiếp (" + std::to_string(n) + "/3)";
        ASSERT_TRUE(pg.shows(label)) << label;
        pg.click(pg.only(label));
    }
    EXPECT_EQ(shown_rungs(pg), (std::vector<std::string>{"Mức 3:first", "Mức 1:second", "Mức 2:third"}));
    EXPECT_TRUE(pg.shows("✓ Đã mở tất cả các gợi ý"));
    // Once every rung is open, no button is left.
    EXPECT_TRUE(pg.doc.by_tag("button").empty());
    const auto rung = pg.doc.by_class("lx-fade-slide-in").front();
    EXPECT_EQ(pg.doc.html(rung),
              "<div class=\"lx-fade-slide-in\" style=\"padding:0.6rem 0.85rem;background:#e7f5ff;border-left:4px "
              "solid #0d6efd;border-radius:4px;\"><span style=\"color:#0d6efd;font-weight:600;margin-right:0.5rem;\">"
              "Mức 3:</span>first</div>");
}

TEST(RevealLadder, NoRungsIsOpenAtOnce) {
    BlockPage pg;
    // With no rungs, the done line shows at once and no button is rendered.
    pg.mount(RevealLadderRender, ladder("l1", {}));
    EXPECT_TRUE(pg.shows("Gợi ý cho câu hỏi"));
    EXPECT_TRUE(pg.shows("✓ Đã mở tất cả các gợi ý"));
    EXPECT_TRUE(pg.doc.by_tag("button").empty());
}

TEST(RevealLadder, MarkupInTheTextsShowsLiterally) {
    BlockPage pg;
    const std::string hostile = "<i>x</i> & \"q\" 'a'";
    auto p = ladder("l1", {{1, hostile}});
    p.prompt = hostile;
    pg.mount(RevealLadderRender, p);
    pg.click(pg.only("Mở gợi ý tiếp (1/1)"));
    EXPECT_TRUE(pg.shows(hostile));
    EXPECT_EQ(shown_rungs(pg), std::vector<std::string>{"Mức 1:" + hostile});
    // No i element was built from the markup.
    EXPECT_TRUE(pg.doc.by_tag("i").empty());
}

}  // namespace
}  // namespace tessaloom::blocks
