// The keyed child diff, in the manner of Inferno and Vue 3, in three stages:
// the common ends stay where they are, the middle is matched by key
// (unkeyed children by position and type), and placing keeps the longest
// run already in order and moves the rest. In the examples, letters are
// keys; the first line holds the old children, the second the new ones.

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "ui/runtime_impl.h"

namespace tessaloom::ui {

namespace detail {

// Which old child each new one keeps.
struct ChildMatching {
    std::size_t head = 0;    // children that pair up in place at the start
    std::size_t tail = 0;    // and at the end
    std::vector<int> match;  // per new child, the index of its old child, or -1
    // The old indexes of the matched middle do not ascend: some must move.
    bool moved = false;
};

}  // namespace detail

namespace {

using detail::ChildMatching;
using Children = std::vector<std::unique_ptr<MNode>>;

bool same_type(const MNode& m, const Node& n) {
    if (m.kind != n.kind()) return false;
    const NodeData& a = *m.vnode.data();
    const NodeData& b = *n.data();
    if (m.kind == Node::Kind::Element) return a.tag == b.tag;
    if (m.kind == Node::Kind::Component) return a.comp.fn == b.comp.fn;
    return true;
}

bool pairs(const MNode& o, const Node& n) {
    bool okey = o.vnode.data()->has_key;
    return okey == n.has_key() && (!okey || o.vnode.data()->key == n.key()) && same_type(o, n);
}

// Positions (into `seq`) of one longest strictly increasing subsequence.
std::vector<char> longest_increasing(const std::vector<int>& seq) {
    std::vector<int> tails;  // index into seq of the smallest tail per length
    std::vector<int> prev(seq.size(), -1);
    for (int i = 0; i < static_cast<int>(seq.size()); ++i) {
        auto it = std::lower_bound(tails.begin(), tails.end(), seq[i], [&](int idx, int v) { return seq[idx] < v; });
        if (it != tails.begin()) prev[i] = *(it - 1);
        if (it == tails.end()) tails.push_back(i);
        else *it = i;
    }
    std::vector<char> keep(seq.size(), 0);
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = prev[i]) keep[i] = 1;
    return keep;
}

// The common ends:
//   (a b) c d (e)
//   (a b) d c x (e)
// a, b and e pair with the old child at the same place from their end and
// stay there; only the middle is left to match. Unkeyed children pair by
// position, which the head keeps but the tail does not: the tail takes
// keyed children only.
ChildMatching common_ends(const Children& olds, const std::vector<Node>& news) {
    const std::size_t n_new = news.size(), n_old = olds.size();
    ChildMatching m;
    while (m.head < n_new && m.head < n_old && pairs(*olds[m.head], news[m.head])) ++m.head;
    while (m.tail < n_new - m.head && m.tail < n_old - m.head && news[n_new - 1 - m.tail].has_key() &&
           pairs(*olds[n_old - 1 - m.tail], news[n_new - 1 - m.tail]))
        ++m.tail;
    return m;
}

// Matching the middle:
//   a [c d e] f
//   a [e c x] f
// e and c find their old children by key, x has none and d is left over.
// Their old indexes come out as 3 1, which do not ascend: something moved.
// Duplicate keys pair up in order of appearance, the unkeyed children of
// the middle in order; a pair holds only when the types agree.
void match_middle(const Children& olds, const std::vector<Node>& news, ChildMatching& m) {
    const std::size_t n_new = news.size(), n_old = olds.size();
    const std::size_t new_end = n_new - m.tail, old_end = n_old - m.tail;
    m.match.assign(n_new, -1);
    for (std::size_t i = 0; i < m.head; ++i) m.match[i] = static_cast<int>(i);
    for (std::size_t k = 0; k < m.tail; ++k) m.match[n_new - 1 - k] = static_cast<int>(n_old - 1 - k);
    std::unordered_map<std::string_view, std::vector<int>> keyed;
    std::vector<int> unkeyed;
    for (std::size_t j = m.head; j < old_end; ++j) {
        const NodeData& od = *olds[j]->vnode.data();
        if (od.has_key) keyed[od.key].push_back(static_cast<int>(j));
        else unkeyed.push_back(static_cast<int>(j));
    }
    std::unordered_map<std::string_view, std::size_t> taken;
    std::size_t next_unkeyed = 0;
    int last = -1;
    for (std::size_t i = m.head; i < new_end; ++i) {
        const Node& n = news[i];
        int j = -1;
        if (n.has_key()) {
            auto it = keyed.find(n.key());
            if (it != keyed.end()) {
                std::size_t& t = taken[it->first];
                if (t < it->second.size()) j = it->second[t++];
            }
        } else if (next_unkeyed < unkeyed.size()) {
            j = unkeyed[next_unkeyed++];
        }
        if (j < 0 || !same_type(*olds[j], n)) continue;
        m.match[i] = j;
        if (j < last) m.moved = true;
        last = j;
    }
}

}  // namespace

// `after` is the node to insert before: the first page node past the
// owner's children in `parent_dom`, or 0 when they end it. Every insert and
// move of this diff goes before it or before a child already placed.
void Runtime::Impl::reconcile(MNode& owner, const std::vector<Node>& news, NodeId parent_dom, NodeId after) {
    ChildMatching m = common_ends(owner.children, news);
    if (m.head == news.size() && m.head == owner.children.size()) {
        // Nothing moves: patch in place, right to left for the anchors.
        NodeId anchor = after;
        for (std::size_t k = news.size(); k-- > 0;) {
            patch(*owner.children[k], news[k], parent_dom, anchor);
            if (NodeId f = first_dom(*owner.children[k])) anchor = f;
        }
        return;
    }
    match_middle(owner.children, news, m);
    place_children(owner, news, m, parent_dom, after);
}

// Placing, the children matched as in the middle's example:
//   a [c d e] f
//   a [e c x] f
// d is removed. Right to left, each new child is patched or created and
// goes before the one placed after it: x is created before f, c stays, e
// moves before c. The ends stay, and of the middle the longest run whose
// old indexes ascend; when they all ascend, nothing moves and the run need
// not be looked for.
void Runtime::Impl::place_children(MNode& owner, const std::vector<Node>& news, const ChildMatching& m,
                                   NodeId parent_dom, NodeId after) {
    auto& olds = owner.children;
    const std::size_t n_new = news.size(), n_old = olds.size();
    const int child_depth = owner.kind == Node::Kind::Component ? owner.depth + 1 : owner.depth;

    std::vector<char> used(n_old, 0);
    for (int j : m.match)
        if (j >= 0) used[j] = 1;
    for (std::size_t j = 0; j < n_old; ++j)
        if (!used[j]) destroy(std::move(olds[j]));

    std::vector<char> stays(n_new, 1);
    if (m.moved) {
        std::vector<int> seq;
        std::vector<std::size_t> seq_pos;
        for (std::size_t i = m.head; i < n_new - m.tail; ++i) {
            stays[i] = 0;
            if (m.match[i] < 0) continue;
            seq.push_back(m.match[i]);
            seq_pos.push_back(i);
        }
        auto keep = longest_increasing(seq);
        for (std::size_t k = 0; k < seq.size(); ++k)
            if (keep[k]) stays[seq_pos[k]] = 1;
    }

    Children result(n_new);
    NodeId anchor = after;
    for (std::size_t k = n_new; k-- > 0;) {
        std::unique_ptr<MNode> node;
        if (m.match[k] >= 0) {
            node = std::move(olds[m.match[k]]);
            patch(*node, news[k], parent_dom, anchor);
            if (!stays[k]) insert_dom(*node, parent_dom, anchor, Edit::Op::Move);
        } else {
            node = create(news[k], &owner, child_depth);
            insert_dom(*node, parent_dom, anchor, Edit::Op::Insert);
        }
        node->parent = &owner;
        if (NodeId f = first_dom(*node)) anchor = f;
        result[k] = std::move(node);
    }
    olds = std::move(result);
}

}  // namespace tessaloom::ui
