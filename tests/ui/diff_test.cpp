// The diff against a fresh mount: after any sequence of renders, the page is
// exactly what mounting the last tree from scratch gives, the document never
// sees a malformed edit, and kept rows keep their nodes.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ui/ui.h"

namespace tessaloom::ui {
namespace {

// One row: a key (or none), and what it renders as.
struct Item {
    int key;   // -1: unkeyed
    int kind;  // 0 element, 1 text, 2 fragment of two, 3 component, 4 nothing, 5 component rendering nothing/fragment
    int label;
    bool operator==(const Item&) const = default;
};
using Items = std::vector<Item>;

struct CellProps {
    int label;
    bool operator==(const CellProps&) const = default;
};
Node Cell(const CellProps& p) { return el("b", {attr("data-l", std::to_string(p.label))}, {std::to_string(p.label)}); }
Node Shifty(const CellProps& p) {
    if (p.label % 3 == 0) return none();
    if (p.label % 3 == 1) return fragment({text(std::string("s").append(std::to_string(p.label))), el("i", {}, {"i"})});
    return el("u", {}, {std::to_string(p.label)});
}

Node render_item(const Item& it) {
    std::string l = std::to_string(it.label);
    Node n;
    switch (it.kind) {
    case 0: n = el("p", {cls(std::string("c").append(l)), bool_attr("hidden", it.label % 2 == 0)}, {l}); break;
    case 1: n = text(std::string("t").append(l)); break;
    case 2: n = fragment({el("em", {}, {l}), text(std::string("f").append(l))}); break;
    case 3: n = component(Cell, CellProps{it.label}); break;
    case 4: n = none(); break;
    default: n = component(Shifty, CellProps{it.label}); break;
    }
    return it.key >= 0 ? std::move(n).key(std::string("k").append(std::to_string(it.key))) : n;
}

struct ListProps {
    Signal<Items> items;
    bool operator==(const ListProps&) const = default;
};
Node List(const ListProps& p) {
    std::vector<Node> inner;
    for (const Item& it : p.items()) inner.push_back(render_item(it));
    // The list sits between siblings, inside a fragment, to test the anchors.
    return el("div", {id("root")}, {el("h1", {}, {"head"}), fragment(std::move(inner)), el("footer", {}, {"foot"})});
}

Items random_items(std::mt19937& rng, bool keyed_only) {
    std::uniform_int_distribution<int> len(0, 9), key(0, 7), kind(0, 5), label(0, 5), coin(0, 3);
    Items v(static_cast<std::size_t>(len(rng)));
    for (auto& it : v) it = Item{keyed_only || coin(rng) ? key(rng) : -1, kind(rng), label(rng)};
    return v;
}

TEST(UiDiff, AnySequenceOfRendersEndsAsAFreshMountWould) {
    std::mt19937 rng(7);
    for (int trial = 0; trial < 300; ++trial) {
        ManualScheduler sched;
        TestDocument doc;
        Runtime rt(sched, doc);
        Signal<Items> items(random_items(rng, trial % 2 == 0));
        rt.mount(component(List, ListProps{items}));
        for (int step = 0; step < 8; ++step) {
            Items next = random_items(rng, trial % 2 == 0);
            items.set(next);
            sched.run_pending();
            ASSERT_TRUE(doc.errors().empty()) << "trial " << trial << " step " << step << ": " << doc.errors().front();
            ManualScheduler s2;
            TestDocument fresh;
            Runtime rt2(s2, fresh);
            rt2.mount(component(List, ListProps{Signal<Items>(next)}));
            ASSERT_EQ(doc.html(), fresh.html()) << "trial " << trial << " step " << step;
        }
    }
}

// A permutation of unique keys: no node is created or removed, and only the
// rows outside the longest run already in order move.
TEST(UiDiff, PermutationsMoveOnlyWhatLeavesTheLongestRun) {
    std::mt19937 rng(11);
    for (int trial = 0; trial < 200; ++trial) {
        Items from;
        for (int k = 0; k < 12; ++k) from.push_back(Item{k, 0, k});
        Items to = from;
        std::shuffle(to.begin(), to.end(), rng);
        // Longest increasing run of old positions in the new order.
        std::vector<int> tails;
        for (const Item& it : to) {
            auto p = std::lower_bound(tails.begin(), tails.end(), it.key);
            if (p == tails.end()) tails.push_back(it.key);
            else *p = it.key;
        }
        ManualScheduler sched;
        TestDocument doc;
        Runtime rt(sched, doc);
        Signal<Items> items(from);
        rt.mount(component(List, ListProps{items}));
        auto node_of = [&](int label) { return doc.by_text(std::to_string(label)).front(); };
        std::vector<NodeId> before;
        for (int k = 0; k < 12; ++k) before.push_back(node_of(k));
        doc.clear_log();
        items.set(to);
        sched.run_pending();
        EXPECT_EQ(doc.count(Edit::Op::Create) + doc.count(Edit::Op::Remove) + doc.count(Edit::Op::Text), 0u);
        EXPECT_EQ(doc.count(Edit::Op::Move), 12 - tails.size());
        EXPECT_EQ(doc.log().size(), doc.count(Edit::Op::Move));
        for (int k = 0; k < 12; ++k) EXPECT_EQ(node_of(k), before[static_cast<std::size_t>(k)]);
    }
}

}  // namespace
}  // namespace tessaloom::ui
