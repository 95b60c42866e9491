/*
 * Checks that BlockDispatch picks the component for each block kind and passes it the rule, the
 * answer callback and the answerable flag. DispatchPage wraps the dispatched component in a host
 * div and swaps blocks through a props signal. Tests can therefore see whether a new block reuses
 * the mounted component. Direct calls check the node BlockDispatch returns and the text
 * praise_explanation chooses.
 */
#include "blocks/block_dispatch.h"

#include <gtest/gtest.h>

#include "tests/views/page.h"
#include "ui/node_data.h"

namespace tessaloom::blocks {
namespace {

using views::testing::Page;

// One block of every kind, in kind order.
std::vector<Block> one_of_each() {
    // TextBlock is qualified because inside tessaloom::blocks the bare name is the text component,
    // as display_blocks_test mounts it; most kinds are default-constructed since this list only
    // checks which component appears.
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
    // The block starts with no rule and an empty callback; tests set those later through props.
    explicit DispatchPage(Block b) : props(BlockDispatchProps{std::move(b), std::nullopt, {}}) {
        rt.mount(ui::component(Host, HostProps{props}));
        settle();
    }
    struct HostProps {
        ui::Signal<BlockDispatchProps> props;
        bool operator==(const HostProps&) const = default;
    };
    // The host div gives the dispatched component a fixed parent, so shown() can find it and
    // compare node ids across block changes.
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
        case BlockKind::MultipleChoice:
            // A class ending in a blank is the answer container class in its unanswered state; the
            // text, math display, slider and ladder containers have no such blank.
            EXPECT_EQ(pg.doc.attr(n, "class"), "lx-block ");
            EXPECT_EQ(pg.doc.attr(n, "style"), "background:#f8f9fa;border-radius:8px;padding:1rem;margin:0.75rem 0;");
            break;
        case BlockKind::NumericInput:
            EXPECT_EQ(pg.doc.attr(n, "class"), "block numeric-input lx-block ");
            break;
        case BlockKind::MathInput:
            EXPECT_EQ(pg.doc.attr(n, "class"), "block math-input lx-block ");
            break;
        case BlockKind::Flashcard:
            // The flashcard is checked by its first child, the card itself.
            EXPECT_EQ(pg.doc.attr(pg.doc.children(n).front(), "class"), "lx-card");
            break;
        case BlockKind::FillInBlank:
            EXPECT_EQ(pg.doc.attr(n, "class"), "lx-block ");
            EXPECT_EQ(pg.doc.attr(n, "style"), "margin:0.75rem 0;");
            break;
        case BlockKind::DragOrder:
            EXPECT_EQ(pg.doc.attr(n, "class"), "block drag-order lx-block ");
            break;
        case BlockKind::SliderExplore:
            EXPECT_EQ(pg.doc.attr(n, "class"), "block slider-explore");
            break;
        case BlockKind::RevealLadder:
            EXPECT_EQ(pg.doc.attr(n, "class"), "block reveal-ladder");
            break;
        case BlockKind::MatchPairs:
            EXPECT_EQ(pg.doc.attr(n, "class"), "block match-pairs lx-block ");
            break;
        }
    }
}

TEST(BlockDispatch, ReturnsTheComponentAloneWithoutAKey) {
    for (const auto& b : one_of_each()) {
        Node n = BlockDispatch(BlockDispatchProps{b, RuleHint{"r", {}}, {}});
        // The returned node carries no key; the next test shows a new block of the same kind then
        // keeps the mounted component even with a different id.
        EXPECT_EQ(n.kind(), Node::Kind::Component) << b.tag();
        EXPECT_FALSE(n.has_key()) << b.tag();
    }
}

TEST(BlockDispatch, SameKindKeepsTheMountedComponentAnotherKindReplacesIt) {
    DispatchPage pg(Block{tessaloom::TextBlock{"a", {1, 0}, "first"}});
    auto before = pg.shown();
    pg.show(Block{tessaloom::TextBlock{"b", {1, 0}, "second"}});
    // Same kind: the node id is unchanged and its text is updated, though the block id changed
    // from a to b.
    EXPECT_EQ(pg.shown(), before);
    EXPECT_EQ(pg.doc.text_content(before), "second");
    pg.show(Block{MathDisplayBlock{"m", {1, 0}, "y"}});
    // Another kind removes the old node altogether.
    EXPECT_FALSE(pg.doc.exists(before));
    EXPECT_EQ(pg.doc.text_content(pg.shown()), "y");
}

// A question shown while the player waits for something else: every control
// of the six answerable components is disabled and a click reports nothing.
TEST(BlockDispatch, AQuestionThatTakesNoAnswerIsDisabledAndReportsNothing) {
    std::vector<bool> seen;
    const Version v{1, 0};
    const std::vector<Block> blocks = {
        Block{MultipleChoiceBlock{"q", v, "?", {{"a", "A"}, {"b", "B"}}, "a", std::nullopt}},
        Block{NumericInputBlock{"n", v, "?", 1.0, std::nullopt, std::nullopt, "x", std::nullopt}},
        Block{MathInputBlock{"m", v, "?", "", {}, "e", std::nullopt}},
        Block{FillInBlankBlock{"f", v, "___", {""}, std::nullopt}},
        Block{DragOrderBlock{"d", v, "?", {{"a", "A"}}, {"a"}, std::nullopt}},
        Block{MatchPairsBlock{"p", v, "?", {{"L", "R"}}, std::nullopt}},
    };
    for (const auto& b : blocks) {
        SCOPED_TRACE(b.tag());
        DispatchPage pg(b);
        // A recording callback is set together with answerable false, so any report seen would
        // come from a control that should have been disabled.
        pg.props.with_mut([&](BlockDispatchProps& p) {
            p.on_answer = [&seen](bool right) { seen.push_back(right); };
            p.answerable = false;
        });
        pg.settle();
        std::vector<ui::NodeId> controls = pg.doc.by_tag("input");
        for (auto n : pg.doc.by_tag("button")) controls.push_back(n);
        // Asserting that controls exist keeps the loop from passing with nothing checked.
        ASSERT_FALSE(controls.empty());
        // Each of these would be a right answer on a question taking answers.
        for (auto n : controls) {
            EXPECT_TRUE(pg.doc.attr(n, "disabled").has_value()) << pg.doc.html(n);
            pg.doc.click(n);
            pg.settle();
        }
        // The container class still ends in the blank of the unanswered state, so no click graded
        // the question.
        EXPECT_EQ(pg.doc.attr(pg.shown(), "class").value_or("").back(), ' ') << "no state class";
    }
    EXPECT_TRUE(seen.empty());
}

TEST(BlockDispatch, ThePraiseCarriesTheExplanationOfTheBlock) {
    // Every block in one_of_each gives an empty string.
    for (const auto& b : one_of_each()) EXPECT_EQ(praise_explanation(b), "") << b.tag();
    EXPECT_EQ(praise_explanation(Block{NumericInputBlock{"n", {1, 0}, "?", 1.0, {}, {}, "x", "Vì thế."}}), "Vì thế.");
    // A blank explanation comes back as is, not trimmed.
    EXPECT_EQ(praise_explanation(Block{MatchPairsBlock{"p", {1, 0}, "?", {}, " "}}), " ");
}

// The rule and the callback reach the answerable components: a wrong answer
// shows the step's rule and is reported; the next block of the same kind is
// shown in the same component, with the answer state the first one left.
TEST(BlockDispatch, RuleAndCallbackReachTheAnswerableComponents) {
    std::vector<bool> seen;
    // Option a is right, so clicking the second input answers wrong and clicking the first answers
    // right.
    MultipleChoiceBlock first{"q1", {1, 0}, "Một?", {{"a", "đúng"}, {"b", "sai"}}, "a", std::nullopt};
    DispatchPage pg(Block{first});
    pg.props.with_mut([&](BlockDispatchProps& p) {
        p.rule = RuleHint{"Quy tắc", {"ví dụ"}};
        p.on_answer = [&seen](bool right) { seen.push_back(right); };
    });
    pg.settle();
    const auto container = pg.shown();
    pg.doc.click(pg.doc.by_tag("input").at(1));
    pg.settle();
    // The wrong answer adds the shake class, and the overlay shows the rule and example passed
    // through props.
    EXPECT_EQ(pg.doc.attr(container, "class"), "lx-block lx-shake");
    EXPECT_FALSE(pg.doc.by_text("Quy tắc").empty());
    EXPECT_FALSE(pg.doc.by_text("ví dụ").empty());
    pg.doc.click(pg.doc.by_tag("input").at(0));
    pg.settle();
    // With no explanation, the praise falls back to the stock sentence.
    EXPECT_FALSE(pg.doc.by_text("Chính xác — lập luận rất tốt.").empty()) << "no explanation: the stock praise";

    MultipleChoiceBlock second{"q2", {1, 0}, "Hai?", {{"x", "sai"}, {"y", "đúng"}}, "y", "Vì vậy."};
    pg.show(Block{second});
    EXPECT_EQ(pg.shown(), container);
    // The second block lands in the same container and keeps the right-answer class the first one
    // left, before any answer to it.
    EXPECT_EQ(pg.doc.attr(container, "class"), "lx-block lx-pulse-correct");
    EXPECT_FALSE(pg.doc.by_text("Hai?").empty());
    // The second input is option y, the right one here, and the praise now carries this block's
    // explanation.
    pg.doc.click(pg.doc.by_tag("input").at(1));
    pg.settle();
    EXPECT_FALSE(pg.doc.by_text("Chính xác — Vì vậy.").empty());
    // Three reports: wrong then right on the first block, right on the second.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true}));
}

}  // namespace
}  // namespace tessaloom::blocks
