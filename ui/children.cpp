// The keyed child diff, in the manner of Inferno and Vue 3: the common head
// and tail stay, the middle is matched by key (unkeyed children by
// position and type), the longest run already in order stays and the rest
// moves.

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "ui/runtime_impl.h"

namespace tessaloom::ui {

namespace {

bool same_type(const MNode& m, const Node& n) {
    if (m.kind != n.kind()) return false;
    const NodeData& a = *m.vnode.data();
    const NodeData& b = *n.data();
    if (m.kind == Node::Kind::Element) return a.tag == b.tag;
    if (m.kind == Node::Kind::Component) return a.comp.fn == b.comp.fn;
    return true;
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

}  // namespace

void Runtime::Impl::reconcile(MNode& owner, const std::vector<Node>& news, NodeId parent_dom, NodeId after) {
    auto& olds = owner.children;
    const std::size_t n_new = news.size(), n_old = olds.size();
    int child_depth = owner.kind == Node::Kind::Component ? owner.depth + 1 : owner.depth;
    std::vector<int> match(n_new, -1);

    auto pairs = [&](const MNode& o, const Node& n) {
        bool okey = o.vnode.data()->has_key;
        return okey == n.has_key() && (!okey || o.vnode.data()->key == n.key()) && same_type(o, n);
    };
    // The common head pairs up in place. Unkeyed children pair by
    // position, which a head keeps; the tail may only hold keyed ones.
    std::size_t head = 0;
    while (head < n_new && head < n_old && pairs(*olds[head], news[head])) ++head;
    if (head == n_new && head == n_old) {
        // Nothing moves: patch in place, right to left for the anchors.
        NodeId anchor = after;
        for (std::size_t k = n_new; k-- > 0;) {
            patch(*olds[k], news[k], parent_dom, anchor);
            if (NodeId f = first_dom(*olds[k])) anchor = f;
        }
        return;
    }
    std::size_t tail = 0;
    while (tail < n_new - head && tail < n_old - head && news[n_new - 1 - tail].has_key() &&
           pairs(*olds[n_old - 1 - tail], news[n_new - 1 - tail]))
        ++tail;
    for (std::size_t i = 0; i < head; ++i) match[i] = static_cast<int>(i);
    for (std::size_t k = 0; k < tail; ++k) match[n_new - 1 - k] = static_cast<int>(n_old - 1 - k);
    const std::size_t new_end = n_new - tail, old_end = n_old - tail;

    // The middle: keys first, then the unkeyed children in order.
    {
        std::unordered_map<std::string_view, std::vector<int>> keyed;
        std::vector<int> unkeyed;
        for (std::size_t j = head; j < old_end; ++j) {
            const NodeData& od = *olds[j]->vnode.data();
            if (od.has_key) keyed[od.key].push_back(static_cast<int>(j));
            else unkeyed.push_back(static_cast<int>(j));
        }
        std::unordered_map<std::string_view, std::size_t> taken;
        std::size_t next_unkeyed = 0;
        for (std::size_t i = head; i < new_end; ++i) {
            const Node& n = news[i];
            int j = -1;
            if (n.has_key()) {
                auto it = keyed.find(n.key());
                // Duplicate keys pair up in order of appearance.
                if (it != keyed.end()) {
                    std::size_t& t = taken[it->first];
                    if (t < it->second.size()) j = it->second[t++];
                }
            } else if (next_unkeyed < unkeyed.size()) {
                j = unkeyed[next_unkeyed++];
            }
            if (j >= 0 && same_type(*olds[j], n)) match[i] = j;
        }
    }

    std::vector<char> used(n_old, 0);
    std::vector<int> seq;
    std::vector<int> seq_pos;
    for (std::size_t i = 0; i < n_new; ++i) {
        if (match[i] < 0) continue;
        used[match[i]] = 1;
        if (i >= head && i < new_end) {
            seq.push_back(match[i]);
            seq_pos.push_back(static_cast<int>(i));
        }
    }
    for (std::size_t j = 0; j < n_old; ++j)
        if (!used[j]) destroy(std::move(olds[j]));
    // Head and tail stay; in the middle, the longest run already in order.
    std::vector<char> stays(n_new, 0);
    for (std::size_t i = 0; i < head; ++i) stays[i] = 1;
    for (std::size_t i = new_end; i < n_new; ++i) stays[i] = 1;
    {
        auto keep = longest_increasing(seq);
        for (std::size_t k = 0; k < seq.size(); ++k)
            if (keep[k]) stays[seq_pos[k]] = 1;
    }

    std::vector<std::unique_ptr<MNode>> result(n_new);
    NodeId anchor = after;
    for (std::size_t k = n_new; k-- > 0;) {
        std::unique_ptr<MNode> node;
        if (match[k] >= 0) {
            node = std::move(olds[match[k]]);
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
