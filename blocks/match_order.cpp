#include "blocks/match_order.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace tessaloom::blocks {

namespace {

// FNV-1a, 64 bits: fixed by its definition, unlike std::hash, so the order
// does not change with the compiler or the platform.
class BlockHash {
public:
    // Each text with its length first, so that no two lists of texts feed
    // the same bytes ("ab", "c" against "a", "bc").
    void add(std::string_view text) {
        std::uint64_t n = text.size();
        for (int i = 0; i < 8; ++i, n >>= 8) byte(static_cast<unsigned char>(n & 0xff));
        for (char c : text) byte(static_cast<unsigned char>(c));
    }
    std::uint64_t value() const { return h_; }

private:
    void byte(unsigned char b) {
        h_ ^= b;
        h_ *= 0x100000001b3ULL;
    }
    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

// SplitMix64: a small generator whose whole state is one number, seeded by
// the block's hash.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : s_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (s_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t s_;
};

}  // namespace

std::vector<std::size_t> right_column_order(const MatchPairsBlock& block) {
    BlockHash hash;
    hash.add(block.id);
    for (const Pair& p : block.pairs) {
        hash.add(p.left);
        hash.add(p.right);
    }
    SplitMix64 random(hash.value());
    std::vector<std::size_t> order(block.pairs.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sattolo's shuffle: every item is swapped with one strictly before it,
    // which makes the order one cycle through all the rows, so with two or
    // more pairs no row keeps its own right item.
    for (std::size_t i = order.size(); i > 1; --i) {
        const std::size_t j = static_cast<std::size_t>(random.next() % (i - 1));
        std::swap(order[i - 1], order[j]);
    }
    return order;
}

}  // namespace tessaloom::blocks
