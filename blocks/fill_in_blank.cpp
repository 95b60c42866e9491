/*
 * Renders the block's template sentence, a text field and a check button from the block's JSON
 * value form. Missing fields show as empty text through text_at. The typed text lives in a signal
 * set on every input, and the check button grades it through use_answer. feedback_slot then shows
 * the outcome with the block's "explanation".
 */
#include "blocks/fill_in_blank.h"

#include <string>

#include "blocks/answer_checks.h"
#include "blocks/answerable.h"

namespace tessaloom::blocks {

namespace {

constexpr const char* kRow = "display:flex;align-items:center;gap:0.5rem;flex-wrap:wrap;";
constexpr const char* kField = "padding:0.35rem 0.6rem;border:1px solid #ccc;border-radius:4px;width:220px;";
constexpr const char* kCheckButton =
    "padding:0.35rem 0.7rem;border:none;border-radius:4px;cursor:pointer;background:#198754;color:white;";

}  // namespace

Node FillInBlank(const FillInBlankProps& p) {
    auto answer = use_answer(p.on_answer, p.answerable);
    auto answer_text = use_signal(std::string());

    // Storing each input in the signal, with the field's value bound back to it, keeps the field
    // showing the signal's text after every render.
    auto on_fill_input = [answer_text](std::string v) { answer_text.set(std::move(v)); };
    // The accepted answers are collected from "answers" when this render builds the handler, while
    // the typed text is read with peek only at click time.
    auto check_fill_answer = [answer, answer_text, accepted = collect_accepted_answers(p.block.find("answers"))] {
        answer.grade(fill_answer_right(answer_text.peek(), accepted));
    };

    // answer_container_class adds the class for the current answer state to lx-block, so the box
    // reflects a graded answer.
    return el("div",
              {cls(answer_container_class("lx-block", answer.state())), style("margin:0.75rem 0;")},
              {
                  el("p", {}, {text_at(p.block, "template")}),
                  el("div",
                     {style(kRow)},
                     {
                         el("input",
                            {attr("type", "text"),
                             attr("placeholder", "Câu trả lời của bạn..."),
                             style(kField),
                             value(answer_text()),
                             bool_attr("disabled", !p.answerable),
                             on_input(on_fill_input)}),
                         el("button",
                            {style(kCheckButton), bool_attr("disabled", !p.answerable), on_click(check_fill_answer)},
                            {"Kiểm tra"}),
                     }),
                  feedback_slot(answer, p.rule, text_at(p.block, "explanation")),
              });
}

}  // namespace tessaloom::blocks
