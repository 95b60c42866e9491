/*
 * Renders a question answered by typing an expression. The typed text lives in a signal fed by
 * each input event and is mirrored into a preview box. It is graded only when the submit button is
 * clicked. Grading goes through the answer handle from use_answer, which also supplies the state
 * that styles the container and the feedback slot.
 */
#include "blocks/math_input.h"

#include <string>

#include "blocks/answer_checks.h"
#include "blocks/answerable.h"

namespace tessaloom::blocks {

namespace {

constexpr const char* kContainer =
    "padding:1rem;border:1px solid #dee2e6;border-radius:8px;margin:0.75rem 0;background:#fff;";
constexpr const char* kPrompt = "font-weight:600;margin-bottom:0.5rem;";
constexpr const char* kField =
    "padding:0.5rem;border:1px solid #ced4da;border-radius:4px;font-size:15px;width:60%;"
    "font-family:'JetBrains Mono', monospace;";
constexpr const char* kPreview =
    "margin-top:0.5rem;min-height:1.5em;padding:0.4rem;background:#f8f9fa;border-radius:4px;"
    "font-family:'KaTeX_Main', serif;";
constexpr const char* kSubmitButton =
    "margin-top:0.5rem;padding:0.5rem 1rem;background:#0d6efd;color:white;border:none;border-radius:4px;"
    "cursor:pointer;";

}  // namespace

Node MathInputRender(const MathInputRenderProps& p) {
    auto answer = use_answer(p.on_answer, p.answerable);
    auto answer_text = use_signal(std::string());
    const MathInputBlock& b = p.block;

    // Each input event replaces the stored text whole; nothing is trimmed or checked here.
    auto on_math_input = [answer_text](std::string v) { answer_text.set(std::move(v)); };
    // Compared as text only: the grading method and its tolerance are not used.
    auto check_math_answer = [answer, answer_text, expected = b.expected] {
        // peek reads the text current at the click, not the text captured when this render ran.
        answer.grade(math_answer_right(answer_text.peek(), expected));
    };

    // Read once per render and used for the field's value, the preview's data-tex and its code
    // text, so the three always agree.
    const std::string& typed = answer_text();
    return el("div",
              {cls(answer_container_class("block math-input lx-block", answer.state())), style(kContainer)},
              {
                  el("p", {style(kPrompt)}, {b.prompt}),
                  el("input",
                     {attr("type", "text"),
                      value(typed),
                      attr("placeholder", "Nhập biểu thức (vd: x^2 + 2x + 1)"),
                      style(kField),
                      bool_attr("disabled", !p.answerable),
                      on_input(on_math_input)}),
                  el("div", {cls("math-preview"), attr("data-tex", typed), style(kPreview)}, {el("code", {}, {typed})}),
                  el("button",
                     {style(kSubmitButton), bool_attr("disabled", !p.answerable), on_click(check_math_answer)},
                     {"Nộp bài"}),
                  feedback_slot(answer, p.rule, b.explanation.value_or("")),
              });
}

}  // namespace tessaloom::blocks
