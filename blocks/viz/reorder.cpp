/*
 * Moves one entry of a copied list to a new position, leaving the input untouched.
 */
#include "blocks/viz/reorder.h"

#include <iterator>

namespace tessaloom::viz {

std::vector<std::string> reorder_items(const std::vector<std::string>& list, std::size_t from, std::size_t to) {
    std::vector<std::string> out = list;
    if (from >= out.size() || to >= out.size() || from == to) return out;
    std::string moved = std::move(out[from]);
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(from));
    // Insertion is at index `to` of the shortened list: [a,b,c] from 0 to 2 gives [b,c,a].
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
    return out;
}

}  // namespace tessaloom::viz
