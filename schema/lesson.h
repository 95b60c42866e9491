#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "schema/block.h"
#include "schema/block_parts.h"
#include "schema/concept.h"
#include "schema/json_value.h"

namespace tessaloom {

enum class AdvanceOn : std::uint8_t { Submit, Auto, Manual };

enum class SignalType : std::uint8_t { Number, String, Boolean, Object };

// A declared lesson signal; its name is its key in Lesson::signals.
struct Signal {
    SignalType type = SignalType::Number;
    JsonValue init;  // required, null included
    friend bool operator==(const Signal&, const Signal&) = default;
};

struct Step {
    std::string id;
    std::optional<std::string> title;
    std::vector<Block> blocks;
    std::optional<AdvanceOn> advance_on;
    std::optional<Concept> concept_;  // JSON key "concept"
    friend bool operator==(const Step&, const Step&) = default;
};

// The lesson document.
struct Lesson {
    std::string id;
    Version schema_version;
    std::string title;
    std::string domain;
    std::string objective_id;
    std::uint32_t estimated_seconds = 0;
    std::vector<Step> steps;
    std::map<std::string, Signal, std::less<>> signals;  // ascending byte order
    std::optional<JsonValue> metadata;
    friend bool operator==(const Lesson&, const Lesson&) = default;
};

}  // namespace tessaloom
