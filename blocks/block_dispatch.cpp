/*
 * Picks the component for a block by its kind: `std::visit` in BlockDispatch selects one of the
 * `show` overloads, and each overload builds the props its component expects. Text,
 * multiple-choice, flashcard and fill-in-blank get the block's value form, while the others get
 * the record or the fields they use. Kinds that take answers also get the rule hint, the answer
 * callback and the answerable flag, bundled in Given. praise_explanation visits the same variant
 * and reads an `explanation` member wherever a kind has one.
 */
#include "blocks/block_dispatch.h"

#include "blocks/drag_order.h"
#include "blocks/fill_in_blank.h"
#include "blocks/flashcard.h"
#include "blocks/match_pairs.h"
#include "blocks/math_display.h"
#include "blocks/math_input.h"
#include "blocks/multiple_choice.h"
#include "blocks/numeric_input.h"
#include "blocks/reveal_ladder.h"
#include "blocks/slider_explore.h"
#include "blocks/text.h"
#include "schema/block_values.h"

namespace tessaloom::blocks {

namespace {

// What the answerable components receive besides their block.
struct Given {
    // These are references into the BlockDispatchProps given to BlockDispatch, so a Given is good
    // only within that call.
    const std::optional<RuleHint>& rule;
    const AnswerCallback& on_answer;
    bool answerable;
};

// One function per kind. The four kinds whose components read their block
// leniently get its value form; the others get copies of the record or of
// the fields they use.

Node show(const tessaloom::TextBlock& b, const Given&) {
    return component(TextBlock, TextBlockProps{text_block_to_value(b)});
}

Node show(const MultipleChoiceBlock& b, const Given& g) {
    return component(MultipleChoice,
                     MultipleChoiceProps{g.rule, multiple_choice_block_to_value(b), g.on_answer, g.answerable});
}

Node show(const NumericInputBlock& b, const Given& g) {
    return component(NumericInputRender, NumericInputRenderProps{b, g.rule, g.on_answer, g.answerable});
}

Node show(const MathDisplayBlock& b, const Given&) {
    return component(MathDisplayRender, MathDisplayRenderProps{b.id, b.latex, b.version});
}

Node show(const MathInputBlock& b, const Given& g) {
    return component(MathInputRender, MathInputRenderProps{b, g.rule, g.on_answer, g.answerable});
}

Node show(const FlashcardBlock& b, const Given&) {
    return component(Flashcard, FlashcardProps{flashcard_block_to_value(b)});
}

Node show(const FillInBlankBlock& b, const Given& g) {
    return component(FillInBlank, FillInBlankProps{g.rule, fill_in_blank_block_to_value(b), g.on_answer, g.answerable});
}

Node show(const DragOrderBlock& b, const Given& g) {
    return component(DragOrderRender, DragOrderRenderProps{b, g.rule, g.on_answer, g.answerable});
}

Node show(const SliderExploreBlock& b, const Given&) {
    return component(SliderExploreRender,
                     SliderExploreRenderProps{b.id, b.prompt, b.version, b.min, b.max, b.step, b.target_range});
}

Node show(const RevealLadderBlock& b, const Given&) {
    return component(RevealLadderRender, RevealLadderRenderProps{b.id, b.prompt, b.rungs, b.version});
}

Node show(const MatchPairsBlock& b, const Given& g) {
    return component(MatchPairsRender, MatchPairsRenderProps{b, g.rule, g.on_answer, g.answerable});
}

}  // namespace

Node BlockDispatch(const BlockDispatchProps& p) {
    const Given given{p.rule, p.on_answer, p.answerable};
    // The generic lambda resolves to the `show` overload for whichever alternative the payload
    // holds, so each payload kind needs a matching overload here or the call does not compile.
    return std::visit([&](const auto& b) { return show(b, given); }, p.block.payload);
}

std::string praise_explanation(const Block& block) {
    return std::visit(
        [](const auto& b) -> std::string {
            // The requires-expression is checked at compile time per kind: a kind with no
            // `explanation` member yields empty text, and so does one whose optional explanation
            // is unset.
            if constexpr (requires { b.explanation; }) return b.explanation.value_or("");
            else return {};
        },
        block.payload);
}

}  // namespace tessaloom::blocks
