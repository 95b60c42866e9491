#pragma once

#include "schema/block.h"
#include "schema/json_value.h"

namespace tessaloom {

// Four block components take their block as a JSON object value rather than a
// record. The value is the payload alone: it has no "type" key. Optional
// fields that hold nothing are left out, never null.
JsonValue text_block_to_value(const TextBlock& block);
JsonValue flashcard_block_to_value(const FlashcardBlock& block);
JsonValue multiple_choice_block_to_value(const MultipleChoiceBlock& block);
JsonValue fill_in_blank_block_to_value(const FillInBlankBlock& block);

JsonValue version_to_value(const Version& version);
JsonValue choice_to_value(const Choice& choice);

}  // namespace tessaloom
