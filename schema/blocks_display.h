#pragma once

#include <string>

#include "schema/block_parts.h"

namespace tessaloom {

// A passage of text.
struct TextBlock {
    std::string id;
    Version version;
    std::string content;
    friend bool operator==(const TextBlock&, const TextBlock&) = default;
};

// A formula given as LaTeX source, shown and never parsed.
struct MathDisplayBlock {
    std::string id;
    Version version;
    std::string latex;
    friend bool operator==(const MathDisplayBlock&, const MathDisplayBlock&) = default;
};

// A card with a front and a back side.
struct FlashcardBlock {
    std::string id;
    Version version;
    std::string front;
    std::string back;
    friend bool operator==(const FlashcardBlock&, const FlashcardBlock&) = default;
};

}  // namespace tessaloom
