#include "main/e2e_fixture.h"

#include <glib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "ui/ui.h"
#include "views/style_sheets.h"

namespace tessaloom {

using namespace ui;

namespace {

// A lesson text that would break out of a style element or run script if it
// ever reached the page as markup.
constexpr const char* kHostileText = "</style><script>alert(1)</script> \"double\" 'single' & <b>bold</b>";

// How long the stand-in for a native dialog keeps its nested loop running.
constexpr guint kFakeDialogMs = 300;

constexpr const char* kRowStyle =
    "display:block;width:12rem;padding:0.75rem;margin:0.25rem;border:1px solid #ced4da;background:white;";

// Runs a nested main loop for a while, as a native dialog does while it is
// open: the window keeps running and page events keep arriving meanwhile.
void run_fake_dialog() {
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_timeout_add(
        kFakeDialogMs,
        [](gpointer l) {
            g_main_loop_quit(static_cast<GMainLoop*>(l));
            return G_SOURCE_REMOVE;
        },
        loop);
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
}

// "min=0 max=10 step=2" -> the attributes of a number or range field.
std::vector<Prop> field_attrs(const std::string& attributes) {
    std::vector<Prop> props;
    std::istringstream words(attributes);
    for (std::string word; words >> word;) {
        const auto eq = word.find('=');
        if (eq == std::string::npos) continue;
        props.push_back(attr(word.substr(0, eq), word.substr(eq + 1)));
    }
    return props;
}

// A number field and a range field whose attributes, written value and
// reported value the end-to-end suite controls: F9 in either field reports
// the value the page sends with the key press, numbered so each report can
// be told from the one before.
Node FieldCases() {
    auto attrs = use_signal(std::string());
    auto to_write = use_signal(std::string());
    auto number = use_signal(std::string());
    auto range = use_signal(std::string());
    auto report = use_signal(std::string("0|"));
    auto reports = use_signal(0);
    auto generation = use_signal(0);
    auto writes = use_signal(0);

    auto reporter = [report, reports](const Event& e) {
        if (e.key != "F9") return;
        reports.set(reports.peek() + 1);
        report.set(std::to_string(reports.peek()) + "|" + e.value.value_or("<none>"));
    };
    auto field = [&](const char* html_id, const char* type, Signal<std::string> v) {
        std::vector<Prop> props{id(html_id), attr("type", type)};
        for (auto& p : field_attrs(attrs())) props.push_back(std::move(p));
        props.push_back(value(v()));
        props.push_back(on_input([v](std::string text) { v.set(std::move(text)); }));
        props.push_back(on_keydown(reporter));
        // A new generation is a new element: what a fresh field does, without
        // what earlier cases left in it.
        return el("div", {}, {el("input", std::move(props)).key(std::to_string(generation()))});
    };
    return el("div",
              {id("fixture-field-cases")},
              {
                  el("input",
                     {id("fixture-case-attrs"), attr("type", "text"), value(attrs()), on_input([attrs](std::string v) {
                          attrs.set(std::move(v));
                      })}),
                  el("input",
                     {id("fixture-case-write-text"),
                      attr("type", "text"),
                      value(to_write()),
                      on_input([to_write](std::string v) { to_write.set(std::move(v)); })}),
                  el("button",
                     {id("fixture-case-new"), on_click([generation, number, range] {
                          generation.set(generation.peek() + 1);
                          number.set(std::string());
                          range.set(std::string());
                      })},
                     {"new fields"}),
                  el("button",
                     {id("fixture-case-write-number"), on_click([to_write, number, writes] {
                          number.set(to_write.peek());
                          writes.set(writes.peek() + 1);
                      })},
                     {"write number"}),
                  el("button",
                     {id("fixture-case-write-range"), on_click([to_write, range, writes] {
                          range.set(to_write.peek());
                          writes.set(writes.peek() + 1);
                      })},
                     {"write range"}),
                  // Changes in the same edit list as the value a write causes.
                  el("span", {id("fixture-case-writes")}, {std::to_string(writes())}),
                  field("fixture-case-number", "number", number),
                  field("fixture-case-range", "range", range),
                  el("span", {id("fixture-case-report")}, {report()}),
              });
}

// Three radios of one group that no listener hears, the first one checked
// by the program; the button renders that wish again.
Node RadioCases() {
    auto wanted = use_signal(0);
    return el(
        "div",
        {id("fixture-radios")},
        {
            fragment(each(std::array{0, 1, 2},
                          [&](int i) {
                              return el("input",
                                        {id("fixture-radio-" + std::to_string(i)),
                                         attr("type", "radio"),
                                         attr("name", "fixture-radio"),
                                         checked(wanted() == i)});
                          })),
            el("button", {id("fixture-radio-again"), on_click([wanted] { wanted.set(wanted.peek()); })}, {"again"}),
        });
}

Node Fixture() {
    auto number = use_signal(std::string());
    auto text = use_signal(std::string());
    auto dragged = use_signal(std::string());
    auto drop_status = use_signal(std::string());
    auto dialog_log = use_signal(std::vector<std::string>());

    auto log = [dialog_log](const char* what) {
        dialog_log.with_mut([&](std::vector<std::string>& l) { l.emplace_back(what); });
    };
    std::string dialog_text;
    for (const auto& entry : dialog_log()) dialog_text += (dialog_text.empty() ? "" : " ") + entry;

    // Rows are buttons, as in the block that orders items by dragging.
    std::vector<Node> rows;
    for (const char* name : {"row-a", "row-b", "row-c"}) {
        const std::string row = name;
        rows.push_back(el("button",
                          {id("fixture-" + row),
                           attr("type", "button"),
                           bool_attr("draggable", true),
                           cls("lx-draggable"),
                           style(kRowStyle),
                           on_drag_start([dragged, row] { dragged.set(row); }),
                           on_drag_over([] {}, kPreventDefault),
                           on_drop([dragged, drop_status, row] { drop_status.set(dragged.peek() + " -> " + row); },
                                   kPreventDefault)},
                          {row})
                           .key(row));
    }

    return el("div",
              {id("fixture")},
              {
                  el("style", {raw_html(std::string(views::POLISH_STYLE_SHEET))}),
                  el("style", {raw_html(std::string(views::MOTION_STYLE_SHEET))}),
                  el("p", {id("fixture-lesson-text"), cls("lx-prose"), attr("title", kHostileText)}, {kHostileText}),
                  el("input",
                     {id("fixture-number"), attr("type", "number"), value(number()), on_input([number](std::string v) {
                          number.set(std::move(v));
                      })}),
                  el("span", {id("fixture-number-echo")}, {number()}),
                  el("input", {id("fixture-text"), attr("type", "text"), value(text()), on_input([text](std::string v) {
                                   text.set(std::move(v));
                               })}),
                  el("button", {id("fixture-clear"), on_click([text] { text.set(std::string()); })}, {"clear"}),
                  el("span", {id("fixture-text-echo")}, {text()}),
                  el("div", {id("fixture-rows")}, std::move(rows)),
                  el("div", {id("fixture-drop-status")}, {drop_status()}),
                  el("button",
                     {id("fixture-dialog"), on_click([log] {
                          log("open");
                          run_fake_dialog();
                          log("closed");
                      })},
                     {"dialog"}),
                  el("button", {id("fixture-ping"), on_click([log] { log("ping"); })}, {"ping"}),
                  el("div", {id("fixture-dialog-log")}, {dialog_text}),
                  component(FieldCases),
                  component(RadioCases),
              });
}

bool flag(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && std::strcmp(v, "1") == 0;
}

}  // namespace

std::optional<Node> e2e_fixture_root() {
    if (!flag("TESSALOOM_AUTOMATION") || !flag("TESSALOOM_E2E_FIXTURE")) return std::nullopt;
    return component(Fixture);
}

}  // namespace tessaloom
