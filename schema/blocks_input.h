#pragma once

#include <optional>
#include <cstddef>
#include <string>
#include <string_view>

#include "schema/block_parts.h"
#include "schema/buffered_value.h"
#include "schema/pretty_writer.h"
#include "schema/read_error.h"

namespace tessaloom {

// A question answered with a number.
struct NumericInputBlock {
    std::string id;
    Version version;
    std::string prompt;
    double expected = 0.0;
    std::optional<double> tolerance;
    std::optional<std::string> units;
    std::string bind;
    std::optional<std::string> explanation;
    friend bool operator==(const NumericInputBlock&, const NumericInputBlock&) = default;
};

// A question answered with a typed expression; `expected` is text here.
struct MathInputBlock {
    std::string id;
    Version version;
    std::string prompt;
    std::string expected;
    Grading grading;
    std::string bind;
    std::optional<std::string> explanation;
    friend bool operator==(const MathInputBlock&, const MathInputBlock&) = default;
};

// Payload readers: the buffered entries of a block (its "type" taken out)
// or the elements of its array form after the tag. Errors carry no
// position; the reader that holds the block adds it on the text path.
[[nodiscard]] ReadResult<NumericInputBlock> read_numeric_input_block(const BufferedValue& payload);
[[nodiscard]] ReadResult<MathInputBlock> read_math_input_block(const BufferedValue& payload);

// Key matchers: the field's position in declaration order, or the
// unknown-field message with the record's key list.
[[nodiscard]] ReadResult<std::size_t> match_numeric_input_block_key(std::string_view key);
[[nodiscard]] ReadResult<std::size_t> match_math_input_block_key(std::string_view key);

// The entries a block of this kind writes behind its "type" entry.
[[nodiscard]] WriteResult write_numeric_input_block_fields(JsonWriter& w, const NumericInputBlock& b);
[[nodiscard]] WriteResult write_math_input_block_fields(JsonWriter& w, const MathInputBlock& b);

}  // namespace tessaloom
