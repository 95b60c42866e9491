/*
 * Describes four question blocks to the generic record machinery and writes them back. Each
 * RecordSpec lists a block's fields with the kind that reads each one, and read_record and
 * match_record_key walk that table, so the reader functions here are thin wrappers around one
 * template. The writers are written by hand and emit the same keys in the same order as the
 * tables. They leave out an explanation that holds nothing. A field added to a block has to be
 * added to both its table and its writer.
 */
#include "schema/blocks_choice.h"

#include <array>

#include "schema/block_kinds.h"

namespace tessaloom {

// Table order matches the struct's member order. match_multiple_choice_block_key returns an index
// into this array, so reordering entries changes which index a key maps to and which element of
// the array form fills which field.
template <>
struct RecordSpec<MultipleChoiceBlock> {
    static constexpr std::string_view name = "MultipleChoiceBlock";
    static constexpr std::array fields = {
        field<&MultipleChoiceBlock::id, kind::String>("id"),
        field<&MultipleChoiceBlock::version, kind::VersionRecord>("version"),
        field<&MultipleChoiceBlock::prompt, kind::String>("prompt"),
        field<&MultipleChoiceBlock::choices, kind::List<kind::ChoiceRecord>>("choices"),
        field<&MultipleChoiceBlock::correct_id, kind::String>("correct_id"),
        optional_field<&MultipleChoiceBlock::explanation, kind::String>("explanation"),
    };
};

// answers is a list of plain strings, read with kind::String for each element rather than with a
// record kind.
template <>
struct RecordSpec<FillInBlankBlock> {
    static constexpr std::string_view name = "FillInBlankBlock";
    static constexpr std::array fields = {
        field<&FillInBlankBlock::id, kind::String>("id"),
        field<&FillInBlankBlock::version, kind::VersionRecord>("version"),
        field<&FillInBlankBlock::template_, kind::String>("template"),
        field<&FillInBlankBlock::answers, kind::List<kind::String>>("answers"),
        optional_field<&FillInBlankBlock::explanation, kind::String>("explanation"),
    };
};

template <>
struct RecordSpec<MatchPairsBlock> {
    static constexpr std::string_view name = "MatchPairsBlock";
    static constexpr std::array fields = {
        field<&MatchPairsBlock::id, kind::String>("id"),
        field<&MatchPairsBlock::version, kind::VersionRecord>("version"),
        field<&MatchPairsBlock::prompt, kind::String>("prompt"),
        field<&MatchPairsBlock::pairs, kind::List<kind::PairRecord>>("pairs"),
        optional_field<&MatchPairsBlock::explanation, kind::String>("explanation"),
    };
};

// This table has no optional_field entry and so no explanation, unlike the other three blocks
// here.
template <>
struct RecordSpec<RevealLadderBlock> {
    static constexpr std::string_view name = "RevealLadderBlock";
    static constexpr std::array fields = {
        field<&RevealLadderBlock::id, kind::String>("id"),
        field<&RevealLadderBlock::version, kind::VersionRecord>("version"),
        field<&RevealLadderBlock::prompt, kind::String>("prompt"),
        field<&RevealLadderBlock::rungs, kind::List<kind::RungRecord>>("rungs"),
    };
};

ReadResult<MultipleChoiceBlock> read_multiple_choice_block(const BufferedValue& p) {
    return read_record<MultipleChoiceBlock>(p);
}
ReadResult<FillInBlankBlock> read_fill_in_blank_block(const BufferedValue& p) {
    return read_record<FillInBlankBlock>(p);
}
ReadResult<MatchPairsBlock> read_match_pairs_block(const BufferedValue& p) { return read_record<MatchPairsBlock>(p); }
ReadResult<RevealLadderBlock> read_reveal_ladder_block(const BufferedValue& p) {
    return read_record<RevealLadderBlock>(p);
}
// Plain pass-through to read_string_list on a buffered value.
ReadResult<std::vector<std::string>> read_buffered_string_list(const BufferedValue& v) { return read_string_list(v); }

ReadResult<std::size_t> match_multiple_choice_block_key(std::string_view k) {
    return match_record_key<MultipleChoiceBlock>(k);
}
ReadResult<std::size_t> match_fill_in_blank_block_key(std::string_view k) {
    return match_record_key<FillInBlankBlock>(k);
}
ReadResult<std::size_t> match_match_pairs_block_key(std::string_view k) { return match_record_key<MatchPairsBlock>(k); }
ReadResult<std::size_t> match_reveal_ladder_block_key(std::string_view k) {
    return match_record_key<RevealLadderBlock>(k);
}

TESSALOOM_PAYLOAD_STREAM(MultipleChoiceBlock, stream_multiple_choice_block_rest)
TESSALOOM_PAYLOAD_STREAM(FillInBlankBlock, stream_fill_in_blank_block_rest)
TESSALOOM_PAYLOAD_STREAM(MatchPairsBlock, stream_match_pairs_block_rest)
TESSALOOM_PAYLOAD_STREAM(RevealLadderBlock, stream_reveal_ladder_block_rest)

WriteResult write_multiple_choice_block_fields(JsonWriter& w, const MultipleChoiceBlock& b) {
    // Each step goes through TRY, so the first failed write ends the function with that failure
    // and later keys are not written.
    TRY(write_string_field(w, "id", b.id));
    TRY(write_version_field(w, "version", b.version));
    TRY(write_string_field(w, "prompt", b.prompt));
    // The span picks the Choice overload of write_choices_field, while the drag-order writer uses
    // the DragItem one.
    TRY(write_choices_field(w, "choices", std::span<const Choice>(b.choices)));
    TRY(write_string_field(w, "correct_id", b.correct_id));
    // This guard skips an absent explanation, so a block read without that key is written back
    // without it.
    if (b.explanation) TRY(write_optional_string_field(w, "explanation", b.explanation));
    return {};
}

WriteResult write_fill_in_blank_block_fields(JsonWriter& w, const FillInBlankBlock& b) {
    TRY(write_string_field(w, "id", b.id));
    TRY(write_version_field(w, "version", b.version));
    TRY(write_string_field(w, "template", b.template_));
    // answers is written whole as a string list, kept in vector order.
    TRY(write_string_list_field(w, "answers", b.answers));
    if (b.explanation) TRY(write_optional_string_field(w, "explanation", b.explanation));
    return {};
}

WriteResult write_match_pairs_block_fields(JsonWriter& w, const MatchPairsBlock& b) {
    TRY(write_string_field(w, "id", b.id));
    TRY(write_version_field(w, "version", b.version));
    TRY(write_string_field(w, "prompt", b.prompt));
    TRY(write_pairs_field(w, "pairs", b.pairs));
    if (b.explanation) TRY(write_optional_string_field(w, "explanation", b.explanation));
    return {};
}

// The rungs write is the last step, so its result is returned directly instead of through TRY.
WriteResult write_reveal_ladder_block_fields(JsonWriter& w, const RevealLadderBlock& b) {
    TRY(write_string_field(w, "id", b.id));
    TRY(write_version_field(w, "version", b.version));
    TRY(write_string_field(w, "prompt", b.prompt));
    return write_rungs_field(w, "rungs", b.rungs);
}

}  // namespace tessaloom
