#include "blocks/block_dispatch.h"

#include <gtest/gtest.h>

#include "tests/views/page.h"
#include "ui/node_data.h"

namespace tessaloom::blocks {
namespace {

using views::testing::Page;

// One block of every kind, in kind order.
std::vector<Block> one_of_each() {
    return {
        Block{tessaloom::TextBlock{"t", {1, 0}, "plain words"}},
        Block{MultipleChoiceBlock{}},
        Block{NumericInputBlock{}},
        Block{MathDisplayBlock{"m-id", {1, 0}, "x^2"}},
        Block{MathInputBlock{}},
        Block{FlashcardBlock{}},
        Block{FillInBlankBlock{}},
        Block{DragOrderBlock{}},
        Block{SliderExploreBlock{}},
        Block{RevealLadderBlock{}},
        Block{MatchPairsBlock{}},
    };
}

struct DispatchPage : Page {
    ui::Signal<BlockDispatchProps> props;
    explicit DispatchPage(Block b) : props(BlockDispatchProps{std::move(b), std::nullopt, {}}) {
        rt.mount(ui::component(Host, HostProps{props}));
        settle();
    }
    struct HostProps {
        ui::Signal<BlockDispatchProps> props;
        bool operator==(const HostProps&) const = default;
    };
    static Node Host(const HostProps& h) { return el("div", {id("host")}, {ui::component(BlockDispatch, h.props())}); }
    ui::NodeId shown() const { return doc.children(doc.get("host")).front(); }
    void show(Block b) {
        props.with_mut([&](BlockDispatchProps& p) { p.block = std::move(b); });
        settle();
    }
};

TEST(BlockDispatch, EachKindGetsItsComponent) {
    auto blocks = one_of_each();
    for (const auto& b : blocks) {
        SCOPED_TRACE(std::string(b.tag()));
        DispatchPage pg(b);
        ASSERT_EQ(pg.doc.children(pg.doc.get("host")).size(), 1u);
        auto n = pg.shown();
        switch (b.kind()) {
        case BlockKind::Text:
            EXPECT_EQ(pg.doc.attr(n, "class"), "lx-prose");
            EXPECT_EQ(pg.doc.text_content(n), "plain words");
            break;
        case BlockKind::MathDisplay:
            EXPECT_EQ(pg.doc.attr(n, "class"), "block math-display lx-block");
            EXPECT_EQ(pg.doc.text_content(n), "x^2");
            break;
        default:
            // Kinds whose component has not landed yet name their kind.
            EXPECT_EQ(pg.doc.attr(n, "class"), "block-placeholder");
            EXPECT_EQ(pg.doc.attr(n, "data-block-type"), std::string(b.tag()));
            break;
        }
    }
}

TEST(BlockDispatch, ReturnsTheComponentAloneWithoutAKey) {
    for (const auto& b : one_of_each()) {
        Node n = BlockDispatch(BlockDispatchProps{b, RuleHint{"r", {}}, {}});
        EXPECT_EQ(n.kind(), Node::Kind::Component) << b.tag();
        EXPECT_FALSE(n.has_key()) << b.tag();
    }
}

TEST(BlockDispatch, SameKindKeepsTheMountedComponentAnotherKindReplacesIt) {
    DispatchPage pg(Block{tessaloom::TextBlock{"a", {1, 0}, "first"}});
    auto before = pg.shown();
    pg.show(Block{tessaloom::TextBlock{"b", {1, 0}, "second"}});
    EXPECT_EQ(pg.shown(), before);
    EXPECT_EQ(pg.doc.text_content(before), "second");
    pg.show(Block{MathDisplayBlock{"m", {1, 0}, "y"}});
    EXPECT_FALSE(pg.doc.exists(before));
    EXPECT_EQ(pg.doc.text_content(pg.shown()), "y");
}

}  // namespace
}  // namespace tessaloom::blocks
