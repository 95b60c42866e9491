#pragma once
// The matching of a match-pairs block, apart from the page: which left item
// waits for its partner, which pairs are matched, and whether a wrong pick
// or the completed matching is to be shown. A pair's position is its only
// identity, so equal texts in two pairs are still two different items.
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace tessaloom::blocks {

struct MatchProgress {
    std::optional<std::size_t> selected_left;
    std::vector<std::pair<std::size_t, std::size_t>> matched;  // (left, right), in matching order
    bool wrong = false;                                        // a wrong pick whose reminder is still open
    bool done = false;                                         // every pair matched
    std::optional<std::size_t> wrong_right;                    // the right item of the latest wrong pick
    friend bool operator==(const MatchProgress&, const MatchProgress&) = default;
};

bool left_matched(const MatchProgress& m, std::size_t left);
bool right_matched(const MatchProgress& m, std::size_t right);

// A click on left item `left`: it becomes the one waiting (a matched item
// takes no clicks, as its button is disabled).
void select_left_item(MatchProgress& m, std::size_t left);

// A click on right item `right` of a block with `pair_count` pairs. Returns
// true when this pick matched the last pair: the one moment the matching is
// reported, once per matching.
bool pick_right_item(MatchProgress& m, std::size_t right, std::size_t pair_count);

// The reminder's dismissal: only the wrong flag goes.
void clear_mismatch(MatchProgress& m);

}  // namespace tessaloom::blocks
