/*
 * Turns an answer state into the class names a block shows, and records grading through a state
 * signal followed by the block's callback. use_answer gives each rendered component its own
 * Answer. feedback_slot reads that state to choose an empty div, the reinforcement or the rule
 * overlay.
 */
#include "blocks/answerable.h"

#include "blocks/correct_reinforcement.h"
#include "blocks/rule_overlay.h"

namespace tessaloom::blocks {

std::string_view answer_state_class(AnswerState s) {
    switch (s) {
    case AnswerState::Right:
        return "lx-pulse-correct";
    case AnswerState::Wrong:
        return "lx-shake";
    case AnswerState::None:
        break;
    }
    return "";
}

std::string answer_container_class(std::string_view base, AnswerState s) {
    std::string out(base);
    out += ' ';
    out += answer_state_class(s);
    return out;
}

void Answer::grade(bool right) const {
    // A locked question ignores grading, so neither the state nor the callback changes.
    if (!answerable_) return;
    state_.set(right ? AnswerState::Right : AnswerState::Wrong);
    on_answer_(right);
}

void Answer::dismiss() const { state_.set(AnswerState::None); }

Answer use_answer(const AnswerCallback& on_answer, bool answerable) {
    return Answer(use_signal(AnswerState::None), on_answer, answerable);
}

Node feedback_slot(const Answer& answer, const std::optional<RuleHint>& rule, std::string explanation,
                   std::vector<std::string> lead_lines) {
    // A locked question shows no feedback here, whatever its state.
    if (!answer.answerable()) return el("div");
    switch (answer.state()) {
    case AnswerState::None:
        return el("div");
    case AnswerState::Right:
        return component(CorrectReinforcement, CorrectReinforcementProps{std::move(explanation)});
    case AnswerState::Wrong:
        break;
    }
    // The lead lines come first, then any rule examples are added after them.
    std::vector<std::string> examples = std::move(lead_lines);
    std::string statement(kFallbackRuleStatement);
    if (rule) {
        statement = rule->rule_statement;
        examples.insert(examples.end(), rule->pattern_examples.begin(), rule->pattern_examples.end());
    }
    // The overlay's dismissal copies the Answer and resets it to None, which empties this slot.
    return component(RuleOverlay,
                     RuleOverlayProps{std::move(statement), std::move(examples), [answer] { answer.dismiss(); }});
}

}  // namespace tessaloom::blocks
