#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "blocks/match_order.h"

namespace tessaloom::blocks {
namespace {

// A block of `count` pairs "L{i}" / "R{i}".
MatchPairsBlock numbered(std::string id, std::size_t count) {
    MatchPairsBlock b;
    b.id = std::move(id);
    b.version = {1, 0};
    b.prompt = "Ghép cặp";
    for (std::size_t i = 0; i < count; ++i) b.pairs.push_back(Pair{"L" + std::to_string(i), "R" + std::to_string(i)});
    return b;
}

// Every pair's right item once, and none in its own pair's row.
void expect_derangement(const std::vector<std::size_t>& order, std::size_t count, const std::string& what) {
    std::vector<std::size_t> sorted = order;
    std::ranges::sort(sorted);
    std::vector<std::size_t> all(count);
    std::iota(all.begin(), all.end(), std::size_t{0});
    EXPECT_EQ(sorted, all) << what << ": every item once";
    for (std::size_t row = 0; row < order.size(); ++row)
        EXPECT_NE(order[row], row) << what << ": the right item of pair " << row << " beside its partner";
}

// The orders are fixed: the same block shows the same columns in every run
// and on every machine, and a lesson looks the same next time.
TEST(MatchOrder, AFixedShuffleWithNoItemBesideItsPartner) {
    struct Case {
        std::string id;
        std::size_t pairs;
        std::vector<std::size_t> order;
    };
    const std::vector<Case> cases = {
        {"p2", 2, {1, 0}},
        {"p3", 3, {2, 0, 1}},
        {"p5", 5, {1, 3, 0, 4, 2}},
        {"p8", 8, {3, 7, 0, 6, 5, 2, 1, 4}},
    };
    for (const auto& c : cases) {
        const auto order = right_column_order(numbered(c.id, c.pairs));
        EXPECT_EQ(order, c.order) << c.id;
        expect_derangement(order, c.pairs, c.id);
        EXPECT_EQ(right_column_order(numbered(c.id, c.pairs)), order) << c.id << ": the same each time";
    }
}

TEST(MatchOrder, NoPairsOrOne) {
    EXPECT_TRUE(right_column_order(numbered("p", 0)).empty());
    EXPECT_EQ(right_column_order(numbered("p", 1)), std::vector<std::size_t>{0}) << "one pair has no other place";
}

// Many blocks, all sizes up to 12: never an item beside its partner.
TEST(MatchOrder, NeverBesideItsPartnerWhateverTheBlock) {
    for (std::size_t count = 2; count <= 12; ++count)
        for (int n = 0; n < 50; ++n) {
            const std::string id = "blk-" + std::to_string(n);
            expect_derangement(right_column_order(numbered(id, count)), count, id);
        }
}

// The order comes from the block: its id and its texts.
TEST(MatchOrder, FollowsTheBlocksIdAndTexts) {
    const auto base = right_column_order(numbered("p8", 8));
    EXPECT_NE(right_column_order(numbered("p8-other", 8)), base) << "another id";
    auto edited = numbered("p8", 8);
    edited.pairs[3].right = "R3 (edited)";
    EXPECT_NE(right_column_order(edited), base) << "another text";
    auto prompt = numbered("p8", 8);
    prompt.prompt = "Another prompt";
    prompt.explanation = "Why";
    EXPECT_EQ(right_column_order(prompt), base) << "the prompt and the explanation play no part";
}

}  // namespace
}  // namespace tessaloom::blocks
