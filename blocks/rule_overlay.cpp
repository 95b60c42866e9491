/*
 * Renders the concept reminder box. It shows a heading and the rule statement as text. Only when
 * there are examples, it adds a label and a list with one item per example. Last comes a button
 * whose click calls the caller's dismiss callback and does nothing else.
 */
#include "blocks/rule_overlay.h"

#include <cstddef>
#include <ranges>
#include <string>

namespace tessaloom::blocks {

namespace {

constexpr const char* kBox =
    "margin-top:0.75rem;padding:1rem;background:#fff3bf;border-left:4px solid #f08c00;border-radius:6px;";
constexpr const char* kHeading = "display:flex;align-items:center;gap:0.5rem;margin-bottom:0.5rem;";
constexpr const char* kIcon = "font-size:1.25rem;";
constexpr const char* kTitle = "font-weight:700;color:#5c4400;";
constexpr const char* kRule = "margin:0.5rem 0;color:#5c4400;font-weight:500;";
constexpr const char* kExamplesLabel = "margin-top:0.5rem;font-weight:600;color:#5c4400;";
constexpr const char* kExamples = "margin:0.25rem 0 0.5rem 1.25rem;color:#5c4400;";
constexpr const char* kButton =
    "margin-top:0.5rem;padding:0.45rem 1rem;background:#f08c00;color:white;border:none;border-radius:4px;"
    "cursor:pointer;font-weight:600;";

}  // namespace

Node RuleOverlay(const RuleOverlayProps& p) {
    const bool has_examples = !p.pattern_examples.empty();
    // The index is the item's key, so two equal example lines still get separate keys.
    auto example_row = [&](std::size_t i) { return el("li", {key(std::to_string(i))}, {text(p.pattern_examples[i])}); };
    // Copied out so the click handler holds its own callback and does not reach through p, which
    // is a reference, when a click comes after this call has returned.
    auto on_dismiss = p.on_dismiss;
    return el("div",
              {cls("lx-overlay-ease"), style(kBox)},
              {
                  el("div",
                     {style(kHeading)},
                     {
                         el("span", {style(kIcon)}, {"💡"}),
                         el("span", {style(kTitle)}, {"Nhắc nhở khái niệm"}),
                     }),
                  el("p", {style(kRule)}, {text(p.rule_statement)}),
                  when(has_examples, el("p", {style(kExamplesLabel)}, {"Ví dụ:"})),
                  when(has_examples,
                       el("ul",
                          {style(kExamples)},
                          {fragment(each(std::views::iota(std::size_t{0}, p.pattern_examples.size()), example_row))})),
                  el("button", {style(kButton), on_click([on_dismiss] { on_dismiss(); })}, {"Đã hiểu — thử lại →"}),
              });
}

}  // namespace tessaloom::blocks
