#pragma once
// The order in which a match-pairs block shows its right column. Shown in the
// order of the pairs, each right item would stand beside its own partner and
// the exercise would answer itself; so the column is shuffled, the same way
// every time the block is shown.
#include <cstddef>
#include <vector>

#include "schema/blocks_choice.h"

namespace tessaloom::blocks {

// For each row of the right column, the index of the pair whose right item it
// shows: a permutation of 0 .. pairs - 1. It depends only on the block's id
// and texts (a fixed hash, no random source), so every render, run and
// machine shows the same order. With two or more pairs no row holds the right
// item of its own pair.
std::vector<std::size_t> right_column_order(const MatchPairsBlock& block);

}  // namespace tessaloom::blocks
