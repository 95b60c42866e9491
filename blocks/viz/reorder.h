#pragma once
// List operations of the visual blocks.
#include <cstddef>
#include <string>
#include <vector>

namespace tessaloom::viz {

// A copy of `list` with the entry at `from` taken out and put back at `to`
// of the shortened list (the last position puts it at the end). Positions
// outside the list, or equal ones, give the copy unchanged.
std::vector<std::string> reorder_items(const std::vector<std::string>& list, std::size_t from, std::size_t to);

}  // namespace tessaloom::viz
