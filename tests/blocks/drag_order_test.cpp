/*
 * Tests the drag-order block. Its rows start in the reverse of the item list, a tap on two rows
 * swaps them, and a drag and drop moves one row to another's place. The check button grades the
 * current order against the block's right order through the answer callback. Helpers find the rows
 * by class, read their numbered texts and spot the selection by its highlight colour.
 */
#include <gtest/gtest.h>

#include "answer_helpers.h"
#include "blocks/drag_order.h"

namespace tessaloom::blocks {
namespace {

using namespace testing;

// Each item's text is "item " plus its id, so a row reads as its number then that text, like
// "1.item C".
DragOrderBlock steps(std::vector<std::string> ids, std::vector<std::string> correct, std::string id = "d1") {
    DragOrderBlock b;
    b.id = std::move(id);
    b.version = {1, 0};
    b.prompt = "Sắp xếp các bước";
    for (const auto& i : ids) b.items.push_back(DragItem{i, "item " + i});
    b.correct_order = std::move(correct);
    b.explanation = "Đúng thứ tự.";
    return b;
}

std::vector<ui::NodeId> rows(const BlockPage& pg) { return pg.doc.by_class("lx-draggable"); }
std::vector<std::string> row_texts(const BlockPage& pg) {
    std::vector<std::string> out;
    for (auto r : rows(pg)) out.push_back(pg.doc.text_content(r));
    return out;
}
bool highlighted(const BlockPage& pg, std::size_t i) {
    // The selected row is marked only by this colour in its style.
    return pg.style_of(rows(pg).at(i)).find("#fff3bf") != std::string::npos;
}
void check(BlockPage& pg) { pg.click(pg.only("Kiểm tra thứ tự")); }

TEST(DragOrder, StartsReversedWithTheExactRow) {
    BlockPage pg;
    Answers answers;
    pg.mount(DragOrderRender,
             DragOrderRenderProps{steps({"A", "B", "C"}, {"C", "B", "A"}), std::nullopt, answers.callback()});
    EXPECT_EQ(pg.cls_of(pg.root()), "block drag-order lx-block ");
    EXPECT_EQ(row_texts(pg), (std::vector<std::string>{"1.item C", "2.item B", "3.item A"}));
    EXPECT_EQ(pg.doc.html(rows(pg).front()),
              "<button class=\"lx-draggable \" style=\"padding:0.65rem;background:#f8f9fa;border:1px solid "
              "#dee2e6;border-radius:4px;cursor:pointer;text-align:left;display:flex;align-items:center;gap:0.5rem;\" "
              "draggable><span style=\"color:#6c757d;font-variant-numeric:tabular-nums;width:1.5em;\">1.</span>item "
              "C</button>");
    EXPECT_TRUE(pg.shows("Nhấn 2 mục để đổi vị trí, hoặc kéo thả để sắp xếp lại."));
    EXPECT_EQ(pg.doc.html(feedback(pg)), "<div></div>");
    check(pg);
    // Checking twice reports twice; each check grades again.
    check(pg);
    EXPECT_EQ(answers.seen, (std::vector<bool>{true, true}));
    EXPECT_EQ(praise(pg), "Chính xác — Đúng thứ tự.");
}

TEST(DragOrder, TapToSwap) {
    BlockPage pg;
    pg.mount(DragOrderRender, DragOrderRenderProps{steps({"a", "b", "c"}, {}), std::nullopt, {}});
    pg.click(rows(pg)[0]);
    EXPECT_TRUE(highlighted(pg, 0));
    // The second tap swaps the selected row 0 with row 2: c, b, a becomes a, b, c, and the
    // selection clears.
    pg.click(rows(pg)[2]);
    EXPECT_EQ(row_texts(pg), (std::vector<std::string>{"1.item a", "2.item b", "3.item c"}));
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(highlighted(pg, i));
    pg.click(rows(pg)[1]);
    EXPECT_TRUE(highlighted(pg, 1));
    // Tapping the selected row again clears the selection without a swap.
    pg.click(rows(pg)[1]);
    EXPECT_FALSE(highlighted(pg, 1));
}

TEST(DragOrder, DragAndDrop) {
    BlockPage pg;
    Answers answers;
    // Shown reversed: d, c, b, a.
    pg.mount(DragOrderRender,
             DragOrderRenderProps{steps({"d", "c", "b", "a"}, {"b", "c", "a", "d"}), std::nullopt, answers.callback()});
    auto r = rows(pg);
    pg.doc.drag_start(r[0]);
    pg.settle();
    EXPECT_EQ(pg.cls_of(rows(pg)[0]), "lx-draggable lx-dragging");
    EXPECT_FALSE(pg.doc.drag_over(rows(pg)[2])) << "a row accepts a drop";
    EXPECT_FALSE(pg.doc.drop(rows(pg)[2]));
    pg.doc.drag_end(rows(pg)[0]);
    pg.settle();
    // The dragged row takes the drop row's place: in a, b, c, d, dropping a on row 2 gives b, c,
    // a, d, which matches the right order.
    EXPECT_EQ(row_texts(pg), (std::vector<std::string>{"1.item b", "2.item c", "3.item a", "4.item d"}));
    // drag_end removes the dragging class from the moved row.
    EXPECT_EQ(pg.cls_of(rows(pg)[2]), "lx-draggable ");
    check(pg);
    EXPECT_EQ(answers.seen, std::vector<bool>{true});

    // A drop on the row itself, and a drop with no drag recorded, change nothing.
    pg.doc.drag_start(rows(pg)[1]);
    pg.doc.drop(rows(pg)[1]);
    pg.settle();
    // The drop on row 1 already used up the recorded drag, so this drop has no source and must
    // move nothing.
    pg.doc.drop(rows(pg)[3]);
    pg.settle();
    EXPECT_EQ(row_texts(pg), (std::vector<std::string>{"1.item b", "2.item c", "3.item a", "4.item d"}));
    // Moving rows does not clear the earlier grade.
    EXPECT_EQ(pg.cls_of(pg.root()), "block drag-order lx-block lx-pulse-correct") << "moving rows keeps the praise";
}

TEST(DragOrder, ASelectionStaysByPlaceThroughADrop) {
    BlockPage pg;
    pg.mount(DragOrderRender, DragOrderRenderProps{steps({"c", "b", "a"}, {}), std::nullopt, {}});  // a, b, c
    pg.click(rows(pg)[0]);
    pg.doc.drag_start(rows(pg)[2]);
    // Dropping c, from row 2, on row 0 gives c, a, b.
    pg.doc.drop(rows(pg)[0]);
    pg.settle();
    EXPECT_EQ(row_texts(pg), (std::vector<std::string>{"1.item c", "2.item a", "3.item b"}));
    // The selection stays on row 0, now holding c, so it follows the place and not the item.
    EXPECT_TRUE(highlighted(pg, 0));
    pg.click(rows(pg)[2]);
    // Swapping places 0 and 2 then turns c, a, b into b, a, c.
    EXPECT_EQ(row_texts(pg), (std::vector<std::string>{"1.item b", "2.item a", "3.item c"}));
}

TEST(DragOrder, ListsThatCanNeverBeRight) {
    struct Case {
        const char* name;
        DragOrderBlock block;
        bool right;
    };
    // An order of another length or with an id no item has is never right; two empty lists count
    // as right.
    const Case cases[] = {
        {"shorter right order", steps({"b", "a"}, {"a"}), false},
        {"longer right order", steps({"b", "a"}, {"a", "b", "c"}), false},
        {"unknown id", steps({"b", "a"}, {"a", "x"}), false},
        {"no items, no order", steps({}, {}), true},
        {"no items, an order", steps({}, {"a"}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BlockPage pg;
        Answers answers;
        pg.mount(DragOrderRender, DragOrderRenderProps{c.block, sample_rule(), answers.callback()});
        check(pg);
        EXPECT_EQ(answers.seen, std::vector<bool>{c.right});
        if (!c.right) {
            // The rule box lists the rule's examples alone, with no added lines that would give
            // the right order away.
            EXPECT_EQ(rule_box(pg).examples, sample_rule().pattern_examples) << "the order is never shown";
        }
    }
}

TEST(DragOrder, ARowShowsTheTextOfTheFirstItemWithItsId) {
    BlockPage pg;
    auto b = steps({}, {"a", "a"});
    b.items = {DragItem{"a", "first"}, DragItem{"a", "second"}};
    Answers answers;
    pg.mount(DragOrderRender, DragOrderRenderProps{b, std::nullopt, answers.callback()});
    // Both rows share id a, and each shows the text of the first item with that id; the order a, a
    // is right.
    EXPECT_EQ(row_texts(pg), (std::vector<std::string>{"1.first", "2.first"}));
    check(pg);
    EXPECT_EQ(answers.seen, std::vector<bool>{true});
}

TEST(DragOrder, MarkupInTheTextsShowsLiterally) {
    BlockPage pg;
    const std::string hostile = "<b>x</b> & \"q\" 'a'";
    auto b = steps({"a"}, {"a"});
    b.prompt = hostile;
    b.items[0].text = hostile;
    b.explanation = hostile;
    pg.mount(DragOrderRender, DragOrderRenderProps{b, std::nullopt, {}});
    // The prompt, row text and praise all show the markup as literal characters, and no b element
    // is created.
    EXPECT_EQ(pg.doc.text_content(pg.first("p")), hostile);
    EXPECT_EQ(row_texts(pg), std::vector<std::string>{"1." + hostile});
    check(pg);
    EXPECT_EQ(praise(pg), "Chính xác — " + hostile);
    EXPECT_TRUE(pg.doc.by_tag("b").empty());
}

}  // namespace
}  // namespace tessaloom::blocks
