/*
 * Reads lesson blocks from text, parsed values and buffered values, and writes them back as
 * objects tagged with "type". Every read path ends in read_block_payload, which calls the kind's
 * reader in kPayloadReaders. The text path first tries try_stream_block, which reads the payload
 * straight from the text through kPayloadStreamers; on any failure it rewinds and takes the
 * buffered route. Both tables and the tag list are indexed by BlockKind, so their entries must
 * stay in enum order.
 */
#include "schema/block.h"

#include <optional>
#include <span>

#include "schema/block_kinds.h"
#include "schema/read_messages.h"
#include "schema/text_utf8.h"
#include "schema/value_readers.h"

namespace tessaloom {

namespace {

constexpr std::string_view kTagKey = "type";
constexpr std::string_view kBlockExpected = "internally tagged enum Block";

std::span<const std::string_view> tag_list() { return std::span<const std::string_view>(kBlockTags); }

template <class In>
[[nodiscard]] ReadResult<BlockKind> read_tag(In& in) {
    // The matched index into the tag list is cast to BlockKind, which holds only because
    // kBlockTags stands in enum order.
    return static_cast<BlockKind>(TRY(read_variant(in, tag_list())));
}

template <class T, ReadResult<T> (*Read)(const BufferedValue&)>
[[nodiscard]] ReadResult<Block> payload_as(const BufferedValue& p) {
    // Wraps the payload record in Block, whose variant alternative fixes the kind; an error from
    // Read passes through TRY unchanged.
    return Block(TRY(Read(p)));
}

using PayloadReader = ReadResult<Block> (*)(const BufferedValue&);

// Indexed by BlockKind.
constexpr std::array<PayloadReader, kBlockKindCount> kPayloadReaders = {
    &payload_as<TextBlock, read_text_block>,
    &payload_as<MultipleChoiceBlock, read_multiple_choice_block>,
    &payload_as<NumericInputBlock, read_numeric_input_block>,
    &payload_as<MathDisplayBlock, read_math_display_block>,
    &payload_as<MathInputBlock, read_math_input_block>,
    &payload_as<FlashcardBlock, read_flashcard_block>,
    &payload_as<FillInBlankBlock, read_fill_in_blank_block>,
    &payload_as<DragOrderBlock, read_drag_order_block>,
    &payload_as<SliderExploreBlock, read_slider_explore_block>,
    &payload_as<RevealLadderBlock, read_reveal_ladder_block>,
    &payload_as<MatchPairsBlock, read_match_pairs_block>,
};

template <class T, ReadResult<T> (*Stream)(TextReader&)>
[[nodiscard]] ReadResult<Block> stream_as(TextReader& r) {
    return Block(TRY(Stream(r)));
}

using PayloadStreamer = ReadResult<Block> (*)(TextReader&);

// Indexed by BlockKind.
constexpr std::array<PayloadStreamer, kBlockKindCount> kPayloadStreamers = {
    &stream_as<TextBlock, stream_text_block_rest>,
    &stream_as<MultipleChoiceBlock, stream_multiple_choice_block_rest>,
    &stream_as<NumericInputBlock, stream_numeric_input_block_rest>,
    &stream_as<MathDisplayBlock, stream_math_display_block_rest>,
    &stream_as<MathInputBlock, stream_math_input_block_rest>,
    &stream_as<FlashcardBlock, stream_flashcard_block_rest>,
    &stream_as<FillInBlankBlock, stream_fill_in_blank_block_rest>,
    &stream_as<DragOrderBlock, stream_drag_order_block_rest>,
    &stream_as<SliderExploreBlock, stream_slider_explore_block_rest>,
    &stream_as<RevealLadderBlock, stream_reveal_ladder_block_rest>,
    &stream_as<MatchPairsBlock, stream_match_pairs_block_rest>,
};

// The common case of a block object whose first entry is its tag (every
// block this system writes): the payload is read straight from the text,
// with no buffer. Any failure at all, or a shape this does not cover, gives
// no result, and the caller reads the block again by the two-pass rules, so
// which error wins and where it is positioned never depend on this path.
// A success gives what the two passes give: each field kind read from the
// text accepts only texts that its buffered reading accepts too, with the
// same value, and opens the same brackets against the nesting budget; a
// repeated key, a later "type" and a key outside the record all fail here.
std::optional<Block> try_stream_block(TextReader& r) {
    auto attempt = [&r]() -> ReadResult<Block> {
        TRY(r.begin_object());
        // These failure texts are never shown, because any failure of attempt is dropped and the
        // block is read again.
        if (!TRY(r.object_has_next(true))) return read_failure("empty");
        if (TRY(r.read_key()) != kTagKey) return read_failure("tag not first");
        TRY(r.read_colon());
        BlockKind kind = TRY(read_tag(r));
        // kind comes from the tag list, so it is a valid index into the streamer table.
        return kPayloadStreamers[static_cast<std::size_t>(kind)](r);
    };
    auto b = attempt();
    if (!b) return std::nullopt;
    return std::move(*b);
}

}  // namespace

ReadResult<BlockKind> match_block_tag(std::string_view tag) {
    return static_cast<BlockKind>(TRY(match_variant(tag, tag_list())));
}

ReadResult<Block> read_block_payload(BlockKind kind, const BufferedValue& payload) {
    return kPayloadReaders[static_cast<std::size_t>(kind)](payload);
}

ReadResult<Block> read_block(TextReader& r) {
    // Only an object can take the fast path; an array or any other value goes straight to the
    // two-pass rules.
    if (r.peek() == '{') {
        // The reader is copied first, so a failed attempt that consumed input rewinds to the
        // block's start and the slower read sees the same text.
        TextReader start = r;
        if (auto b = try_stream_block(r)) return std::move(*b);
        r = std::move(start);
    }
    auto tagged = TRY(read_tagged(r, kTagKey, kBlockExpected, [](TextReader& r) { return read_tag(r); }));
    return read_block_payload(tagged.tag, tagged.payload);
}

ReadResult<Block> read_block(const JsonValue& v) {
    auto tagged = TRY(read_tagged(v, kTagKey, kBlockExpected, [](const JsonValue& v) { return read_tag(v); }));
    return read_block_payload(tagged.tag, tagged.payload);
}

ReadResult<Block> read_block(const BufferedValue& v) {
    if (v.is_object()) {
        std::optional<BlockKind> tag;
        BufferedValue::Object rest;
        for (const auto& [key, value] : v.as_object()) {
            // Entries keep their reading order, repeats included. A second "type" fails at once,
            // and a bad tag fails before any later entry is looked at.
            if (key == kTagKey) {
                if (tag) return std::unexpected(duplicate_field(kTagKey));
                tag = TRY(read_tag(value));
            } else {
                rest.emplace_back(key, value);
            }
        }
        // A missing tag is reported only after the whole scan, so an object with no "type" gives
        // the missing-field error whatever its other entries hold.
        if (!tag) return std::unexpected(missing_field(kTagKey));
        return read_block_payload(*tag, BufferedValue(std::move(rest)));
    }
    // The array form takes its first element as the tag and copies the remaining elements into a
    // new array as the payload; [] has no tag.
    if (v.is_array()) {
        const auto& a = v.as_array();
        if (a.empty()) return std::unexpected(missing_field(kTagKey));
        BlockKind tag = TRY(read_tag(a.front()));
        return read_block_payload(tag, BufferedValue(BufferedValue::Array(a.begin() + 1, a.end())));
    }
    return std::unexpected(invalid_type(describe(v), kBlockExpected));
}

ReadResult<Block> read_block_text(std::string_view text) {
    // UTF-8 is checked over the whole text before any reading, so an invalid byte anywhere is
    // reported ahead of any syntax error.
    if (!is_valid_utf8_text(text)) return read_failure("stream did not contain valid UTF-8");
    TextReader r(text);
    Block b = TRY(read_block(r));
    // finish rejects anything but blanks after the block, so "{...} x" fails even when the block
    // itself reads well.
    TRY(r.finish());
    return b;
}

WriteResult write_block(JsonWriter& w, const Block& b) {
    TRY(w.begin_object());
    TRY(write_string_field(w, kTagKey, b.tag()));
    // The last branch takes every alternative not named before it, so a new payload type needs its
    // own branch ahead of that else.
    TRY(std::visit(
        [&w](const auto& p) -> WriteResult {
            using T = std::remove_cvref_t<decltype(p)>;
            if constexpr (std::is_same_v<T, TextBlock>) return write_text_block_fields(w, p);
            else if constexpr (std::is_same_v<T, MultipleChoiceBlock>) return write_multiple_choice_block_fields(w, p);
            else if constexpr (std::is_same_v<T, NumericInputBlock>) return write_numeric_input_block_fields(w, p);
            else if constexpr (std::is_same_v<T, MathDisplayBlock>) return write_math_display_block_fields(w, p);
            else if constexpr (std::is_same_v<T, MathInputBlock>) return write_math_input_block_fields(w, p);
            else if constexpr (std::is_same_v<T, FlashcardBlock>) return write_flashcard_block_fields(w, p);
            else if constexpr (std::is_same_v<T, FillInBlankBlock>) return write_fill_in_blank_block_fields(w, p);
            else if constexpr (std::is_same_v<T, DragOrderBlock>) return write_drag_order_block_fields(w, p);
            else if constexpr (std::is_same_v<T, SliderExploreBlock>) return write_slider_explore_block_fields(w, p);
            else if constexpr (std::is_same_v<T, RevealLadderBlock>) return write_reveal_ladder_block_fields(w, p);
            else return write_match_pairs_block_fields(w, p);
        },
        b.payload));
    return w.end_object();
}

std::string to_pretty_json(const Block& b) {
    std::string out;
    JsonWriter w(string_sink(out));
    // A string sink cannot fail.
    (void)write_block(w, b);
    return out;
}

}  // namespace tessaloom
