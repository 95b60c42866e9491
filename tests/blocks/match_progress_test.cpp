/*
 * Tests MatchProgress, the plain state the matching UI drives through select_left_item,
 * pick_right_item and clear_mismatch. A right pick needs a selected left item and matches only
 * when the two indexes are equal. It returns true only on the pick that completes every pair. A
 * wrong pick sets both the lasting wrong flag and wrong_right; the next successful match clears
 * wrong_right, and only clear_mismatch resets wrong.
 */
#include <gtest/gtest.h>

#include "blocks/match_progress.h"

namespace tessaloom::blocks {
namespace {

// One step of a matching: a left or a right click, and whether that click
// completed the matching.
struct Pick {
    char side;  // 'L' or 'R'
    std::size_t index;
    bool completes = false;
};

// Replays the picks in order, checking each right pick's return value against completes. Left
// picks return nothing, so they are only applied.
MatchProgress play(std::size_t pairs, std::initializer_list<Pick> picks) {
    MatchProgress m;
    for (const auto& p : picks) {
        if (p.side == 'L') {
            select_left_item(m, p.index);
        } else {
            EXPECT_EQ(pick_right_item(m, p.index, pairs), p.completes) << "R" << p.index;
        }
    }
    return m;
}

TEST(MatchProgress, ThreePairsReportOnceAfterTheLastMatch) {
    auto m = play(3, {{'L', 0}, {'R', 0}, {'L', 1}, {'R', 1}, {'L', 2}, {'R', 2, true}});
    EXPECT_TRUE(m.done);
    EXPECT_FALSE(m.wrong);
    EXPECT_EQ(m.matched.size(), 3u);
    // Once done, further picks return false.
    EXPECT_FALSE(pick_right_item(m, 2, 3)) << "nothing is left to match";
    select_left_item(m, 0);
    EXPECT_FALSE(m.selected_left) << "a matched item takes no clicks";
}

TEST(MatchProgress, AWrongPickShakesUntilTheNextMatchAndStaysWrongUntilDismissed) {
    auto m = play(3, {{'L', 0}, {'R', 1}});
    EXPECT_TRUE(m.wrong);
    EXPECT_EQ(m.wrong_right, 1u);
    EXPECT_FALSE(m.selected_left);
    EXPECT_TRUE(m.matched.empty());
    select_left_item(m, 0);
    EXPECT_FALSE(pick_right_item(m, 0, 3));
    EXPECT_FALSE(m.wrong_right);
    EXPECT_TRUE(m.wrong) << "only the dismissal clears it";
    clear_mismatch(m);
    EXPECT_FALSE(m.wrong);
    EXPECT_EQ(m.matched.size(), 1u);
}

TEST(MatchProgress, SelectionRules) {
    MatchProgress m;
    EXPECT_FALSE(pick_right_item(m, 0, 3));
    // Comparing with a default MatchProgress shows that no field changed.
    EXPECT_EQ(m, MatchProgress{}) << "a right click with nothing selected changes nothing";
    select_left_item(m, 0);
    select_left_item(m, 2);
    EXPECT_EQ(m.selected_left, 2u);
    select_left_item(m, 2);
    EXPECT_EQ(m.selected_left, 2u) << "clicking the selected item keeps it selected";
}

TEST(MatchProgress, DuplicateTextsAreStillMatchedByPlace) {
    // Two pairs with the same texts: only the right item in the same place matches.
    auto m = play(2, {{'L', 0}, {'R', 1}});
    EXPECT_TRUE(m.wrong);
    m = play(2, {{'L', 1}, {'R', 1}, {'L', 0}, {'R', 0, true}});
    EXPECT_TRUE(m.done);
    // matched keeps the pairs in the order they were made, so (1,1) comes before (0,0).
    EXPECT_EQ(m.matched, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 1}, {0, 0}}));
}

TEST(MatchProgress, NoPairsIsNeverDone) {
    MatchProgress m;
    // With nothing selected and zero pairs the pick neither matches nor completes, so done stays
    // false.
    EXPECT_FALSE(pick_right_item(m, 0, 0));
    EXPECT_FALSE(m.done);
}

TEST(MatchProgress, TheLastMatchWhileTheReminderIsOpenKeepsBoth) {
    // The wrong pick of 2 for left item 1 comes mid-run, and the final match completes while wrong
    // is still set.
    auto m = play(3, {{'L', 0}, {'R', 0}, {'L', 1}, {'R', 2}, {'L', 1}, {'R', 1}, {'L', 2}, {'R', 2, true}});
    EXPECT_TRUE(m.done);
    EXPECT_TRUE(m.wrong);
    clear_mismatch(m);
    EXPECT_TRUE(m.done);
}

}  // namespace
}  // namespace tessaloom::blocks
