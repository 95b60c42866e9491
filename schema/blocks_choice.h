#pragma once

#include <optional>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "schema/block_parts.h"
#include "schema/buffered_value.h"
#include "schema/pretty_writer.h"
#include "schema/read_error.h"

namespace tessaloom {

// A question with options; nothing ties correct_id to the choice ids.
struct MultipleChoiceBlock {
    std::string id;
    Version version;
    std::string prompt;
    std::vector<Choice> choices;
    std::string correct_id;
    std::optional<std::string> explanation;
    friend bool operator==(const MultipleChoiceBlock&, const MultipleChoiceBlock&) = default;
};

// A sentence with a gap and the answers accepted for it.
struct FillInBlankBlock {
    std::string id;
    Version version;
    std::string template_;  // JSON key "template"
    std::vector<std::string> answers;
    std::optional<std::string> explanation;
    friend bool operator==(const FillInBlankBlock&, const FillInBlankBlock&) = default;
};

// Pairs whose left and right texts the learner matches.
struct MatchPairsBlock {
    std::string id;
    Version version;
    std::string prompt;
    std::vector<Pair> pairs;
    std::optional<std::string> explanation;
    friend bool operator==(const MatchPairsBlock&, const MatchPairsBlock&) = default;
};

// Hints revealed one at a time, in list order (never sorted by level).
struct RevealLadderBlock {
    std::string id;
    Version version;
    std::string prompt;
    std::vector<Rung> rungs;
    friend bool operator==(const RevealLadderBlock&, const RevealLadderBlock&) = default;
};

// Payload readers: the buffered entries of a block (its "type" taken out)
// or the elements of its array form after the tag. Errors carry no
// position; the reader that holds the block adds it on the text path.
[[nodiscard]] ReadResult<MultipleChoiceBlock> read_multiple_choice_block(const BufferedValue& payload);
[[nodiscard]] ReadResult<FillInBlankBlock> read_fill_in_blank_block(const BufferedValue& payload);
[[nodiscard]] ReadResult<MatchPairsBlock> read_match_pairs_block(const BufferedValue& payload);
[[nodiscard]] ReadResult<RevealLadderBlock> read_reveal_ladder_block(const BufferedValue& payload);
[[nodiscard]] ReadResult<std::vector<std::string>> read_buffered_string_list(const BufferedValue& v);

// Key matchers: the field's position in declaration order, or the
// unknown-field message with the record's key list.
[[nodiscard]] ReadResult<std::size_t> match_multiple_choice_block_key(std::string_view key);
[[nodiscard]] ReadResult<std::size_t> match_fill_in_blank_block_key(std::string_view key);
[[nodiscard]] ReadResult<std::size_t> match_match_pairs_block_key(std::string_view key);
[[nodiscard]] ReadResult<std::size_t> match_reveal_ladder_block_key(std::string_view key);

// The entries a block of this kind writes behind its "type" entry.
[[nodiscard]] WriteResult write_multiple_choice_block_fields(JsonWriter& w, const MultipleChoiceBlock& b);
[[nodiscard]] WriteResult write_fill_in_blank_block_fields(JsonWriter& w, const FillInBlankBlock& b);
[[nodiscard]] WriteResult write_match_pairs_block_fields(JsonWriter& w, const MatchPairsBlock& b);
[[nodiscard]] WriteResult write_reveal_ladder_block_fields(JsonWriter& w, const RevealLadderBlock& b);

}  // namespace tessaloom
