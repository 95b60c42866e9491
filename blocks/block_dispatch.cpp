#include "blocks/block_dispatch.h"

#include "blocks/block_placeholder.h"
#include "blocks/math_display.h"
#include "blocks/text.h"
#include "schema/block_values.h"

namespace tessaloom::blocks {

namespace {

// What the answerable components receive besides their block.
struct Given {
    const std::optional<RuleHint>& rule;
    const AnswerCallback& on_answer;
};

Node not_yet(BlockKind kind) { return component(BlockPlaceholder, BlockPlaceholderProps{kind}); }

// One function per kind. The four kinds whose components read their block
// leniently get its value form; the others get copies of the record or of
// the fields they use. A kind marked "PLACEHOLDER" has no component yet: the
// comment there gives the props its component receives.

Node show(const tessaloom::TextBlock& b, const Given&) {
    return component(TextBlock, TextBlockProps{text_block_to_value(b)});
}

Node show(const MultipleChoiceBlock&, const Given&) {
    // PLACEHOLDER MultipleChoice: component(MultipleChoice,
    //     MultipleChoiceProps{g.rule, multiple_choice_block_to_value(b), g.on_answer})
    return not_yet(BlockKind::MultipleChoice);
}

Node show(const NumericInputBlock&, const Given&) {
    // PLACEHOLDER NumericInput: component(NumericInputRender,
    //     NumericInputRenderProps{b, g.rule, g.on_answer})
    return not_yet(BlockKind::NumericInput);
}

Node show(const MathDisplayBlock& b, const Given&) {
    return component(MathDisplayRender, MathDisplayRenderProps{b.id, b.latex, b.version});
}

Node show(const MathInputBlock&, const Given&) {
    // PLACEHOLDER MathInput: component(MathInputRender,
    //     MathInputRenderProps{b, g.rule, g.on_answer})
    return not_yet(BlockKind::MathInput);
}

Node show(const FlashcardBlock&, const Given&) {
    // PLACEHOLDER Flashcard: component(Flashcard, FlashcardProps{flashcard_block_to_value(b)})
    return not_yet(BlockKind::Flashcard);
}

Node show(const FillInBlankBlock&, const Given&) {
    // PLACEHOLDER FillInBlank: component(FillInBlank,
    //     FillInBlankProps{g.rule, fill_in_blank_block_to_value(b), g.on_answer})
    return not_yet(BlockKind::FillInBlank);
}

Node show(const DragOrderBlock&, const Given&) {
    // PLACEHOLDER DragOrder: component(DragOrderRender,
    //     DragOrderRenderProps{b, g.rule, g.on_answer})
    return not_yet(BlockKind::DragOrder);
}

Node show(const SliderExploreBlock&, const Given&) {
    // PLACEHOLDER SliderExplore: component(SliderExploreRender, SliderExploreRenderProps{
    //     b.id, b.prompt, b.version, b.min, b.max, b.step, b.target_range})
    return not_yet(BlockKind::SliderExplore);
}

Node show(const RevealLadderBlock&, const Given&) {
    // PLACEHOLDER RevealLadder: component(RevealLadderRender,
    //     RevealLadderRenderProps{b.id, b.prompt, b.rungs, b.version})
    return not_yet(BlockKind::RevealLadder);
}

Node show(const MatchPairsBlock&, const Given&) {
    // PLACEHOLDER MatchPairs: component(MatchPairsRender,
    //     MatchPairsRenderProps{b, g.rule, g.on_answer})
    return not_yet(BlockKind::MatchPairs);
}

}  // namespace

Node BlockDispatch(const BlockDispatchProps& p) {
    const Given given{p.rule, p.on_answer};
    return std::visit([&](const auto& b) { return show(b, given); }, p.block.payload);
}

}  // namespace tessaloom::blocks
