/*
 * Checks the JSON that passes between the runtime and the page. edits_to_json turns a batch of
 * edits into one array, with one object per edit that carries an "op" name and only the fields
 * that op uses. parse_page_event reads the page's event objects, and page_event_to_json writes
 * them back, so an event can make the round trip. Each test compares exact text, so key order and
 * escaping are part of what is checked. Malformed input comes back as an error value instead of an
 * event.
 */
#include <gtest/gtest.h>

#include "ui/ui.h"

namespace tessaloom::ui {
namespace {

// Edits that leave a field unset show which fields each op writes and which it leaves out.
TEST(UiWire, EditsAsJson) {
    std::vector<Edit> edits{
        {.op = Edit::Op::Create, .id = 1, .name = "div"},
        {.op = Edit::Op::Text, .id = 2, .value = "a\"b\\c\n\x01 é"},
        {.op = Edit::Op::SetAttr, .id = 1, .name = "class", .value = "x"},
        {.op = Edit::Op::RemoveAttr, .id = 1, .name = "disabled"},
        {.op = Edit::Op::SetProp, .id = 3, .name = "value", .value = "v"},
        {.op = Edit::Op::SetProp, .id = 3, .name = "checked", .flag = true},
        {.op = Edit::Op::Insert, .id = 1, .parent = 0, .before = 0},
        {.op = Edit::Op::Move, .id = 1, .parent = 4, .before = 5},
        {.op = Edit::Op::Listen, .id = 1, .name = "click", .stop_propagation = true},
        {.op = Edit::Op::Unlisten, .id = 1, .name = "click"},
        {.op = Edit::Op::SetHtml, .id = 6, .value = "a>b{}"},
        {.op = Edit::Op::Focus, .id = 3},
        {.op = Edit::Op::Remove, .id = 1},
    };
    // Insert with before = 0 is written as "before":null, while move keeps its number. Insert and
    // move put "parent" before "id". A checked SetProp writes a JSON boolean in "value", and
    // listen always writes both flags, even one left false.
    EXPECT_EQ(edits_to_json(edits),
              R"([{"op":"create","id":1,"tag":"div"},)"
              R"({"op":"text","id":2,"text":"a\"b\\c\n\u0001 é"},)"
              R"({"op":"set_attr","id":1,"name":"class","value":"x"},)"
              R"({"op":"remove_attr","id":1,"name":"disabled"},)"
              R"({"op":"set_prop","id":3,"name":"value","value":"v"},)"
              R"({"op":"set_prop","id":3,"name":"checked","value":true},)"
              R"({"op":"insert","parent":0,"id":1,"before":null},)"
              R"({"op":"move","parent":4,"id":1,"before":5},)"
              R"({"op":"listen","id":1,"event":"click","prevent_default":false,"stop_propagation":true},)"
              R"({"op":"unlisten","id":1,"event":"click"},)"
              R"({"op":"set_html","id":6,"html":"a>b{}"},)"
              R"({"op":"focus","id":3},)"
              R"({"op":"remove","id":1}])");
    // An empty batch still gives a valid array, never an empty string.
    EXPECT_EQ(edits_to_json({}), "[]");
}

TEST(UiWire, TextThatIsNotUtf8ReachesThePageWithReplacementCharacters) {
    // "\uFFFD" in these literals is the replacement character itself.
    const std::pair<std::string, std::string> cases[] = {
        {"plain é 😀 ✓", "plain é 😀 ✓"},
        {"a\xFF"
         "b",
         "a\uFFFD"
         "b"},               // not a lead byte
        {"\xC3", "\uFFFD"},  // cut short at the end
        {"\xE2\x9C"
         "x",
         "\uFFFD"
         "x"},                                             // cut short: one replacement
        {"\xC0\xAF", "\uFFFD\uFFFD"},                      // overlong
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xF0\x9F\x98", "\uFFFD"},
        {"\xE2\x9C"
         "é",
         "\uFFFD"
         "é"},  // cut short by a character that follows: one replacement, then "é" whole
        {"\xF0\x9F\x98"
         "😀",
         "\uFFFD"
         "😀"},
    };
    // Each input goes alone into a Text edit, and the whole array is compared. Bad bytes become
    // replacement characters in the output instead of making the call fail.
    for (const auto& [in, want] : cases) {
        std::vector<Edit> e{{.op = Edit::Op::Text, .id = 1, .value = in}};
        EXPECT_EQ(edits_to_json(e), R"([{"op":"text","id":1,"text":")" + want + R"("}])") << in;
    }
}

TEST(UiWire, PageEventsRead) {
    auto e = parse_page_event(R"( {"id":12,"target":14,"type":"keydown","key":"\u0110","value":"a\nb","checked":true,)"
                              R"("ctrl":true,"shift":false,"alt":true,"meta":false,"extra":{"x":[1,2,{"y":null}]}} )");
    ASSERT_TRUE(e.has_value()) << e.error();
    EXPECT_EQ(e->id, 12u);
    EXPECT_EQ(e->target, 14u);
    EXPECT_EQ(e->type, "keydown");
    EXPECT_EQ(e->key, "Đ");
    EXPECT_EQ(e->value, "a\nb");
    EXPECT_EQ(e->checked, true);
    EXPECT_TRUE(e->ctrl && e->alt && !e->shift && !e->meta);

    // Writing the event out and reading it back must give the same key and value, including the
    // newline.
    auto back = parse_page_event(page_event_to_json(*e));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->key, e->key);
    EXPECT_EQ(back->value, e->value);

    // A null "value" reads as an empty optional, not as an empty string.
    auto minimal = parse_page_event(R"({"type":"click","id":3,"value":null})");
    ASSERT_TRUE(minimal.has_value());
    EXPECT_EQ(minimal->target, 3u);  // the listener's node when no target is given
    EXPECT_FALSE(minimal->value.has_value());
    EXPECT_EQ(minimal->detail, 0u) << "no click count: a click the page made";
}

// A pointer's click carries its click count; one the page makes from a key
// press carries 0, and both survive the trip.
TEST(UiWire, PageEventsCarryTheClickCount) {
    // Count 0 round-trips as well as 1 and 2, so a click the page made stays apart from a
    // pointer's click.
    for (const std::uint64_t count : {0u, 1u, 2u}) {
        auto e = parse_page_event(R"({"id":5,"type":"click","detail":)" + std::to_string(count) + "}");
        ASSERT_TRUE(e.has_value()) << e.error();
        EXPECT_EQ(e->detail, count);
        auto back = parse_page_event(page_event_to_json(*e));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->detail, count);
    }
}

TEST(UiWire, BadPageEventsAreErrors) {
    // Each line breaks one rule: missing id or type, an id that is negative, fractional, a string
    // or past 64 bits, wrong types for flags or detail, text after the object, a trailing comma, a
    // lone surrogate escape, or raw bytes that are not UTF-8.
    const char* bad[] = {
        "",
        "[]",
        "{",
        R"({"type":"click"})",
        R"({"id":1})",
        R"({"id":-1,"type":"click"})",
        R"({"id":1.5,"type":"click"})",
        R"({"id":"1","type":"click"})",
        R"({"id":1,"type":3})",
        R"({"id":1,"type":"click","ctrl":"yes"})",
        R"({"id":1,"type":"click","detail":-1})",
        R"({"id":1,"type":"click","detail":"1"})",
        R"({"id":1,"type":"click"} x)",
        R"({"id":1,"type":"cl\ud800ick"})",
        R"({"id":1,"type":"click",})",
        R"({"id":99999999999999999999999,"type":"click"})",
        "{\"id\":1,\"type\":\"\xff\"}",
        "{\"id\":1,\"type\":\"click\",\"value\":\"a\xc3\"}",
    };
    for (const char* b : bad) EXPECT_FALSE(parse_page_event(b).has_value()) << b;
}

}  // namespace
}  // namespace tessaloom::ui
