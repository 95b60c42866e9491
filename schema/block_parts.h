#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tessaloom {

// The version carried by every block and by a lesson document.
struct Version {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    friend bool operator==(const Version&, const Version&) = default;
};

// One option of a multiple-choice block.
struct Choice {
    std::string id;
    std::string text;
    friend bool operator==(const Choice&, const Choice&) = default;
};

// One item of a drag-order block: the keys of a Choice, a type of its own so
// that its messages name it.
struct DragItem {
    std::string id;
    std::string text;
    friend bool operator==(const DragItem&, const DragItem&) = default;
};

// One left/right pair of a match-pairs block; its position is its identity.
struct Pair {
    std::string left;
    std::string right;
    friend bool operator==(const Pair&, const Pair&) = default;
};

// One hint of a reveal-ladder block.
struct Rung {
    std::uint32_t level = 0;
    std::string text;
    friend bool operator==(const Rung&, const Rung&) = default;
};

enum class GradingMethod : std::uint8_t { Symbolic, Numeric };

// How a math-input block is graded; kept and written back unchanged.
struct Grading {
    GradingMethod method = GradingMethod::Symbolic;
    std::optional<double> tolerance;
    friend bool operator==(const Grading&, const Grading&) = default;
};

}  // namespace tessaloom
