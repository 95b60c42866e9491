/*
 * Tests the two feedback boxes by mounting each into a test Page, settling it, and reading the
 * resulting document tree. The first is the rule reminder: a heading row, the rule paragraph, an
 * optional examples label and list, and a dismiss button. The second is the praise box: a tick and
 * a message built from the explanation. Style strings are compared exactly, so any change to the
 * components' inline CSS must be mirrored here. Text fields are fed markup to confirm it ends up
 * as plain text and never creates elements.
 */
#include <gtest/gtest.h>

#include "blocks/correct_reinforcement.h"
#include "blocks/rule_overlay.h"
#include "ui/node_data.h"
#include "tests/views/page.h"

namespace tessaloom::blocks {
namespace {

using views::testing::Page;

// Exact inline style of the reminder's outer box, kept in one place so every check that compares
// it changes together.
constexpr const char* kOverlayBox =
    "margin-top:0.75rem;padding:1rem;background:#fff3bf;border-left:4px solid #f08c00;border-radius:6px;";
constexpr const char* kPraiseBox =
    "margin-top:0.75rem;padding:0.85rem 1rem;background:#d3f9d8;border-left:4px solid #2f9e44;border-radius:6px;";

// Mounts the reminder and settles so the render reaches the document. It returns the root's first
// child, which the tests treat as the box itself. A default-constructed f leaves the button
// without a dismiss handler.
ui::NodeId mount_overlay(Page& pg, std::string rule, std::vector<std::string> examples, std::function<void()> f = {}) {
    pg.rt.mount(ui::component(RuleOverlay, RuleOverlayProps{std::move(rule), std::move(examples), f}));
    pg.settle();
    return pg.doc.children(ui::kRootId).front();
}

TEST(RuleOverlay, ShowsHeadingRuleExamplesAndButtonInOrder) {
    Page pg;
    // The two equal examples check that duplicates are not merged, and the markup in the rule and
    // in one example checks that both are shown as literal text.
    auto box = mount_overlay(pg, "a<b> & c", {"x = 1", "x = 1", "<i>y</i>"});
    EXPECT_EQ(pg.doc.attr(box, "class"), "lx-overlay-ease");
    EXPECT_EQ(pg.doc.attr(box, "style"), kOverlayBox);
    auto kids = pg.doc.children(box);
    // Five children in order: heading row, rule paragraph, examples label, list, button. Without
    // examples the label and list disappear and only three remain.
    ASSERT_EQ(kids.size(), 5u);
    EXPECT_EQ(pg.child_texts(kids[0]), (std::vector<std::string>{"💡", "Nhắc nhở khái niệm"}));
    EXPECT_EQ(pg.doc.attr(kids[0], "style"), "display:flex;align-items:center;gap:0.5rem;margin-bottom:0.5rem;");
    EXPECT_EQ(pg.doc.tag(kids[1]), "p");
    EXPECT_EQ(pg.doc.text_content(kids[1]), "a<b> & c");
    EXPECT_EQ(pg.doc.attr(kids[1], "style"), "margin:0.5rem 0;color:#5c4400;font-weight:500;");
    EXPECT_EQ(pg.doc.text_content(kids[2]), "Ví dụ:");
    EXPECT_EQ(pg.doc.attr(kids[2], "style"), "margin-top:0.5rem;font-weight:600;color:#5c4400;");
    EXPECT_EQ(pg.doc.tag(kids[3]), "ul");
    EXPECT_EQ(pg.doc.attr(kids[3], "style"), "margin:0.25rem 0 0.5rem 1.25rem;color:#5c4400;");
    // Equal examples stay separate rows; texts are never markup.
    EXPECT_EQ(pg.child_texts(kids[3]), (std::vector<std::string>{"x = 1", "x = 1", "<i>y</i>"}));
    EXPECT_TRUE(pg.doc.by_tag("i").empty());
    EXPECT_EQ(pg.doc.tag(kids[4]), "button");
    EXPECT_EQ(pg.doc.text_content(kids[4]), "Đã hiểu — thử lại →");
}

TEST(RuleOverlay, RowsAreKeyedByTheirPosition) {
    // Keys never reach the page, so the tree the component returns is read.
    Node tree = RuleOverlay(RuleOverlayProps{"r", {"a", "a", "c"}, {}});
    // Index 3 is the list, matching the order of the mounted children above.
    const auto& list = tree.data()->children[3];
    ASSERT_EQ(list.data()->tag, "ul");
    std::vector<std::string> keys;
    ASSERT_EQ(list.data()->children.size(), 1u);  // the rows, as one list
    // The expected keys are the row positions, so the two equal "a" rows still get distinct keys
    // "0" and "1".
    for (const auto& row : list.data()->children.front().data()->children) keys.push_back(row.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"0", "1", "2"}));
}

TEST(RuleOverlay, WithoutExamplesOrRuleTextKeepsTheBox) {
    Page pg;
    // With an empty rule and no examples, the label and list are left out but the empty paragraph
    // stays, which gives three children.
    auto box = mount_overlay(pg, "", {});
    auto kids = pg.doc.children(box);
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(pg.doc.tag(kids[1]), "p");
    EXPECT_EQ(pg.doc.text_content(kids[1]), "");
    EXPECT_TRUE(pg.doc.by_text("Ví dụ:").empty());
    EXPECT_TRUE(pg.doc.by_tag("ul").empty());
    EXPECT_EQ(pg.doc.tag(kids[2]), "button");
}

TEST(RuleOverlay, EachClickCallsDismissOnceAndChangesNothingElse) {
    Page pg;
    int dismissed = 0;
    mount_overlay(pg, "r", {}, [&] { ++dismissed; });
    // Snapshot of the whole document before any click, used to show that dismissing only calls the
    // callback and leaves the markup unchanged.
    auto html = pg.doc.html();
    pg.doc.click(pg.only("Đã hiểu — thử lại →"));
    pg.settle();
    EXPECT_EQ(dismissed, 1);
    pg.doc.click(pg.only("Đã hiểu — thử lại →"));
    pg.settle();
    EXPECT_EQ(dismissed, 2);
    EXPECT_EQ(pg.doc.html(), html);
}

TEST(CorrectReinforcement, MessageFollowsTheExplanation) {
    struct Case {
        std::string explanation, shown;
    };
    // Only the empty explanation selects the fixed fallback sentence. Whitespace-only text is kept
    // as is after the dash, so "  " yields three spaces at the end, and markup stays literal.
    for (const auto& c : std::vector<Case>{{"", "Chính xác — lập luận rất tốt."},
                                           {"vì 2 + 2 = 4", "Chính xác — vì 2 + 2 = 4"},
                                           {"  ", "Chính xác —   "},
                                           {"<b>x</b>", "Chính xác — <b>x</b>"}}) {
        Page pg;
        pg.rt.mount(ui::component(CorrectReinforcement, CorrectReinforcementProps{c.explanation}));
        pg.settle();
        auto box = pg.doc.children(ui::kRootId).front();
        EXPECT_EQ(pg.doc.attr(box, "class"), "lx-pulse-correct");
        EXPECT_EQ(pg.doc.attr(box, "style"), kPraiseBox);
        auto row = pg.doc.children(box);
        ASSERT_EQ(row.size(), 1u);
        EXPECT_EQ(pg.doc.attr(row[0], "style"), "display:flex;align-items:center;gap:0.5rem;");
        EXPECT_EQ(pg.child_texts(row[0]), (std::vector<std::string>{"✓", c.shown}));
        EXPECT_EQ(pg.doc.attr(pg.doc.children(row[0])[1], "style"), "color:#1b5e20;font-weight:600;");
        // No b element means the explanation's markup was rendered as text.
        EXPECT_TRUE(pg.doc.by_tag("b").empty());
    }
}

}  // namespace
}  // namespace tessaloom::blocks
