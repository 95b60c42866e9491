#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "schema/block.h"
#include "schema/block_parts.h"
#include "schema/concept.h"
#include "schema/buffered_value.h"
#include "schema/json_value.h"
#include "schema/pretty_writer.h"
#include "schema/read_error.h"
#include "schema/text_reader.h"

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

// The whole lesson, read top-down in one pass; the first error ends the read.
// Value path: errors carry no position.
[[nodiscard]] ReadResult<Lesson> read_lesson(const JsonValue& v);
// Text path: the lesson's own value at the reader's position (the lesson file
// reader makes the trailing check of its text).
[[nodiscard]] ReadResult<Lesson> read_lesson(TextReader& r);
[[nodiscard]] ReadResult<Lesson> read_lesson(const BufferedValue& v);
// The same as read_lesson(TextReader&).
[[nodiscard]] ReadResult<Lesson> read_lesson_text(TextReader& r);
// A whole text holding one lesson; only blanks may follow it.
[[nodiscard]] ReadResult<Lesson> read_lesson_text(std::string_view text);

[[nodiscard]] ReadResult<Step> read_step(TextReader& r);
[[nodiscard]] ReadResult<Step> read_step(const JsonValue& v);
[[nodiscard]] ReadResult<Step> read_step(const BufferedValue& v);
[[nodiscard]] ReadResult<Signal> read_signal(TextReader& r);
[[nodiscard]] ReadResult<Signal> read_signal(const JsonValue& v);
[[nodiscard]] ReadResult<Signal> read_signal(const BufferedValue& v);
[[nodiscard]] ReadResult<AdvanceOn> read_advance_on(TextReader& r);
[[nodiscard]] ReadResult<AdvanceOn> read_advance_on(const JsonValue& v);
[[nodiscard]] ReadResult<SignalType> read_signal_type(TextReader& r);
[[nodiscard]] ReadResult<SignalType> read_signal_type(const JsonValue& v);
[[nodiscard]] ReadResult<AdvanceOn> match_advance_on(std::string_view name);
[[nodiscard]] ReadResult<SignalType> match_signal_type(std::string_view name);
// The lists and the map of a lesson and a step, on both paths.
[[nodiscard]] ReadResult<std::vector<Step>> read_steps(TextReader& r);
[[nodiscard]] ReadResult<std::vector<Step>> read_steps(const JsonValue& v);
[[nodiscard]] ReadResult<std::vector<Block>> read_blocks(TextReader& r);
[[nodiscard]] ReadResult<std::vector<Block>> read_blocks(const JsonValue& v);
[[nodiscard]] ReadResult<std::map<std::string, Signal, std::less<>>> read_signals(TextReader& r);
[[nodiscard]] ReadResult<std::map<std::string, Signal, std::less<>>> read_signals(const JsonValue& v);
// "advance_on": null gives none.
[[nodiscard]] ReadResult<std::optional<AdvanceOn>> read_optional_advance_on(TextReader& r);
[[nodiscard]] ReadResult<std::optional<AdvanceOn>> read_optional_advance_on(const JsonValue& v);
// Key matchers: the field's position in declaration order, or the
// unknown-field message with the record's key list.
[[nodiscard]] ReadResult<std::size_t> match_lesson_key(std::string_view key);
[[nodiscard]] ReadResult<std::size_t> match_step_key(std::string_view key);

std::string_view advance_on_name(AdvanceOn a);
std::string_view signal_type_name(SignalType t);

[[nodiscard]] WriteResult write_lesson(JsonWriter& w, const Lesson& l);
[[nodiscard]] WriteResult write_step(JsonWriter& w, const Step& s);
[[nodiscard]] WriteResult write_signal(JsonWriter& w, const Signal& s);
[[nodiscard]] WriteResult write_steps_field(JsonWriter& w, std::string_view key, const std::vector<Step>& steps);
[[nodiscard]] WriteResult write_blocks_field(JsonWriter& w, std::string_view key, const std::vector<Block>& blocks);
[[nodiscard]] WriteResult write_signals_field(JsonWriter& w, std::string_view key,
                                              const std::map<std::string, Signal, std::less<>>& signals);
[[nodiscard]] WriteResult write_advance_on_field(JsonWriter& w, std::string_view key,
                                                 const std::optional<AdvanceOn>& a);
[[nodiscard]] WriteResult write_signal_type_field(JsonWriter& w, std::string_view key, SignalType t);

// The pretty text of a lesson, without a final line feed.
std::string to_pretty_json(const Lesson& l);

}  // namespace tessaloom
