#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "schema/block_parts.h"
#include "schema/buffered_value.h"
#include "schema/pretty_writer.h"
#include "schema/read_error.h"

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

// Payload readers: the buffered entries of a block (its "type" taken out)
// or the elements of its array form after the tag. Errors carry no
// position; the reader that holds the block adds it on the text path.
[[nodiscard]] ReadResult<TextBlock> read_text_block(const BufferedValue& payload);
[[nodiscard]] ReadResult<MathDisplayBlock> read_math_display_block(const BufferedValue& payload);
[[nodiscard]] ReadResult<FlashcardBlock> read_flashcard_block(const BufferedValue& payload);

// Key matchers: the field's position in declaration order, or the
// unknown-field message with the record's key list.
[[nodiscard]] ReadResult<std::size_t> match_text_block_key(std::string_view key);
[[nodiscard]] ReadResult<std::size_t> match_math_display_block_key(std::string_view key);
[[nodiscard]] ReadResult<std::size_t> match_flashcard_block_key(std::string_view key);

// The entries a block of this kind writes behind its "type" entry.
[[nodiscard]] WriteResult write_text_block_fields(JsonWriter& w, const TextBlock& b);
[[nodiscard]] WriteResult write_math_display_block_fields(JsonWriter& w, const MathDisplayBlock& b);
[[nodiscard]] WriteResult write_flashcard_block_fields(JsonWriter& w, const FlashcardBlock& b);

}  // namespace tessaloom
