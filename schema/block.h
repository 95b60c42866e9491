#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "schema/block_parts.h"
#include "schema/blocks_choice.h"
#include "schema/blocks_display.h"
#include "schema/blocks_input.h"
#include "schema/blocks_order.h"
#include "schema/buffered_value.h"
#include "schema/json_value.h"
#include "schema/pretty_writer.h"
#include "schema/read_error.h"
#include "schema/text_reader.h"

namespace tessaloom {

// The eleven kinds of lesson block; the value is the kind's index, which is
// also the order of the tag list in the "unknown variant" message.
enum class BlockKind : std::uint8_t {
    Text,
    MultipleChoice,
    NumericInput,
    MathDisplay,
    MathInput,
    Flashcard,
    FillInBlank,
    DragOrder,
    SliderExplore,
    RevealLadder,
    MatchPairs,
};

inline constexpr std::size_t kBlockKindCount = 11;

// The "type" tags, indexed by BlockKind.
inline constexpr std::array<std::string_view, kBlockKindCount> kBlockTags = {
    "text",
    "multiple_choice",
    "numeric_input",
    "math_display",
    "math_input",
    "flashcard",
    "fill_in_blank",
    "drag_order",
    "slider_explore",
    "reveal_ladder",
    "match_pairs",
};

constexpr std::string_view block_tag(BlockKind kind) { return kBlockTags[static_cast<std::size_t>(kind)]; }

// One lesson block: the kind and its payload record. The alternatives of the
// variant stand in BlockKind order, so payload.index() is the kind.
struct Block {
    using Payload = std::variant<TextBlock, MultipleChoiceBlock, NumericInputBlock, MathDisplayBlock, MathInputBlock,
                                 FlashcardBlock, FillInBlankBlock, DragOrderBlock, SliderExploreBlock,
                                 RevealLadderBlock, MatchPairsBlock>;

    Payload payload;

    Block() = default;
    template <typename T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, Block> && std::is_constructible_v<Payload, T &&>)
    Block(T&& p) : payload(std::forward<T>(p)) {}

    BlockKind kind() const { return static_cast<BlockKind>(payload.index()); }
    std::string_view tag() const { return block_tag(kind()); }

    template <typename T>
    bool is() const {
        return std::holds_alternative<T>(payload);
    }
    template <typename T>
    const T* get_if() const {
        return std::get_if<T>(&payload);
    }
    template <typename T>
    T* get_if() {
        return std::get_if<T>(&payload);
    }

    friend bool operator==(const Block&, const Block&) = default;
};

static_assert(std::variant_size_v<Block::Payload> == kBlockKindCount);

// Reading a block: the object is scanned for its "type" entry while every
// other entry is buffered, then the payload record of the named kind is read
// from the buffer, so a fault of the tag always wins over one of the payload.
//
// Text path: at the reader's position. Errors of the envelope carry their
// position; a payload error has none, and the reader that holds the block
// positions it.
[[nodiscard]] ReadResult<Block> read_block(TextReader& r);
// Value path: no positions.
[[nodiscard]] ReadResult<Block> read_block(const JsonValue& v);
// A block buffered as it was read (entries in reading order, repeats kept).
[[nodiscard]] ReadResult<Block> read_block(const BufferedValue& v);
// A whole text holding one block; only blanks may follow it.
[[nodiscard]] ReadResult<Block> read_block_text(std::string_view text);

// The kind named by a tag, compared byte for byte.
[[nodiscard]] ReadResult<BlockKind> match_block_tag(std::string_view tag);
// The payload record of `kind` from the buffered rest of a block.
[[nodiscard]] ReadResult<Block> read_block_payload(BlockKind kind, const BufferedValue& payload);

// One object at the writer's current depth: "type" first, then the payload's
// keys in declaration order, optional ones only when present.
[[nodiscard]] WriteResult write_block(JsonWriter& w, const Block& b);
// The pretty text of one block, without a final line feed.
std::string to_pretty_json(const Block& b);

}  // namespace tessaloom
