/*
 * Renders a question answered with a number. The field's text is kept in a signal on each input,
 * and the check button grades it against the block's expected value within a tolerance. The answer
 * handle from use_answer styles the container and drives the feedback slot, which also receives a
 * line stating the expected value.
 */
#include "blocks/numeric_input.h"

#include <string>

#include "blocks/answer_checks.h"
#include "blocks/answerable.h"
#include "blocks/number_text.h"

namespace tessaloom::blocks {

namespace {

constexpr const char* kContainer =
    "padding:1rem;border:1px solid #dee2e6;border-radius:8px;margin:0.75rem 0;background:#fff;";
constexpr const char* kPrompt = "font-weight:600;margin-bottom:0.5rem;";
constexpr const char* kField = "padding:0.5rem;border:1px solid #ced4da;border-radius:4px;font-size:15px;width:200px;";
constexpr const char* kUnits = "margin-left:0.5rem;color:#6c757d;";
constexpr const char* kCheckButton =
    "margin-left:0.75rem;padding:0.5rem 1rem;background:#0d6efd;color:white;border:none;border-radius:4px;"
    "cursor:pointer;";

}  // namespace

Node NumericInputRender(const NumericInputRenderProps& p) {
    auto answer = use_answer(p.on_answer, p.answerable);
    auto answer_text = use_signal(std::string());
    const NumericInputBlock& b = p.block;

    // The page reports an empty value while a number field holds no valid number.
    auto on_numeric_input = [answer_text](std::string v) { answer_text.set(std::move(v)); };
    const double expected = b.expected;
    // A block without its own tolerance is graded with kDefaultNumericTolerance.
    const double tolerance = b.tolerance.value_or(kDefaultNumericTolerance);
    auto check_numeric_answer = [answer, answer_text, expected, tolerance] {
        // peek takes the text as it stands at the click; the numeric comparison itself happens in
        // numeric_answer_right.
        answer.grade(numeric_answer_right(answer_text.peek(), expected, tolerance));
    };

    // The expected value always gets three decimals. Expected 9.81 with units "m/s" gives "~9.810
    // m/s" after the fixed prefix; without units nothing is appended.
    std::string expected_line = "Kết quả kỳ vọng: ~" + fixed_decimals(b.expected, 3);
    if (b.units) expected_line += " " + *b.units;

    return el("div",
              {cls(answer_container_class("block numeric-input lx-block", answer.state())), style(kContainer)},
              {
                  el("p", {style(kPrompt)}, {b.prompt}),
                  el("input",
                     {attr("type", "number"),
                      value(answer_text()),
                      attr("placeholder", "Nhập câu trả lời của bạn"),
                      style(kField),
                      bool_attr("disabled", !p.answerable),
                      on_input(on_numeric_input)}),
                  b.units ? el("span", {style(kUnits)}, {*b.units}) : Node(),
                  el("button",
                     {style(kCheckButton), bool_attr("disabled", !p.answerable), on_click(check_numeric_answer)},
                     {"Kiểm tra"}),
                  feedback_slot(answer, p.rule, b.explanation.value_or(""), {std::move(expected_line)}),
              });
}

}  // namespace tessaloom::blocks
