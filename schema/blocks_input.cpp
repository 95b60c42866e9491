/*
 * Registers the numeric-input and math-input blocks with the generic record reader and writes them
 * back in the same key order. Their tables mix required fields with optional ones, and the writers
 * emit an optional entry only when it holds a value. Numbers go through the F64 kind, and the
 * grading goes through the GradingRecord kind, which yields a Grading with its method and optional
 * tolerance.
 */
#include "schema/blocks_input.h"

#include <array>

#include "schema/block_kinds.h"

namespace tessaloom {

template <>
struct RecordSpec<NumericInputBlock> {
    static constexpr std::string_view name = "NumericInputBlock";
    // bind is required yet sits between the optional units and explanation. Moving it would shift
    // its index and its place in the array form.
    static constexpr std::array fields = {
        field<&NumericInputBlock::id, kind::String>("id"),
        field<&NumericInputBlock::version, kind::VersionRecord>("version"),
        field<&NumericInputBlock::prompt, kind::String>("prompt"),
        field<&NumericInputBlock::expected, kind::F64>("expected"),
        optional_field<&NumericInputBlock::tolerance, kind::F64>("tolerance"),
        optional_field<&NumericInputBlock::units, kind::String>("units"),
        field<&NumericInputBlock::bind, kind::String>("bind"),
        optional_field<&NumericInputBlock::explanation, kind::String>("explanation"),
    };
};

template <>
struct RecordSpec<MathInputBlock> {
    static constexpr std::string_view name = "MathInputBlock";
    // expected is a string here but F64 in the numeric block, so the same key reads different JSON
    // types in the two kinds.
    static constexpr std::array fields = {
        field<&MathInputBlock::id, kind::String>("id"),
        field<&MathInputBlock::version, kind::VersionRecord>("version"),
        field<&MathInputBlock::prompt, kind::String>("prompt"),
        field<&MathInputBlock::expected, kind::String>("expected"),
        field<&MathInputBlock::grading, kind::GradingRecord>("grading"),
        field<&MathInputBlock::bind, kind::String>("bind"),
        optional_field<&MathInputBlock::explanation, kind::String>("explanation"),
    };
};

ReadResult<NumericInputBlock> read_numeric_input_block(const BufferedValue& p) {
    return read_record<NumericInputBlock>(p);
}
ReadResult<MathInputBlock> read_math_input_block(const BufferedValue& p) { return read_record<MathInputBlock>(p); }

ReadResult<std::size_t> match_numeric_input_block_key(std::string_view k) {
    return match_record_key<NumericInputBlock>(k);
}
ReadResult<std::size_t> match_math_input_block_key(std::string_view k) { return match_record_key<MathInputBlock>(k); }

TESSALOOM_PAYLOAD_STREAM(NumericInputBlock, stream_numeric_input_block_rest)
TESSALOOM_PAYLOAD_STREAM(MathInputBlock, stream_math_input_block_rest)

WriteResult write_numeric_input_block_fields(JsonWriter& w, const NumericInputBlock& b) {
    TRY(write_string_field(w, "id", b.id));
    TRY(write_version_field(w, "version", b.version));
    TRY(write_string_field(w, "prompt", b.prompt));
    TRY(write_f64_field(w, "expected", b.expected));
    // With tolerance, units and explanation all unset, the entries are id, version, prompt,
    // expected and bind, in that order.
    if (b.tolerance) TRY(write_optional_f64_field(w, "tolerance", b.tolerance));
    if (b.units) TRY(write_optional_string_field(w, "units", b.units));
    TRY(write_string_field(w, "bind", b.bind));
    if (b.explanation) TRY(write_optional_string_field(w, "explanation", b.explanation));
    return {};
}

WriteResult write_math_input_block_fields(JsonWriter& w, const MathInputBlock& b) {
    TRY(write_string_field(w, "id", b.id));
    TRY(write_version_field(w, "version", b.version));
    TRY(write_string_field(w, "prompt", b.prompt));
    TRY(write_string_field(w, "expected", b.expected));
    // The whole Grading goes under one key, after expected and before bind as in the table.
    TRY(write_grading_field(w, "grading", b.grading));
    TRY(write_string_field(w, "bind", b.bind));
    if (b.explanation) TRY(write_optional_string_field(w, "explanation", b.explanation));
    return {};
}

}  // namespace tessaloom
