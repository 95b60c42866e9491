// The in-memory document reports what a real page reports: the values of
// number and range fields after the page's sanitization, read from the table
// the end-to-end suite also types into real fields.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "schema/text_reader.h"
#include "ui/test_document.h"
#include "ui/ui.h"

namespace tessaloom::ui {
namespace {

std::filesystem::path support_dir() {
    // ctest names the source folder; run by hand, this file's path does.
    const char* src = std::getenv("TESSALOOM_SOURCE_DIR");
    std::filesystem::path root =
        src ? std::filesystem::path(src) : std::filesystem::path(__FILE__).parent_path() / ".." / "..";
    return root / "tests" / "support";
}

JsonValue load_cases() {
    std::ifstream in(support_dir() / "field_value_cases.json", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    auto v = read_json_value(ss.str());
    EXPECT_TRUE(v.has_value()) << (v ? "" : v.error().message);
    return v ? *v : JsonValue();
}

struct FieldProps {
    std::string type;
    JsonValue::Object attrs;
    Signal<std::string> seen;
    bool operator==(const FieldProps&) const = default;
};
Node Field(const FieldProps& p) {
    std::vector<Prop> props{id("f"), attr("type", p.type)};
    for (const auto& [k, v] : p.attrs) props.push_back(attr(k, v.as_string()));
    props.push_back(on_input([seen = p.seen](std::string v) { seen.set(std::move(v)); }));
    return el("input", std::move(props));
}

TEST(UiTestDocument, NumberAndRangeFieldsReportWhatThePageReports) {
    const JsonValue table = load_cases();
    const JsonValue* cases = table.find("cases");
    ASSERT_TRUE(cases && cases->is_array());
    ASSERT_GT(cases->as_array().size(), 20u);
    for (const JsonValue& c : cases->as_array()) {
        const std::string type = c.find("type")->as_string();
        const std::string typed = c.find("typed")->as_string();
        const std::string want = c.find("value")->as_string();
        const std::string written = c.find("written")->as_string();
        const JsonValue::Object attrs = c.find("attrs")->as_object();
        std::string where = type + " field";
        for (const auto& [k, v] : attrs) where += " " + k + "=" + v.as_string();
        where += ", typed \"" + typed + "\"";

        ManualScheduler sched;
        TestDocument doc;
        Runtime rt(sched, doc);
        Signal<std::string> seen(std::string("(no event)"));
        rt.mount(component(Field, FieldProps{type, attrs, seen}));
        const NodeId f = doc.get("f");
        doc.input(f, typed);
        EXPECT_EQ(doc.value(f), want) << where;
        EXPECT_EQ(seen.peek(), want) << where << " (the input event's value)";

        // Written by the program instead of typed: no typing clean-up.
        TestDocument doc2;
        doc2.apply(std::vector<Edit>{{.op = Edit::Op::Create, .id = 1, .name = "input"},
                                     {.op = Edit::Op::SetAttr, .id = 1, .name = "type", .value = type}});
        for (const auto& [k, v] : attrs)
            doc2.apply(std::vector<Edit>{{.op = Edit::Op::SetAttr, .id = 1, .name = k, .value = v.as_string()}});
        doc2.apply(std::vector<Edit>{{.op = Edit::Op::SetProp, .id = 1, .name = "value", .value = typed}});
        EXPECT_EQ(doc2.value(1), written) << where << " (written)";
        EXPECT_TRUE(doc2.errors().empty());
    }
}

// A text field keeps whatever is typed; an untouched field shows its value
// attribute, sanitized like any other value.
TEST(UiTestDocument, OtherFieldsKeepTheirTextAndUntouchedFieldsShowTheirAttribute) {
    TestDocument doc;
    doc.apply(std::vector<Edit>{
        {.op = Edit::Op::Create, .id = 1, .name = "input"},
        {.op = Edit::Op::SetAttr, .id = 1, .name = "type", .value = "text"},
        {.op = Edit::Op::SetProp, .id = 1, .name = "value", .value = " +5 abc"},
        {.op = Edit::Op::Create, .id = 2, .name = "input"},
        {.op = Edit::Op::SetAttr, .id = 2, .name = "type", .value = "range"},
        {.op = Edit::Op::SetAttr, .id = 2, .name = "value", .value = "250"},
        {.op = Edit::Op::Create, .id = 3, .name = "input"},
        {.op = Edit::Op::SetAttr, .id = 3, .name = "type", .value = "range"},
        {.op = Edit::Op::SetAttr, .id = 3, .name = "max", .value = "10"},
    });
    EXPECT_EQ(doc.value(1), " +5 abc");
    EXPECT_EQ(doc.value(2), "100");
    EXPECT_EQ(doc.value(3), "5");
    // The page re-sanitizes when the limits change.
    doc.apply(std::vector<Edit>{{.op = Edit::Op::SetAttr, .id = 2, .name = "max", .value = "40"}});
    EXPECT_EQ(doc.value(2), "40");
}

// Checking a radio, by a click or by the program, unchecks the others of
// its group: the same name in the same form, or with no form in the same
// tree. Radios of another name or another form keep their state.
TEST(UiTestDocument, CheckingARadioUnchecksTheRestOfItsGroup) {
    TestDocument doc;
    std::vector<Edit> e;
    auto make = [&](NodeId id, std::string tag, NodeId parent) {
        e.push_back({.op = Edit::Op::Create, .id = id, .name = tag});
        e.push_back({.op = Edit::Op::Insert, .id = id, .parent = parent});
    };
    auto radio = [&](NodeId id, std::string name, NodeId parent) {
        make(id, "input", parent);
        e.push_back({.op = Edit::Op::SetAttr, .id = id, .name = "type", .value = "radio"});
        if (!name.empty()) e.push_back({.op = Edit::Op::SetAttr, .id = id, .name = "name", .value = name});
        e.push_back({.op = Edit::Op::SetProp, .id = id, .name = "checked", .flag = true});
    };
    make(1, "form", kRootId);
    make(2, "form", kRootId);
    radio(10, "a", 1);        // form 1, group a
    radio(11, "a", 1);        // unchecks 10
    radio(12, "b", 1);        // another name
    radio(13, "a", 2);        // another form
    radio(14, "a", kRootId);  // no form
    radio(15, "", kRootId);   // no name: a group of its own
    radio(16, "", kRootId);
    doc.apply(e);
    auto state = [&] {
        std::string s;
        for (NodeId n : {10, 11, 12, 13, 14, 15, 16}) s += doc.checked(n) ? '1' : '0';
        return s;
    };
    EXPECT_EQ(state(), "0111111");
    doc.click(10);
    EXPECT_EQ(state(), "1011111");
    doc.apply(std::vector<Edit>{{.op = Edit::Op::SetProp, .id = 11, .name = "checked", .flag = true}});
    EXPECT_EQ(state(), "0111111");
    // Unchecking by the program leaves the others alone.
    doc.apply(std::vector<Edit>{{.op = Edit::Op::SetProp, .id = 11, .name = "checked", .flag = false}});
    EXPECT_EQ(state(), "0011111");
    EXPECT_TRUE(doc.errors().empty());
}

// Three radios of one group, each in a label with its text; every click on
// the page is noted as "<where>:<click count>", as the container hears it.
struct RadioRowsProps {
    Signal<std::vector<std::string>> heard;
    bool operator==(const RadioRowsProps&) const = default;
};
Node RadioRows(const RadioRowsProps& p) {
    auto note = [heard = p.heard](const Event& e) {
        heard.with_mut([&](std::vector<std::string>& h) {
            h.push_back(std::to_string(e.target) + ":" + std::to_string(e.detail));
        });
    };
    std::vector<Node> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(el("label",
                          {id("l" + std::to_string(i))},
                          {el("input", {id("r" + std::to_string(i)), attr("type", "radio"), attr("name", "g")}),
                           text("choice " + std::to_string(i))}));
    return el("div", {on_click(note)}, std::move(rows));
}

// What WebKit does, seen in the real window: a pointer's click counts 1; the
// clicks the page makes itself count 0 (a label passing its click on, the
// arrow keys moving through the group, Space let go on an unchecked radio).
TEST(UiTestDocument, KeysAndLabelsClickRadiosWithNoClickCount) {
    struct Case {
        std::string what;
        std::function<void(TestDocument&)> act;
        std::vector<std::string> heard;  // "l0" / "r1" and the click count
        std::string checked;             // r0 r1 r2
        std::optional<std::string> focused;
    };
    const std::vector<Case> cases = {
        {"a click on a row's text", [](TestDocument& d) { d.click(d.get("l0")); }, {"l0:1", "r0:0"}, "100", {}},
        {"a click on a radio", [](TestDocument& d) { d.click(d.get("r1")); }, {"r1:1"}, "010", {}},
        {"Down", [](TestDocument& d) { d.keydown(d.get("r0"), "ArrowDown"); }, {"r1:0"}, "010", "r1"},
        {"Left", [](TestDocument& d) { d.keydown(d.get("r2"), "ArrowLeft"); }, {"r1:0"}, "010", "r1"},
        {"Up on the first", [](TestDocument& d) { d.keydown(d.get("r0"), "ArrowUp"); }, {}, "000", {}},
        {"Right on the last", [](TestDocument& d) { d.keydown(d.get("r2"), "ArrowRight"); }, {}, "000", {}},
        {"Space on an unchecked radio", [](TestDocument& d) { d.keydown(d.get("r2"), " "); }, {"r2:0"}, "001", {}},
        {"Space on a checked radio",
         [](TestDocument& d) {
             d.click(d.get("r2"));
             d.keydown(d.get("r2"), " ");
         },
         {"r2:1"},
         "001",
         {}},
        {"Enter", [](TestDocument& d) { d.keydown(d.get("r1"), "Enter"); }, {}, "000", {}},
    };
    for (const auto& c : cases) {
        ManualScheduler sched;
        TestDocument doc;
        Runtime rt(sched, doc);
        Signal<std::vector<std::string>> heard;
        rt.mount(component(RadioRows, RadioRowsProps{heard}));
        sched.settle();
        c.act(doc);
        sched.settle();
        // Node ids to the names the case uses.
        std::vector<std::string> named;
        for (const auto& h : heard.peek()) {
            const auto colon = h.find(':');
            const NodeId n = std::stoull(h.substr(0, colon));
            std::string name;
            for (const char* candidate : {"l0", "l1", "l2", "r0", "r1", "r2"})
                if (doc.get(candidate) == n) name = candidate;
            named.push_back(name + h.substr(colon));
        }
        EXPECT_EQ(named, c.heard) << c.what;
        std::string checked;
        for (const char* r : {"r0", "r1", "r2"}) checked += doc.checked(doc.get(r)) ? '1' : '0';
        EXPECT_EQ(checked, c.checked) << c.what;
        if (c.focused) {
            EXPECT_EQ(doc.focused(), doc.get(*c.focused)) << c.what;
        }
        EXPECT_TRUE(doc.errors().empty()) << c.what;
    }
}

}  // namespace
}  // namespace tessaloom::ui
