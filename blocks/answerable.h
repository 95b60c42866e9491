#pragma once
// What the six answerable block components share: the answer state, the
// state class on their outermost element, the feedback slot behind their
// controls and the order of grading. A component adds only its own checks,
// texts and layout.
//
//   Node MyBlock(const MyBlockProps& p) {
//       auto answer = use_answer(p.on_answer, p.answerable);
//       return el("div", {cls(answer_container_class("block my-block", answer.state()))},
//                 {
//                     el("button", {bool_attr("disabled", !answer.answerable()),
//                                   on_click([answer] { answer.grade(true); })}, {"Kiểm tra"}),
//                     feedback_slot(answer, p.rule, p.block.explanation.value_or("")),
//                 });
//   }
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "blocks/block_view.h"
#include "blocks/rule_hint.h"

namespace tessaloom::blocks {

// None: not answered yet, or the rule reminder was dismissed.
enum class AnswerState { None, Right, Wrong };

// The rule shown after a wrong answer when the block was given no rule.
inline constexpr std::string_view kFallbackRuleStatement =
    "Review the question and consider what the source material established.";

// "" for None, "lx-pulse-correct" for Right, "lx-shake" for Wrong.
std::string_view answer_state_class(AnswerState s);
// The class attribute of the component's outermost element: the base, one
// blank and the state class (so "base " before any answer).
std::string answer_container_class(std::string_view base, AnswerState s);

// One answerable component's answer state, bound to its answer callback.
// Cheap to copy into handlers: it holds the component's signal and a
// callback that follows the component's newest props.
class Answer {
public:
    Answer(Signal<AnswerState> state, AnswerCallback on_answer, bool answerable = true)
        : state_(std::move(state)), on_answer_(std::move(on_answer)), answerable_(answerable) {}

    // Reading while rendering subscribes the component. A question locked
    // after its answer keeps showing that answer.
    AnswerState state() const { return state_(); }
    AnswerState peek() const { return state_.peek(); }
    bool answerable() const { return answerable_; }
    // Every graded answer, repeats included: the state first, so the page
    // already shows the result when the callback runs, then the callback.
    // Nothing while the question takes no answer.
    void grade(bool right) const;
    // Back to None: the feedback slot empties and the state class goes.
    void dismiss() const;

private:
    Signal<AnswerState> state_;
    AnswerCallback on_answer_;
    bool answerable_ = true;
};

// The answer state of the component being rendered, None on its first
// render; kept while the component stays mounted (new props do not reset it).
// `answerable` false: the question is on the page but takes no answer (the
// player has taken its answer and shows what follows), so grading does
// nothing; the answer already given stays marked.
Answer use_answer(const AnswerCallback& on_answer, bool answerable = true);

// The feedback slot, a child of the container after the controls:
// - None, or a question that takes no answer: an empty div (whoever locked
//   the question shows the feedback of its answer);
// - Right: CorrectReinforcement with `explanation` (empty when the block has none);
// - Wrong: RuleOverlay with the rule's statement, `lead_lines` followed by
//   the rule's examples, and a dismissal that clears the answer state; with
//   no rule, the fallback statement and `lead_lines` alone.
Node feedback_slot(const Answer& answer, const std::optional<RuleHint>& rule, std::string explanation,
                   std::vector<std::string> lead_lines = {});

}  // namespace tessaloom::blocks
