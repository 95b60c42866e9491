#pragma once

#include <optional>
#include <string>
#include <vector>

#include "schema/block_parts.h"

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

}  // namespace tessaloom
