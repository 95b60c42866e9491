#pragma once
// A card with two faces: the front with a button that turns it over, and the
// back with one that turns it back. It grades and reports nothing.
#include "blocks/block_view.h"
#include "schema/json_value.h"

namespace tessaloom::blocks {

struct FlashcardProps {
    // The block's value form ("front", "back"); null when it could not be made.
    JsonValue block;
    bool operator==(const FlashcardProps&) const = default;
};

Node Flashcard(const FlashcardProps& p);

}  // namespace tessaloom::blocks
