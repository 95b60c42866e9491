#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "schema/block.h"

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

}  // namespace tessaloom
