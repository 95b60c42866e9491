#pragma once

#include <optional>
#include <string>

#include "schema/block_parts.h"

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

}  // namespace tessaloom
