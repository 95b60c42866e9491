/*
 * Pure steps over MatchProgress: a match is stored as a (left, right) pair of indices, and a match
 * is right only when the two indices are equal.
 */
#include "blocks/match_progress.h"

#include <algorithm>

namespace tessaloom::blocks {

bool left_matched(const MatchProgress& m, std::size_t left) {
    return std::ranges::any_of(m.matched, [left](const auto& p) { return p.first == left; });
}

bool right_matched(const MatchProgress& m, std::size_t right) {
    return std::ranges::any_of(m.matched, [right](const auto& p) { return p.second == right; });
}

void select_left_item(MatchProgress& m, std::size_t left) {
    if (left_matched(m, left)) return;
    m.selected_left = left;
}

// Example with two pairs: selecting 0 and picking 1 sets wrong and clears the selection. Selecting
// 0 and picking 0 records a match and returns false, one of two done. Selecting 1 and picking 1
// returns true.
bool pick_right_item(MatchProgress& m, std::size_t right, std::size_t pair_count) {
    if (!m.selected_left || right_matched(m, right)) return false;
    const std::size_t left = *m.selected_left;
    m.selected_left.reset();
    if (left != right) {
        m.wrong = true;
        m.wrong_right = right;
        return false;
    }
    m.wrong_right.reset();
    m.matched.emplace_back(left, right);
    // Done is set on the first completion only, so any later call returns false.
    if (m.done || m.matched.size() != pair_count) return false;
    m.done = true;
    return true;
}

void clear_mismatch(MatchProgress& m) { m.wrong = false; }

}  // namespace tessaloom::blocks
