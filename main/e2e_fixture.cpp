#include "main/e2e_fixture.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "ui/ui.h"
#include "views/style_sheets.h"

namespace tessaloom {

using namespace ui;

namespace {

// A lesson text that would break out of a style element or run script if it
// ever reached the page as markup.
constexpr const char* kHostileText = "</style><script>alert(1)</script> \"double\" 'single' & <b>bold</b>";

Node Fixture() {
  auto number = use_signal(std::string());
  auto text = use_signal(std::string());
  auto dragged = use_signal(std::string());
  auto drop_status = use_signal(std::string());

  std::vector<Node> rows;
  for (const char* name : {"row-a", "row-b", "row-c"}) {
    const std::string row = name;
    rows.push_back(el("div",
                      {id("fixture-" + row), bool_attr("draggable", true), cls("lx-draggable"),
                       style("padding:0.75rem;margin:0.25rem;border:1px solid #ced4da;background:white;"),
                       on_drag_start([dragged, row] { dragged.set(row); }),
                       on_drag_over([] {}, kPreventDefault),
                       on_drop([dragged, drop_status, row] { drop_status.set(dragged.peek() + " -> " + row); },
                               kPreventDefault)},
                      {row})
                       .key(row));
  }

  return el("div", {id("fixture")},
            {
                el("style", {raw_html(std::string(views::POLISH_STYLE_SHEET))}),
                el("style", {raw_html(std::string(views::MOTION_STYLE_SHEET))}),
                el("p", {id("fixture-lesson-text"), cls("lx-prose"), attr("title", kHostileText)}, {kHostileText}),
                el("input", {id("fixture-number"), attr("type", "number"), value(number()),
                             on_input([number](std::string v) { number.set(std::move(v)); })}),
                el("span", {id("fixture-number-echo")}, {number()}),
                el("input", {id("fixture-text"), attr("type", "text"), value(text()),
                             on_input([text](std::string v) { text.set(std::move(v)); })}),
                el("button", {id("fixture-clear"), on_click([text] { text.set(std::string()); })}, {"clear"}),
                el("span", {id("fixture-text-echo")}, {text()}),
                el("div", {id("fixture-rows")}, std::move(rows)),
                el("div", {id("fixture-drop-status")}, {drop_status()}),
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
