/*
 * Checks that PageMirror, given the same edit lists as a TestDocument, can replay edits that
 * rebuild an equal page. Tee feeds both from one Runtime. The Editor component reshapes itself
 * through shape_signal, and each test sets that signal and settles the ManualScheduler before
 * comparing. Other cases check field states that arrive only as page events, and edits naming
 * nodes the mirror does not hold.
 */
#include "shell/page_mirror.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/test_document.h"
#include "ui/ui.h"

namespace tessaloom::shell {
namespace {

using namespace ui;

// The page and, beside it, the mirror the shell keeps of it.
struct Tee : Document {
    TestDocument page;
    PageMirror mirror;
    // Each batch goes to the page and then the mirror, so both see identical edit order.
    void apply(std::span<const Edit> edits) override {
        page.apply(edits);
        mirror.apply(edits);
    }
    // Only the page is attached to the runtime; the mirror just records edits.
    void attach(Runtime& rt) override { page.attach(rt); }
};

// A page that changes shape with its state: keyed rows reordered and removed,
// attributes set and dropped, listeners added and removed, fields and a
// radio group, a style sheet.
struct Shape {
    std::vector<std::string> rows;
    bool flag = false;
};
// Set during render so tests can drive the mounted editor, and reset at the end so it does not
// outlive the runtime.
std::optional<Signal<Shape>> shape_signal;  // the mounted editor's, set while it renders

// Rows are keyed, so reorders move existing nodes. The flag toggles the class, hides row a, swaps
// the data-x attribute for a click listener, and adds the late paragraph.
Node Editor() {
    auto shape = use_signal(Shape{{"a", "b", "c"}, false});
    auto name = use_signal(std::string("start"));
    shape_signal = shape;
    const Shape s = shape();
    std::vector<Node> rows;
    for (const auto& r : s.rows) {
        rows.push_back(el("li",
                          {id("row-" + r),
                           cls(s.flag ? "on" : "off"),
                           bool_attr("hidden", s.flag && r == "a"),
                           s.flag ? on_click([] {}) : attr("data-x", r)},
                          {r})
                           .key(r));
    }
    return el("div",
              {id("editor")},
              {
                  el("style", {raw_html("p { color: red }")}),
                  el("ul", {id("rows")}, std::move(rows)),
                  el("input", {id("name"), attr("type", "text"), value(name()), on_input([name](std::string v) {
                                   name.set(std::move(v));
                               })}),
                  el("select",
                     {id("pick"), value("two")},
                     {el("option", {attr("value", "one")}, {"one"}), el("option", {attr("value", "two")}, {"two"})}),
                  el("input", {id("r1"), attr("type", "radio"), attr("name", "g"), checked(true), on_change([] {})}),
                  el("input", {id("r2"), attr("type", "radio"), attr("name", "g"), checked(false), on_change([] {})}),
                  when(s.flag, el("p", {id("late")}, {"late"})),
              });
}

// NodeIds taken from the original are looked up in the rebuilt page, so replay must reproduce the
// same ids. Only rows present in the original are checked, since row-d appears in just some steps.
void expect_same_page(const TestDocument& original, const TestDocument& rebuilt) {
    EXPECT_TRUE(rebuilt.errors().empty()) << rebuilt.errors().front();
    EXPECT_EQ(rebuilt.html(), original.html());
    for (const char* field : {"name", "pick", "r1", "r2"}) {
        const NodeId n = original.get(field);
        ASSERT_NE(n, 0u) << field;
        EXPECT_EQ(rebuilt.value(n), original.value(n)) << field;
        EXPECT_EQ(rebuilt.checked(n), original.checked(n)) << field;
    }
    for (const char* row : {"row-a", "row-b", "row-c", "row-d"}) {
        const auto n = original.by_id(row);
        if (!n) continue;
        EXPECT_EQ(rebuilt.listens(*n, "click"), original.listens(*n, "click")) << row;
    }
    EXPECT_EQ(rebuilt.listens(original.get("name"), "input"), true);
}

// The steps toggle the flag, reorder and insert d, drop a and c, then bring a back. Each step is
// rebuilt from scratch into a fresh TestDocument.
TEST(PageMirror, RebuildsThePageItFollowedAfterEveryKindOfChange) {
    ManualScheduler sched;
    Tee doc;
    Runtime rt(sched, doc);
    rt.mount(component(Editor));
    sched.settle();

    const std::vector<Shape> steps{
        {{"a", "b", "c"}, true}, {{"c", "a", "d", "b"}, true}, {{"d", "b"}, false}, {{"b", "d", "a"}, true}};
    for (const Shape& step : steps) {
        shape_signal->set(step);
        sched.settle();
        TestDocument rebuilt;
        rebuilt.apply(doc.mirror.replay());
        SCOPED_TRACE(doc.page.html());
        expect_same_page(doc.page, rebuilt);
    }
    EXPECT_TRUE(doc.page.errors().empty()) << doc.page.errors().front();
    shape_signal.reset();
}

// Field state reaches the mirror only through note_event. r1 is expected unchecked because r2 of
// the same group "g" was checked.
TEST(PageMirror, KeepsWhatThePageReportedOfItsFields) {
    ManualScheduler sched;
    Tee doc;
    Runtime rt(sched, doc);
    rt.mount(component(Editor));
    sched.settle();
    const NodeId name = doc.page.get("name");
    const NodeId r1 = doc.page.get("r1");
    const NodeId r2 = doc.page.get("r2");
    // The page reports typing and a radio choice; the page itself unchecked
    // the other radio of the group without a word.
    doc.mirror.note_event(PageEvent{.id = name, .target = name, .type = "input", .value = "typed"});
    doc.mirror.note_event(PageEvent{.id = r2, .target = r2, .type = "change", .value = "on", .checked = true});
    const auto edits = doc.mirror.replay();
    TestDocument rebuilt;
    rebuilt.apply(edits);
    EXPECT_EQ(rebuilt.value(name), "typed");
    EXPECT_FALSE(rebuilt.checked(r1));
    EXPECT_TRUE(rebuilt.checked(r2));
}

// Traced in order: edits to unknown node 9 are dropped, and the div under unknown parent 7 stays
// detached. Removing the container 0 leaves it in place, the p is created, inserted and removed,
// and the later SetAttr on it is ignored. Nothing attached is left, so replay is empty and only
// two nodes remain.
TEST(PageMirror, IgnoresEditsNamingNodesItDoesNotHold) {
    PageMirror mirror;
    const std::vector<Edit> edits{
        {.op = Edit::Op::SetAttr, .id = 9, .name = "class", .value = "x"},
        {.op = Edit::Op::Insert, .id = 9, .parent = 0},
        {.op = Edit::Op::Create, .id = 1, .name = "div"},
        {.op = Edit::Op::Insert, .id = 1, .parent = 7},  // unknown parent: stays detached
        {.op = Edit::Op::Remove, .id = 0},               // the container stays
        {.op = Edit::Op::Create, .id = 2, .name = "p"},
        {.op = Edit::Op::Insert, .id = 2, .parent = 0},
        {.op = Edit::Op::Remove, .id = 2},
        {.op = Edit::Op::SetAttr, .id = 2, .name = "class", .value = "gone"},
    };
    mirror.apply(edits);
    EXPECT_TRUE(mirror.replay().empty());
    EXPECT_EQ(mirror.size(), 2u) << "the container and the detached div";
}

}  // namespace
}  // namespace tessaloom::shell
