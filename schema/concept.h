#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "schema/block.h"
#include "schema/buffered_value.h"
#include "schema/json_value.h"
#include "schema/pretty_writer.h"
#include "schema/read_error.h"
#include "schema/text_reader.h"

namespace tessaloom {

// Ordered from lowest to highest: the engine ranks rotations by it.
enum class DifficultyVariant : std::uint8_t { Beginner, Intermediate, Advanced };

// The rule behind a concept, put into words, with an optional block that
// shows it.
struct RuleExplanation {
    std::string id;
    std::string concept_id;
    std::string rule_statement;
    std::vector<std::string> pattern_examples;
    std::optional<Block> block_form;
    friend bool operator==(const RuleExplanation&, const RuleExplanation&) = default;
};

// One interchangeable question on a concept.
struct Rotation {
    std::string id;
    std::string concept_id;
    Block question_block;
    DifficultyVariant difficulty_variant = DifficultyVariant::Beginner;
    std::string surface_form;
    friend bool operator==(const Rotation&, const Rotation&) = default;
};

// A concept taught by a step: its rule and its pool of question variants.
struct Concept {
    std::string id;
    std::string name;
    RuleExplanation rule_explanation;
    std::vector<Rotation> rotation_pool;
    std::uint8_t mastery_threshold = 1;
    friend bool operator==(const Concept&, const Concept&) = default;
};

// Readers on the text path (at the reader's position) and the value path; the
// buffered overloads exist for completeness of the field tables.
[[nodiscard]] ReadResult<Concept> read_concept(TextReader& r);
[[nodiscard]] ReadResult<Concept> read_concept(const JsonValue& v);
[[nodiscard]] ReadResult<Concept> read_concept(const BufferedValue& v);
[[nodiscard]] ReadResult<Rotation> read_rotation(TextReader& r);
[[nodiscard]] ReadResult<Rotation> read_rotation(const JsonValue& v);
[[nodiscard]] ReadResult<Rotation> read_rotation(const BufferedValue& v);
[[nodiscard]] ReadResult<RuleExplanation> read_rule_explanation(TextReader& r);
[[nodiscard]] ReadResult<RuleExplanation> read_rule_explanation(const JsonValue& v);
[[nodiscard]] ReadResult<RuleExplanation> read_rule_explanation(const BufferedValue& v);
[[nodiscard]] ReadResult<DifficultyVariant> read_difficulty_variant(TextReader& r);
[[nodiscard]] ReadResult<DifficultyVariant> read_difficulty_variant(const JsonValue& v);
[[nodiscard]] ReadResult<DifficultyVariant> read_difficulty_variant(const BufferedValue& v);
[[nodiscard]] ReadResult<DifficultyVariant> match_difficulty_variant(std::string_view name);
// "concept" of a step: null gives none.
[[nodiscard]] ReadResult<std::optional<Concept>> read_optional_concept(TextReader& r);
[[nodiscard]] ReadResult<std::optional<Concept>> read_optional_concept(const JsonValue& v);
// "rotation_pool": each element a whole rotation, in order.
[[nodiscard]] ReadResult<std::vector<Rotation>> read_rotation_pool(TextReader& r);
[[nodiscard]] ReadResult<std::vector<Rotation>> read_rotation_pool(const JsonValue& v);
// "block_form": null gives none, anything else is read as a block.
[[nodiscard]] ReadResult<std::optional<Block>> read_block_form(TextReader& r);
[[nodiscard]] ReadResult<std::optional<Block>> read_block_form(const JsonValue& v);
// Key matchers: the field's position in declaration order, or the
// unknown-field message with the record's key list.
[[nodiscard]] ReadResult<std::size_t> match_concept_key(std::string_view key);
[[nodiscard]] ReadResult<std::size_t> match_rotation_key(std::string_view key);
[[nodiscard]] ReadResult<std::size_t> match_rule_explanation_key(std::string_view key);

std::string_view difficulty_variant_name(DifficultyVariant d);

[[nodiscard]] WriteResult write_concept(JsonWriter& w, const Concept& c);
[[nodiscard]] WriteResult write_rotation(JsonWriter& w, const Rotation& r);
[[nodiscard]] WriteResult write_rule_explanation(JsonWriter& w, const RuleExplanation& e);
[[nodiscard]] WriteResult write_concept_field(JsonWriter& w, std::string_view key, const std::optional<Concept>& c);
[[nodiscard]] WriteResult write_rule_explanation_field(JsonWriter& w, std::string_view key, const RuleExplanation& e);
[[nodiscard]] WriteResult write_rotation_pool_field(JsonWriter& w, std::string_view key,
                                                    const std::vector<Rotation>& pool);
[[nodiscard]] WriteResult write_question_block_field(JsonWriter& w, std::string_view key, const Block& b);
[[nodiscard]] WriteResult write_difficulty_variant_field(JsonWriter& w, std::string_view key, DifficultyVariant d);
[[nodiscard]] WriteResult write_block_form_field(JsonWriter& w, std::string_view key, const std::optional<Block>& b);

}  // namespace tessaloom
