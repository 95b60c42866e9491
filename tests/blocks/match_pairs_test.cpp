/*
 * Tests the match-pairs renderer through BlockPage. The left column follows the order of the
 * pairs, and the right column follows the order from right_column_order. A click selects a left
 * item, and a second click picks a right one. A correct pick marks and disables both items; a
 * wrong one shakes the picked item and the block and opens the rule reminder, which stays until
 * its button is clicked. The answer callback fires once, with true, when the last pair is matched.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "answer_helpers.h"
#include "blocks/match_order.h"
#include "blocks/match_pairs.h"

namespace tessaloom::blocks {
namespace {

using namespace testing;

// Builds a block with a fixed prompt and explanation. The id defaults to p1 and feeds the shuffle,
// so tests that vary the size pass distinct ids.
MatchPairsBlock pairs(std::vector<std::pair<std::string, std::string>> list, std::string id = "p1") {
    MatchPairsBlock b;
    b.id = std::move(id);
    b.version = {1, 0};
    b.prompt = "Ghép cặp";
    for (auto& [l, r] : list) b.pairs.push_back(Pair{l, r});
    b.explanation = "Ghép đúng cả.";
    return b;
}

// Child 1 of the root holds the two columns; column 0 has the left buttons in pair order.
ui::NodeId left(const BlockPage& pg, std::size_t i) {
    auto columns = pg.doc.children(pg.doc.children(pg.root()).at(1));
    return pg.doc.children(columns.at(0)).at(i);
}
// The right item of pair j, wherever the shuffled column shows it.
ui::NodeId right(const BlockPage& pg, const MatchPairsBlock& b, std::size_t j) {
    auto columns = pg.doc.children(pg.doc.children(pg.root()).at(1));
    const auto order = right_column_order(b);
    // The row is the position of j within the order; for an order of {2, 0, 1}, j = 0 is found at
    // row 1.
    const auto row = static_cast<std::size_t>(std::ranges::find(order, j) - order.begin());
    return pg.doc.children(columns.at(1)).at(row);
}
// The texts of one column, top to bottom.
std::vector<std::string> column(const BlockPage& pg, std::size_t side) {
    auto columns = pg.doc.children(pg.doc.children(pg.root()).at(1));
    std::vector<std::string> out;
    for (auto n : pg.doc.children(columns.at(side))) out.push_back(pg.doc.text_content(n));
    return out;
}
// Reads the seven characters after "background:", a #rrggbb colour. The style is assumed to
// contain that key.
std::string background(const BlockPage& pg, ui::NodeId n) {
    auto s = pg.style_of(n);
    auto at = s.find("background:");
    return s.substr(at + 11, 7);
}

TEST(MatchPairs, MatchingEveryPairReportsOnce) {
    BlockPage pg;
    Answers answers;
    const auto b = pairs({{"1", "một"}, {"2", "hai"}, {"3", "ba"}});
    pg.mount(MatchPairsRender, MatchPairsRenderProps{b, std::nullopt, answers.callback()});
    // The trailing space is where the state class goes, and it is empty at the start.
    EXPECT_EQ(pg.cls_of(pg.root()), "block match-pairs lx-block ");
    EXPECT_EQ(pg.doc.children(pg.root()).size(), 2u) << "both slots empty";
    // A bare class attribute means the item's state class is empty.
    EXPECT_EQ(pg.doc.html(left(pg, 0)),
              "<button class style=\"padding:0.6rem;background:#f8f9fa;border:1px solid "
              "#dee2e6;border-radius:4px;cursor:pointer;text-align:left;\">1</button>");
    for (std::size_t i = 0; i < 3; ++i) {
        pg.click(left(pg, i));
        // Selecting colours the left item, while its right partner keeps the default background.
        EXPECT_EQ(background(pg, left(pg, i)), "#fff3bf");
        EXPECT_EQ(background(pg, right(pg, b, i)), "#f8f9fa") << "a right item is never shown selected";
        pg.click(right(pg, b, i));
        EXPECT_EQ(pg.cls_of(left(pg, i)), "lx-pulse-correct");
        EXPECT_EQ(pg.cls_of(right(pg, b, i)), "lx-pulse-correct");
        EXPECT_EQ(background(pg, right(pg, b, i)), "#d3f9d8");
        EXPECT_TRUE(pg.doc.attr(left(pg, i), "disabled"));
        // The callback fires only on the third and final match.
        EXPECT_EQ(answers.seen.size(), i == 2 ? 1u : 0u);
    }
    EXPECT_EQ(answers.seen, std::vector<bool>{true});
    EXPECT_EQ(pg.cls_of(pg.root()), "block match-pairs lx-block lx-pulse-correct");
    EXPECT_EQ(praise(pg), "Chính xác — Ghép đúng cả.");
    // Clicks on matched, disabled items after completion change nothing.
    pg.click(left(pg, 0));
    pg.click(right(pg, b, 0));
    EXPECT_EQ(answers.seen, std::vector<bool>{true}) << "matched items take no clicks";
}

// The right column in its shuffled order: every right text once, none in
// its partner's row, the same through the component's renders and when the
// block is shown again; matching by the texts still completes it.
TEST(MatchPairs, TheRightColumnIsShuffledAndStaysSo) {
    for (const std::size_t count : {2u, 3u, 5u, 8u}) {
        std::vector<std::pair<std::string, std::string>> list;
        for (std::size_t i = 0; i < count; ++i) list.emplace_back("L" + std::to_string(i), "R" + std::to_string(i));
        const auto b = pairs(list, "p" + std::to_string(count));
        BlockPage pg;
        Answers answers;
        pg.mount(MatchPairsRender, MatchPairsRenderProps{b, std::nullopt, answers.callback()});
        const auto lefts = column(pg, 0);
        const auto rights = column(pg, 1);
        ASSERT_EQ(rights.size(), count);
        std::vector<std::string> sorted = rights;
        std::ranges::sort(sorted);
        std::vector<std::string> all;
        for (const auto& [l, r] : list) all.push_back(r);
        std::ranges::sort(all);
        EXPECT_EQ(sorted, all) << count << " pairs: every right item once";
        for (std::size_t row = 0; row < count; ++row) {
            EXPECT_EQ(lefts[row], list[row].first) << "the left column in the order of the pairs";
            EXPECT_NE(rights[row], list[row].second) << count << " pairs: row " << row << " holds a whole pair";
        }
        // Every pair matched by its texts; the column never moves meanwhile.
        for (std::size_t i = 0; i < count; ++i) {
            // Items are found by their text, so the match works whatever row the shuffle gave
            // them.
            pg.click(pg.only(list[i].first));
            EXPECT_EQ(column(pg, 1), rights) << "after a selection";
            pg.click(pg.only(list[i].second));
            EXPECT_EQ(column(pg, 1), rights) << "after a match";
        }
        EXPECT_EQ(answers.seen, std::vector<bool>{true}) << count << " pairs";
        // A fresh mount of the same block must produce the identical right column, because the
        // order comes from the block alone.
        BlockPage again;
        again.mount(MatchPairsRender, MatchPairsRenderProps{b, std::nullopt, {}});
        EXPECT_EQ(column(again, 1), rights) << "shown again: the same order";
    }
}

TEST(MatchPairs, AWrongPickShakesAndOpensTheRuleAndReportsNothing) {
    BlockPage pg;
    Answers answers;
    const auto b = pairs({{"1", "một"}, {"2", "hai"}, {"3", "ba"}});
    pg.mount(MatchPairsRender, MatchPairsRenderProps{b, sample_rule(), answers.callback()});
    pg.click(left(pg, 0));
    // Picks pair 1's right item for left item 0, which is a mismatch.
    pg.click(right(pg, b, 1));
    EXPECT_EQ(pg.cls_of(pg.root()), "block match-pairs lx-block lx-shake");
    EXPECT_EQ(pg.cls_of(right(pg, b, 1)), "lx-shake");
    auto box = rule_box(pg);
    EXPECT_EQ(box.statement, sample_rule().rule_statement);
    EXPECT_EQ(box.examples, sample_rule().pattern_examples);
    pg.click(left(pg, 0));
    pg.click(right(pg, b, 0));
    // The next correct match clears the shake mark from the wrongly picked item.
    EXPECT_EQ(pg.cls_of(right(pg, b, 1)), "") << "the next match stops marking it";
    EXPECT_TRUE(rule_box(pg).shown) << "the reminder stays until dismissed";
    pg.click(pg.only(kDismiss));
    EXPECT_FALSE(rule_box(pg).shown);
    EXPECT_EQ(pg.cls_of(pg.root()), "block match-pairs lx-block ");
    EXPECT_TRUE(answers.seen.empty());
}

TEST(MatchPairs, SelectionAndIdleClicks) {
    BlockPage pg;
    const auto b = pairs({{"1", "a"}, {"2", "b"}, {"3", "c"}});
    pg.mount(MatchPairsRender, MatchPairsRenderProps{b, std::nullopt, {}});
    pg.click(right(pg, b, 0));
    EXPECT_EQ(pg.cls_of(pg.root()), "block match-pairs lx-block ") << "no left item selected: nothing happens";
    pg.click(left(pg, 0));
    pg.click(left(pg, 2));
    EXPECT_EQ(background(pg, left(pg, 0)), "#f8f9fa");
    EXPECT_EQ(background(pg, left(pg, 2)), "#fff3bf");
}

TEST(MatchPairs, DuplicateTextsMatchByPlaceAndNoPairsNeverEnd) {
    {
        BlockPage pg;
        Answers answers;
        // Two identical pairs, so items can only be told apart by their index, not their text.
        const auto b = pairs({{"x", "y"}, {"x", "y"}});
        pg.mount(MatchPairsRender, MatchPairsRenderProps{b, std::nullopt, answers.callback()});
        pg.click(left(pg, 0));
        pg.click(right(pg, b, 1));
        EXPECT_TRUE(rule_box(pg).shown) << "an equal text in another place is another item";
        pg.click(left(pg, 1));
        pg.click(right(pg, b, 1));
        pg.click(left(pg, 0));
        pg.click(right(pg, b, 0));
        EXPECT_EQ(answers.seen, std::vector<bool>{true});
        EXPECT_EQ(pg.cls_of(pg.root()), "block match-pairs lx-block lx-pulse-correct");
        // The wrong state and completion coexist, so the reminder and the praise are shown
        // together.
        EXPECT_TRUE(rule_box(pg).shown) << "the reminder and the praise together";
        EXPECT_EQ(praise(pg), "Chính xác — Ghép đúng cả.");
        pg.click(pg.only(kDismiss));
        // Dismissing removes the reminder only; the praise remains.
        EXPECT_EQ(praise(pg), "Chính xác — Ghép đúng cả.");
    }
    {
        BlockPage pg;
        Answers answers;
        // An empty block renders empty columns and never completes or reports.
        pg.mount(MatchPairsRender, MatchPairsRenderProps{pairs({}), std::nullopt, answers.callback()});
        auto columns = pg.doc.children(pg.doc.children(pg.root()).at(1));
        EXPECT_TRUE(pg.doc.children(columns.at(0)).empty());
        EXPECT_TRUE(pg.doc.children(columns.at(1)).empty());
        EXPECT_EQ(pg.cls_of(pg.root()), "block match-pairs lx-block ");
        EXPECT_TRUE(answers.seen.empty());
    }
}

TEST(MatchPairs, MarkupInTheTextsShowsLiterally) {
    BlockPage pg;
    const std::string hostile = "<b>x</b> & \"q\" 'a'";
    auto b = pairs({{hostile, hostile}});
    b.prompt = hostile;
    b.explanation = hostile;
    pg.mount(MatchPairsRender, MatchPairsRenderProps{b, RuleHint{hostile, {}}, {}});
    // At mount the reminder is closed, so the three matches are the prompt and the two items.
    EXPECT_EQ(pg.doc.by_text(hostile).size(), 3u);
    pg.click(left(pg, 0));
    pg.click(right(pg, b, 0));
    EXPECT_EQ(praise(pg), "Chính xác — " + hostile);
    EXPECT_TRUE(pg.doc.by_tag("b").empty());
}

}  // namespace
}  // namespace tessaloom::blocks
