// The diff against a fresh mount: after any sequence of renders, the page is
// exactly what mounting the last tree from scratch gives (attributes and
// their order included), the document never
// sees a malformed edit, and kept rows keep their nodes.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ui/test_document.h"
#include "ui/ui.h"

namespace tessaloom::ui {
namespace {

// One attribute of an element row: a name and a value, or a boolean
// attribute on or off. Names repeat and booleans sit anywhere in the list.
struct AttrPick {
    int name;   // index into kAttrNames
    int value;  // -1: boolean off, 0: boolean on, >0: attribute with that value
    bool operator==(const AttrPick&) const = default;
};
constexpr const char* kAttrNames[] = {"class", "title", "hidden", "disabled", "data-x"};

// One row: a key (or none), and what it renders as.
struct Item {
    int key;   // -1: unkeyed
    int kind;  // 0 element, 1 text, 2 fragment of two, 3 component, 4 nothing, 5 component rendering nothing/fragment
    int label;
    std::vector<AttrPick> attrs{};  // element rows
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
    case 0: {
        std::vector<Prop> props;
        for (const AttrPick& a : it.attrs) {
            std::string name = kAttrNames[a.name];
            if (a.value <= 0) props.push_back(bool_attr(name, a.value == 0));
            else props.push_back(attr(name, std::string("v").append(std::to_string(a.value))));
        }
        n = el("p", std::move(props), {l});
        break;
    }
    case 1:
        n = text(std::string("t").append(l));
        break;
    case 2:
        n = fragment({el("em", {}, {l}), text(std::string("f").append(l))});
        break;
    case 3:
        n = component(Cell, CellProps{it.label});
        break;
    case 4:
        n = none();
        break;
    default:
        n = component(Shifty, CellProps{it.label});
        break;
    }
    return it.key >= 0 ? std::move(n).key(std::string("k").append(std::to_string(it.key))) : n;
}

Prop title_attr(std::string v) { return attr("title", std::move(v)); }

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
    std::uniform_int_distribution<int> n_attrs(0, 5), name(0, 4), value(-1, 3);
    Items v(static_cast<std::size_t>(len(rng)));
    for (auto& it : v) {
        it = Item{keyed_only || coin(rng) ? key(rng) : -1, kind(rng), label(rng)};
        if (it.kind == 0)
            for (int a = n_attrs(rng); a > 0; --a) it.attrs.push_back(AttrPick{name(rng), value(rng)});
    }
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
            // The text shows every attribute with its value, in page order.
            ASSERT_EQ(doc.html(), fresh.html()) << "trial " << trial << " step " << step;
        }
    }
}

// Attribute lists rendered one after another: the page ends as a fresh
// mount of the last list leaves it, values and order alike.
struct AttrsProps {
    Signal<std::vector<Prop>> props;
    bool operator==(const AttrsProps&) const = default;
};
Node AttrsEl(const AttrsProps& p) { return el("p", p.props(), {"x"}); }

TEST(UiDiff, AttributesEndAsAFreshMountLeavesThem) {
    struct Case {
        const char* what;
        std::vector<std::vector<Prop>> renders;
        const char* html;
    };
    const std::vector<Case> cases = {
        {"a repeated name keeps its last value", {{cls("a")}, {cls("b"), cls("a")}}, R"(<p class="a">x</p>)"},
        {"a repeated name keeps its first place",
         {{id("i")}, {cls("a"), id("i"), cls("b")}},
         R"(<p class="b" id="i">x</p>)"},
        {"a boolean turned off last is absent",
         {{bool_attr("hidden", false)}, {bool_attr("hidden", true), cls("c"), bool_attr("hidden", false)}},
         R"(<p class="c">x</p>)"},
        {"a boolean turned on before others takes its place",
         {{cls("c"), title_attr("t")}, {bool_attr("hidden", true), cls("c"), title_attr("t")}},
         R"(<p hidden class="c" title="t">x</p>)"},
        {"booleans back on keep their order",
         {{bool_attr("disabled", true), bool_attr("hidden", true)},
          {bool_attr("disabled", false), bool_attr("hidden", true)},
          {bool_attr("disabled", true), bool_attr("hidden", true)}},
         R"(<p disabled hidden>x</p>)"},
        {"a swap of two", {{cls("c"), id("i")}, {id("i"), cls("c")}}, R"(<p id="i" class="c">x</p>)"},
    };
    for (const Case& c : cases) {
        ManualScheduler sched;
        TestDocument doc;
        Runtime rt(sched, doc);
        Signal<std::vector<Prop>> props(c.renders.front());
        rt.mount(component(AttrsEl, AttrsProps{props}));
        for (std::size_t k = 1; k < c.renders.size(); ++k) {
            props.set(c.renders[k]);
            sched.run_pending();
        }
        EXPECT_EQ(doc.html(), c.html) << c.what;
        EXPECT_TRUE(doc.errors().empty()) << c.what << ": " << doc.errors().front();
        ManualScheduler s2;
        TestDocument fresh;
        Runtime rt2(s2, fresh);
        rt2.mount(component(AttrsEl, AttrsProps{Signal<std::vector<Prop>>(c.renders.back())}));
        EXPECT_EQ(fresh.html(), c.html) << c.what << " (fresh)";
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
