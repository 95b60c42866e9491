/*
 * Defines reading and writing for the Concept, Rotation and RuleExplanation records. The readers
 * come from the RecordSpec tables, which pair each JSON key with the member it fills and the kind
 * that reads it. The TESSALOOM_RECORD_READERS lines turn each table into text, parsed-value and
 * buffered overloads. The writers are spelled out by hand and emit keys in the same order as the
 * tables. Nested records and blocks are reached through the wrappers in namespace kind, which call
 * the records' public readers.
 */
#include "schema/concept.h"

#include <array>

#include "schema/content_kinds.h"

namespace tessaloom {

namespace kind {
// These wrappers let a table field read a nested block or record through its public reader
// overloads instead of instantiating that record's table here.
TESSALOOM_READER_KIND(BlockValue, Block, read_block);
TESSALOOM_READER_KIND(RuleExplanationRecord, RuleExplanation, read_rule_explanation);
TESSALOOM_READER_KIND(RotationRecord, Rotation, read_rotation);
}  // namespace kind

// The position of each name must match the enumerator value. difficulty_variant_name indexes this
// array with the cast enum, and match_difficulty_variant casts the matched index back, so
// reordering either side breaks both.
template <>
struct EnumSpec<DifficultyVariant> {
    static constexpr std::array<std::string_view, 3> names = {"beginner", "intermediate", "advanced"};
};

template <>
struct RecordSpec<RuleExplanation> {
    static constexpr std::string_view name = "RuleExplanation";
    // match_rule_explanation_key returns a key's index in this array, so for example
    // "rule_statement" gives 2.
    static constexpr std::array fields = {
        field<&RuleExplanation::id, kind::String>("id"),
        field<&RuleExplanation::concept_id, kind::String>("concept_id"),
        field<&RuleExplanation::rule_statement, kind::String>("rule_statement"),
        field<&RuleExplanation::pattern_examples, kind::List<kind::String>>("pattern_examples"),
        optional_field<&RuleExplanation::block_form, kind::BlockValue>("block_form"),
    };
};

template <>
struct RecordSpec<Rotation> {
    static constexpr std::string_view name = "Rotation";
    // question_block is required here, while RuleExplanation's block is optional.
    static constexpr std::array fields = {
        field<&Rotation::id, kind::String>("id"),
        field<&Rotation::concept_id, kind::String>("concept_id"),
        field<&Rotation::question_block, kind::BlockValue>("question_block"),
        field<&Rotation::difficulty_variant, kind::Enum<DifficultyVariant>>("difficulty_variant"),
        field<&Rotation::surface_form, kind::String>("surface_form"),
    };
};

template <>
struct RecordSpec<Concept> {
    static constexpr std::string_view name = "Concept";
    static constexpr std::array fields = {
        field<&Concept::id, kind::String>("id"),
        field<&Concept::name, kind::String>("name"),
        field<&Concept::rule_explanation, kind::RuleExplanationRecord>("rule_explanation"),
        field<&Concept::rotation_pool, kind::List<kind::RotationRecord>>("rotation_pool"),
        // Absent reads as the member's initializer, 1.
        defaulted_field<&Concept::mastery_threshold, kind::U8>("mastery_threshold"),
    };
};

// Each line defines read_X for TextReader, JsonValue and BufferedValue, and all three go through
// read_record with this file's RecordSpec.
TESSALOOM_RECORD_READERS(Concept, read_concept)
TESSALOOM_RECORD_READERS(Rotation, read_rotation)
TESSALOOM_RECORD_READERS(RuleExplanation, read_rule_explanation)

ReadResult<DifficultyVariant> read_difficulty_variant(TextReader& r) { return kind::Enum<DifficultyVariant>::read(r); }
ReadResult<DifficultyVariant> read_difficulty_variant(const JsonValue& v) {
    return kind::Enum<DifficultyVariant>::read(v);
}
ReadResult<DifficultyVariant> read_difficulty_variant(const BufferedValue& v) {
    return kind::Enum<DifficultyVariant>::read(v);
}
// match_variant yields the index of name in the names array, and TRY passes its error on
// unchanged. A name such as "advanced" gives 2, which is cast straight to
// DifficultyVariant::Advanced.
ReadResult<DifficultyVariant> match_difficulty_variant(std::string_view name) {
    return static_cast<DifficultyVariant>(
        TRY(match_variant(name, std::span<const std::string_view>(EnumSpec<DifficultyVariant>::names))));
}

ReadResult<std::optional<Concept>> read_optional_concept(TextReader& r) {
    return kind::Optional<kind::Record<Concept>>::read(r);
}
ReadResult<std::optional<Concept>> read_optional_concept(const JsonValue& v) {
    return kind::Optional<kind::Record<Concept>>::read(v);
}

// Each element is read with the Rotation record reader.
ReadResult<std::vector<Rotation>> read_rotation_pool(TextReader& r) {
    return kind::List<kind::RotationRecord>::read(r);
}
ReadResult<std::vector<Rotation>> read_rotation_pool(const JsonValue& v) {
    return kind::List<kind::RotationRecord>::read(v);
}
ReadResult<std::optional<Block>> read_block_form(TextReader& r) { return kind::Optional<kind::BlockValue>::read(r); }
ReadResult<std::optional<Block>> read_block_form(const JsonValue& v) {
    return kind::Optional<kind::BlockValue>::read(v);
}

ReadResult<std::size_t> match_concept_key(std::string_view k) { return match_record_key<Concept>(k); }
ReadResult<std::size_t> match_rotation_key(std::string_view k) { return match_record_key<Rotation>(k); }
ReadResult<std::size_t> match_rule_explanation_key(std::string_view k) { return match_record_key<RuleExplanation>(k); }

// There is no range check. d must be one of the three enumerators, because its cast value indexes
// the three-entry array directly.
std::string_view difficulty_variant_name(DifficultyVariant d) {
    return EnumSpec<DifficultyVariant>::names[static_cast<std::size_t>(d)];
}

// Keys are written in the RecordSpec order. block_form is left out when empty rather than written
// as null.
WriteResult write_rule_explanation(JsonWriter& w, const RuleExplanation& e) {
    TRY(w.begin_object());
    TRY(write_string_field(w, "id", e.id));
    TRY(write_string_field(w, "concept_id", e.concept_id));
    TRY(write_string_field(w, "rule_statement", e.rule_statement));
    TRY(write_string_list_field(w, "pattern_examples", e.pattern_examples));
    // Because of this guard, the null branch of write_block_form_field is never taken from this
    // call.
    if (e.block_form) TRY(write_block_form_field(w, "block_form", e.block_form));
    return w.end_object();
}

WriteResult write_rotation(JsonWriter& w, const Rotation& r) {
    TRY(w.begin_object());
    TRY(write_string_field(w, "id", r.id));
    TRY(write_string_field(w, "concept_id", r.concept_id));
    TRY(write_question_block_field(w, "question_block", r.question_block));
    TRY(write_difficulty_variant_field(w, "difficulty_variant", r.difficulty_variant));
    TRY(write_string_field(w, "surface_form", r.surface_form));
    return w.end_object();
}

// mastery_threshold is always written, including its default of 1, even though reading accepts the
// key being absent.
WriteResult write_concept(JsonWriter& w, const Concept& c) {
    TRY(w.begin_object());
    TRY(write_string_field(w, "id", c.id));
    TRY(write_string_field(w, "name", c.name));
    TRY(write_rule_explanation_field(w, "rule_explanation", c.rule_explanation));
    TRY(write_rotation_pool_field(w, "rotation_pool", c.rotation_pool));
    TRY(write_u8_field(w, "mastery_threshold", c.mastery_threshold));
    return w.end_object();
}

// An empty optional writes the key followed by null. write_step calls this only when a concept is
// present.
WriteResult write_concept_field(JsonWriter& w, std::string_view key, const std::optional<Concept>& c) {
    TRY(w.key(key));
    if (!c) return w.null_value();
    return write_concept(w, *c);
}

WriteResult write_rule_explanation_field(JsonWriter& w, std::string_view key, const RuleExplanation& e) {
    TRY(w.key(key));
    return write_rule_explanation(w, e);
}

// write_rotation is passed in as the writer for each element.
WriteResult write_rotation_pool_field(JsonWriter& w, std::string_view key, const std::vector<Rotation>& pool) {
    return write_list_field(w, key, pool, write_rotation);
}

WriteResult write_question_block_field(JsonWriter& w, std::string_view key, const Block& b) {
    TRY(w.key(key));
    return write_block(w, b);
}

// Writes the enum as its name string, the same text that match_difficulty_variant accepts.
WriteResult write_difficulty_variant_field(JsonWriter& w, std::string_view key, DifficultyVariant d) {
    return write_string_field(w, key, difficulty_variant_name(d));
}

WriteResult write_block_form_field(JsonWriter& w, std::string_view key, const std::optional<Block>& b) {
    TRY(w.key(key));
    if (!b) return w.null_value();
    return write_block(w, *b);
}

}  // namespace tessaloom
