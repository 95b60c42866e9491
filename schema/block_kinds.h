#pragma once
// Internal: field kinds for the parts that block payloads are built from.

#include "schema/block_parts.h"
#include "schema/blocks_choice.h"
#include "schema/blocks_display.h"
#include "schema/blocks_input.h"
#include "schema/blocks_order.h"
#include "schema/content_kinds.h"

namespace tessaloom::kind {

TESSALOOM_READER_KIND(VersionRecord, Version, read_version);
TESSALOOM_READER_KIND(ChoiceRecord, Choice, read_choice);
TESSALOOM_READER_KIND(DragItemRecord, DragItem, read_drag_item);
TESSALOOM_READER_KIND(PairRecord, Pair, read_pair);
TESSALOOM_READER_KIND(RungRecord, Rung, read_rung);
TESSALOOM_READER_KIND(GradingRecord, Grading, read_grading);

}  // namespace tessaloom::kind

namespace tessaloom {

// The rest of a block object whose "type" entry came first, read straight
// from the text (see read_object_rest).
[[nodiscard]] ReadResult<TextBlock> stream_text_block_rest(TextReader& r);
[[nodiscard]] ReadResult<MathDisplayBlock> stream_math_display_block_rest(TextReader& r);
[[nodiscard]] ReadResult<FlashcardBlock> stream_flashcard_block_rest(TextReader& r);
[[nodiscard]] ReadResult<MultipleChoiceBlock> stream_multiple_choice_block_rest(TextReader& r);
[[nodiscard]] ReadResult<FillInBlankBlock> stream_fill_in_blank_block_rest(TextReader& r);
[[nodiscard]] ReadResult<MatchPairsBlock> stream_match_pairs_block_rest(TextReader& r);
[[nodiscard]] ReadResult<RevealLadderBlock> stream_reveal_ladder_block_rest(TextReader& r);
[[nodiscard]] ReadResult<NumericInputBlock> stream_numeric_input_block_rest(TextReader& r);
[[nodiscard]] ReadResult<MathInputBlock> stream_math_input_block_rest(TextReader& r);
[[nodiscard]] ReadResult<DragOrderBlock> stream_drag_order_block_rest(TextReader& r);
[[nodiscard]] ReadResult<SliderExploreBlock> stream_slider_explore_block_rest(TextReader& r);

}  // namespace tessaloom
