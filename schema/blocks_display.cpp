/*
 * Registers the three display blocks, which hold only strings besides id and version, with the
 * generic record reader and writes them back. Each RecordSpec table drives read_record and
 * match_record_key, and the writers repeat the table order by hand. None of these blocks has an
 * optional field, so every key is always written.
 */
#include "schema/blocks_display.h"

#include <array>

#include "schema/block_kinds.h"

namespace tessaloom {

// Field order here fixes the indices that match_text_block_key returns and the element order of
// the array form.
template <>
struct RecordSpec<TextBlock> {
    static constexpr std::string_view name = "TextBlock";
    static constexpr std::array fields = {
        field<&TextBlock::id, kind::String>("id"),
        field<&TextBlock::version, kind::VersionRecord>("version"),
        field<&TextBlock::content, kind::String>("content"),
    };
};

template <>
struct RecordSpec<MathDisplayBlock> {
    static constexpr std::string_view name = "MathDisplayBlock";
    static constexpr std::array fields = {
        field<&MathDisplayBlock::id, kind::String>("id"),
        field<&MathDisplayBlock::version, kind::VersionRecord>("version"),
        field<&MathDisplayBlock::latex, kind::String>("latex"),
    };
};

template <>
struct RecordSpec<FlashcardBlock> {
    static constexpr std::string_view name = "FlashcardBlock";
    static constexpr std::array fields = {
        field<&FlashcardBlock::id, kind::String>("id"),
        field<&FlashcardBlock::version, kind::VersionRecord>("version"),
        field<&FlashcardBlock::front, kind::String>("front"),
        field<&FlashcardBlock::back, kind::String>("back"),
    };
};

// Each reader is read_record over the matching table, so its errors and accepted forms come from
// that template alone.
ReadResult<TextBlock> read_text_block(const BufferedValue& p) { return read_record<TextBlock>(p); }
ReadResult<MathDisplayBlock> read_math_display_block(const BufferedValue& p) {
    return read_record<MathDisplayBlock>(p);
}
ReadResult<FlashcardBlock> read_flashcard_block(const BufferedValue& p) { return read_record<FlashcardBlock>(p); }

ReadResult<std::size_t> match_text_block_key(std::string_view k) { return match_record_key<TextBlock>(k); }
ReadResult<std::size_t> match_math_display_block_key(std::string_view k) {
    return match_record_key<MathDisplayBlock>(k);
}
ReadResult<std::size_t> match_flashcard_block_key(std::string_view k) { return match_record_key<FlashcardBlock>(k); }

TESSALOOM_PAYLOAD_STREAM(TextBlock, stream_text_block_rest)
TESSALOOM_PAYLOAD_STREAM(MathDisplayBlock, stream_math_display_block_rest)
TESSALOOM_PAYLOAD_STREAM(FlashcardBlock, stream_flashcard_block_rest)

WriteResult write_text_block_fields(JsonWriter& w, const TextBlock& b) {
    // Every block writer puts id and version first, then the block's own fields in table order.
    TRY(write_string_field(w, "id", b.id));
    TRY(write_version_field(w, "version", b.version));
    // The last field's write result is returned as the function's result, while an earlier failure
    // has already returned through TRY.
    return write_string_field(w, "content", b.content);
}

WriteResult write_math_display_block_fields(JsonWriter& w, const MathDisplayBlock& b) {
    TRY(write_string_field(w, "id", b.id));
    TRY(write_version_field(w, "version", b.version));
    return write_string_field(w, "latex", b.latex);
}

WriteResult write_flashcard_block_fields(JsonWriter& w, const FlashcardBlock& b) {
    TRY(write_string_field(w, "id", b.id));
    TRY(write_version_field(w, "version", b.version));
    TRY(write_string_field(w, "front", b.front));
    return write_string_field(w, "back", b.back);
}

}  // namespace tessaloom
